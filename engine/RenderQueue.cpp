#include "RenderQueue.h"

#include "Host.h"
#include "Server.h"

TRenderItem::TRenderItem(int32_t opcode, std::initializer_list<int32_t> params) : Opcode(opcode) {
    for (int32_t p : params) {
        if (ParamCount == static_cast<int32_t>(Params.size())) break;
        Params[static_cast<size_t>(ParamCount++)] = p;
    }
}

void TRenderList::SetFirst(TLinkedListItem* item) {
    First = item;
    int32_t n = 0;
    for (TLinkedListItem* p = First; p; p = p->Next) n = CheckedInt32(int64_t{n} + 1);
    Count = n;
}

// PLACEHOLDER: the render interpreter. Until it lands only the copies to the window are made.
void TServer::ExecuteRenderItem(const TRenderItem& item, TDIBSectionSE* /*surface*/) {
    if (item.Opcode == roUpdateScreen)
        Host.UpdateScreen(item.Params[0], item.Params[1], item.Params[2], item.Params[3]);
}

// PLACEHOLDER: the sound executor; nothing is played until the mixer lands.
void TServer::ExecuteSoundItem(const TSoundItem& /*item*/) {}

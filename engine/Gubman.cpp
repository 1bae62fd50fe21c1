#include "Gubman.h"

#include "FlagObject.h"
#include "Server.h"

TGubman::TGubman(TPlayer* player)
    : TSprite(nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, mdRight, false, 0, nullptr, true, nullptr),
      Player(player) {
    if (player) ID = player->ID;
}

// PLACEHOLDER: the level set-up's Gubman; the Gubman unit creates the real one on the start cell
// with the engine's lists. Until then it only carries its player, so keys find it.
void TServer::PlaceGubman(int32_t /*col*/, int32_t /*row*/, bool alive, TPlayer* player) {
    auto* gubman = new TGubman(player);
    gubman->Alive = alive;
    Players->Add(gubman);
}

// PLACEHOLDER: the score without the extra lives.
void TGubman::AddScore(int32_t points) {
    if (Player) Player->SetScore(CheckedInt32(int64_t{Player->Score} + points));
}

// PLACEHOLDER
int32_t TGubList::ActiveCount() const {
    int32_t n = 0;
    for (TLinkedListItem* p = First; p; p = p->Next) {
        const int32_t id = static_cast<const TGubman*>(p)->ID;
        if (id >= 0 && id <= 1 && Settings->Active[static_cast<size_t>(id)]) ++n;
    }
    return n;
}

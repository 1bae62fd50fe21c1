#include "ScreenSprite.h"

TScreenSprite::TScreenSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                             TEntityList* soundList, bool alive, TFlagObject* settings, const std::string& title,
                             const std::string& subtitle, int32_t style, bool showText)
    : TSprite(nullptr, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, false, 0, nullptr, alive,
              settings),
      Title(title), Subtitle(subtitle), State(style == 1 ? ssOpening : ssOpen), Style(style), ShowText(showText) {}

// PLACEHOLDER: no zoom and no hold time.
void TScreenSprite::Update() {
    if (!Alive) return;
    if (State == ssOpening) {
        State = ssOpen;
        ++Frame;
    } else if (State == ssHolding || State == ssClosing) {
        State = ssDone;
    }
}

// PLACEHOLDER: draws nothing.
void TScreenSprite::Repaint() {}

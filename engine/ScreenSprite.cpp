#include "ScreenSprite.h"

TScreenSprite::TScreenSprite(TRenderList*, TRenderList*, TRenderList*, TEntityList*, bool alive, TFlagObject*,
                             const std::string& title, const std::string& subtitle, int32_t style, bool showText)
    : Title(title), Subtitle(subtitle), State(style == 1 ? ssOpening : ssOpen), Style(style), ShowText(showText) {
    Alive = alive;
}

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

#pragma once
// PLACEHOLDER: the score bar and the pause banner belong to the score-bar unit, which replaces
// this file and ScoreBar.cpp (TServer::DrawPauseBanner is a placeholder there).
#include <cstdint>

#include "Sprites.h"

class TFlagObject;
class TRenderList;
class TEnabledCardinal;

class TScoreBar : public TSprite {
public:
    TScoreBar(TRenderList*, TRenderList*, TRenderList*, TEntityList*, int32_t x, int32_t y, bool alive, TFlagObject*,
              TEnabledCardinal*) {
        Alive = alive;
        (void)x;
        (void)y;
    }
    void Update() override {}   // PLACEHOLDER
    void Move(int32_t) {}       // PLACEHOLDER
};

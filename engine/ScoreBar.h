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
    TScoreBar(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList, TEntityList* soundList,
              int32_t x, int32_t y, bool alive, TFlagObject* settings, TEnabledCardinal*)
        : TSprite(nullptr, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, false, 0, nullptr, alive,
                  settings) {
        (void)x;
        (void)y;
    }
    void Update() override {}   // PLACEHOLDER
    void Move(int32_t) {}       // PLACEHOLDER
};

#pragma once
// PLACEHOLDER: the floating scores belong to their own unit, which replaces this file.
#include <string>

#include "Sprites.h"

class TFontSpriteList : public TSpriteList {};

// PLACEHOLDER: a text that shows points where they were made; it only keeps what it was given.
class TWaveScore : public TSprite {
public:
    std::string Text;
    int32_t TextX = 0;
    int32_t TextY = 0;
    TWaveScore(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
               const std::string& text, int32_t /*font*/)
        : TSprite(owner, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, true, 0, grid, alive,
                  settings),
          Text(text),
          TextX(x),
          TextY(y) {}
    void Update() override {}  // PLACEHOLDER
};

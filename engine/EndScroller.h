#pragma once
// PLACEHOLDER: the end scroller belongs to its own unit, which replaces this file. Until then
// it ends at its first update.
#include "Sprites.h"

class TFlagObject;
class TRenderList;

class TScrollSprite : public TSprite {
public:
    TScrollSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList, TEntityList* soundList,
                  bool alive, TFlagObject* settings)
        : TSprite(nullptr, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, false, 0, nullptr, alive,
                  settings) {}
    void Update() override { Alive = false; }  // PLACEHOLDER
    void Repaint() {}                          // PLACEHOLDER
};

#pragma once
// PLACEHOLDER: the end scroller belongs to its own unit, which replaces this file. Until then
// it ends at its first update.
#include "Sprites.h"

class TFlagObject;
class TRenderList;

class TScrollSprite : public TSprite {
public:
    TScrollSprite(TRenderList*, TRenderList*, TRenderList*, TEntityList*, bool alive, TFlagObject*) { Alive = alive; }
    void Update() override { Alive = false; }  // PLACEHOLDER
    void Repaint() {}                          // PLACEHOLDER
};

#pragma once
// PLACEHOLDER: the sprite base classes belong to the sprite unit, which replaces this file.
// Declared here is what the frame loop calls: a sprite's update and reset, and the lists that
// update and reset their sprites in order.
#include <cstdint>

#include "Lists.h"
#include "MoveDirection.h"

class TSprite : public TEntity {
public:
    bool Alive = true;
    bool Moving = false;
    int32_t Frame = 0;
    int32_t Divider = 0;

    ~TSprite() override = default;
    virtual void Update() {}  // PLACEHOLDER
    virtual void Reset() {    // PLACEHOLDER
        Frame = 0;
        Alive = true;
    }
};

class TSpriteList : public TEntityList {
public:
    // Updates every sprite from the first; the successor is read after each update, so a sprite
    // may append sprites that are updated in the same pass.
    virtual void UpdateAll() {
        for (TLinkedListItem* p = First; p; p = p->Next) static_cast<TSprite*>(p)->Update();
    }
    void ResetAll() {
        for (TLinkedListItem* p = First; p; p = p->Next) static_cast<TSprite*>(p)->Reset();
    }
};

class TEnhancedSpriteList : public TSpriteList {};

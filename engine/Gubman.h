#pragma once
// PLACEHOLDER: the Gubman, its death effect and the player list belong to the Gubman unit, which
// replaces this file. Declared here is what the frame loop reads and calls.
#include <cstdint>

#include "Sprites.h"

class TFlagObject;
class TPlayer;

class TGubman : public TSprite {
public:
    int32_t WantedDirection = mdUp;
    TPlayer* Player = nullptr;
    // PLACEHOLDER: the Gubman's ID is its player's index.
    explicit TGubman(TPlayer* player);
};

// The death effect of a Gubman; not alive once its animation has ended and the life is taken.
class TDeadGub : public TSprite {
public:
    TGubman* Gubman = nullptr;
    explicit TDeadGub(TGubman* gubman) : Gubman(gubman) {}
};

class TGubList : public TEnhancedSpriteList {
public:
    TFlagObject* Settings = nullptr;
    TEntityList* SoundList = nullptr;
    TGubList(TFlagObject* settings, TEntityList* soundList) : Settings(settings), SoundList(soundList) {}
};

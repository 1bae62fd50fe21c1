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
    bool Shielded = false;  // PLACEHOLDER: what the ghosts, arrows and bonus items read
    bool InBorder = false;
    void GiveBonusShield() {  // PLACEHOLDER
        Shielded = true;
    }
    void AddScore(int32_t points);  // PLACEHOLDER
    int32_t CurrentImage() const { return 0; }  // PLACEHOLDER
    // PLACEHOLDER: the Gubman's ID is its player's index.
    explicit TGubman(TPlayer* player);
    void Update() override {}  // PLACEHOLDER
};

// The death effect of a Gubman; not alive once its animation has ended and the life is taken.
class TDeadGub : public TSprite {
public:
    TGubman* Gubman = nullptr;
    explicit TDeadGub(TGubman* gubman)
        : TSprite(nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, mdUp, false, 0, nullptr, true, nullptr),
          Gubman(gubman) {}
    void Update() override {}  // PLACEHOLDER
};

class TGubList : public TEnhancedSpriteList {
public:
    TFlagObject* Settings = nullptr;
    TEntityList* SoundList = nullptr;
    TGubList(TFlagObject* settings, TEntityList* soundList) : Settings(settings), SoundList(soundList) {}
    // PLACEHOLDER: the Gubmen whose player is active.
    int32_t ActiveCount() const;
};

#pragma once
// PLACEHOLDER: the ghosts belong to the ghost unit, which replaces this file. Declared here is
// what the Gubman asks of a ghost it touches or frightens.
#include <cstdint>

#include "Sprites.h"

class TGubList;

enum TGhostState : int32_t {
    ghChase = 0,
    ghFrightened = 1,
    ghEyes = 2,  // eaten, going home
};

class TGhost : public TEnhancedSprite {
public:
    int32_t State = ghChase;
    int32_t Kind = 0;
    int32_t FrightTimer = 0;

    TGhost(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
           TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
           int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
           TPathDataWrapper* pathData, int32_t kind, TGubList* players, int32_t releaseDelay)
        : TEnhancedSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY,
                          subDivisions, direction, moving, frame, grid, alive, settings, pathData),
          Kind(kind) {
        CollisionInsets = GhostInsets;
        (void)players;
        (void)releaseDelay;
    }
    void Update() override {}  // PLACEHOLDER
    void Frighten() {
        if (State != ghEyes) State = ghFrightened;
        FrightTimer = 0;
    }
    void SetEyes() { State = ghEyes; }
};

#pragma once
// The ghosts: each hunts one of the players through the maze on the level's distance maps,
// heading straight in when close and otherwise wandering with a bias whose strength is the
// ghost-intelligence setting; frightened by power dots, eaten into eyes that run home.
#include <array>
#include <cstdint>

#include "Sprites.h"

class TGubman;
class TGubList;
class TSpawner;

enum TGhostState : int32_t {
    ghChase = 0,
    ghFrightened = 1,
    ghEyes = 2,  // eaten, going home
};

// The decisions of a ghost at a cell corner, apart from the sprite: pure, so they can be shown
// case by case. Directions are TMoveDirection 0..3.

// The direction of the pair A, B (never equal) that the ghost leans to: on two axes the axis
// on which the target is farther away (a tie takes the vertical one), on one axis the one
// towards the target; a frightened ghost leans the other way. dx, dy: target minus ghost, in
// pixels.
int32_t PreferredDirection(int32_t a, int32_t b, int32_t dx, int32_t dy, bool frightened);
// Whether the ghost follows its lean, for the draw r in [0, 1) and the ghost intelligence.
bool TakesPreferred(bool sameAxis, int32_t brainpower, double r);

// Per direction up, right, down, left: the distance of the neighbour to what the ghost is after,
// or NoPath. The first strictly smallest below NoPath, or -1 when there is none.
int32_t BestDirection(const std::array<int32_t, 4>& dist);

class TGhost : public TEnhancedSprite {
public:
    static constexpr int32_t FrightLength = 100;  // ticks of fright after the timer's 0
    static constexpr int32_t FrightBlinkFrom = 50;
    static constexpr int32_t CloseInDistance = 5;  // steps within which a chaser heads straight in
    static constexpr int32_t EyesNearDistance = 3;
    static constexpr int32_t TakeOverDistance = 10;

    int32_t Kind = 3;       // 0 blue, 1 green, 2 khaki, 3 red, 4 yellow, 5 a spawner's ghost
    int32_t ImageBase = 9;  // 3 * Kind, 18 frightened, 21 eyes
    int32_t State = ghChase;
    TGubList* Players = nullptr;
    TGubman* Target = nullptr;
    int32_t ReleaseDelay = 0;  // frames it stands, drawn, before it first moves
    int32_t FrightTimer = 0;
    int32_t Look = 0;  // 0 own colour, 1 frightened, 2 eyes
    bool FrightBlink = false;
    // The owner when it is a ghost spawner: that spawner takes the eyes back.
    TSpawner* Spawner = nullptr;

    TGhost(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
           TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
           int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
           TPathDataWrapper* pathData, int32_t kind, TGubList* players, int32_t releaseDelay);

    void Update() override;
    void Draw() override;
    void Reset() override;

    // A power dot: every ghost but eyes is frightened; the fright starts again from 0.
    void Frighten();
    // Eaten by a powered Gubman: runs home as eyes.
    void SetEyes();
    // Chosen at creation, at reset and at every corner decision.
    void ChooseTarget();

private:
    void Decide();
    void DecideEyes();
    void Wander();
    // Takes a or b by the lean towards (or, frightened, away from) the target.
    void ChooseBetween(int32_t a, int32_t b);
    bool TargetPresent() const;
    int32_t NeighbourDistance(int32_t d, int32_t toCol, int32_t toRow, bool eyes) const;
};

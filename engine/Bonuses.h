#pragma once
// The bonus item of a level: it waits unseen, shows up on a random open cell as one of seven
// kinds, roams without turning back, and is taken by the first active player's Gubman that
// touches it (points, or the shield); then it waits again.
#include <array>
#include <cstdint>

#include "Sprites.h"

class TGubList;
class TFontSpriteList;

// A direction of movement held as the entity's ID (TMoveDirection 0..3).
class TDirection : public TEntity {
public:
    explicit TDirection(int32_t direction) { ID = direction; }
};

class TDirectionList : public TEntityList {
public:
    // None for an empty list, else the item at Random(Count).
    TDirection* RandomItem() const;
};

// Points by kind; kind 6 is the shield and gives none.
constexpr std::array<int32_t, 7> BonusValues = {1000, 2000, 5000, 3000, 4000, 500, 0};
constexpr int32_t BonusKindCount = 7;
constexpr int32_t bkShield = 6;

enum TBonusState : int32_t {
    bsWaiting = 0,  // unseen
    bsRoaming = 1,
    bsTaken = 2,    // the frame after being taken
};

class TBonus : public TEnhancedSprite {
public:
    static constexpr int32_t WaitTicks = 100;

    TGubList* Players = nullptr;
    int32_t AnimStep = 1;
    int32_t BonusState = bsWaiting;
    int32_t WaitTimer = 0;
    TDirectionList Directions;  // the open directions found at the last cell corner
    int32_t BonusKind = 0;
    TFontSpriteList* FloatingScores = nullptr;
    int32_t ImageBase = 239;
    int32_t Image = 239;
    // The floor tile of the maze's texture, drawn once over the item's square after it is taken.
    int32_t FloorImage = 272 + 5;

    TBonus(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
           TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
           int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
           TPathDataWrapper* pathData, TGubList* players, TFontSpriteList* floatingScores);
    ~TBonus() override;

    void Update() override;
    void Draw() override;
    void Animate() override;
    void Reset() override;

private:
    void ShowUp();
    void Roam();
};

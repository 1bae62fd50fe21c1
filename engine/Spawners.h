#pragma once
// The maze's fixed furniture: ghost spawners (ghost houses that release ghosts of their own and
// take back their eyes), warp-tunnel arrows, teleporters and the teleport effect.
#include <cstdint>

#include "Sprites.h"

class TGhost;
class TGubman;
class TGubList;

// Stands for one ghost in a spawner's lists.
class TEntityContainer : public TEntity {
public:
    TEntity* Entity = nullptr;
    explicit TEntityContainer(TEntity* entity) : Entity(entity) {}
};

// Holds containers only; anything else offered to it is ignored.
class TContainerList : public TEntityList {
public:
    int32_t Add(TLinkedListItem* item) override;
    TEntityContainer* FindEntity(const TEntity* entity) const;
};

enum TDoorState : int32_t {
    dsClosed = 0,
    dsOpen = 1,
    dsClosing = 2,
    dsOpening = 3,
};

class TSpawner : public TEnhancedSprite {
public:
    static constexpr int32_t ReleaseAfter = 50;   // frames between releases
    static constexpr int32_t EarlyRelease = 25;   // the timer after eyes come home
    static constexpr int32_t LastDoorFrame = 4;

    bool OpenRequest = false;
    int32_t DoorState = dsClosed;
    int32_t ReleaseTimer = 0;
    int32_t GhostsOut = 0;
    int32_t MaxGhosts = 4;
    int32_t DoorFrame = 0;
    bool Releasing = false;
    bool TakingIn = false;
    bool PendingRelease = false;
    TEnhancedSpriteList* Ghosts = nullptr;
    TGubList* Players = nullptr;
    TContainerList Returned;     // eyes that have arrived home
    TContainerList Approaching;  // eyes less than 3 steps from home

    TSpawner(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
             TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
             int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive,
             TFlagObject* settings, TPathDataWrapper* pathData, TEnhancedSpriteList* ghosts, TGubList* players);
    ~TSpawner() override;

    void Update() override;
    void Draw() override;
    void Reset() override;

    // Eyes of one of its ghosts are less than 3 steps away: the door opens for them.
    void EyesNear(TGhost* ghost);
    // Eyes of one of its ghosts are home: removed in the spawner's next update.
    void TakeBack(TGhost* ghost);

private:
    void Release();
};

// Marks a tunnel mouth on the maze's edge, facing out; flashes while a Gubman is close.
class TArrow : public TEnhancedSprite {
public:
    static constexpr int32_t NearDistance = 3;

    bool Near = false;
    TGubList* Players = nullptr;

    TArrow(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
           TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
           int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
           TPathDataWrapper* pathData, TGubList* players);

    void Update() override;
    void Draw() override;
    void Animate() override;
    void Reset() override;
};

class TTransition;

// Lights up while a live Gubman is close and sends one that stops on it to a random open cell.
class TTransporter : public TEnhancedSprite {
public:
    static constexpr int32_t NearDistance = 3;

    bool Near = false;
    TGubList* Players = nullptr;
    TTransition* Effect = nullptr;  // owned; at most one teleport at a time

    TTransporter(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                 TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                 int32_t subDivisions, int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid,
                 bool alive, TFlagObject* settings, TPathDataWrapper* pathData, TGubList* players);
    ~TTransporter() override;

    void Update() override;
    void Draw() override;
    void Animate() override;
    void Reset() override;

    // Called by a Gubman standing at a corner of the teleporter's cell: true when it is taken.
    bool TryTeleport(TGubman& gubman);
};

// The teleport seen at the destination: the Gubman drawn there white at first, then darker on
// each tick until it stands there again. The Gubman is not alive meanwhile.
class TTransition : public TSprite {
public:
    TGubman* Gubman = nullptr;
    int32_t DestX = 0;
    int32_t DestY = 0;
    int32_t Shade = 5;  // brightening level, 5 down to 0

    TTransition(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                int32_t subDivisions, int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid,
                bool alive, TFlagObject* settings, TGubman* gubman);

    void Update() override;
    void Draw() override;
    void Animate() override;
};

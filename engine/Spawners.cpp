/*
 * Runs the fixed furniture of the maze: the ghost spawner, the warp arrows and the teleporter with
 * its transit effect. Every Update first advances the divider and, when frozen, only erases;
 * otherwise it changes state and queues a drawing, a copy to the window and a restore of the
 * background. Pictures step only in frames where Divider is 0. Ghosts are handed to a spawner
 * through EyesNear and TakeBack, which merely note them until its next Update. A teleporter owns
 * at most one effect, which takes the Gubman out of play until the teleporter revives him. The
 * Place methods at the end build the furniture into the engine's lists.
 */
#include "Spawners.h"

#include "Ghosts.h"
#include "Gubman.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SoundBank.h"

namespace {

// Image numbers, some of them the start of a run: the door adds DoorFrame, the teleporter adds 0
// to 4 (247 to 251), and the arrows follow directly at 252 with four pictures for each frame.
constexpr int32_t imgSpawnerGhost = 207;
constexpr int32_t imgEyes = 213;
constexpr int32_t imgDoor = 234;
constexpr int32_t imgTeleporter = 247;
constexpr int32_t imgArrows = 252;

}  // namespace

// --- the container lists -----------------------------------------------------------------

int32_t TContainerList::Add(TLinkedListItem* item) {
    // Anything but a container is refused: the count comes back unchanged and the item still
    // belongs to the caller. FindEntity relies on this, since it casts every item without a check.
    if (!dynamic_cast<TEntityContainer*>(item)) return Count;
    return TEntityList::Add(item);
}

// Compares addresses only and never looks into the entity, so it also works with a pointer to a
// ghost that has been freed. Gives null when no container refers to it.
TEntityContainer* TContainerList::FindEntity(const TEntity* entity) const {
    for (TLinkedListItem* p = First; p; p = p->Next)
        if (auto* c = static_cast<TEntityContainer*>(p); c->Entity == entity) return c;
    return nullptr;
}

// --- the ghost spawner -------------------------------------------------------------------

TSpawner::TSpawner(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                   TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                   int32_t subDivisions, int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid,
                   bool alive, TFlagObject* settings, TPathDataWrapper* pathData, TEnhancedSpriteList* ghosts,
                   TGubList* players)
    : TEnhancedSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions,
                      direction, moving, frame, grid, alive, settings, pathData),
      Ghosts(ghosts),
      Players(players) {}

TSpawner::~TSpawner() {
    // The containers only; the ghosts belong to the ghost list.
    Returned.FreeAll();
    Approaching.FreeAll();
}

// Frees the ghosts this spawner released, so that GhostsOut can start again from 0. The containers
// go as well, since they may point to ghosts freed here.
void TSpawner::Reset() {
    TEnhancedSprite::Reset();
    if (Ghosts) {
        TLinkedListItem* p = Ghosts->First;
        while (p) {
            // Fetched before the removal, because p may be gone afterwards.
            TLinkedListItem* next = p->Next;
            // Release passes the spawner itself as owner, which tells its ghosts from those placed
            // by others.
            if (static_cast<TSprite*>(p)->Owner == this) Ghosts->RemoveAndFree(p);
            p = next;
        }
    }
    Returned.FreeAll();
    Approaching.FreeAll();
    OpenRequest = false;
    DoorState = dsClosed;
    ReleaseTimer = 0;
    GhostsOut = 0;
    DoorFrame = 0;
    Releasing = false;
    TakingIn = false;
}

// May be called again and again for the same ghost: the container carries the ghost's ID, so the
// ghost is listed once. While it is listed, each Update that is not frozen asks for the door to
// open.
void TSpawner::EyesNear(TGhost* ghost) {
    if (Approaching.FindByID(ghost->ID)) return;
    auto* c = new TEntityContainer(ghost);
    c->ID = ghost->ID;
    Approaching.Add(c);
}

// Only notes the ghost. It is freed in the next Update that is not frozen, so the caller can go on
// using it until then.
void TSpawner::TakeBack(TGhost* ghost) { Returned.Add(new TEntityContainer(ghost)); }

// Puts a real ghost in place of the picture that Draw shows while Releasing is set. Needs the
// ghost list. The ID is given before the ghost joins the list, and EyesNear later knows the ghost
// by it.
void TSpawner::Release() {
    Releasing = false;
    auto* ghost = new TGhost(this, DrawList, UpdateList, RestoreList, SoundList, CellX, 0, CellY, 0, GhostSubSteps[0],
                             mdRight, true, 0, Grid, true, Settings, PathData, 5, Players, 0);
    ghost->Spawner = this;
    ghost->ID = Ghosts->NewID();
    Ghosts->Add(ghost);
    PendingRelease = false;
    ReleaseTimer = 0;
    ++GhostsOut;
}

void TSpawner::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    if (Approaching.First) OpenRequest = true;
    while (auto* c = static_cast<TEntityContainer*>(Returned.First)) {
        // Copied out first, because the container is freed on the next line.
        TEntity* ghost = c->Entity;
        Returned.RemoveAndFree(c);
        if (TEntityContainer* near = Approaching.FindEntity(ghost)) Approaching.RemoveAndFree(near);
        // A ghost already gone (a reset took it) is not freed twice.
        if (Ghosts && Ghosts->Unlink(ghost)) {
            // Unlink took the ghost out of the list without freeing it, so it is freed here. The
            // count falls only for a ghost that was really listed, which keeps a ghost noted twice
            // from being counted twice.
            delete ghost;
            --GhostsOut;
        }
        TakingIn = true;
        // The timer counts upwards, so lowering it to EarlyRelease can only put off the next
        // release, never hasten it.
        if (ReleaseTimer > EarlyRelease) ReleaseTimer = EarlyRelease;
    }
    // A release takes two stages: with the door closed it is announced and the door asked to open,
    // and a later Update lets the ghost out once the door is open. A door opened for returning
    // eyes has no PendingRelease and lets nobody out; the announcement waits until it has closed.
    // This check stands before the door's step, so a door that has just opened is seen as open
    // before it can start to close.
    if (ReleaseTimer > ReleaseAfter) {
        if (GhostsOut < MaxGhosts) {
            if (DoorState == dsOpen && PendingRelease) {
                Release();
            } else if (DoorState == dsClosed) {
                Releasing = true;
                PendingRelease = true;
                OpenRequest = true;
            }
        }
    } else {
        // Stops at ReleaseAfter + 1, and holds there while MaxGhosts are out.
        ++ReleaseTimer;
    }
    if (Divider == 0) {
        if (OpenRequest) {
            if (DoorFrame < LastDoorFrame) ++DoorFrame;
            if (DoorFrame >= LastDoorFrame) {
                DoorState = dsOpen;
                // The request is used up once the door is open. Eyes still listed in Approaching
                // renew it in the next Update and hold the door; otherwise the next door step
                // starts closing it.
                OpenRequest = false;
            } else {
                DoorState = dsOpening;
            }
        } else {
            if (DoorFrame > 0) --DoorFrame;
            if (DoorFrame <= 0) {
                DoorState = dsClosed;
                // The eyes stay in the picture until the door has closed over them.
                TakingIn = false;
            } else {
                DoorState = dsClosing;
            }
        }
    }
    Draw();
}

void TSpawner::Draw() {
    const int32_t px = PixelX();
    const int32_t py = PixelY();
    if (Releasing) DrawList->Add(new TRenderItem(roDrawImageKeyed, {imgSpawnerGhost, px, py}));
    if (TakingIn) DrawList->Add(new TRenderItem(roDrawImageKeyed, {imgEyes, px, py}));
    // Queued after the ghost and the eyes, so that the door covers them.
    DrawList->Add(new TRenderItem(roDrawImageKeyed, {imgDoor + DoorFrame, px, py}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {px, py, 24, 24}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, px, py, 24, 24}));
}

// --- the warp-tunnel arrow ---------------------------------------------------------------

TArrow::TArrow(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
               int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive,
               TFlagObject* settings, TPathDataWrapper* pathData, TGubList* players)
    : TEnhancedSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions,
                      direction, moving, frame, grid, alive, settings, pathData),
      Players(players) {
    FrameCount = 5;
    Near = false;
    Frame = 0;
}

void TArrow::Reset() {
    TEnhancedSprite::Reset();
    Near = false;
    Frame = 0;
}

void TArrow::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    // A Gubman with InBorder set is not measured, and a missing player list counts as empty. Alive
    // is not tested here, unlike in the teleporter.
    if (Frame == 0) {
        Near = false;
        for (TLinkedListItem* p = Players ? Players->First : nullptr; p; p = p->Next) {
            const auto* g = static_cast<const TGubman*>(p);
            if (!g->InBorder) Near = Near || PathData->Distance(CellX, CellY, g->CellX, g->CellY) < NearDistance;
        }
    }
    Animate();
    Draw();
}

// Runs 0, 1, 2, 3, 4, 3, 2, 1, 0 while a Gubman stays close; Near is looked at again only at 0.
void TArrow::Animate() {
    if (Divider != 0) return;
    switch (Frame) {
        case 0:
            if (Near) Frame = 1;
            break;
        case 1:
        case 2:
        // Near also gives the direction: set, it counts up; cleared at frame 4, it counts down.
        // Because it is not refreshed on the way, a sweep once begun runs to the end even if the
        // Gubman leaves.
        case 3: Frame += Near ? 1 : -1; break;
        case 4:
            Near = false;
            Frame = 3;
            break;
        default: Frame = 0; break;
    }
}

void TArrow::Draw() {
    const int32_t px = PixelX();
    const int32_t py = PixelY();
    // Four pictures to a frame, one for each direction: frame 2 with direction 1 gives 252 + 8 + 1
    // = 261. A direction outside 0 to 3 would reach into another frame's group.
    DrawList->Add(new TRenderItem(roDrawImage, {imgArrows + 4 * Frame + Direction, px, py}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {px, py, 24, 24}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, px, py, 24, 24}));
}

// --- the teleporter ------------------------------------------------------------------------

TTransporter::TTransporter(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                           TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                           int32_t subDivisions, int32_t direction, bool moving, int32_t frame,
                           TLevelDataWrapper* grid, bool alive, TFlagObject* settings, TPathDataWrapper* pathData,
                           TGubList* players)
    : TEnhancedSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions,
                      direction, moving, frame, grid, alive, settings, pathData),
      Players(players) {
    FrameCount = 5;
}

// The effect belongs to the teleporter and is in no list, so it is freed here, in Reset or at its
// end in Update.
TTransporter::~TTransporter() { delete Effect; }

void TTransporter::Reset() {
    TEnhancedSprite::Reset();
    delete Effect;
    Effect = nullptr;
}

// One Gubman at a time: while an effect runs the answer is false and the caller's Gubman is left
// untouched. Otherwise the effect's constructor takes him out of play and picks the destination,
// and he is moved there in the effect's first Update that is not frozen.
bool TTransporter::TryTeleport(TGubman& gubman) {
    if (Effect) return false;
    Effect = new TTransition(this, DrawList, UpdateList, RestoreList, SoundList, CellX, SubX, CellY, SubY,
                             SubDivisions, mdUp, true, 0, Grid, Alive, Settings, &gubman);
    SoundList->Add(new TSoundItem(skPlay, seTeleport));
    return true;
}

void TTransporter::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    Near = false;
    // Checked before the distances are taken, so the Gubman counts as alive again in this same
    // frame. The effect shows shades 5, 4, 3, 2 and 1; the step after the last makes its Frame 5,
    // which ends it here before shade 0 is drawn.
    if (Effect && Effect->Frame >= FrameCount) {
        Effect->Gubman->Alive = true;
        delete Effect;
        Effect = nullptr;
    }
    for (TLinkedListItem* p = Players ? Players->First : nullptr; p; p = p->Next) {
        const auto* g = static_cast<const TGubman*>(p);
        // A Gubman in transit has Alive false and so does not keep the teleporter open.
        Near = Near || (g->Alive && PathData->Distance(CellX, CellY, g->CellX, g->CellY) < NearDistance);
    }
    Draw();
    if (Effect) Effect->Update();
    Animate();
}

// Follows Near at every step and may turn back halfway, unlike the arrow, which finishes its
// sweep.
void TTransporter::Animate() {
    if (Divider != 0) return;
    if (Near && Frame < 4)
        ++Frame;
    else if (!Near && Frame > 0)
        --Frame;
}

void TTransporter::Draw() {
    const int32_t px = PixelX();
    const int32_t py = PixelY();
    DrawList->Add(new TRenderItem(roDrawImage, {imgTeleporter + Frame, px, py}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {px, py, 24, 24}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, px, py, 24, 24}));
}

// --- the teleport effect -------------------------------------------------------------------

TTransition::TTransition(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                         TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                         int32_t subDivisions, int32_t direction, bool moving, int32_t frame,
                         TLevelDataWrapper* grid, bool alive, TFlagObject* settings, TGubman* gubman)
    : TSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions, direction,
              moving, frame, grid, alive, settings),
      Gubman(gubman) {
    FrameCount = 5;
    Shade = 5;
    // The Gubman must be given and must outlive the effect, which writes to him here and reads him
    // at each drawing.
    Gubman->Alive = false;
    // Drawn once, so the whole effect plays at one cell. A grid without an open cell gives (0, 0).
    RandomOpenCell(*Grid, Settings->Setup.CurrentPlayer, DestX, DestY);
}

void TTransition::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    // Has to come before Draw, which takes its pixel position from the Gubman and not from the
    // effect.
    Gubman->SetPosition(DestX, 0, DestY, 0);
    Draw();
    Animate();
}

void TTransition::Animate() {
    if (Divider != 0) return;
    ++Frame;
    --Shade;
}

void TTransition::Draw() {
    const int32_t px = Gubman->PixelX();
    const int32_t py = Gubman->PixelY();
    // Keeps the shade from going below 0 should the effect be stepped further than its five
    // frames.
    const int32_t shade = Shade < 0 ? 0 : Shade;
    DrawList->Add(new TRenderItem(roShadedImage, {Gubman->Image(), px, py, shade, shade, shade}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {px, py, 24, 24}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, px, py, 24, 24}));
}

// --- the level set-up's furniture ----------------------------------------------------------

void TServer::PlaceSpawner(int32_t col, int32_t row) {
    // The sprite keeps plain pointers to the engine's lists, grid, settings and path data and owns
    // none of them. They must exist before the placing and outlive the sprite; replacing one of
    // them calls for placing the furniture anew.
    Spawners->Add(new TSpawner(Spawners.get(), DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(),
                               col, 0, row, 0, 0, mdUp, false, 0, Grid.get(), true, Settings.get(), PathData.get(),
                               Ghosts.get(), Players.get()));
}

void TServer::PlaceTransporter(int32_t col, int32_t row) {
    Transporters->Add(new TTransporter(Transporters.get(), DrawList.get(), UpdateList.get(), RestoreList.get(),
                                       SoundList.get(), col, 0, row, 0, 0, mdUp, false, 0, Grid.get(), true,
                                       Settings.get(), PathData.get(), Players.get()));
}

// The direction does not move the arrow; it selects which of the four pictures of each frame Draw
// shows.
void TServer::PlaceArrow(int32_t col, int32_t row, int32_t direction) {
    Arrows->Add(new TArrow(Arrows.get(), DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(), col, 0,
                           row, 0, 0, direction, false, 0, Grid.get(), true, Settings.get(), PathData.get(),
                           Players.get()));
}

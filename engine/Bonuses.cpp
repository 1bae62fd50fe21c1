/*
 * Runs a level's bonus item as a cycle of waiting, roaming and taken, driven by one Update per
 * tick. Waiting ends in ShowUp, which picks a cell and a kind; Roam then steers, moves and tests
 * for touches. A touch gives the reward and marks the item taken, and the next unfrozen Update
 * paints the floor over it and starts the wait again. TServer creates the item and puts it in its
 * bonus list.
 */
#include "Bonuses.h"

#include <string>

#include "FloatingScores.h"
#include "Gubman.h"
#include "Random.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SoundBank.h"

namespace {

// Indexed by direction number: 0 is one row up, 1 one column right, 2 one row down, 3 one column
// left.
constexpr std::array<int32_t, 4> StepX = {0, 1, 0, -1};
constexpr std::array<int32_t, 4> StepY = {-1, 0, 1, 0};

}  // namespace

TDirection* TDirectionList::RandomItem() const {
    // Returns before Random is asked for a number from an empty range.
    if (Count <= 0) return nullptr;
    TLinkedListItem* p = First;
    for (int32_t i = Random(Count); i > 0 && p; --i) p = p->Next;
    return static_cast<TDirection*>(p);
}

TBonus::TBonus(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
               int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive,
               TFlagObject* settings, TPathDataWrapper* pathData, TGubList* players, TFontSpriteList* floatingScores)
    : TEnhancedSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions,
                      direction, moving, frame, grid, alive, settings, pathData),
      Players(players),
      FloatingScores(floatingScores) {
    FrameCount = 3;
    Frame = 0;
    AnimStep = 1;
    BonusState = bsWaiting;
    WaitTimer = 0;
    CollisionInsets = BonusInsets;
    ImageBase = 239;
    Image = 239;
}

// The list owns the TDirection objects left from the last choice.
TBonus::~TBonus() { Directions.FreeAll(); }

void TBonus::Reset() {
    TEnhancedSprite::Reset();
    Frame = 0;
    AnimStep = 1;
    BonusState = bsWaiting;
    CollisionInsets = BonusInsets;
}

void TBonus::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    // The state is copied first, so the tick in which Roam marks the item taken still draws the
    // item. The floor follows on the next tick.
    const int32_t state = BonusState;
    if (state == bsWaiting) {
        // Only ticks with Divider at 0 count towards the 100, so the wait keeps pace with the
        // animation.
        if (WaitTimer < WaitTicks && Divider == 0) ++WaitTimer;
        if (WaitTimer >= WaitTicks) ShowUp();
    } else {
        Image = ImageBase + Frame;
        if (state == bsRoaming) {
            Roam();
        } else {
            // The item has not moved since it was taken, so the floor tile lands exactly on its
            // last picture.
            Image = FloorImage;
            BonusState = bsWaiting;
        }
        Draw();
    }
    Animate();
}

void TBonus::ShowUp() {
    int32_t col = 0;
    int32_t row = 0;
    RandomOpenCell(*Grid, Settings->Setup.CurrentPlayer, col, row);
    SetPosition(col, 0, row, 0);
    BonusState = bsRoaming;
    WaitTimer = 0;
    Frame = 0;
    BonusKind = Random(BonusKindCount);
    if (BonusKind == bkShield) {
        FrameCount = 8;
        ImageBase = 239;
    } else {
        FrameCount = 3;
        // Three pictures per kind: kind 0 uses 216 to 218 and kind 5 uses 231 to 233. The shield
        // has its own eight, 239 to 246.
        ImageBase = 216 + 3 * BonusKind;
    }
}

void TBonus::Roam() {
    // A new direction is chosen only when the item sits exactly on a cell; between cells it keeps
    // going.
    if (SubX == 0 && SubY == 0) {
        Directions.FreeAll();
        Moving = true;
        // Changed only here, where both offsets are 0 and a new step count cannot shift the item.
        SetSubDivisions(BonusSubSteps[static_cast<size_t>(Smoothness())]);
        const int32_t cur = Settings->Setup.CurrentPlayer;
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t col = CellX + StepX[static_cast<size_t>(d)];
            const int32_t row = CellY + StepY[static_cast<size_t>(d)];
            // The item keeps off the outermost ring of the maze, and so out of the tunnels.
            if (col < 1 || col > 21 || row < 1 || row > 15) continue;
            if (Grid->GetCell(cur, col, row) != gcWall) Directions.Add(new TDirection(d));
        }
        // Turning back is dropped only when another way is open. In a corridor entered rightwards,
        // left is removed and right remains; in a dead end the way back stays.
        if (Directions.Count > 1)
            if (TEntity* back = Directions.FindByID(OppositeDirection[static_cast<size_t>(Direction)]))
                Directions.RemoveAndFree(back);
        if (const TDirection* d = Directions.RandomItem())
            Direction = d->ID;
        else
            Moving = false;
    }
    Step();
    for (TLinkedListItem* p = Players ? Players->First : nullptr; p; p = p->Next) {
        auto* g = static_cast<TGubman*>(p);
        // A Gubman that is not alive (dying or being teleported) is out of play and touches nothing.
        if (!g->Alive || g->ID < 0 || g->ID > 1 || !Settings->Active[static_cast<size_t>(g->ID)]) continue;
        if (!CollidesWith(*g)) continue;
        if (BonusKind == bkShield) {
            g->GiveBonusShield();
        } else {
            const int32_t value = BonusValues[static_cast<size_t>(BonusKind)];
            FloatingScores->Add(new TWaveScore(FloatingScores, DrawList, UpdateList, RestoreList, SoundList, PixelX(),
                                               PixelY(), Grid, Alive, Settings, std::to_string(value), 0));
            g->AddScore(value);
        }
        SoundList->Add(new TSoundItem(skPlay, seEatBonus));
        BonusState = bsTaken;
        // The first toucher in list order takes it, even if both players touch it in the same
        // tick.
        break;
    }
}

// Back and forth: 0, 1, 2, 1, 0, ... (the shield 0 .. 7 .. 0).
void TBonus::Animate() {
    if (Divider != 0) return;
    if (Frame <= 0) AnimStep = 1;
    if (Frame >= FrameCount - 1) AnimStep = -1;
    Frame += AnimStep;
}

void TBonus::Draw() { QueueStandardDraw(Image, roDrawImageKeyed); }

// Cell (0, 0) is only a placeholder: the item starts waiting, undrawn, and ShowUp gives it a real
// position.
void TServer::PlaceBonus() {
    auto* bonus = new TBonus(Bonuses.get(), DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(), 0,
                             0, 0, 0, BonusSubSteps[0], mdUp, true, 0, Grid.get(), true, Settings.get(),
                             PathData.get(), Players.get(), FloatingScores.get());
    // Each texture has eight images from 272 on, the sixth being used here: texture 2 gives 272 +
    // 16 + 5 = 293.
    bonus->FloorImage = 272 + 8 * LevelTexture.at(static_cast<size_t>(CurrentPlayer())) + 5;
    Bonuses->Add(bonus);
}

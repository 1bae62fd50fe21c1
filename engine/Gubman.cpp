/*
 * Moves a Gubman through the maze one frame at a time and plays out its death. A frame works out
 * which directions are open, eats, turns, steps, then tests for ghosts and draws, so contact is
 * judged where the Gubman has just arrived. Being caught only adds a TDeadGub; that effect takes
 * the Gubman out of play from its own update and removes the life on its last tick. TGubList holds
 * the shared countdown that spaces out the dot sound.
 */
#include "Gubman.h"

#include <algorithm>
#include <limits>

#include "FloatingScores.h"
#include "Ghosts.h"
#include "LevelSetup.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SoundBank.h"
#include "Spawners.h"

namespace {

// Column and row steps by direction: up, right, down, left.
constexpr std::array<int32_t, 4> StepX = {0, 1, 0, -1};
constexpr std::array<int32_t, 4> StepY = {-1, 0, 1, 0};

constexpr int32_t BorderLeft = -1, BorderRight = MazeColumns, BorderTop = -1, BorderBottom = MazeRows;

}  // namespace

// --- TGubman ---------------------------------------------------------------------------

TGubman::TGubman(TGubList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                 TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                 int32_t subDivisions, int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid,
                 bool alive, TFlagObject* settings, TBallManagerWrapper* ballManagers, TSpriteList* ghosts,
                 TSpriteList* transporters, TFontSpriteList* floatingScores, TSpriteList* /*further*/,
                 TSpriteList* deadPlayers, TPlayer* player)
    : TSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions, direction,
              moving, frame, grid, alive, settings),
      BallManagers(ballManagers), Ghosts(ghosts), Transporters(transporters), FloatingScores(floatingScores),
      DeadPlayers(deadPlayers), Player(player), PlayerList(owner) {
    FrameCount = 3;
    ID = 0;
    CollisionInsets = PlayerInsets;
    CentreSub = SubDivisions / 2;
    DrawOp = roDrawImageKeyed;
    if (player) {
        SetColour(player->Colour);
        ID = player->ID;
    }
    GiveShield();
}

// CentreSub has to follow the count, since Update and EatAt compare SubX and SubY with it: with 8
// sub-steps the middle is 4, and a stale value would miss the dots between two cells.
void TGubman::SetSubDivisions(int32_t count) {
    TSprite::SetSubDivisions(count);
    CentreSub = SubDivisions / 2;
}

// A colour outside 0 to 7 leaves the old one in place, which keeps Image within its eight blocks
// of 24.
void TGubman::SetColour(int32_t colour) {
    if (colour >= 0 && colour <= 7) Colour = colour;
}

// The timer starts at 250, so the first tick makes it 251 and blinking begins at once; the shield
// ends when it reaches 301, after 51 ticks.
void TGubman::GiveShield() {
    Shielded = true;
    ShieldTimer = 250;
    ShieldBlink = false;
    DrawOp = roShieldImage;
}

// GiveShield sets the timer to 250, so the 0 must be written after it. That gives 250 steady ticks
// before the blinking part.
void TGubman::GiveBonusShield() {
    GiveShield();
    ShieldTimer = 0;
}

// A second power dot during power starts the time again and also puts the ghost value back to its
// first step.
void TGubman::PowerUp() {
    Powered = true;
    PowerTimer = 0;
    PowerBlink = false;
    GhostValue = FirstGhostValue;
}

// Each colour has 24 images: 12 plain and 12 powered, with three frames for each direction. Colour
// 2, powered, facing left (3), frame 1 gives 48 + 12 + 9 + 1 = 70.
int32_t TGubman::Image() const { return Colour * 24 + PowerLook * 12 + Direction * 3 + Frame; }

int32_t TGubman::CurrentPlayer() const { return Settings ? Settings->Setup.CurrentPlayer : 0; }

// Cells one step outside the border ring count as open without asking the grid. At column -1
// heading left the neighbour is -2; if that were closed, Update would clear Moving and Step would
// not reach its wrap.
bool TGubman::OpenAt(int32_t col, int32_t row) const {
    // Beyond the border ring lies the other side of a tunnel.
    if (col == BorderLeft - 1 || col == BorderRight + 1 || row == BorderTop - 1 || row == BorderBottom + 1) return true;
    return Grid->GetCell(CurrentPlayer(), col, row) != gcWall;
}

void TGubman::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }

    if (SubX == 0 && SubY == 0) {
        // The sub-step count changes only here, at a cell corner, where a sub-position of 0 means
        // the same place under any count.
        SetSubDivisions(PlayerSubSteps[static_cast<size_t>(Smoothness())]);
        bool taken = false;
        for (TLinkedListItem* p = Transporters ? Transporters->First : nullptr; p; p = p->Next) {
            auto* pad = static_cast<TTransporter*>(p);
            if (pad->CellX != CellX || pad->CellY != CellY) continue;
            taken = pad->TryTeleport(*this);
            break;
        }
        if (taken) {
            // With no direction open, the wanted turn is refused and Moving becomes false below,
            // so the Gubman stands for this frame after a teleport.
            Open.fill(false);
        } else {
            for (size_t d = 0; d < 4; ++d) Open[d] = OpenAt(CellX + StepX[d], CellY + StepY[d]);
            EatAt();
        }
    } else if (SubX == 0) {
        // Between two rows: a side is open when both cells beside the Gubman are.
        Open[mdRight] = OpenAt(CellX + 1, CellY) && OpenAt(CellX + 1, CellY + 1);
        Open[mdLeft] = OpenAt(CellX - 1, CellY) && OpenAt(CellX - 1, CellY + 1);
        // Besides the corners, dots are eaten half-way between two cells. Each place is tested on
        // one sub-step only.
        if (SubY == CentreSub) EatAt();
    } else if (SubY == 0) {
        Open[mdUp] = OpenAt(CellX, CellY - 1) && OpenAt(CellX + 1, CellY - 1);
        Open[mdDown] = OpenAt(CellX, CellY + 1) && OpenAt(CellX + 1, CellY + 1);
        if (SubX == CentreSub) EatAt();
    }

    // WantedDirection is kept until its way is open, so a turn asked for early is taken at the
    // first opening. The turn comes before the Moving test, which must judge the new direction.
    if (WantedDirection != Direction && Open[static_cast<size_t>(WantedDirection)]) Direction = WantedDirection;
    Moving = Moving && Open[static_cast<size_t>(Direction)];
    Step();

    MeetGhosts();

    // Worked out after the step, for the wrap test in the next frame's Step.
    InBorder = CellX <= 0 || CellX >= MazeColumns - 1 || CellY <= 0 || CellY >= MazeRows - 1;
    if (IsTick()) TickPowerAndShield();
    Draw();
    Animate();
}

// Eyes pass through, and so does everything while both power and shield are on. A powered Gubman
// still dies to a ghost that is not frightened; with a shield alone, the call to Die returns
// without effect.
void TGubman::MeetGhosts() {
    if (!Ghosts) return;
    bool died = false;
    for (TLinkedListItem* p = Ghosts->First; p; p = p->Next) {
        auto* ghost = static_cast<TGhost*>(p);
        // A ghost out of play is not drawn and cannot be touched.
        if (!ghost->Alive || !CollidesWith(*ghost)) continue;
        if (ghost->State == ghEyes) continue;
        if (Powered && Shielded) continue;
        if (Powered && ghost->State == ghFrightened) {
            ghost->SetEyes();
            if (FloatingScores)
                FloatingScores->Add(new TWaveScore(FloatingScores, DrawList, UpdateList, RestoreList, SoundList,
                                                   PixelX(), PixelY(), Grid, Alive, Settings,
                                                   std::to_string(GhostValue), 0));
            AddScore(GhostValue);
            // The score is paid before the doubling: 500, 1000, 2000 and so on. The tenth ghost
            // pays 256000, the eleventh 512000, and from the twelfth the cap of 1000000 holds.
            GhostValue = std::min(GhostValue * 2, MaxGhostValue);
            QueueSound(seEatGhost);
        } else if (!died) {
            Die();
            died = true;
        }
    }
}

void TGubman::TickPowerAndShield() {
    if (!Powered) {
        PowerLook = 0;
    } else {
        // The powered look is steady while the timer is 0 to 50, alternates from 51 to 100, and
        // power ends on the tick that finds 101.
        if (PowerTimer > 100) {
            Powered = false;
            PowerLook = 0;
            PowerBlink = false;
        } else if (PowerTimer > 50) {
            PowerBlink = !PowerBlink;
            PowerLook = PowerBlink ? 0 : 1;
        } else {
            PowerLook = 1;
        }
        ++PowerTimer;
    }
    if (Shielded) {
        ++ShieldTimer;
        DrawOp = roShieldImage;
        if (ShieldTimer > 300) Shielded = false;
        if (ShieldTimer > 250) {
            ShieldBlink = !ShieldBlink;
            DrawOp = ShieldBlink ? roDrawImageKeyed : roShieldImage;
        }
    } else {
        DrawOp = roDrawImageKeyed;
    }
}

// Looks up the dot at the Gubman's half-cell position. The callers make sure that each axis is
// either at 0 or at CentreSub.
void TGubman::EatAt() {
    const int32_t hx = HalfCellCoord(CellX, SubX == CentreSub);
    const int32_t hy = HalfCellCoord(CellY, SubY == CentreSub);
    TBallManager* dots = BallManagers ? BallManagers->GetManager(CurrentPlayer()) : nullptr;
    if (!dots) return;
    const TBall* dot = dots->Find(hx, hy);
    if (!dot) return;
    int32_t points = DotPoints;
    if (dot->Power) {
        if (Ghosts)
            for (TLinkedListItem* p = Ghosts->First; p; p = p->Next) static_cast<TGhost*>(p)->Frighten();
        const bool competing = Settings && Settings->Setup.TypeInPlay == gtTwoComp;
        // In a competing game only the eater gains power; otherwise every Gubman in the list does.
        if (competing || !PlayerList) {
            PowerUp();
        } else {
            for (TLinkedListItem* p = PlayerList->First; p; p = p->Next) static_cast<TGubman*>(p)->PowerUp();
        }
        points = PowerDotPoints;
        QueueSound(seEatPowerBall);
    } else if (PlayerList) {
        PlayerList->PlayEatSound();
    } else {
        QueueSound(seEatBall);
    }
    // The dot's Power flag has been read by now; the pointer from Find is not used after the
    // removal.
    dots->Remove(hx, hy);
    AddScore(points);
    DrawList->Add(new TRenderItem(roDrawBall, {FloorImage, hx, hy}));
}

void TGubman::AddScore(int32_t points) {
    if (!Player) return;
    // Wide, since a score read from a saved game may be anything.
    const int64_t before = Player->Score;
    // The next multiple above the old score: from 249900 it is 250000, so 100 points earn a life.
    // From exactly 250000 it is 500000, so the same multiple does not pay twice.
    const int64_t next = (before / ExtraLifePoints + 1) * ExtraLifePoints;
    const int64_t sum = std::clamp<int64_t>(before + points, std::numeric_limits<int32_t>::min(), TPlayer::MaxScore);
    Player->SetScore(static_cast<int32_t>(sum));
    // Compared once, so a single award gives one life at most, even when 1000000 points pass four
    // multiples.
    if (Player->Score >= next) {
        if (Player->Lives < std::numeric_limits<int32_t>::max()) ++Player->Lives;
        QueueSound(seExtraLife);
    }
}

void TGubman::Step() {
    // Cleared first, because a wrap returns before the base step and would otherwise leave the
    // previous frame's values.
    UpdateDX = UpdateDY = UpdateDW = UpdateDH = 0;
    if (InBorder && Moving) {
        // A wrap replaces the step: the Gubman jumps to the other side of the tunnel.
        if (Direction == mdUp && CellY == BorderTop && SubY == 0) {
            CellY = BorderBottom;
            return;
        }
        if (Direction == mdRight && CellX == BorderRight) {
            CellX = BorderLeft;
            return;
        }
        if (Direction == mdDown && CellY == BorderBottom) {
            CellY = BorderTop;
            return;
        }
        if (Direction == mdLeft && CellX == BorderLeft && SubX == 0) {
            CellX = BorderRight;
            return;
        }
    }
    TSprite::Step();
}

void TGubman::Draw() {
    if (Alive) QueueStandardDraw(Image(), DrawOp);
}

void TGubman::Reset() {
    TSprite::Reset();
    Powered = Shielded = PowerBlink = ShieldBlink = false;
    PowerTimer = ShieldTimer = 0;
    Direction = mdUp;
    WantedDirection = mdUp;
    Moving = false;
    PowerLook = 0;
    // Must come after the clearing above, which would otherwise take the new shield away.
    GiveShield();
}

bool TGubman::Dying() const {
    if (!DeadPlayers) return false;
    for (const TLinkedListItem* p = DeadPlayers->First; p; p = p->Next) {
        const auto* dead = static_cast<const TDeadGub*>(p);
        if (dead->Gubman == this && dead->Alive) return true;
    }
    return false;
}

// The Gubman stays Alive until the effect's first update, so Dying is what stops a second effect,
// and a second lost life, in between.
void TGubman::Die() {
    if (Shielded || !DeadPlayers || Dying()) return;
    DeadPlayers->Add(new TDeadGub(DeadPlayers, DrawList, UpdateList, RestoreList, SoundList, CellX, SubX, CellY, SubY,
                                  Grid, true, Settings, this));
    QueueSound(seGubDying);
}

// --- TDeadGub --------------------------------------------------------------------------

TDeadGub::TDeadGub(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                   TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                   TLevelDataWrapper* grid, bool alive, TFlagObject* settings, TGubman* gubman)
    : TSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY,
              gubman ? gubman->SubDivisions : 1, mdUp, false, 0, grid, alive, settings),
      Gubman(gubman) {
    Frame = 6;
    // Outside a competing game the whole play is marked frozen for the death; nothing here lifts
    // it again.
    if (settings && settings->Setup.TypeInPlay != gtTwoComp) settings->Freeze = 1;
}

void TDeadGub::Update() {
    if (!Alive) return;
    AdvanceDivider();
    // Repeated on every update, so the Gubman stays out of play for as long as the effect lasts.
    if (Gubman) Gubman->Alive = false;
    Draw();
    if (!IsTick()) return;
    // Six ticks take Frame from 6 to 0 and the seventh ends the effect. Alive is cleared with the
    // life, so the life is taken once.
    if (Frame == 0) {
        Alive = false;
        if (Gubman && Gubman->Player && Gubman->Player->Lives > std::numeric_limits<int32_t>::min())
            --Gubman->Player->Lives;
    } else {
        --Frame;
    }
}

void TDeadGub::Draw() {
    const int32_t x = PixelX(), y = PixelY();
    DrawList->Add(new TRenderItem(roDyingImage, {Gubman ? Gubman->Image() : 0, x, y, Frame}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {x, y, CellSize, CellSize}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, x, y, CellSize, CellSize}));
}

// --- TGubList --------------------------------------------------------------------------

void TGubList::UpdateAll() {
    // Counted down before the Gubmen update: a countdown of n set in this frame lets the sound
    // play again n frames later.
    if (EatSoundCountdown > 0) --EatSoundCountdown;
    TSpriteList::UpdateAll();
}

void TGubList::PlayEatSound() {
    if (EatSoundCountdown != 0) return;
    if (SoundList) SoundList->Add(new TSoundItem(skPlay, seEatBall));
    EatSoundCountdown = PlayerSubSteps[Settings && Settings->SubDivs == 1 ? 1 : 0];
}

// Goes by the players' Active flags, not by whether the Gubman is alive; IDs other than 0 and 1
// are not counted.
int32_t TGubList::ActiveCount() const {
    int32_t n = 0;
    for (const TLinkedListItem* p = First; p; p = p->Next) {
        const int32_t id = static_cast<const TEntity*>(p)->ID;
        if (Settings && id >= 0 && id <= 1 && Settings->Active[static_cast<size_t>(id)]) ++n;
    }
    return n;
}

// --- the engine's part -----------------------------------------------------------------

void TServer::PlaceGubman(int32_t col, int32_t row, bool alive, TPlayer* player) {
    auto* gubman = new TGubman(Players.get(), DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(),
                               col, 0, row, 0, PlayerSubSteps[0], mdRight, false, 0, Grid.get(), alive,
                               Settings.get(), BallManagers.get(), Ghosts.get(), Transporters.get(),
                               FloatingScores.get(), Bonuses.get(), DeadPlayers.get(), player);
    // Each texture has eight tiles, of which number 5 is used: texture 2 gives 272 + 16 + 5 = 293.
    // A texture index outside the table throws.
    gubman->FloorImage = 272 + 8 * LevelTexture.at(static_cast<size_t>(CurrentPlayer())) + 5;
    Players->Add(gubman);
}

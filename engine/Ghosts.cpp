/*
 * Moves the ghosts through the maze by deciding at cell centres and stepping in between. At a
 * centre Decide renews the target, then either follows the shortest path to a close player or lets
 * Wander pick among the open directions, with chance weighted by Brainpower. Eyes ignore the
 * players' positions and take the shortest path to the start cell, where a spawner, if there is
 * one, takes them back. Target points to a player that may be freed, so ChooseTarget has to run
 * before Target is used.
 */
#include "Ghosts.h"

#include <cstdlib>

#include "Gubman.h"
#include "Random.h"
#include "RenderQueue.h"
#include "Server.h"
#include "Spawners.h"

namespace {

// Indexed by direction, clockwise from up: 0 up, 1 right, 2 down, 3 left. Rows grow downwards. The
// turns in Wander rely on this order.
constexpr std::array<int32_t, 4> StepX = {0, 1, 0, -1};
constexpr std::array<int32_t, 4> StepY = {-1, 0, 1, 0};

bool Horizontal(int32_t d) { return d == mdRight || d == mdLeft; }

// Ghosts keep off the outermost ring of the maze, so they never enter a tunnel.
bool InnerCell(int32_t col, int32_t row) { return col >= 1 && col <= 21 && row >= 1 && row <= 15; }


}  // namespace

// --- the pure decisions ------------------------------------------------------------------

int32_t PreferredDirection(int32_t a, int32_t b, int32_t dx, int32_t dy, bool frightened) {
    // dx and dy run from the ghost to its target. For a turn, the axis with the larger gap wins
    // and a tie goes to the vertical: between up and right, with dx 50 and dy -20, the answer is
    // right.
    int32_t preferred;
    if (Horizontal(a) != Horizontal(b)) {
        const int32_t h = Horizontal(a) ? a : b;
        const int32_t v = Horizontal(a) ? b : a;
        preferred = std::abs(dx) > std::abs(dy) ? h : v;
    } else if (Horizontal(a)) {
        // Two directions on one axis are opposites, so the sign alone decides; 0 counts as right,
        // or as down below.
        preferred = dx >= 0 ? mdRight : mdLeft;
    } else {
        preferred = dy >= 0 ? mdDown : mdUp;
    }
    // A frightened ghost prefers the other of the two, which leads away from the target.
    if (frightened) preferred = preferred == a ? b : a;
    return preferred;
}

// For r spread evenly from 0 to 1, Easy takes the preferred direction in 20% of cases and Hard in
// 85%; Medium takes it in 80% on turns and 20% between opposites.
bool TakesPreferred(bool sameAxis, int32_t brainpower, double r) {
    switch (brainpower) {
        case 0: return r < 0.2;
        case 2: return r >= 0.15;
        default: return sameAxis ? r < 0.2 : r >= 0.2;  // Medium: clever on turns, not on reversals
    }
}

int32_t BestDirection(const std::array<int32_t, 4>& dist) {
    int32_t best = -1;
    // Starting from NoPath keeps blocked directions from winning, so -1 means there is no way at
    // all. The strict comparison gives a tie to the lower index, up before right.
    int32_t bestDist = NoPath;
    for (int32_t d = 0; d < 4; ++d)
        if (dist[static_cast<size_t>(d)] < bestDist) {
            best = d;
            bestDist = dist[static_cast<size_t>(d)];
        }
    return best;
}

// --- the ghost ---------------------------------------------------------------------------

TGhost::TGhost(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
               int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive,
               TFlagObject* settings, TPathDataWrapper* pathData, int32_t kind, TGubList* players,
               int32_t releaseDelay)
    : TEnhancedSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions,
                      direction, moving, frame, grid, alive, settings, pathData),
      Players(players),
      ReleaseDelay(releaseDelay) {
    State = ghChase;
    // Must be cleared before ChooseTarget below, which reads it.
    Target = nullptr;
    CollisionInsets = GhostInsets;
    FrameCount = 3;
    Frame = Random(3);
    // An unknown kind becomes 3. Each kind has three images, so kind 2 starts at 6.
    Kind = kind >= 0 && kind <= 5 ? kind : 3;
    ImageBase = 3 * Kind;
    ChooseTarget();
}

void TGhost::Reset() {
    TEnhancedSprite::Reset();
    ChooseTarget();
    State = ghChase;
    ImageBase = 3 * Kind;
    Frame = Random(3);
}

void TGhost::Frighten() {
    // Eyes on their way home cannot be frightened. For a ghost already frightened, the timer
    // starts over.
    if (State != ghEyes) State = ghFrightened;
    FrightTimer = 0;
}

// Changes the state alone; the speed follows at the next cell centre and the look at the next
// tick.
void TGhost::SetEyes() { State = ghEyes; }

bool TGhost::TargetPresent() const {
    if (!Target || !Players) return false;
    // Compares addresses without following Target, which may point to a freed player.
    for (TLinkedListItem* p = Players->First; p; p = p->Next)
        if (p == Target) return true;
    return false;
}

// With one active player the choice is that player. With more, one nearer than TakeOverDistance
// can take over; otherwise the present target is kept, and a random one is drawn if there is none.
void TGhost::ChooseTarget() {
    // A Gubman removed after its last life is freed: the ghost must not hold on to it.
    if (!TargetPresent()) Target = nullptr;
    if (!Players || !Players->First || Players->ActiveCount() == 0) return;
    auto active = [this](const TGubman* g) {
        // The ID is checked first because it indexes the two-element Active array.
        return g->ID >= 0 && g->ID <= 1 && Settings->Active[static_cast<size_t>(g->ID)];
    };
    if (Players->ActiveCount() == 1) {
        for (TLinkedListItem* p = Players->First; p; p = p->Next)
            if (auto* g = static_cast<TGubman*>(p); active(g)) {
                Target = g;
                return;
            }
        return;
    }
    for (TLinkedListItem* p = Players->First; p; p = p->Next) {
        auto* g = static_cast<TGubman*>(p);
        const int32_t d = PathData->Distance(g->CellX, g->CellY, CellX, CellY);
        if (d >= TakeOverDistance) continue;
        if (!Target || g == Target)
            Target = g;
        else if (d < PathData->Distance(Target->CellX, Target->CellY, CellX, CellY))
            Target = g;
    }
    if (Target) return;
    // Neither is close: a random active player, drawn by player index. The draws end at once
    // with two players of index 0 and 1; the bound only keeps odd lists from hanging the game.
    for (int i = 0; i < 1000 && !Target; ++i) {
        auto* g = static_cast<TGubman*>(Players->FindByID(Random(Players->Count)));
        if (g && active(g)) Target = g;
    }
    // If the draws found nobody, the first active player in list order is taken.
    for (TLinkedListItem* p = Players->First; p && !Target; p = p->Next)
        if (auto* g = static_cast<TGubman*>(p); active(g)) Target = g;
}

int32_t TGhost::NeighbourDistance(int32_t d, int32_t toCol, int32_t toRow, bool eyes) const {
    const int32_t col = CellX + StepX[static_cast<size_t>(d)];
    const int32_t row = CellY + StepY[static_cast<size_t>(d)];
    if (!Target) return NoPath;
    // Eyes may step onto their own start cell even on the outer ring: a ghost placed there
    // would otherwise never get home.
    const bool home = eyes && col == StartCellX && row == StartCellY;
    // Cells outside the inner area are ruled out before the path data is asked about them.
    if (!InnerCell(col, row) && !home) return NoPath;
    return PathData->Distance(toCol, toRow, col, row);
}

void TGhost::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    if (ReleaseDelay > 0) {
        // Counted per unfrozen frame, not per tick. The ghost is drawn meanwhile but neither moves
        // nor animates.
        --ReleaseDelay;
        Draw();
        return;
    }
    // Both offsets are 0 at a cell centre; between centres the ghost keeps its direction, so it
    // cannot turn into a wall.
    if (SubX == 0 && SubY == 0) Decide();
    Step();
    // Tested after the step, so arrival counts in the same frame. Without a spawner the ghost
    // stays alive, and the next Decide turns it back to chasing.
    if (State == ghEyes && CellX == StartCellX && CellY == StartCellY && SubX == 0 && SubY == 0) {
        if (Spawner) {
            Alive = false;
            // The rest of this method still uses the ghost, so TakeBack must not delete it at
            // once.
            Spawner->TakeBack(this);
        }
    }
    // Fright is timed in ticks, so its length does not depend on the smoothness setting's extra
    // frames.
    if (Divider == 0) {
        switch (State) {
            case ghChase: Look = 0; break;
            case ghFrightened:
                if (FrightTimer > FrightLength) {
                    State = ghChase;
                    Look = 0;
                    FrightBlink = false;
                } else if (FrightTimer > FrightBlinkFrom) {
                    // Near the end the look switches on each tick between normal and frightened,
                    // starting with normal.
                    FrightBlink = !FrightBlink;
                    Look = FrightBlink ? 0 : 1;
                } else {
                    Look = 1;
                }
                ++FrightTimer;
                break;
            case ghEyes: Look = 2; break;
            default: break;
        }
    }
    // The six kinds use images 0 to 17, three each; the frightened set starts at 18 and the eyes
    // at 21.
    ImageBase = Look == 1 ? 18 : Look == 2 ? 21 : 3 * Kind;
    Draw();
    Animate();
}

void TGhost::Decide() {
    ChooseTarget();
    Moving = false;
    if (State == ghEyes && CellX == StartCellX && CellY == StartCellY) State = ghChase;
    // Changed here because both offsets are 0; in mid-cell a new division would give the offsets
    // another meaning.
    SetSubDivisions(State == ghEyes ? EyesSubSteps[static_cast<size_t>(Smoothness())]
                                    : GhostSubSteps[static_cast<size_t>(Smoothness())]);
    if (State == ghEyes) {
        DecideEyes();
        return;
    }
    std::array<int32_t, 4> dist{};
    for (int32_t d = 0; d < 4; ++d) {
        // A neighbour without a path to the target counts as closed. Wander reads these results
        // from Open.
        dist[static_cast<size_t>(d)] = Target ? NeighbourDistance(d, Target->CellX, Target->CellY, false) : NoPath;
        Open[static_cast<size_t>(d)] = dist[static_cast<size_t>(d)] != NoPath;
    }
    const int32_t best = BestDirection(dist);
    // Going straight for the player needs a short path, a chasing ghost, no reversal and an
    // unshielded target. A best of 0 or more implies that Target is set, so the last test can
    // follow it.
    if (best >= 0 && dist[static_cast<size_t>(best)] < CloseInDistance && State == ghChase &&
        best != OppositeDirection[static_cast<size_t>(Direction)] && !Target->Shielded) {
        Direction = best;
        Moving = true;
        return;
    }
    Wander();
}

void TGhost::DecideEyes() {
    std::array<int32_t, 4> dist{};
    for (int32_t d = 0; d < 4; ++d) dist[static_cast<size_t>(d)] = NeighbourDistance(d, StartCellX, StartCellY, true);
    const int32_t best = BestDirection(dist);
    // Moving is still false from Decide, so the eyes wait here and try again on the next frame.
    if (best < 0) return;
    Direction = best;
    Moving = true;
    // May hold at several cells in a row, so EyesNear can be called repeatedly during one trip.
    if (dist[static_cast<size_t>(best)] < EyesNearDistance)
        if (Spawner) Spawner->EyesNear(this);
}

void TGhost::Wander() {
    Moving = true;
    const int32_t ahead = Direction;
    // Adding 3 turns anticlockwise without going negative: facing left (3), clockwise is 0, back
    // is 1 and anticlockwise is 2.
    const int32_t cw = (Direction + 1) % 4;
    const int32_t back = (Direction + 2) % 4;
    const int32_t acw = (Direction + 3) % 4;
    const bool openAhead = Open[static_cast<size_t>(ahead)];
    const bool openCw = Open[static_cast<size_t>(cw)];
    const bool openAcw = Open[static_cast<size_t>(acw)];
    if (openAhead) {
        if (openCw && openAcw) {
            // With three ways open the ghost mostly goes straight on: if the draw is even over 0
            // to 8, it turns in 4 cases of 9.
            if (Random(9) >= 5) ChooseBetween(cw, acw);
        } else if (openCw || openAcw) {
            ChooseBetween(ahead, openCw ? cw : acw);
        }
    } else if (openCw && openAcw) {
        ChooseBetween(cw, acw);
    } else if (openCw || openAcw) {
        Direction = openCw ? cw : acw;
    } else if (Open[static_cast<size_t>(back)]) {
        // Reversing is the last resort, taken in a dead end.
        Direction = back;
    } else {
        Moving = false;
    }
}

void TGhost::ChooseBetween(int32_t a, int32_t b) {
    if (!Target) {
        Moving = false;
        return;
    }
    // Measured in a straight line in pixels, through walls, unlike the path distances used in
    // Decide.
    const int32_t dx = Target->PixelX() - PixelX();
    const int32_t dy = Target->PixelY() - PixelY();
    const int32_t preferred = PreferredDirection(a, b, dx, dy, State == ghFrightened);
    const bool sameAxis = Horizontal(a) == Horizontal(b);
    // Brainpower also governs flight, since the preference is already reversed for a frightened
    // ghost. On Medium, at a turn, a draw of 0.5 takes the preferred way and 0.1 the other.
    Direction = TakesPreferred(sameAxis, Settings->Brainpower, Random()) ? preferred : (preferred == a ? b : a);
}

// Kind 2 at frame 1 gives 192 + 6 + 1 = 199; a frightened ghost at the same frame gives 211.
void TGhost::Draw() { QueueStandardDraw(192 + ImageBase + Frame, roDrawImageKeyed); }

// --- the level set-up's ghost --------------------------------------------------------------

void TServer::PlaceGhost(int32_t col, int32_t row, int32_t kind, int32_t releaseDelay) {
    // The ghost starts on a cell centre, so its first unfrozen update after the release delay runs
    // Decide, which replaces the step count given here with the one for the current smoothness and
    // chooses the target again.
    Ghosts->Add(new TGhost(Ghosts.get(), DrawList.get(), UpdateList.get(), RestoreList.get(), SoundList.get(), col, 0,
                           row, 0, GhostSubSteps[0], mdRight, true, 0, Grid.get(), true, Settings.get(),
                           PathData.get(), kind, Players.get(), releaseDelay));
}

/*
 * Turns the cell bytes of a level into what a game runs on: the bordered grid, a table of walking
 * distances, the start cells and the dots. LevelSetup drives the other routines and passes its
 * host as the placer, so actors are placed while the grid is being scanned. Dot marks travel
 * through the grid: BuildLevelGrid writes them, AddLevelDots makes balls from them, and
 * ClearDotMarks removes them after drawing. The start cells the scan finds are used afterwards for
 * the Gubmen. Polls come between these steps and may end the set-up by an exception.
 */
#include "LevelSetup.h"

#include <algorithm>

#include "FlagObject.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SpriteImages.h"

// Cells lie player by player, then column by column, with 1 added to column and row so that the
// ring's -1 becomes 0. Player 1, column 0, row 0 gives (25 + 1) * 19 + 1 = 495.
size_t TLevelDataWrapper::Index(int32_t player, int32_t col, int32_t row) {
    if (player < 0 || player > 1 || col < -1 || col > LevelCols || row < -1 || row > LevelRows)
        throw ERangeError();
    return static_cast<size_t>((player * Cols + (col + 1)) * Rows + (row + 1));
}

TGridCell TLevelDataWrapper::GetCell(int32_t player, int32_t col, int32_t row) const {
    WrapCell(col, row);
    return static_cast<TGridCell>(Cells[Index(player, col, row)]);
}

void TLevelDataWrapper::SetCell(int32_t player, int32_t col, int32_t row, int32_t value) {
    // Checked before the narrowing cast, which would otherwise store 256 as 0, a wall.
    if (value < 0 || value > 255) throw ERangeError();
    Cells[Index(player, col, row)] = static_cast<uint8_t>(value);
}

void TLevelDataWrapper::WrapCell(int32_t& col, int32_t& row) {
    // Done by remainder, not by repeated steps, so a wild value cannot loop for long.
    auto wrap = [](int32_t v, int32_t size) {
        if (v >= -1 && v <= size - 2) return v;
        // The sum is made in 64 bits so the largest int32_t cannot overflow, and adding size lifts
        // a negative remainder into range. Column -2 gives -1, then 24, and so returns 23.
        const int64_t m = ((int64_t{v} + 1) % size + size) % size;
        return static_cast<int32_t>(m - 1);
    };
    col = wrap(col, Cols);
    row = wrap(row, Rows);
}

void TLevelDataWrapper::ClampCell(int32_t& col, int32_t& row) {
    col = std::clamp(col, 0, LevelCols - 1);
    row = std::clamp(row, 0, LevelRows - 1);
}

// Until the first Assign, every distance reads as NoPath.
TPathDataWrapper::TPathDataWrapper() : Maps(static_cast<size_t>(LevelCells) * LevelCells, NoPath) {}

int32_t TPathDataWrapper::Distance(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow) const {
    TLevelDataWrapper::ClampCell(fromCol, fromRow);
    TLevelDataWrapper::ClampCell(toCol, toRow);
    // The source picks the map, the target the entry in it: from (1, 2) to (0, 3) is (1 * 17 + 2)
    // * 391 + 3 = 7432.
    return Maps[static_cast<size_t>(fromCol * LevelRows + fromRow) * LevelCells +
                static_cast<size_t>(toCol * LevelRows + toRow)];
}

// The pointer leads into the table itself, so it must not be used after a later Assign.
const int32_t* TPathDataWrapper::Map(int32_t index) const {
    CheckIndex(index, LevelCells);
    return Maps.data() + static_cast<size_t>(index) * LevelCells;
}

void TPathDataWrapper::Assign(std::vector<int32_t>&& maps) {
    // Distance and Map compute offsets for exactly this size; a wrong size throws before the old
    // maps are touched.
    if (maps.size() != static_cast<size_t>(LevelCells) * LevelCells) throw ERangeError();
    Maps = std::move(maps);
}

// A breadth-first search, one round per step of distance. Unreached doubles as the "not yet
// visited" mark, so whatever still holds it at the end cannot be reached.
void BuildDistanceMap(int32_t x, int32_t y, const TLevelGrid& level, int32_t* map) {
    for (int32_t i = 0; i < LevelCells; ++i) map[i] = IsWallByte(level.Cells[static_cast<size_t>(i)]) ? NoPath : Unreached;
    // The range tests come first because the last test already indexes map with x and y.
    if (x < 0 || x >= LevelCols || y < 0 || y >= LevelRows || map[x * LevelRows + y] == NoPath) {
        std::fill(map, map + LevelCells, NoPath);
        return;
    }
    TWriteableList current, next;
    current.Add(new TPosItem(x, y, 0));
    map[x * LevelRows + y] = 0;
    static constexpr int32_t dc[4] = {0, 1, 0, -1};  // up, right, down, left
    static constexpr int32_t dr[4] = {-1, 0, 1, 0};
    while (current.First) {
        // The frontier grows at its tail, kept here so appending stays cheap.
        TLinkedListItem* tail = nullptr;
        for (auto* p = current.First; p; p = p->Next) {
            const auto* item = static_cast<TPosItem*>(p);
            for (int d = 0; d < 4; ++d) {
                const int32_t c = item->X + dc[d], r = item->Y + dr[d];
                if (c < 0 || c >= LevelCols || r < 0 || r >= LevelRows) continue;
                int32_t& cell = map[c * LevelRows + r];
                // Skips walls and cells already numbered. Rounds go outward by one step, so the
                // first number a cell gets is its shortest distance.
                if (cell != Unreached) continue;
                // Written through the reference at once, so another item of the same round cannot
                // queue this cell again.
                cell = item->Distance + 1;
                auto* n = new TPosItem(c, r, cell);
                if (tail) tail->Next = n;
                else next.SetFirst(n);
                tail = n;
            }
        }
        current.FreeAll();
        // The new frontier changes hands without copying. next must let go of the chain, or both
        // lists would free the same items; the recounts follow because items were linked directly
        // through Next.
        current.SetFirst(next.First);
        next.SetFirst(nullptr);
        current.Recount();
        next.Recount();
    }
    current.FreeAll();
    next.FreeAll();
}

void BuildDistanceMaps(const TLevelGrid& level, TPathDataWrapper& paths) {
    // Built aside and handed over whole, so paths keeps its former maps until all the new ones are
    // finished.
    std::vector<int32_t> maps(static_cast<size_t>(LevelCells) * LevelCells);
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r)
            BuildDistanceMap(c, r, level, maps.data() + static_cast<size_t>(c * LevelRows + r) * LevelCells);
    paths.Assign(std::move(maps));
}

void TBallManager::Add(int32_t x, int32_t y, bool power) {
    // The dot added first keeps its Power value; a second one at the same place cannot change it.
    if (Find(x, y)) return;
    Balls.push_back(std::make_unique<TBall>(x, y, power));
}

void TBallManager::Remove(int32_t x, int32_t y) {
    auto it = std::find_if(Balls.begin(), Balls.end(), [&](const auto& b) { return b->X == x && b->Y == y; });
    // Erasing keeps the order of the remaining dots but moves later ones down one index, and it
    // frees the ball, so pointers to it from Find become invalid.
    if (it != Balls.end()) Balls.erase(it);
}

TBall* TBallManager::Find(int32_t x, int32_t y) const {
    for (const auto& b : Balls)
        if (b->X == x && b->Y == y) return b.get();
    return nullptr;
}

const TBall& TBallManager::Item(int32_t index) const {
    CheckIndex(index, Count());
    return *Balls[static_cast<size_t>(index)];
}

// Null means either a player out of range or a slot without dots; LevelSetup takes an empty slot
// as a first visit.
TBallManager* TBallManagerWrapper::GetManager(int32_t player) const {
    if (player < 0 || player > 1) return nullptr;
    return Managers[static_cast<size_t>(player)].get();
}

void TBallManagerWrapper::SetManager(int32_t player, std::unique_ptr<TBallManager> manager) {
    if (player < 0 || player > 1) return;
    Managers[static_cast<size_t>(player)] = std::move(manager);
}

void BuildLevelGrid(const TLevelGrid& level, TLevelDataWrapper& grid, int32_t player, TStartCells& starts,
                    TLevelPlacer& placer) {
    // The ring is closed before the scan because the tunnel cases below open parts of it again;
    // this also shuts the mouths left by the previous level.
    for (int32_t c = -1; c <= LevelCols; ++c) {
        grid.SetCell(player, c, -1, gcWall);
        grid.SetCell(player, c, LevelRows, gcWall);
    }
    for (int32_t r = -1; r <= LevelRows; ++r) {
        grid.SetCell(player, -1, r, gcWall);
        grid.SetCell(player, LevelCols, r, gcWall);
    }
    int32_t ghosts = 0;
    for (int32_t c = 0; c < LevelCols; ++c) {
        for (int32_t r = 0; r < LevelRows; ++r) {
            const uint8_t kind = level.At(c, r);
            switch (kind) {
                case ckBlank:
                case ckBall:
                case ckPowerBall:
                    // The byte is stored unchanged, which requires these three kinds to have the
                    // same numbers as gcOpen, gcBall and gcPowerBall.
                    grid.SetCell(player, c, r, kind);
                    break;
                case ckGhostSpawner:
                    grid.SetCell(player, c, r, gcOpen);
                    placer.PlaceSpawner(c, r);
                    break;
                case ckTeleporter:
                    grid.SetCell(player, c, r, gcOpen);
                    placer.PlaceTransporter(c, r);
                    break;
                case ckHorizontalWarpTube:
                    grid.SetCell(player, c, r, gcOpen);
                    // Only a tube on the outer column is a mouth. It opens the ring on both sides
                    // of the row, while the arrow goes only to its own side; tubes further in are
                    // just open floor.
                    if (c == 0 || c == LevelCols - 1) {
                        grid.SetCell(player, -1, r, gcOpen);
                        grid.SetCell(player, LevelCols, r, gcOpen);
                        placer.PlaceArrow(c, r, c == 0 ? 3 : 1);
                    }
                    break;
                case ckVerticalWarpTube:
                    grid.SetCell(player, c, r, gcOpen);
                    if (r == 0 || r == LevelRows - 1) {
                        grid.SetCell(player, c, -1, gcOpen);
                        grid.SetCell(player, c, LevelRows, gcOpen);
                        placer.PlaceArrow(c, r, r == 0 ? 0 : 2);
                    }
                    break;
                case ckBlueGhost:
                case ckGreenGhost:
                case ckKhakiGhost:
                case ckRedGhost:
                case ckYellowGhost:
                    grid.SetCell(player, c, r, gcOpen);
                    // The subtraction needs the five ghost kinds to be numbered consecutively. The
                    // delay counts ghosts in scan order, whatever their kind, and the ninth starts
                    // again at 0.
                    placer.PlaceGhost(c, r, kind - ckBlueGhost, ghosts);
                    ghosts = (ghosts + 1) % 8;
                    break;
                case ckPlayer1Start:
                case ckPlayer2Start: {
                    // Marked as a dot so a start cell that no active Gubman takes still gets one;
                    // LevelSetup opens the cells that are taken. If a start occurs twice, the
                    // later one scanned wins.
                    grid.SetCell(player, c, r, gcBall);
                    const size_t p = kind == ckPlayer1Start ? 0 : 1;
                    starts.X[p] = c;
                    starts.Y[p] = r;
                    break;
                }
                default:  // a wall, and any byte that is no kind: a wall too, never a leftover
                    grid.SetCell(player, c, r, gcWall);
                    break;
            }
        }
        placer.Poll();
    }
}

void OpenStartCell(const TLevelDataWrapper& grid, int32_t player, const TStartCells& starts, int32_t which,
                   int32_t& col, int32_t& row) {
    CheckIndex(which, 2);
    // The bounds are tested here because GetCell would wrap an outside position onto another cell
    // instead of refusing it.
    auto open = [&](int32_t c, int32_t r) {
        return c >= 0 && c < LevelCols && r >= 0 && r < LevelRows && grid.GetCell(player, c, r) != gcWall;
    };
    for (int32_t w : {which, 1 - which}) {
        col = starts.X[static_cast<size_t>(w)];
        row = starts.Y[static_cast<size_t>(w)];
        if (open(col, row)) return;
    }
    // Inner cells first: the outer ring holds only tunnel mouths.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (col = pass ? 0 : 1; col < (pass ? LevelCols : LevelCols - 1); ++col)
            for (row = pass ? 0 : 1; row < (pass ? LevelRows : LevelRows - 1); ++row)
                if (open(col, row)) return;
    col = starts.X[static_cast<size_t>(which)];  // a level of walls only: nowhere better
    row = starts.Y[static_cast<size_t>(which)];
}

void AddLevelDots(TLevelDataWrapper& grid, int32_t player, TBallManager& balls, TLevelPlacer& placer) {
    auto isDot = [&](int32_t c, int32_t r) {
        const TGridCell v = grid.GetCell(player, c, r);
        return v == gcBall || v == gcPowerBall;
    };
    // Cells (3, 4) and (4, 4) give dots at (6, 8) and (8, 8) with (7, 8) between them. Looking
    // only right and down visits each neighbouring pair once.
    for (int32_t c = 1; c <= LevelCols - 2; ++c) {
        for (int32_t r = 1; r <= LevelRows - 2; ++r) {
            if (!isDot(c, r)) continue;
            balls.Add(2 * c, 2 * r, grid.GetCell(player, c, r) == gcPowerBall);
            // A power mark is lowered once its ball exists, since ClearDotMarks clears only
            // gcBall. isDot accepts both marks, so links to neighbours are unaffected.
            grid.SetCell(player, c, r, gcBall);
            if (isDot(c + 1, r)) balls.Add(2 * c + 1, 2 * r, false);
            if (isDot(c, r + 1)) balls.Add(2 * c, 2 * r + 1, false);
        }
        placer.Poll();
    }
}

void ClearDotMarks(TLevelDataWrapper& grid, int32_t player) {
    for (int32_t c = 1; c <= LevelCols - 2; ++c)
        for (int32_t r = 1; r <= LevelRows - 2; ++r)
            if (grid.GetCell(player, c, r) == gcBall) grid.SetCell(player, c, r, gcOpen);
}

void LevelSetup(TLevelState& state, TFlagObject& flags, TLevelSetupHost& host) {
    const int32_t cur = flags.Setup.CurrentPlayer;
    CheckIndex(cur, 2);
    const TLevelGrid level = state.LevelSet.Level(flags.GetLevel(cur));  // a copy: the set may change during a poll

    host.ClearSpriteLists();
    BuildDistanceMaps(level, state.PathData);
    BuildLevelGrid(level, state.Grid, cur, state.Starts, host);

    // Only these two game types give the second player a start of its own; otherwise everyone uses
    // the first start.
    const bool ownStarts = flags.Setup.TypeInPlay == gtTwoCoop || flags.Setup.TypeInPlay == gtTwoComp;
    for (int32_t j = 0; j < std::min<int32_t>(flags.PlayerCount, 2); ++j) {
        TPlayer* player = flags.PlayerSlots->GetPlayer(j);
        if (!player || player->Lives < 0) continue;
        const bool active = flags.Active[static_cast<size_t>(j)];
        int32_t col, row;
        OpenStartCell(state.Grid, cur, state.Starts, ownStarts ? j : 0, col, row);
        host.PlaceGubman(col, row, active, player);
        // Done before AddLevelDots, so no dot is made under an active Gubman and none halfway
        // towards it.
        if (active) state.Grid.SetCell(cur, col, row, gcOpen);
    }

    // With a manager already present, the player returns to a level begun earlier: its remaining
    // dots stay and the recorded scores are not overwritten.
    if (!state.BallManagers.GetManager(cur)) {
        state.BallManagers.SetManager(cur, std::make_unique<TBallManager>());
        AddLevelDots(state.Grid, cur, *state.BallManagers.GetManager(cur), host);
        for (int32_t j = 0; j < 2; ++j) {
            if (!flags.Active[static_cast<size_t>(j)]) continue;
            const TPlayer* player = flags.PlayerSlots->GetPlayer(j);
            flags.Setup.Scores[static_cast<size_t>(j)] = player ? player->Score : 0;
        }
    }
    host.DrawDots();
    ClearDotMarks(state.Grid, cur);
    host.ResetGhosts();
    host.PlaceBonus();
    host.Poll();
    // Comes after the last poll, so a set-up stopped by an exception leaves the recorded lives as
    // they were. A missing player counts as 0.
    for (int32_t j = 0; j < 2; ++j) {
        const TPlayer* player = flags.PlayerSlots->GetPlayer(j);
        flags.Setup.Lives[static_cast<size_t>(j)] = player ? player->Lives : 0;
    }
}

void QueueDots(const TBallManager& balls, int32_t texture, TRenderList& drawList) {
    CheckIndex(texture, 10);
    // For texture 2 this is 272 + 16 + 6 = 294, so a power dot uses 295.
    const int32_t image = 272 + 8 * texture + 6;
    for (int32_t i = balls.Count() - 1; i >= 0; --i) {
        const TBall& b = balls.Item(i);
        drawList.Add(new TRenderItem(roDrawBall, {image + (b.Power ? 1 : 0), b.X, b.Y}));
    }
    drawList.Add(new TRenderItem(roDrawImage, {imgBackground, -24, -24}));
}

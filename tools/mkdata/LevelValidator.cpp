/*
 * Checks a level in two passes and gathers the broken rules as text instead of stopping at the
 * first. The first pass looks at each cell by itself or with its opposite on the border, and
 * counts starts and dots. The second floods the maze from Player 1's start with StepsFrom and
 * reports open cells left at -1. It runs only when the first pass found such a start and no
 * unknown kind.
 */
#include "LevelValidator.h"

#include <deque>

namespace {

std::string Cell(int32_t c, int32_t r) {
    return "(" + std::to_string(c) + ", " + std::to_string(r) + ")";
}

bool IsBorder(int32_t c, int32_t r) {
    return c == 0 || c == LevelCols - 1 || r == 0 || r == LevelRows - 1;
}

bool IsTube(uint8_t k) { return k == ckHorizontalWarpTube || k == ckVerticalWarpTube; }

}  // namespace

std::vector<std::string> ValidateLevel(const TLevelGrid& level) {
    std::vector<std::string> problems;
    int starts[2] = {0, 0};
    int startCol[2] = {0, 0}, startRow[2] = {0, 0};
    int dots = 0;
    // Cleared by a byte that is no cell kind. The reachability pass is then skipped.
    bool kindsOk = true;

    for (int32_t c = 0; c < LevelCols; ++c) {
        for (int32_t r = 0; r < LevelRows; ++r) {
            const uint8_t k = level.At(c, r);
            if (k >= CellKindCount) {
                problems.push_back("cell " + Cell(c, r) + " holds " + std::to_string(k) + ", no cell kind");
                kindsOk = false;
                continue;
            }
            // Corners lie on two edges at once, so they are tested before the sides. A tube is
            // refused there whatever lies opposite.
            const bool corner = (c == 0 || c == LevelCols - 1) && (r == 0 || r == LevelRows - 1);
            if (corner) {
                if (k != ckBlock) problems.push_back("corner " + Cell(c, r) + " is not a wall");
            } else if (c == 0 || c == LevelCols - 1) {
                // The opposite cell is mirrored across the grid: with 23 columns, column 0 looks
                // at column 22. Both ends are visited, so a tube facing a wall is reported once,
                // from the tube's side.
                const uint8_t partner = level.At(LevelCols - 1 - c, r);
                if (k == ckHorizontalWarpTube) {
                    if (partner != ckHorizontalWarpTube)
                        problems.push_back("warp tube " + Cell(c, r) + " has no Horizontal WarpTube opposite");
                } else if (k != ckBlock) {
                    problems.push_back("border cell " + Cell(c, r) + " is neither a wall nor a Horizontal WarpTube");
                }
            } else if (r == 0 || r == LevelRows - 1) {
                const uint8_t partner = level.At(c, LevelRows - 1 - r);
                if (k == ckVerticalWarpTube) {
                    if (partner != ckVerticalWarpTube)
                        problems.push_back("warp tube " + Cell(c, r) + " has no Vertical WarpTube opposite");
                } else if (k != ckBlock) {
                    problems.push_back("border cell " + Cell(c, r) + " is neither a wall nor a Vertical WarpTube");
                }
            } else if (IsTube(k)) {
                problems.push_back("warp tube " + Cell(c, r) + " is inside the maze");
            }
            if (k == ckPlayer1Start || k == ckPlayer2Start) {
                // Gives 0 or 1, which relies on the two start kinds having consecutive values.
                const int p = k - ckPlayer1Start;
                ++starts[p];
                // With several starts for one player the last one scanned stays here; the count
                // reports the surplus.
                startCol[p] = c;
                startRow[p] = r;
            }
            // A dot on the border is already reported as a bad border cell and does not count as
            // food.
            if ((k == ckBall || k == ckPowerBall) && !IsBorder(c, r)) ++dots;
        }
    }
    for (int p = 0; p < 2; ++p)
        if (starts[p] != 1)
            problems.push_back(std::to_string(starts[p]) + " cells are Player " + std::to_string(p + 1) +
                               " Start, not one");
    if (dots == 0) problems.push_back("no dots to eat");

    // Every open cell must be reachable along the maze's own cells (tunnels are not counted as a
    // link: the ghosts' paths do not use them).
    if (starts[0] >= 1 && kindsOk) {
        const auto steps = StepsFrom(level, {{startCol[0], startRow[0]}});
        for (int32_t c = 0; c < LevelCols; ++c)
            for (int32_t r = 0; r < LevelRows; ++r)
                if (!IsWallByte(level.At(c, r)) && steps[static_cast<size_t>(TLevelGrid::Index(c, r))] < 0)
                    problems.push_back("open cell " + Cell(c, r) + " cannot be reached from the start");
    }
    return problems;
}

// Breadth-first search from several sources. The queue hands out cells in order of distance, so
// the first value a cell gets is its smallest: a source has 0, its open neighbours 1, theirs 2.
// Source cells must lie inside the grid; they are neither range-checked nor tested for being
// walls.
std::array<int32_t, LevelCells> StepsFrom(const TLevelGrid& level,
                                          const std::vector<std::pair<int32_t, int32_t>>& from) {
    std::array<int32_t, LevelCells> steps;
    // -1 also serves as the "not visited" mark during the search.
    steps.fill(-1);
    std::deque<std::pair<int32_t, int32_t>> queue;
    for (const auto& [c, r] : from) {
        steps[static_cast<size_t>(TLevelGrid::Index(c, r))] = 0;
        queue.emplace_back(c, r);
    }
    while (!queue.empty()) {
        const auto [c, r] = queue.front();
        queue.pop_front();
        const int32_t dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
        for (int d = 0; d < 4; ++d) {
            const int32_t nc = c + dc[d], nr = r + dr[d];
            // A neighbour off the grid is dropped, not wrapped to the other side, which keeps
            // tunnels from linking their edges.
            if (nc < 0 || nc >= LevelCols || nr < 0 || nr >= LevelRows) continue;
            const auto i = static_cast<size_t>(TLevelGrid::Index(nc, nr));
            if (steps[i] >= 0 || IsWallByte(level.Cells[i])) continue;
            steps[i] = steps[static_cast<size_t>(TLevelGrid::Index(c, r))] + 1;
            queue.emplace_back(nc, nr);
        }
    }
    return steps;
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSetup.h"

namespace {

// A level from 17 rows of 23 characters: '#' wall, '=' and '|' tunnels, 'X' a byte past the
// kinds, anything else a dot.
TLevelGrid Level(const std::vector<std::string>& rows) {
    TLevelGrid g;
    for (int32_t r = 0; r < LevelRows; ++r)
        for (int32_t c = 0; c < LevelCols; ++c) {
            const char ch = rows.at(static_cast<size_t>(r)).at(static_cast<size_t>(c));
            g.Set(c, r, ch == '#' ? ckBlock : ch == '=' ? ckHorizontalWarpTube : ch == '|' ? ckVerticalWarpTube
                        : ch == 'X' ? 99 : ckBall);
        }
    return g;
}

// Two rooms split by the wall in column 11, a tunnel on row 5 and a stray byte at (4, 12).
const std::vector<std::string> TwoRooms = {
    "#######################",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#...###...#.#.........#",
    "=.........#.#.........=",
    "#.........#.#.........#",
    "#.........###.........#",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#...X.....#.#.........#",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#.........#.#.........#",
    "#######################",
};

int32_t At(const std::vector<int32_t>& map, int32_t c, int32_t r) { return map[static_cast<size_t>(c * LevelRows + r)]; }

}  // namespace

TEST(DistanceMap, StepsAlongOpenCells) {
    const TLevelGrid g = Level(TwoRooms);
    std::vector<int32_t> map(LevelCells);
    BuildDistanceMap(1, 1, g, map.data());
    EXPECT_EQ(At(map, 1, 1), 0);
    EXPECT_EQ(At(map, 2, 1), 1);
    EXPECT_EQ(At(map, 9, 15), 8 + 14);
    // Round the block at (4..6, 4): from (5, 3) to (5, 5) takes six steps, not two.
    BuildDistanceMap(5, 3, g, map.data());
    EXPECT_EQ(At(map, 5, 5), 6);
    EXPECT_EQ(At(map, 0, 0), NoPath);
    EXPECT_EQ(At(map, 4, 12), NoPath);  // no kind: a wall
    // The other room and the shaft in column 11 are open but out of reach.
    EXPECT_EQ(At(map, 15, 8), Unreached);
    EXPECT_EQ(At(map, 11, 3), Unreached);
    EXPECT_EQ(At(map, 22, 5), Unreached);
}

TEST(DistanceMap, AWallSourceOrOneOutsideHasNoPathAnywhere) {
    const TLevelGrid g = Level(TwoRooms);
    std::vector<int32_t> map(LevelCells, 7);
    for (auto [c, r] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {5, 4}, {4, 12}, {23, 3}, {3, 17}, {-1, 2}}) {
        BuildDistanceMap(c, r, g, map.data());
        for (int32_t v : map) ASSERT_EQ(v, NoPath) << c << "," << r;
    }
}

TEST(DistanceMap, TunnelsDoNotLinkOppositeEdges) {
    std::vector<std::string> rows = TwoRooms;
    for (auto& row : rows) row[10] = row[12] = '.';  // one room, the shaft joined to both halves
    const TLevelGrid g = Level(rows);
    TPathDataWrapper paths;
    BuildDistanceMaps(g, paths);
    EXPECT_EQ(paths.Distance(0, 5, 22, 5), 22);
    EXPECT_EQ(paths.Distance(0, 5, 1, 5), 1);
    // A border-ring cell reads as its nearest maze cell, in both directions.
    EXPECT_EQ(paths.Distance(-1, 5, 1, 5), 1);
    EXPECT_EQ(paths.Distance(3, 5, 23, 5), paths.Distance(3, 5, 22, 5));
    EXPECT_EQ(paths.Distance(4, 12, 1, 1), NoPath);
    // Every map agrees with its own search.
    std::vector<int32_t> map(LevelCells);
    BuildDistanceMap(7, 9, g, map.data());
    EXPECT_TRUE(std::equal(map.begin(), map.end(), paths.Map(7 * LevelRows + 9)));
}

TEST(LevelDataWrapper, WrapsReadsAndChecksWrites) {
    TLevelDataWrapper grid;
    grid.SetCell(1, -1, 4, gcOpen);
    grid.SetCell(1, 23, 17, gcBall);
    grid.SetCell(0, 5, -1, gcPowerBall);
    EXPECT_EQ(grid.GetCell(1, 24, 4), gcOpen);     // column 24 reads column -1
    EXPECT_EQ(grid.GetCell(1, -2, 17), gcBall);    // column -2 reads column 23
    EXPECT_EQ(grid.GetCell(1, 23, -2), gcBall);    // row -2 reads row 17
    EXPECT_EQ(grid.GetCell(0, 5, 18), gcPowerBall);  // row 18 reads row -1
    EXPECT_EQ(grid.GetCell(0, -1, 4), gcWall);     // the players' grids are apart
    EXPECT_EQ(grid.GetCell(1, 24 + 25 * 1000, 4), gcOpen);
    EXPECT_THROW(grid.GetCell(2, 0, 0), ERangeError);
    EXPECT_THROW(grid.SetCell(0, 24, 0, 1), ERangeError);
    EXPECT_THROW(grid.SetCell(0, 0, -2, 1), ERangeError);
    EXPECT_THROW(grid.SetCell(-1, 0, 0, 1), ERangeError);
    EXPECT_THROW(grid.SetCell(0, 0, 0, 256), ERangeError);
    int32_t c = -5, r = 40;
    TLevelDataWrapper::ClampCell(c, r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 16);
}

TEST(BallManager, KeepsOneDotPerPlaceInOrder) {
    TBallManager m;
    m.Add(4, 12, false);
    m.Add(5, 12, true);
    m.Add(4, 12, true);  // already there: nothing
    ASSERT_EQ(m.Count(), 2);
    EXPECT_FALSE(m.Find(4, 12)->Power);
    EXPECT_EQ(m.Item(1).X, 5);
    EXPECT_EQ(m.Find(12, 4), nullptr);
    m.Remove(4, 12);
    m.Remove(4, 12);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Item(0).X, 5);
    EXPECT_THROW(m.Item(1), ERangeError);

    TBallManagerWrapper w;
    EXPECT_EQ(w.GetManager(0), nullptr);
    w.SetManager(1, std::make_unique<TBallManager>());
    EXPECT_NE(w.GetManager(1), nullptr);
    w.SetManager(2, std::make_unique<TBallManager>());
    EXPECT_EQ(w.GetManager(2), nullptr);
    w.FreeManager(1);
    EXPECT_EQ(w.GetManager(1), nullptr);
}

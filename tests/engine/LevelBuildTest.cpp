#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSetup.h"
#include "RenderQueue.h"

namespace {

struct TRecordingPlacer : TLevelPlacer {
    std::vector<std::string> Placed;
    int Polls = 0;
    void PlaceSpawner(int32_t c, int32_t r) override { Placed.push_back("spawner " + Cell(c, r)); }
    void PlaceTransporter(int32_t c, int32_t r) override { Placed.push_back("teleporter " + Cell(c, r)); }
    void PlaceArrow(int32_t c, int32_t r, int32_t d) override {
        Placed.push_back("arrow " + Cell(c, r) + " facing " + std::to_string(d));
    }
    void PlaceGhost(int32_t c, int32_t r, int32_t kind, int32_t delay) override {
        Placed.push_back("ghost " + Cell(c, r) + " kind " + std::to_string(kind) + " delay " + std::to_string(delay));
    }
    void Poll() override { ++Polls; }
    static std::string Cell(int32_t c, int32_t r) { return std::to_string(c) + "," + std::to_string(r); }
};

std::vector<std::string> Dots(const TBallManager& m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.Count(); ++i) {
        const TBall& b = m.Item(i);
        out.push_back(std::to_string(b.X) + "," + std::to_string(b.Y) + (b.Power ? " power" : ""));
    }
    return out;
}

}  // namespace

TEST(LevelBuild, DotsAndHalfwayDots) {
    TLevelGrid level;  // all wall
    level.Set(3, 3, ckBall);
    level.Set(4, 3, ckPowerBall);      // a power dot beside a dot
    level.Set(2, 7, ckBall);
    level.Set(2, 8, ckBall);           // two dots one above the other
    level.Set(21, 5, ckBall);
    level.Set(22, 5, ckBall);          // a dot cell on the border is no dot...
    level.Set(5, 15, ckPowerBall);
    level.Set(5, 16, ckBall);          // ...but the way toward it gets one
    level.Set(9, 9, ckPlayer2Start);   // a start of a player who does not play keeps its dot
    level.Set(10, 9, ckBlank);
    TLevelDataWrapper grid;
    TStartCells starts;
    TRecordingPlacer placer;
    BuildLevelGrid(level, grid, 1, starts, placer);
    TBallManager balls;
    AddLevelDots(grid, 1, balls, placer);
    EXPECT_EQ(Dots(balls), (std::vector<std::string>{"4,14", "4,15", "4,16", "6,6", "7,6", "8,6 power",
                                                     "10,30 power", "10,31", "18,18", "42,10", "43,10"}));
    EXPECT_EQ(grid.GetCell(1, 4, 3), gcBall);  // marked as a dot cell until the dots are drawn
    ClearDotMarks(grid, 1);
    EXPECT_EQ(grid.GetCell(1, 4, 3), gcOpen);
    EXPECT_EQ(grid.GetCell(1, 22, 5), gcBall);  // the border is not an inner cell
    EXPECT_EQ(placer.Polls, 2 * 21 + 2);        // after each column of both scans
}

TEST(LevelBuild, TunnelsOpenTheRingAndGetArrows) {
    TLevelGrid level;
    for (int32_t c = 1; c < 22; ++c) level.Set(c, 5, ckBall);
    level.Set(0, 5, ckHorizontalWarpTube);
    level.Set(22, 5, ckHorizontalWarpTube);
    level.Set(7, 0, ckVerticalWarpTube);
    level.Set(7, 16, ckVerticalWarpTube);
    level.Set(3, 5, ckVerticalWarpTube);  // inside: only an open cell
    level.Set(9, 5, ckTeleporter);
    level.Set(11, 5, ckGhostSpawner);
    TLevelDataWrapper grid;
    TStartCells starts;
    TRecordingPlacer placer;
    BuildLevelGrid(level, grid, 0, starts, placer);
    EXPECT_EQ(placer.Placed, (std::vector<std::string>{"arrow 0,5 facing 3", "arrow 7,0 facing 0",
                                                       "arrow 7,16 facing 2", "teleporter 9,5", "spawner 11,5",
                                                       "arrow 22,5 facing 1"}));
    for (auto [c, r] : std::vector<std::pair<int32_t, int32_t>>{{-1, 5}, {23, 5}, {7, -1}, {7, 17}, {0, 5}, {3, 5}})
        EXPECT_EQ(grid.GetCell(0, c, r), gcOpen) << c << "," << r;
    EXPECT_EQ(grid.GetCell(0, -1, 4), gcWall);
    EXPECT_EQ(grid.GetCell(0, 3, -1), gcWall);
    EXPECT_EQ(grid.GetCell(0, 3, 4), gcWall);
    EXPECT_EQ(grid.GetCell(0, 24, 5), gcOpen);  // wrapping reads the other mouth
    // The distance maps do not link the mouths: the way is along row 5.
    TPathDataWrapper paths;
    BuildDistanceMaps(level, paths);
    EXPECT_EQ(paths.Distance(0, 5, 22, 5), 22);
}

TEST(LevelBuild, GhostsCountTheirDelayAndStrayBytesAreWalls) {
    TLevelGrid level;
    for (int32_t c = 1; c <= 9; ++c) level.Set(c, 2, static_cast<uint8_t>(ckBlueGhost + (c - 1) % 5));
    level.Set(4, 4, 15);
    level.Set(5, 4, 255);
    TLevelDataWrapper grid;
    grid.SetCell(0, 4, 4, gcOpen);  // what an earlier level left there
    grid.SetCell(0, 5, 4, gcBall);
    TStartCells starts;
    TRecordingPlacer placer;
    BuildLevelGrid(level, grid, 0, starts, placer);
    ASSERT_EQ(placer.Placed.size(), 9u);
    EXPECT_EQ(placer.Placed[0], "ghost 1,2 kind 0 delay 0");
    EXPECT_EQ(placer.Placed[4], "ghost 5,2 kind 4 delay 4");
    EXPECT_EQ(placer.Placed[7], "ghost 8,2 kind 2 delay 7");
    EXPECT_EQ(placer.Placed[8], "ghost 9,2 kind 3 delay 0");  // the ninth starts again
    EXPECT_EQ(grid.GetCell(0, 9, 2), gcOpen);
    EXPECT_EQ(grid.GetCell(0, 4, 4), gcWall);
    EXPECT_EQ(grid.GetCell(0, 5, 4), gcWall);
}

TEST(LevelBuild, StartsAreFoundKeptAndNeverInAWall) {
    TLevelGrid level;
    for (int32_t c = 1; c < 22; ++c)
        for (int32_t r = 1; r < 16; ++r) level.Set(c, r, ckBall);
    level.Set(4, 6, ckPlayer1Start);
    level.Set(18, 6, ckPlayer2Start);
    TLevelDataWrapper grid;
    TStartCells starts;
    TRecordingPlacer placer;
    BuildLevelGrid(level, grid, 0, starts, placer);
    EXPECT_EQ(grid.GetCell(0, 4, 6), gcBall);
    EXPECT_EQ(starts.X, (std::array<int32_t, 2>{4, 18}));
    EXPECT_EQ(starts.Y, (std::array<int32_t, 2>{6, 6}));

    // A level without a Player 2 Start keeps the start of the level before.
    level.Set(18, 6, ckBall);
    level.Set(6, 10, ckBlock);
    starts.X[1] = 6;
    starts.Y[1] = 10;
    BuildLevelGrid(level, grid, 0, starts, placer);
    EXPECT_EQ(starts.X[1], 6);
    int32_t c = -1, r = -1;
    OpenStartCell(grid, 0, starts, 0, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(4, 6));
    // That cell is a wall here: player 2 starts on player 1's start instead.
    OpenStartCell(grid, 0, starts, 1, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(4, 6));
    // With both starts in walls, the first open inner cell.
    starts = TStartCells{};
    level.Set(4, 6, ckBlock);
    BuildLevelGrid(level, grid, 0, starts, placer);
    OpenStartCell(grid, 0, starts, 1, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 1));
}

TEST(LevelBuild, DotsAreQueuedLastFirstThenTheBackground) {
    TBallManager balls;
    balls.Add(2, 2, false);
    balls.Add(3, 2, false);
    balls.Add(4, 2, true);
    TRenderList list;
    QueueDots(balls, 9, list);
    std::vector<std::vector<int32_t>> items;
    for (auto* p = list.First; p; p = p->Next) {
        const auto* item = static_cast<const TRenderItem*>(p);
        std::vector<int32_t> v{item->Opcode};
        v.insert(v.end(), item->Params.begin(), item->Params.begin() + item->ParamCount);
        items.push_back(v);
    }
    const int32_t dot = 272 + 8 * 9 + 6;
    EXPECT_EQ(items, (std::vector<std::vector<int32_t>>{{roDrawBall, dot + 1, 4, 2}, {roDrawBall, dot, 3, 2},
                                                        {roDrawBall, dot, 2, 2}, {roDrawImage, 363, -24, -24}}));
    list.FreeAll();
}

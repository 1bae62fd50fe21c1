// The built-in set as a whole: fifty mazes that differ from each other, that start the players
// clear of the ghosts, and that grow harder from the first level to the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <sstream>
#include <vector>

#include "LevelEntries.h"
#include "LevelValidator.h"

namespace {

using TWalls = std::bitset<LevelCells>;

const TLevelSet& BuiltIn() {
    static const TLevelSet set = LoadBuiltInLevels(ZORBIN2_TEST_DIR "/../../assets/levels");
    return set;
}

bool Interior(int32_t c, int32_t r) { return c > 0 && c < LevelCols - 1 && r > 0 && r < LevelRows - 1; }

// The wall layout: the wall cells inside the border, which every level has alike.
TWalls InteriorWalls(const TLevelGrid& g) {
    TWalls w;
    for (int32_t c = 1; c < LevelCols - 1; ++c)
        for (int32_t r = 1; r < LevelRows - 1; ++r)
            if (g.At(c, r) == ckBlock) w.set(static_cast<size_t>(TLevelGrid::Index(c, r)));
    return w;
}

TWalls Mirrored(const TWalls& w, bool leftRight) {
    TWalls out;
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r)
            if (w.test(static_cast<size_t>(TLevelGrid::Index(c, r))))
                out.set(static_cast<size_t>(leftRight ? TLevelGrid::Index(LevelCols - 1 - c, r)
                                                      : TLevelGrid::Index(c, LevelRows - 1 - r)));
    return out;
}

// The part of a layout that another repeats: the cells where both have a wall, over the walls of
// the one with fewer, so a sparse maze whose every wall stands in a denser one counts as a copy.
double SharedWalls(const TWalls& a, const TWalls& b) {
    const size_t fewer = std::min(a.count(), b.count());
    return fewer == 0 ? 0.0 : static_cast<double>((a & b).count()) / static_cast<double>(fewer);
}

// A level is its own mirror image when nine tenths of its walls stand where its mirror has them.
bool IsMirrorImage(const TWalls& w) {
    return SharedWalls(w, Mirrored(w, true)) >= 0.9 || SharedWalls(w, Mirrored(w, false)) >= 0.9;
}

// Steps from the nearer player start to every cell.
std::array<int32_t, LevelCells> StepsFromStarts(const TLevelGrid& g) {
    std::vector<std::pair<int32_t, int32_t>> starts;
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r)
            if (g.At(c, r) == ckPlayer1Start || g.At(c, r) == ckPlayer2Start) starts.emplace_back(c, r);
    return StepsFrom(g, starts);
}

struct TFigures {
    int32_t Dots = 0;     // as the level set-up makes them: one per dot cell, one between two
    int32_t Power = 0;
    int32_t Threat = 0;   // ghosts, and a spawner for each of the four it lets out
};

TFigures FiguresOf(const TLevelGrid& g) {
    auto dot = [&](int32_t c, int32_t r) {
        const uint8_t k = g.At(c, r);
        return Interior(c, r) && (k == ckBall || k == ckPowerBall || k == ckPlayer1Start || k == ckPlayer2Start);
    };
    TFigures f;
    for (int32_t c = 1; c < LevelCols - 1; ++c)
        for (int32_t r = 1; r < LevelRows - 1; ++r) {
            const uint8_t k = g.At(c, r);
            if (dot(c, r)) f.Dots += 1 + (dot(c + 1, r) ? 1 : 0) + (dot(c, r + 1) ? 1 : 0);
            if (k == ckPowerBall) ++f.Power;
            if (k >= ckBlueGhost && k <= ckYellowGhost) ++f.Threat;
            if (k == ckGhostSpawner) f.Threat += 4;
        }
    return f;
}

std::string Pair(int32_t i, int32_t j) {
    return "levels " + std::to_string(i + 1) + " and " + std::to_string(j + 1);
}

}  // namespace

TEST(BuiltInLevels, SharedWallsCountsTheSparserLayoutWhole) {
    auto walls = [](std::initializer_list<std::pair<int32_t, int32_t>> cells) {
        TWalls w;
        for (const auto& [c, r] : cells) w.set(static_cast<size_t>(TLevelGrid::Index(c, r)));
        return w;
    };
    const TWalls dense = walls({{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}});
    const struct {
        const char* name;
        TWalls a, b;
        double expected;
    } cases[] = {
        {"the same walls", dense, dense, 1.0},
        {"no wall in common", dense, walls({{2, 5}, {3, 5}}), 0.0},
        {"a sparse layout inside a dense one", walls({{3, 2}, {5, 2}}), dense, 1.0},
        {"half of the sparser layout", dense, walls({{2, 2}, {2, 9}}), 0.5},
        {"no walls at all", TWalls{}, dense, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SharedWalls(c.a, c.b), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(SharedWalls(c.b, c.a), c.expected) << c.name << ", the other way round";
    }
    // Mirror images: a left-right mirror with one wall out of place still is one; a row of walls
    // at one side is not.
    TWalls mirror = walls({{2, 2}, {20, 2}, {3, 5}, {19, 5}, {5, 9}, {17, 9}, {11, 3}, {11, 12}, {6, 6}, {16, 6}});
    EXPECT_TRUE(IsMirrorImage(mirror));
    mirror.set(static_cast<size_t>(TLevelGrid::Index(4, 13)));
    EXPECT_TRUE(IsMirrorImage(mirror));
    EXPECT_TRUE(IsMirrorImage(walls({{4, 2}, {5, 2}, {4, 14}, {5, 14}})));  // top and bottom alike
    EXPECT_FALSE(IsMirrorImage(dense));
}

TEST(BuiltInLevels, NoTwoShareMoreThanHalfTheirWalls) {
    std::vector<TWalls> walls;
    for (const auto& level : BuiltIn().Levels) walls.push_back(InteriorWalls(level));
    std::ostringstream over;
    for (int32_t i = 0; i < LevelCount; ++i)
        for (int32_t j = i + 1; j < LevelCount; ++j) {
            const double s = SharedWalls(walls[static_cast<size_t>(i)], walls[static_cast<size_t>(j)]);
            if (s > 0.5) over << "\n  " << Pair(i, j) << " share " << s;
        }
    EXPECT_TRUE(over.str().empty()) << over.str();
}

TEST(BuiltInLevels, FewerThanAQuarterAreTheirOwnMirrorImage) {
    int32_t mirrors = 0;
    for (const auto& level : BuiltIn().Levels) mirrors += IsMirrorImage(InteriorWalls(level)) ? 1 : 0;
    EXPECT_LT(4 * mirrors, LevelCount) << mirrors << " mirror images";
}

TEST(BuiltInLevels, GhostsAndSpawnersStartClearOfThePlayers) {
    // A ghost needs half as long again as the Gubman for a cell and sets off at once; a spawner
    // lets its first ghost out after some fifty frames.
    constexpr int32_t GhostSteps = 12, SpawnerSteps = 10;
    for (int32_t i = 0; i < LevelCount; ++i) {
        const TLevelGrid& g = BuiltIn().Level(i);
        const auto steps = StepsFromStarts(g);
        for (int32_t c = 1; c < LevelCols - 1; ++c)
            for (int32_t r = 1; r < LevelRows - 1; ++r) {
                const uint8_t k = g.At(c, r);
                const int32_t s = steps[static_cast<size_t>(TLevelGrid::Index(c, r))];
                if (k >= ckBlueGhost && k <= ckYellowGhost) {
                    EXPECT_GE(s, GhostSteps) << "level " << i + 1 << ": ghost at (" << c << ", " << r << ")";
                } else if (k == ckGhostSpawner) {
                    EXPECT_GE(s, SpawnerSteps) << "level " << i + 1 << ": spawner at (" << c << ", " << r << ")";
                }
            }
    }
}

TEST(BuiltInLevels, GrowHarderDecadeByDecade) {
    // Medians, so that a surprise level does not carry its ten.
    auto median = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
    };
    std::array<double, 5> dots{}, power{}, threat{};
    for (size_t d = 0; d < 5; ++d) {
        std::vector<int32_t> vd, vp, vt;
        for (int32_t i = 0; i < 10; ++i) {
            const TFigures f = FiguresOf(BuiltIn().Level(static_cast<int32_t>(d) * 10 + i));
            vd.push_back(f.Dots);
            vp.push_back(f.Power);
            vt.push_back(f.Threat);
        }
        dots[d] = median(vd);
        power[d] = median(vp);
        threat[d] = median(vt);
    }
    for (size_t d = 1; d < 5; ++d) {
        EXPECT_GT(dots[d], dots[d - 1]) << "levels " << 10 * d + 1 << " to " << 10 * d + 10;
        EXPECT_GT(threat[d], threat[d - 1]) << "levels " << 10 * d + 1 << " to " << 10 * d + 10;
        EXPECT_LE(power[d], power[d - 1]) << "levels " << 10 * d + 1 << " to " << 10 * d + 10;
    }
    EXPECT_LT(power[4], power[0]);
}

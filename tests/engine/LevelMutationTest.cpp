/*
 * Checks that the three fuzzing seeds really hold the built-in levels, then feeds damaged copies
 * of them to the level readers and the level build.
 */
#include <gtest/gtest.h>

#include "LevelFuzz.h"
#include "Mutation.h"

namespace {
const std::string DataFile = ZORBIN2_BUILD_DIR "/Zorbin2.data";
}

TEST(LevelMutation, TheSeedsAreTheBuiltInSetInEachForm) {
    const auto seeds = LevelFuzzSeeds(DataFile);
    ASSERT_EQ(seeds.size(), 3u);
    TLevelFileContents builtIn, saved;
    ASSERT_TRUE(ParseLevelFile(seeds[0], builtIn));
    ASSERT_TRUE(ParseLevelFile(seeds[1], saved));
    EXPECT_EQ(saved.Set, builtIn.Set);
    EXPECT_EQ(saved.LastLevel, 9);
    EXPECT_EQ(seeds[2].size(), static_cast<size_t>(ZblFileSize));
    TLevelSet imported;
    ImportZblLevels(seeds[2], imported);
    // The imported set is compared only as wall or no wall, not cell kind by cell kind.
    for (int32_t i = 0; i < LevelCount; ++i)
        for (int32_t c = 0; c < LevelCells; ++c)
            EXPECT_EQ(IsWallByte(imported.Level(i).Cells[c]), IsWallByte(builtIn.Set.Level(i).Cells[c]));
}

// Damaged level files through every reader and the level build: our own errors only.
TEST(LevelMutation, DamagedLevelFilesGiveOnlyOurErrors) {
    // A result of -1 is the pass value, meaning that no input failed.
    EXPECT_EQ(RunMutations(LevelFuzzSeeds(DataFile), 3000, 1405, RunLevelFuzzInput), -1);
}

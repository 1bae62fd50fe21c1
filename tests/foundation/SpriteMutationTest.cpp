/*
 * Feeds the sheets of the built data package to the sprite loader, first intact and then mutated.
 * It needs Zorbin2.data in the build directory.
 */
#include <gtest/gtest.h>

#include "Globals.h"
#include "Mutation.h"
#include "SpriteFuzz.h"

namespace {
const std::string DataFile = ZORBIN2_BUILD_DIR "/Zorbin2.data";
}

TEST(SpriteMutation, EverySheetOfThePackageLoadsAsItsOwnSheet) {
    const auto seeds = SpriteFuzzSeeds(DataFile);
    ASSERT_EQ(seeds.size(), 2 * SpriteSheets.size());
    const int32_t savedDepth = ColorDepth;
    for (size_t i = 0; i < seeds.size(); ++i) {
        // Seeds come in pairs, 24 bits before 8, so seeds 4 and 5 both belong to SpriteSheets[2].
        // The depth must be set before the loader runs.
        ColorDepth = i % 2 == 0 ? 24 : 8;
        const auto& seed = seeds[i];
        TSpriteLoader loader(nullptr, {}, [&seed](const std::string&, TMemoryStream& s) { s.Write(seed.data(), seed.size()); });
        EXPECT_NO_THROW(loader.LoadSheet(SpriteSheets[i / 2])) << "seed " << i;
        EXPECT_NO_THROW(RunSpriteFuzzInput(seed.data(), seed.size()));
    }
    ColorDepth = savedDepth;
}

// Damaged sheets through the loader under the sanitizers: our own errors only, never a crash.
TEST(SpriteMutation, DamagedSheetsGiveOnlyOurErrors) {
    EXPECT_EQ(RunMutations(SpriteFuzzSeeds(DataFile), 1000, 1406, RunSpriteFuzzInput), -1);
}

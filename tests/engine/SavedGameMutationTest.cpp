#include <gtest/gtest.h>

#include "Mutation.h"
#include "SavedGameFuzz.h"

TEST(SavedGameMutation, TheGamesWrittenReadBack) {
    for (const auto& seed : SavedGameFuzzSeeds()) {
        EXPECT_NO_THROW(ParseSavedGame(seed, "Seed.gub"));
        EXPECT_NO_THROW(RunSavedGameFuzzInput(seed.data(), seed.size()));
    }
}

// Damaged saved games through the reader and the settings object: our own errors only.
TEST(SavedGameMutation, DamagedGamesGiveOnlyOurErrors) {
    EXPECT_EQ(RunMutations(SavedGameFuzzSeeds(), 50000, 1404, RunSavedGameFuzzInput), -1);
}

#include <gtest/gtest.h>

#include "Mutation.h"
#include "WaveFuzz.h"

namespace {
const std::string DataFile = ZORBIN2_BUILD_DIR "/Zorbin2.data";
}

TEST(WaveMutation, EveryDefaultSoundIsAWaveTheMixerTakes) {
    const auto seeds = WaveFuzzSeeds(DataFile);
    ASSERT_EQ(seeds.size(), 7u);
    for (const auto& seed : seeds) {
        EXPECT_FALSE(ConvertWave(seed.data(), seed.size(), 11025).empty());
        EXPECT_NO_THROW(RunWaveFuzzInput(seed.data(), seed.size()));
    }
}

// Damaged waves through the sound bank, SDL's reader and the mixer: our own errors only.
TEST(WaveMutation, DamagedWavesGiveOnlyOurErrors) {
    EXPECT_EQ(RunMutations(WaveFuzzSeeds(DataFile), 1500, 1408, RunWaveFuzzInput), -1);
}

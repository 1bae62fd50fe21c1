/*
 * Checks the entries SoundEntries makes, first as wave files by reading header fields at fixed
 * offsets, then as sound by passing the bytes through ConvertWave and measuring length, peak, ends
 * and mean.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Entries.h"
#include "WaveMix.h"

namespace {
// Works from the highest byte down: 0x11 0x2B gives 0x2B, then 0x2B11, which is 11025. A read past
// the end throws, through at().
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
    return v;
}
}  // namespace

TEST(SoundEntries, SevenPlayableWavesAtTheMixersFormat) {
    const auto entries = SoundEntries({});
    const std::vector<std::string> names = {"NewBall.wav", "EatPBall.wav", "EatBonus.wav", "Ghost.wav",
                                            "Warp.wav",    "Die.wav",      "Extra.wav"};
    // The loop indexes both lists by the same number, so a difference in size must stop the test
    // here.
    ASSERT_EQ(entries.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& e = entries[i];
        const auto& b = e.Data;
        SCOPED_TRACE(e.Path);
        EXPECT_EQ(e.Path, "Sounds\\" + names[i]);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // A RIFF size leaves out the first 8 bytes, the tag and the size itself.
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u);     // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);     // mono
        EXPECT_EQ(Le(b, 24, 4), 11025u); // samples per second
        EXPECT_EQ(Le(b, 34, 2), 16u);
        // The samples run to the end of the data, with no chunk after them.
        EXPECT_EQ(Le(b, 40, 4), b.size() - 44);

        const auto samples = ConvertWave(b.data(), b.size(), 11025);
        const double seconds = static_cast<double>(samples.size()) / 11025;
        if (names[i] == "NewBall.wav") EXPECT_LE(seconds, 0.1); // it repeats while the Gubman eats
        else EXPECT_TRUE(seconds >= 0.25 && seconds <= 2.0) << seconds;

        // Sane level, well short of clipping, and silent at both ends so nothing clicks.
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        // Together the two limits allow a peak from 8192 to 27851.
        EXPECT_GT(peak, 32767 * 0.25);
        EXPECT_LT(peak, 32767 * 0.85);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_LT(std::abs(int(samples[k])), 400) << "start " << k;
            EXPECT_LT(std::abs(int(samples[samples.size() - 1 - k])), 400) << "end " << k;
        }
        double mean = 0;
        for (int16_t s : samples) mean += s;
        EXPECT_LT(std::fabs(mean / static_cast<double>(samples.size())), 100); // no DC offset
    }
}

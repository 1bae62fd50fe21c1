#include <gtest/gtest.h>

#include "SoundBank.h"

TEST(WaveObject, ChannelSetterKeepsChannelsZeroToSeven) {
    TWaveObject w(9, 3);
    EXPECT_EQ(w.Channel(), 0);
    EXPECT_EQ(w.Flags, 3u);
    EXPECT_EQ(w.Handle, 0u);
    w.SetChannel(7);
    EXPECT_EQ(w.Channel(), 7);
    w.SetChannel(8);
    EXPECT_EQ(w.Channel(), 7);
    w.SetChannel(-1);
    EXPECT_EQ(w.Channel(), 7);
}

TEST(WaveArrayWrapper, SlotsZeroToSix) {
    TWaveArrayWrapper waves;
    EXPECT_EQ(waves.GetWave(0), nullptr);
    auto* w = new TWaveObject(2, 0);
    waves.SetWave(6, std::unique_ptr<TWaveObject>(w));
    EXPECT_EQ(waves.GetWave(6), w);
    waves.SetWave(7, std::make_unique<TWaveObject>(1, 0)); // stores nothing, frees the object
    EXPECT_EQ(waves.GetWave(7), nullptr);
    EXPECT_EQ(waves.GetWave(1000), nullptr);
    EXPECT_THROW(waves.GetWave(-1), ERangeError);
    EXPECT_THROW(waves.SetWave(-1, nullptr), ERangeError);
    waves.FreeAll();
    EXPECT_EQ(waves.GetWave(6), nullptr);
}

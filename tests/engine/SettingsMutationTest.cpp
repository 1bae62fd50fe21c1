#include <gtest/gtest.h>

#include "Mutation.h"
#include "SettingsFuzz.h"

TEST(SettingsMutation, TheSettingsWrittenReadBack) {
    const auto seeds = SettingsFuzzSeeds();
    ASSERT_EQ(seeds.size(), 2u);
    RunSettingsFuzzInput(seeds[1].data(), seeds[1].size());  // read, then written back
    const settings_fuzz::TUseRigFolders folders(settings_fuzz::Rig());
    settings_fuzz::TNoWindow window;
    TServer server(window);
    EXPECT_EQ(server.Settings->TickVal, 9);
    EXPECT_EQ(server.Settings->KeyMap.GetKey(kaPause), 80);
    EXPECT_EQ(server.Settings->HighScores->Entries[0].Score, 144000);
    EXPECT_EQ(server.Settings->HighScores->Entries[0].GetInitials(), "LZ");
}

// Damaged settings files read and written by the engine: our own errors only.
TEST(SettingsMutation, DamagedSettingsGiveOnlyOurErrors) {
    EXPECT_EQ(RunMutations(SettingsFuzzSeeds(), 1500, 1407, RunSettingsFuzzInput), -1);
}

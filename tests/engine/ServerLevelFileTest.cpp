/*
 * Loads level files through TServer on a headless host and checks the set the engine ends up with.
 * An empty path selects the built-in set, which is found through the global ProgramDir, so each
 * test points that at the build directory and puts the old value back. One test then offers a file
 * of another kind; the other sets up each built-in level for two competing players.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "Globals.h"
#include "Gubman.h"
#include "LevelSetup.h"
#include "RenderQueue.h"
#include "IsolatedSettings.h"
#include "MessageBox.h"
#include "Server.h"

TEST(ServerLevelFile, TheBuiltInSetAndABadFileThatChangesNothing) {
    TIsolatedSettings store;
    TFakeHost host;
    TServer server(host);
    const std::string savedDir = ProgramDir;
    ProgramDir = ZORBIN2_BUILD_DIR "/";
    std::vector<TMessageBoxCall> boxes;
    SetMessageBoxRecorder([&](const TMessageBoxCall& c) {
        boxes.push_back(c);
        return mrOK;
    });
    // Planted so that the 49 below can only come from the load.
    server.Settings->SetLastLevel(3);
    server.LoadLevelFile("");
    EXPECT_EQ(server.Settings->LastLevel, 49);
    EXPECT_EQ(server.Settings->FileLives, 20);
    // A copy, not a reference, so that it still holds the old set if the failed load were to
    // change the server's.
    const TLevelSet builtIn = *server.LevelSet;
    EXPECT_NE(builtIn, TLevelSet{});

    const std::string bad = std::string(ZORBIN2_BUILD_DIR "/") + "Zorbin2.data";  // no level file
    server.LoadLevelFile(bad);
    EXPECT_EQ(*server.LevelSet, builtIn);
    EXPECT_EQ(server.Settings->LastLevel, 49);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Zorbin2.data is not a valid Zorbin 2 level file.");
    SetMessageBoxRecorder(nullptr);
    ProgramDir = savedDir;
}

TEST(ServerLevelFile, EveryBuiltInLevelSetsUpWithDotsAndAGubmanOnOpenFloor) {
    TIsolatedSettings store;
    TFakeHost host;
    TServer server(host);
    const std::string savedDir = ProgramDir;
    ProgramDir = ZORBIN2_BUILD_DIR "/";
    server.LoadLevelFile("");
    ProgramDir = savedDir;
    TFlagObject& s = *server.Settings;
    s.Setup.TypeInPlay = s.Setup.TypeChosen = gtTwoComp;
    s.PlayerCount = 2;
    s.Active = {true, true};
    s.PlayerSlots->SetPlayer(0, std::make_unique<TPlayer>(0, 0, 3, 0));
    s.PlayerSlots->SetPlayer(1, std::make_unique<TPlayer>(1, 0, 3, 1));
    for (int32_t i = 0; i < LevelCount; ++i) {
        s.SetLevel(0, i);
        server.BallManagers->FreeManager(0);
        server.LevelSetup();
        EXPECT_GT(server.BallManagers->GetManager(0)->Count(), 100) << "level " << i + 1;
        EXPECT_EQ(server.Players->Count, 2);
        for (int32_t p = 0; p < 2; ++p) {
            const int32_t c = server.Starts.X[static_cast<size_t>(p)], r = server.Starts.Y[static_cast<size_t>(p)];
            EXPECT_EQ(server.Grid->GetCell(0, c, r), gcOpen) << "level " << i + 1;
            // For the first player this measures the start against itself; for the second it
            // proves that the two starts are connected.
            EXPECT_LT(server.PathData->Distance(server.Starts.X[0], server.Starts.Y[0], c, r), NoPath);
        }
    }
    server.DrawList->FreeAll();
}

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FakeHost.h"
#include "FlagObject.h"
#include "IsolatedSettings.h"
#include "OnePlayerGame.h"
#include "Random.h"
#include "RealPackage.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SpriteImages.h"

// A game with the real pictures, the Gubman standing still until the ghosts have taken both
// lives: the level box, the framed box after the lost life and the game-over box each queue the
// same drawing frame after frame. Such a frame is not drawn again, and running its drawing on
// what the surface shows must change no pixel; every other frame is drawn and updated.
TEST(RepeatedFrames, AFrameThatWouldChangeNothingIsNotDrawnAgain) {
    TRealPackage package;
    TIsolatedSettings isolated;
    TFakeHost host;
    TRealPackage::Load(24);
    RandSeed(5);
    TServer server(host);
    server.LoadLevelFile("");
    ReadyOnePlayerGame(server, 2);
    const TFlagObject& s = *server.Settings;

    int32_t seenFrames = 0;
    size_t seenUpdates = 0;
    bool played = false;
    int skippedAtStart = 0, skippedAfterLoss = 0, skippedAtEnd = 0, changed = 0;
    host.OnPump = [&] {
        if (server.Frames == seenFrames) return;
        seenFrames = server.Frames;
        const size_t updates = host.Updates.size() - seenUpdates;
        seenUpdates = host.Updates.size();
        int queued = 0;
        for (TLinkedListItem* p = server.DrawList->First; p; p = p->Next)
            if (static_cast<const TRenderItem&>(*p).Opcode == roUpdateScreen) ++queued;
        if (s.GameState == gsPlaying) played = true;
        if (queued == 0 || updates > 0) return;
        const std::vector<uint8_t> shown = host.Surface.Bits;
        for (TLinkedListItem* p = server.DrawList->First; p; p = p->Next)
            ExecuteRenderItem(static_cast<const TRenderItem&>(*p), host.Surface, {});
        if (host.Surface.Bits != shown) ++changed;
        host.Surface.Bits = shown;
        if (s.GameState == gsGameOver)
            ++skippedAtEnd;
        else if (s.GameState == gsLevelIntro)
            ++(played ? skippedAfterLoss : skippedAtStart);
        if (seenFrames > 20000) server.SetCommand(scTerminate);
    };
    server.GameLoop();
    EXPECT_EQ(changed, 0);
    EXPECT_GT(skippedAtStart, 10);
    EXPECT_GT(skippedAfterLoss, 10);
    EXPECT_GT(skippedAtEnd, 10);
}

// A full repaint asked for while the loop holds a pause, as the window's coming back or a new
// play surface asks for it: in the boxes it lifts the pause and the game goes on; in play the
// pause stays and the still game is drawn again at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FlagObject.h"
#include "Gubman.h"
#include "IsolatedSettings.h"
#include "OnePlayerGame.h"
#include "Random.h"
#include "RealPackage.h"
#include "ScreenSprite.h"
#include "Server.h"
#include "SpriteImages.h"

namespace {

// The last life ends as the death effect ends it: the next frame settles it.
void LoseLastLife(TServer& server) {
    auto* gubman = dynamic_cast<TGubman*>(server.Players->FindByID(0));
    ASSERT_NE(gubman, nullptr);
    gubman->Alive = false;
    gubman->Player->Lives = -1;
    auto* dead = new TDeadGub(server.DeadPlayers.get(), server.DrawList.get(), server.UpdateList.get(),
                              server.RestoreList.get(), server.SoundList.get(), gubman->CellX, gubman->SubX,
                              gubman->CellY, gubman->SubY, server.Grid.get(), true, server.Settings.get(), gubman);
    dead->Alive = false;
    server.DeadPlayers->Add(dead);
}

// A host whose initials dialog lets a test act while it is open.
struct TInitialsHost : TFakeHost {
    std::function<void()> WhileInitials;
    bool RunInitialsDialog(const std::array<bool, 2>& qualified, std::array<std::string, 2>& initials) override {
        if (WhileInitials) WhileInitials();
        return TFakeHost::RunInitialsDialog(qualified, initials);
    }
};

}  // namespace

TEST(PauseRepaint, LiftsThePauseInTheBoxesAndRedrawsTheStillGameInPlay) {
    const struct {
        const char* Name;
        int32_t State;
        bool Lifts;
        bool DuringInitials;  // away and back while the initials dialog is open, then OK
    } cases[] = {
        {"level box", gsLevelIntro, true, false},
        {"play", gsPlaying, false, false},
        {"game over", gsGameOver, true, false},
        {"game over, during the initials", gsGameOver, true, true},
        {"the end", gsTheEnd, true, false},
    };
    for (const auto& c : cases) {
        TRealPackage package;
        TIsolatedSettings isolated;
        TInitialsHost host;
        TRealPackage::Load(24);
        RandSeed(3);
        TServer server(host);
        server.LoadLevelFile("");
        server.Settings->SetLastLevel(0);  // clearing the first level ends the game
        ReadyOnePlayerGame(server, 0);
        TFlagObject& s = *server.Settings;

        int phase = 0, frameChecks = 0, standing = 0, pumpsAfter = 0;
        int32_t lastFrames = -1, pausedFrames = 0, playFrames = 0;
        std::vector<uint8_t> still;
        bool ended = false, lifted = false, redrawn = false;
        if (c.DuringInitials)
            host.WhileInitials = [&] {
                server.ApplicationDeactivate();  // a level was in play: it pauses
                s.Repaint = true;                // the window back
                pausedFrames = server.Frames;
                phase = 2;
            };
        host.OnPump = [&] {
            const bool newFrame = server.Frames != lastFrames;
            lastFrames = server.Frames;
            switch (phase) {
                case 0:  // on to the state, and the pause key there
                    if (s.GameState == gsPlaying && newFrame) ++playFrames;
                    if (s.GameState != c.State) {
                        if (s.GameState == gsPlaying && !ended) {
                            ended = true;
                            if (c.State == gsGameOver) LoseLastLife(server);
                            if (c.State == gsTheEnd) server.BallManagers->SetManager(0, std::make_unique<TBallManager>());
                        }
                        return;
                    }
                    if (c.State == gsPlaying && playFrames < 10) return;  // the actors have moved and been drawn
                    server.FormKeyDown(s.KeyMap.GetKey(kaPause));
                    phase = 1;
                    break;
                case 1:  // held: the frames stand
                    if (!(server.Flags & sfPaused) || newFrame) {
                        standing = 0;
                        return;
                    }
                    if (++standing < 3) return;
                    pausedFrames = server.Frames;
                    still = host.Surface.Bits;
                    std::fill(host.Surface.Bits.begin(), host.Surface.Bits.end(), uint8_t{0});  // a new surface
                    s.Repaint = true;
                    phase = 2;
                    break;
                case 2:
                    ++pumpsAfter;
                    if (c.Lifts && !(server.Flags & sfPaused) && server.Frames > pausedFrames + 1) lifted = true;
                    if (!c.Lifts && frameChecks++ == 0) redrawn = host.Surface.Bits == still;
                    if (lifted || pumpsAfter == 20) {
                        if (!c.Lifts) {
                            EXPECT_TRUE(server.Flags & sfPaused) << c.Name;
                            EXPECT_EQ(server.Frames, pausedFrames) << c.Name;
                        }
                        server.SetCommand(scTerminate);
                        phase = 3;
                    }
                    break;
                default: break;
            }
        };
        server.GameLoop();
        EXPECT_EQ(phase, 3) << c.Name;
        EXPECT_EQ(lifted, c.Lifts) << c.Name;
        if (!c.Lifts) {
            EXPECT_TRUE(redrawn) << c.Name << ": the still game is not on the new surface";
        }
    }
}

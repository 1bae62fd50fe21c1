// The engine runs headless on the fake host: games are played frame by frame on its clock, and
// keys and commands arrive from inside its pumps as the window's events would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "FakeHost.h"
#include "Gubman.h"
#include "IsolatedSettings.h"
#include "Joysticks.h"
#include "LevelSetup.h"
#include "MazeDrawing.h"
#include "Random.h"
#include "RenderQueue.h"
#include "ScreenSprite.h"
#include "Server.h"

namespace {

// A fake host and an engine on it, fresh for every case.
struct TRig {
    TIsolatedSettings store;  // the engine reads and writes its settings here
    TFakeHost host;
    // Declared last and so destroyed first, while the host and the settings store it works on
    // still exist.
    std::unique_ptr<TServer> server;

    TRig() {
        // Seeded before the engine is built, so that its random draws repeat from run to run.
        RandSeed(1);
        server = std::make_unique<TServer>(host);
    }

    TFlagObject& S() { return *server->Settings; }

    // As the main window starts a game: the record taken over, the players taking part, no flags.
    void NewGame(uint8_t type, int32_t lives = 3, uint8_t level = 0) {
        TGameSetup s;
        // A player with -1 lives is out, whereas 0 still takes part, as the test for >= 0 below
        // shows. A one-player game enters its second player as out.
        s.Lives = {lives, type == gtOne ? -1 : lives};
        s.Colors = {0, 1};
        s.Levels = {level, level};
        s.TypeInPlay = s.TypeChosen = type;
        S().CopySetup(s);
        S().Active = {s.Lives[0] >= 0, s.Lives[1] >= 0};
        if (type == gtOne) S().Active[1] = false;
        // In a game of turns both players have lives but only the one whose turn it is counts as
        // active.
        if (type == gtTwo) S().Active = {true, false};
        server->Flags = 0;
    }
    int32_t Current() { return S().Setup.CurrentPlayer; }
    // Null while no level is set up, for example between two levels, so callers have to check it.
    TBallManager* Dots() { return server->BallManagers->GetManager(Current()); }
    bool Playing() { return S().GameState == gsPlaying; }
    // Keeps the level in play: the current player's dots never run out.
    void KeepDots() {
        // Adds a dot only when a manager exists and is empty. Without this the level would count
        // as cleared and a test would lose its playing state.
        if (TBallManager* d = Dots(); d && d->Count() == 0) d->Add(2, 2, false);
    }
    // PlaceGubman appends to Players, so the last entry is the new Gubman. The player must exist
    // already, through SetupPlayers or a running game.
    TGubman* AddGubman(int32_t player) {
        server->PlaceGubman(5, 5, true, S().PlayerSlots->GetPlayer(player));
        return static_cast<TGubman*>(server->Players->Last());
    }
};

// --- frame timing --------------------------------------------------------------------------

TEST(Engine, WaitForFrameTimePollsUntilTheDelayHasPassed) {
    TRig e;
    const struct {
        // The speed sets a delay that must be exceeded, not just met: 10 ms at speed 1 asks for
        // 11, 200 ms at speed 10 asks for 201.
        int32_t TickVal;
        // How far the fake clock moves in one wait. Zero lets a wait run its full length; other
        // values play a wake-up by an event. With 3 the requests are 11, 8, 5 and 2, and 3 + 3 + 3
        // + 2 = 11 ms pass. The wrap case starts 128 ms before the clock's end and crosses it in
        // the third wait of 60.
        uint32_t WaitStep, Start, T0;
        std::vector<uint32_t> Waits;
        uint32_t Elapsed;
    } cases[] = {
        {0, 0, 1000, 1000, {0}, 0},                          // fastest: a single poll, no wait
        {1, 0, 1000, 1000, {11}, 11},                        // 10 ms: one blocking wait to the deadline
        {1, 3, 1000, 1000, {11, 8, 5, 2}, 11},               // early wake-ups shorten the next wait
        {10, 60, 0xFFFFFF80u, 0xFFFFFF80u, {201, 141, 81, 21}, 201},  // across the wrap
        {4, 0, 5000, 4000, {0}, 1000},                       // already late: still one poll
    };
    for (const auto& c : cases) {
        e.S().SetTickVal(c.TickVal);
        e.host.WaitStep = c.WaitStep;
        e.host.Now = c.Start;
        e.host.Waits.clear();
        e.server->WaitForFrameTime(c.T0);
        EXPECT_EQ(e.host.Waits, c.Waits) << "speed " << c.TickVal;
        // The cast keeps the difference in 32 bits, so it comes out right when Now has wrapped
        // below T0.
        EXPECT_EQ(static_cast<uint32_t>(e.host.Now - c.T0), c.Elapsed) << "speed " << c.TickVal;
    }
}

TEST(Engine, AtSpeedZeroEveryFramePollsExactlyOnce) {
    TRig e;
    e.S().SetTickVal(0);
    e.host.PumpCost = 1;
    e.NewGame(gtOne);
    std::vector<int32_t> frames;
    std::vector<uint32_t> waits;
    e.host.OnPump = [&] {
        e.KeepDots();
        // Boxes pump as well, and the loop makes one last poll with Running false. Both would add
        // entries that are not frames of play.
        if (!e.Playing() || !e.server->Running) return;
        frames.push_back(e.server->Frames);
        waits.push_back(e.host.Waits.back());
        if (frames.size() == 200) e.server->SetCommand(scTerminate);
    };
    e.server->GameLoop();
    ASSERT_EQ(frames.size(), 200u);
    // Consecutive frame numbers prove both halves of the claim: a second poll in a frame would
    // repeat a number, a frame without a poll would skip one.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1) << "pump " << i;
    for (uint32_t w : waits) EXPECT_EQ(w, 0u);
}

TEST(Engine, AtSpeedTenEveryFrameLastsMoreThan200MsAcrossTheWrap) {
    for (uint32_t step : {0u, 7u}) {
        TRig e;
        e.S().SetTickVal(10);
        e.host.WaitStep = step;
        e.NewGame(gtOne);
        bool jumped = false;
        int32_t lastFrames = -1;
        std::vector<uint32_t> starts;  // the clock when each frame's first wait poll came
        e.host.OnPump = [&] {
            e.KeepDots();
            if (!e.Playing()) return;
            // The jump happens once, inside a frame that is already under way. That frame's length
            // means nothing, so its number is noted and the recording starts with the next one.
            if (!jumped) {
                e.host.Now = 0xFFFFFFFFu - 2000;  // the wrap comes ten frames later
                jumped = true;
                lastFrames = e.server->Frames;
                return;
            }
            // With a step of 7 one frame polls about 29 times. Just the first poll of each frame
            // is recorded, so neighbouring entries lie one whole frame apart.
            if (e.server->Frames == lastFrames) return;
            lastFrames = e.server->Frames;
            starts.push_back(e.host.Now);
            // 25 starts give 24 lengths, about 4800 ms in all, which carries the run well past the
            // wrap 2000 ms after the jump.
            if (starts.size() == 25) e.server->SetCommand(scTerminate);
        };
        e.server->GameLoop();
        ASSERT_EQ(starts.size(), 25u);
        bool wrapped = false;
        for (size_t i = 1; i < starts.size(); ++i) {
            // Unsigned subtraction holds across the wrap: from 0xFFFFFFFE to 199 it gives 201.
            const uint32_t length = starts[i] - starts[i - 1];
            EXPECT_GT(length, 200u) << "frame " << i << " step " << step;
            // The upper bound allows less than one wake-up step beyond the 201 ms: exactly 201
            // with step 0, below 208 with step 7.
            EXPECT_LT(length, 201u + std::max(step, 1u)) << "frame " << i << " step " << step;
            wrapped |= starts[i] < starts[i - 1];
        }
        EXPECT_TRUE(wrapped);
    }
}

// --- the frame's lists -------------------------------------------------------------------

TEST(Engine, RestoreItemsComeFirstInTheNextFrameAndUpdatesLast) {
    TRig e;
    e.NewGame(gtOne);
    int phase = 0;
    int32_t frame = 0;
    e.host.OnPump = [&] {
        e.KeepDots();
        if (!e.Playing()) return;
        if (phase == 0) {
            // The actors would queue refreshes of their own among the three items whose order is
            // checked.
            e.server->Players->FreeAll();  // only the items below reach the window
            // The items are added in the order 2, 3, 1, so the order seen at the host comes from
            // the lists they are in and not from the order of these calls. Each has its own
            // rectangle to tell it apart.
            e.server->UpdateList->Add(new TRenderItem(roUpdateScreen, {2, 2, 2, 2}));
            e.server->DrawList->Add(new TRenderItem(roUpdateScreen, {3, 3, 3, 3}));  // too late for this frame
            e.server->RestoreList->Add(new TRenderItem(roUpdateScreen, {1, 1, 1, 1}));
            // Cleared after the items are queued, so the first entries recorded are those of the
            // next frame.
            e.host.Updates.clear();
            frame = e.server->Frames;
            phase = 1;
        } else if (e.server->Frames > frame) {
            e.server->SetCommand(scTerminate);
        }
    };
    e.server->GameLoop();
    // The score bar's own refresh follows the items queued before the frame.
    ASSERT_GE(e.host.Updates.size(), 2u);
    EXPECT_EQ(e.host.Updates[0], (TBltRect{1, 1, 1, 1}));
    EXPECT_EQ(e.host.Updates[1], (TBltRect{2, 2, 2, 2}));
    // An item put straight into the draw list between frames is dropped, because a frame starts
    // that list afresh from the restore items.
    EXPECT_EQ(std::count(e.host.Updates.begin(), e.host.Updates.end(), TBltRect{3, 3, 3, 3}), 0);
}

// --- pause ------------------------------------------------------------------------------

TEST(Engine, WhilePausedFramesStandAndOnlyANamedKeyButTheScreenshotKeyLiftsIt) {
    TRig e;
    e.host.PumpCost = 1;
    e.NewGame(gtOne);
    // The pump callback is the test's script: each phase acts in one pump and checks the result in
    // a later one, when the engine has had time to react.
    int phase = 0, pumpsPaused = 0;
    int32_t framesPaused = 0;
    std::map<int, std::string> captions;
    e.host.OnPump = [&] {
        e.KeepDots();
        if (!e.Playing()) return;
        switch (phase) {
            case 0:
                e.server->FormKeyDown(32);  // the pause key
                phase = 1;
                break;
            case 1:  // the frame under way ends, then the loop holds
                if (!(e.server->Flags & sfPaused)) break;
                // Taken once the pause flag is set, as the reference for all the pumps that
                // follow.
                framesPaused = e.server->Frames;
                phase = 2;
                break;
            case 2:
                EXPECT_EQ(e.server->Frames, framesPaused);
                // A poll during play at speed 0 asks for no wait. Here a positive wait shows that
                // the paused loop sleeps until an event instead of spinning.
                EXPECT_GT(e.host.Waits.back(), 0u);  // the hold blocks on events
                captions[phase] = e.host.CurrentCaption;
                // Fifty pumps show that the pause holds by itself and does not run out.
                if (++pumpsPaused == 50) {
                    // The three keys come in one pump and are judged together in the next: one
                    // screenshot, the pause still on, the frame count unchanged.
                    e.server->FormKeyDown(115);  // F4: the screenshot, the pause stays
                    e.server->FormKeyDown(13);   // Enter has no name
                    e.server->FormKeyDown(255);  // an unknown key
                    phase = 3;
                }
                break;
            case 3:
                EXPECT_EQ(e.host.ScreenShots, 1);
                EXPECT_TRUE(e.server->Flags & sfPaused);
                EXPECT_EQ(e.server->Frames, framesPaused);
                e.server->FormKeyDown(65);  // "A": lifts the pause and does nothing else
                EXPECT_FALSE(e.server->Flags & sfPaused);
                phase = 4;
                break;
            case 4:
                // Waits for more than two further frames, which proves that the loop is running
                // again and not just finishing the frame it was in.
                if (e.server->Frames > framesPaused + 2) e.server->SetCommand(scTerminate);
                break;
        }
    };
    e.server->GameLoop();
    EXPECT_EQ(phase, 4);
    EXPECT_EQ(captions[2], "Zorbin 2 (PAUSED) - Untitled");
}

// --- commands -------------------------------------------------------------------------

TEST(Engine, ANewGameStoredInAPumpRestartsTheGameFromTheNewRecord) {
    TRig e;
    e.NewGame(gtOne, 3, 2);
    int phase = 0;
    e.host.OnPump = [&] {
        e.KeepDots();
        if (phase == 0 && e.Playing()) {
            EXPECT_EQ(e.S().GetLevel(0), 2);
            // Starts from a copy of the current record, so type, lives and colours carry over and
            // just scores and levels differ.
            TGameSetup next = e.S().Setup;
            next.Scores = {4242, 0};
            next.Levels = {0, 0};
            e.S().CopySetup(next);
            // The command is merely stored. The loop picks it up after the pump returns and has
            // cleared it by the next pump.
            e.server->SetCommand(scNewGame);
            phase = 1;
        } else if (phase == 1) {  // the next pump already belongs to the new game
            EXPECT_EQ(e.server->Command, scNone);
            EXPECT_EQ(e.S().GameState, gsLevelIntro);
            ASSERT_NE(e.server->CurrentBox(), nullptr);
            // The old game was at level index 2 and the new record holds 0, so the title can only
            // come from the new record.
            EXPECT_EQ(e.server->CurrentBox()->Title, "Level 1");
            EXPECT_EQ(e.S().PlayerSlots->GetPlayer(0)->Score, 4242);
            EXPECT_EQ(e.Dots(), nullptr);  // the dots are built again
            e.server->SetCommand(scTerminate);
            phase = 2;
        }
    };
    e.server->GameLoop();
    // An ASSERT inside the callback leaves the callback and not the test, so the phase is checked
    // here to prove that the script ran to its end.
    EXPECT_EQ(phase, 2);
}

TEST(Engine, ANewLevelCommandEndsTheLevelAsIfCleared) {
    TRig e;
    // Gives the game a level after the first one. With a last level of 0 the command would lead to
    // the end instead of to "Level 2".
    e.S().SetLastLevel(49);
    e.NewGame(gtOne);
    int phase = 0;
    e.host.OnPump = [&] {
        if (phase == 0) {
            e.KeepDots();
            if (!e.Playing()) return;
            e.server->SetCommand(scNewLevel);
            phase = 1;
        } else if (phase == 1) {
            ASSERT_NE(e.server->CurrentBox(), nullptr);
            EXPECT_EQ(e.server->CurrentBox()->Title, "Level 2");
            // The finished level's dots are gone as soon as the next box is up, so both levels
            // have their own.
            EXPECT_EQ(e.Dots(), nullptr);
            e.server->SetCommand(scTerminate);
            phase = 2;
        }
    };
    e.server->GameLoop();
    EXPECT_EQ(phase, 2);
}

// Whatever ends the loop, Running is false afterwards; only terminate skips the title.
TEST(Engine, EveryEndOfTheLoopLeavesRunningFalse) {
    const struct {
        const char* Name;
        int32_t Command;  // stored in play; scNone lets the game run to its end
        // How often the title is painted after the loop: once when the game was left or has ended,
        // not at all when the program closes or an exception passes through.
        int Paints;
        bool Fails;
    } cases[] = {{"terminate", scTerminate, 0, false},
                 {"exit main", scExitMain, 1, false},
                 {"the game's end", scNone, 1, false},
                 {"a failure", scNone, 0, true}};
    for (const auto& c : cases) {
        TRig e;
        e.NewGame(gtOne);
        bool runningInLastPump = true;
        // The fake host throws once the limit is reached, which stands for a failure anywhere
        // inside the loop.
        if (c.Fails) e.host.PumpLimit = 5;
        e.host.OnPump = [&] {
            // Overwritten in each pump, so after the loop it holds the value of the last one.
            runningInLastPump = e.server->Running;
            // KeepDots is left out on purpose: with scNone the game has to clear its levels and
            // reach its own end.
            if (c.Command != scNone && e.Playing()) e.server->SetCommand(c.Command);
        };
        if (c.Fails)
            EXPECT_THROW(e.server->GameLoop(), std::runtime_error) << c.Name;
        else
            e.server->GameLoop();
        EXPECT_FALSE(e.server->Running) << c.Name;
        // An exception leaves the loop without the final poll, so this holds for the regular
        // endings alone. The checks after it apply to all four.
        if (!c.Fails) {
            EXPECT_FALSE(runningInLastPump) << c.Name << ": the final poll runs with Running false";
        }
        EXPECT_EQ(e.host.Paints, c.Paints) << c.Name;
        EXPECT_FALSE(e.host.FrameRateTimer) << c.Name;
        EXPECT_EQ(e.server->CurrentBox(), nullptr) << c.Name;
        EXPECT_FALSE(e.server->Flags & sfLevelActive) << c.Name;
    }
}

TEST(Engine, CaptionsFollowPauseAndTheSavedGame) {
    TRig e;
    e.NewGame(gtOne);
    int phase = 0;
    e.host.OnPump = [&] {
        e.KeepDots();
        if (!e.Playing()) return;
        // One step per pump in play. The caption is updated between two pumps, so each change has
        // to wait for the next step to show.
        switch (phase++) {
            case 0: e.server->Flags |= sfPaused; break;
            case 1: e.server->FormKeyDown(32); break;
            case 2: e.S().SavedGameName = "/home/p/games/name.gub"; break;
            // An empty step that gives the new file name one round to reach the caption before the
            // game ends.
            case 3: break;
            default: e.server->SetCommand(scTerminate); break;
        }
    };
    EXPECT_EQ(e.host.CurrentCaption, "Zorbin 2");
    e.server->GameLoop();
    // Just the last part of the path is shown, and the plain title returns when the loop ends.
    // Pumps without a change add no entry.
    const std::vector<std::string> expected = {"Zorbin 2 - Untitled", "Zorbin 2 (PAUSED) - Untitled",
                                               "Zorbin 2 - Untitled", "Zorbin 2 - name.gub", "Zorbin 2"};
    EXPECT_EQ(e.host.Captions, expected);  // set only when it changes
}

// --- whole games ---------------------------------------------------------------------

struct TBoxSeen {
    std::string Title, Subtitle;
    int32_t Style;
    bool operator==(const TBoxSeen&) const = default;
};

TEST(Engine, LevelsFollowUntilTheEndAndATurnGamePassesTheLastLevelOn) {
    const struct {
        const char* Name;
        uint8_t Type;
        int32_t LastLevel;
        std::vector<TBoxSeen> Boxes;
    } cases[] = {
        {"one player",
         gtOne,
         2,
         {{"Level 1", "Player 1", 1}, {"Level 2", "Player 1", 1}, {"Level 3", "Player 1", 1}, {"THE END", "", 1}}},
        {"taking turns",
         gtTwo,
         0,
         {{"Level 1", "Player 1", 1}, {"Level 1", "Player 2", 1}, {"THE END", "", 1}}},
        {"cooperative", gtTwoCoop, 0, {{"Level 1", "Player 1 and 2", 1}, {"THE END", "", 1}}},
    };
    for (const auto& c : cases) {
        TRig e;
        e.S().SetLastLevel(c.LastLevel);
        e.NewGame(c.Type);
        std::vector<TBoxSeen> boxes;
        const TScreenSprite* last = nullptr;
        e.host.OnPump = [&] {
            const TScreenSprite* box = e.server->CurrentBox();
            // A box stays up for many pumps, so it is recorded when the pointer differs from that
            // of the pump before.
            if (box && box != last) boxes.push_back({box->Title, box->Subtitle, box->Style});
            // Stored even when null, so a later box is noticed as new although it may be allocated
            // at the address of an earlier one.
            last = box;
        };
        e.server->GameLoop();
        EXPECT_EQ(boxes, c.Boxes) << c.Name;
        EXPECT_EQ(e.host.Paints, 1) << c.Name;
        // Without the end box, three levels give 4 - 1 = 3 starts and the cooperative game 2 - 1 =
        // 1. A game of turns has two level boxes but starts the timer once, so 3 - 2 = 1.
        EXPECT_EQ(e.host.FrameRateTimerStarts, static_cast<int>(c.Boxes.size()) - (c.Type == gtTwo ? 2 : 1)) << c.Name;
    }
}

// Runs a single death through each game type. The death is put together by hand in one pump, and
// the next pump finds it settled.
TEST(Engine, ADeathIsSettledByTheGameTypeInPlay) {
    const struct {
        const char* Name;
        uint8_t Type;
        int32_t LivesAfter;  // the dead player's lives once the death effect has taken one
        bool SecondGubman;   // the other player's Gubman is in the maze
        int32_t State;
        const char* Title;  // the box afterwards, "" for none
        int32_t Style;
        int32_t Current, TypeInPlay, PlayersLeft;
    } cases[] = {
        {"one player, lives left", gtOne, 2, false, gsLevelIntro, "Level 1", 0, 0, gtOne, 1},
        {"one player, out", gtOne, -1, false, gsGameOver, "GAME OVER", 1, 0, gtOne, 1},
        {"cooperative, out", gtTwoCoop, -1, true, gsGameOver, "GAME OVER", 1, 0, gtTwoCoop, 2},
        {"turns, lives left", gtTwo, 2, true, gsLevelIntro, "Level 1", 1, 1, gtTwo, 2},
        {"turns, out", gtTwo, -1, true, gsLevelIntro, "Level 1", 1, 1, gtOne, 2},
        {"competition, lives left", gtTwoComp, 2, false, gsPlaying, "", 0, 0, gtTwoComp, 1},
        {"competition, out, other plays on", gtTwoComp, -1, true, gsPlaying, "", 0, 0, gtTwoComp, 1},
        {"competition, last out", gtTwoComp, -1, false, gsGameOver, "GAME OVER", 1, 0, gtTwoComp, 0},
    };
    for (const auto& c : cases) {
        TRig e;
        e.NewGame(c.Type);
        const std::array<bool, 2> activeBefore = {true, c.Type != gtTwo};
        TGubman* gubman = nullptr;
        int phase = 0;
        e.host.OnPump = [&] {
            e.KeepDots();
            if (phase == 0 && e.Playing()) {
                // The set-up has placed a Gubman for every player with lives.
                gubman = dynamic_cast<TGubman*>(e.server->Players->FindByID(0));
                ASSERT_NE(gubman, nullptr) << c.Name;
                // The set-up places both Gubmen when both players have lives, so the cases that
                // need an empty maze remove the second one.
                if (TLinkedListItem* other = e.server->Players->FindByID(1); other && !c.SecondGubman)
                    e.server->Players->RemoveAndFree(other);
                ASSERT_EQ(e.server->Players->Count, c.SecondGubman ? 2 : 1) << c.Name;
                // The state just after a death effect has run its course: the Gubman not alive,
                // the life already taken, the effect finished and the game frozen. The engine has
                // nothing left to do but settle it.
                gubman->Alive = false;
                gubman->Player->Lives = c.LivesAfter;
                auto* dead = new TDeadGub(e.server->DeadPlayers.get(), e.server->DrawList.get(),
                                          e.server->UpdateList.get(), e.server->RestoreList.get(),
                                          e.server->SoundList.get(), gubman->CellX, gubman->SubX, gubman->CellY,
                                          gubman->SubY, e.server->Grid.get(), true, &e.S(), gubman);
                dead->Alive = false;  // its animation has ended
                // The list takes the object over, so the test does not delete it. The count of 0
                // checked below shows that the engine has removed it.
                e.server->DeadPlayers->Add(dead);
                e.S().Freeze = 1;
                phase = 1;
            } else if (phase == 1) {
                EXPECT_EQ(e.S().GameState, c.State) << c.Name;
                const TScreenSprite* box = e.server->CurrentBox();
                // Without a box the title counts as empty, which is what the rows for a game that
                // plays on expect.
                EXPECT_EQ(box ? box->Title : "", c.Title) << c.Name;
                if (box) {
                    EXPECT_EQ(box->Style, c.Style) << c.Name;
                }
                EXPECT_EQ(e.Current(), c.Current) << c.Name;
                EXPECT_EQ(e.S().Setup.TypeInPlay, c.TypeInPlay) << c.Name;
                EXPECT_EQ(e.server->Players->Count, c.PlayersLeft) << c.Name;
                EXPECT_EQ(e.server->DeadPlayers->Count, 0) << c.Name;
                EXPECT_EQ(e.S().Freeze, 0) << c.Name;
                const bool swapped = c.Type == gtTwo;
                // Handing over the turn swaps the active flags, whether the player who died has
                // lives left or not. In the other types a death leaves them as they were.
                EXPECT_EQ(e.S().Active[0], swapped ? !activeBefore[0] : activeBefore[0]) << c.Name;
                if (c.Type == gtTwoComp && c.LivesAfter >= 0) {
                    // The Gubman is still in the maze in this case and is the same object, so the
                    // pointer from the first pump may be read.
                    EXPECT_TRUE(gubman->Alive) << c.Name << ": reset at its start";
                }
                e.server->SetCommand(scTerminate);
                phase = 2;
            }
        };
        e.server->GameLoop();
        EXPECT_EQ(phase, 2) << c.Name;
    }
}

// In a game of turns the box after a death reveals the other player's level in that player's
// texture: every new box draws its own maze, though a shown box draws it only once.
TEST(Engine, EachLevelBoxDrawsTheMazeOfItsOwnPlayer) {
    TRig e;
    // Paints each texture tile in one grey that names its texture: tile 3 of texture 2 gets 10 * 2
    // + 3 + 1 = 24.
    for (int32_t t = 0; t < TextureCount; ++t)
        for (int32_t k = 0; k < 8; ++k) {
            TSpriteImage& tile = SpriteImages[static_cast<size_t>(MazeTextureImage(t) + k)];
            tile.Width = tile.Height = 24;
            tile.Pixels.assign(24 * 24 * 3, static_cast<uint8_t>(10 * t + k + 1));
        }
    // The texture of the maze image's first cell.
    auto mazeTexture = [] {
        const TSpriteImage& maze = SpriteImages[imgMaze];
        // Rows are stored from the bottom up, so pixel row 30 from the top is row Height - 1 - 30
        // of the buffer. The point (30, 30) lies inside the first cell behind the 24-pixel border.
        const size_t at = (static_cast<size_t>(maze.Height - 1 - 30) * static_cast<size_t>(maze.Width) + 30) * 3;
        // Undoes the painting: (24 - 1) / 10 = 2. The division drops the tile number, which stays
        // below 8, so it does not matter which tile was drawn there.
        return (maze.Pixels.at(at) - 1) / 10;
    };
    e.NewGame(gtTwo);
    // Has to follow NewGame, whose record gives both players the same level.
    e.S().SetLevel(1, 1);  // the players' levels, and so their textures, differ
    int phase = 0, framesAfter = 0;
    e.host.OnPump = [&] {
        e.KeepDots();
        if (phase == 0 && e.Playing()) {
            EXPECT_EQ(mazeTexture(), e.server->LevelTexture[0]);
            auto* gubman = dynamic_cast<TGubman*>(e.server->Players->FindByID(0));
            ASSERT_NE(gubman, nullptr);
            gubman->Alive = false;
            auto* dead = new TDeadGub(e.server->DeadPlayers.get(), e.server->DrawList.get(), e.server->UpdateList.get(),
                                      e.server->RestoreList.get(), e.server->SoundList.get(), gubman->CellX,
                                      gubman->SubX, gubman->CellY, gubman->SubY, e.server->Grid.get(), true, &e.S(),
                                      gubman);
            dead->Alive = false;
            e.server->DeadPlayers->Add(dead);
            phase = 1;
        } else if (phase == 1 && ++framesAfter == 3) {
            ASSERT_EQ(e.Current(), 1);
            // Were the textures equal, the check below would pass even with the old maze still in
            // the image.
            ASSERT_NE(e.server->LevelTexture[1], e.server->LevelTexture[0]);
            EXPECT_EQ(mazeTexture(), e.server->LevelTexture[1]);
            e.server->SetCommand(scTerminate);
            phase = 2;
        }
    };
    e.server->GameLoop();
    EXPECT_EQ(phase, 2);
}

// --- starting games --------------------------------------------------------------------

TEST(Engine, AStartIsPostedAndASecondStartStoresTheNewGameCommand) {
    TRig e;
    e.NewGame(gtOne);
    // The start is only handed to the host, so the caller returns before the game begins;
    // RunPosted plays the part of the event loop.
    e.server->RequestGameLoop();
    EXPECT_FALSE(e.server->Running);
    EXPECT_EQ(e.host.Posted.size(), 1u);
    e.server->RequestGameLoop();  // while the first is pending
    EXPECT_EQ(e.host.Posted.size(), 1u);
    EXPECT_EQ(e.server->Command, scNewGame);
    int starts = 0, requests = 0;
    e.host.OnPump = [&] {
        if (e.server->Running && e.server->CurrentBox() && e.server->CurrentBox()->Title == "Level 1" &&
            e.S().GameState == gsLevelIntro && e.server->Frames == 0)
            ++starts;
        // Asked once, in the first pump that finds the loop running. Repeating it in each pump
        // would restart the game without end.
        if (e.server->Running && requests == 0) {
            e.server->RequestGameLoop();  // while it runs
            EXPECT_EQ(e.server->Command, scNewGame);
            // The posted call is already taken off while it runs, and a request during the game
            // stores a command instead of posting a second loop inside the first.
            EXPECT_TRUE(e.host.Posted.empty());
            ++requests;
        }
    };
    e.host.RunPosted();
    EXPECT_FALSE(e.server->Running);
    EXPECT_EQ(e.server->Command, scNone);
    // The restart happens inside the one loop, so the title is painted once, at the very end.
    EXPECT_EQ(e.host.Paints, 1);
    EXPECT_TRUE(e.host.Messages.empty());
}

TEST(Engine, AFailureOfAPostedGameGoesToItsHandlerOrToAMessage) {
    TRig e;
    e.NewGame(gtOne);
    e.host.PumpLimit = 3;
    std::string failure;
    // The handler's parameter e hides the rig of the same name within the lambda.
    e.server->RequestGameLoop([&](const std::exception& e) { failure = e.what(); });
    e.host.RunPosted();
    EXPECT_EQ(failure, "the fake host's pump limit was reached");
    // The host counts pumps across games. Starting from zero gives the second game the same three
    // pumps before the failure.
    e.host.Pumps = 0;
    e.server->RequestGameLoop();
    e.host.RunPosted();
    // Exactly one message: the failure that went to the handler was not shown as well.
    EXPECT_EQ(e.host.Messages, std::vector<std::string>{"the fake host's pump limit was reached"});
    EXPECT_FALSE(e.server->Running);
}

// --- players, keys and the actors' routines -------------------------------------------

TEST(Engine, SetupPlayersMakesThePlayersOfTheChosenType) {
    TRig e;
    for (uint8_t type : {gtOne, gtTwo, gtTwoCoop, gtTwoComp}) {
        TGameSetup s;
        s.TypeChosen = type;
        s.TypeInPlay = gtOne;  // the count follows the type chosen
        s.Colors = {5, 6};
        s.Scores = {100, 200};
        // The second player is out, yet in the two-player types a TPlayer must still be made, with
        // its -1 lives kept.
        s.Lives = {3, -1};
        e.S().CopySetup(s);
        e.server->SetupPlayers();
        EXPECT_EQ(e.S().PlayerCount, type == gtOne ? 1 : 2);
        const TPlayer* p0 = e.S().PlayerSlots->GetPlayer(0);
        ASSERT_NE(p0, nullptr);
        EXPECT_EQ(p0->Colour, 5);
        EXPECT_EQ(p0->Score, 100);
        EXPECT_EQ(p0->Lives, 3);
        const TPlayer* p1 = e.S().PlayerSlots->GetPlayer(1);
        EXPECT_EQ(p1 != nullptr, type != gtOne);
        if (p1) {
            EXPECT_EQ(p1->ID, 1);
            EXPECT_EQ(p1->Colour, 6);
            EXPECT_EQ(p1->Lives, -1);
        }
    }
}

TEST(Engine, KeysSteerTheGubmenOfTheirPlayers) {
    TRig e;
    e.NewGame(gtOne);
    // No loop runs in this test, so the steps it would take are done by hand: players first, then
    // the Gubman that belongs to one of them, then Running, without which the pause key has no
    // effect.
    e.server->SetupPlayers();
    TGubman* g = e.AddGubman(0);
    e.server->Running = true;
    const struct {
        int32_t Key, Wanted;
    } steps[] = {{37, mdLeft}, {38, mdUp}, {39, mdRight}, {40, mdDown}, {87, mdDown} /* player 2: no Gubman */};
    for (const auto& s : steps) {
        // Cleared before each key, so a Moving left over from the key before cannot pass for a
        // reaction to this one. Key 87 leaves it false and the wanted direction at the mdDown of
        // the step before.
        g->Moving = false;
        e.server->FormKeyDown(s.Key);
        EXPECT_EQ(g->WantedDirection, s.Wanted) << s.Key;
        EXPECT_EQ(g->Moving, s.Key != 87) << s.Key;
    }
    // No direction is not a request to stop: the wish from the last key stays.
    e.server->SetWantedDirection(mdNone, 0);
    EXPECT_EQ(g->WantedDirection, mdDown);
    e.server->FormKeyDown(33);  // the score-bar keys without a score bar do nothing
    e.server->FormKeyDown(36);
    e.server->FormKeyDown(115);
    EXPECT_EQ(e.host.ScreenShots, 1);
    e.server->FormKeyDown(32);
    EXPECT_TRUE(e.server->Flags & sfPaused);
    e.server->FormKeyDown(38);  // while paused a named key only lifts the pause
    EXPECT_FALSE(e.server->Flags & sfPaused);
    EXPECT_EQ(g->WantedDirection, mdDown);
    e.server->Running = false;
    e.server->FormKeyDown(32);  // no game, no pause
    EXPECT_FALSE(e.server->Flags & sfPaused);
}

TEST(Engine, AJoystickSteersItsPlayerEveryFrame) {
    TRig e;
    // A stick that reports left all the time, in place of a real device.
    struct TStick : TZorbinJoystick {
        using TZorbinJoystick::TZorbinJoystick;
        int32_t GetDirection() override { return mdLeft; }
    };
    e.server->Joysticks->Add(new TStick(1));
    // Ties player 0 to the stick with number 1, the one just added.
    e.S().SetJoystick(0, 1);
    e.NewGame(gtOne);
    TGubman* g = nullptr;
    e.host.OnPump = [&] {
        e.KeepDots();
        if (!e.Playing()) return;
        // The first pump in play only looks the Gubman up. The direction is checked a pump later,
        // after a frame has had the chance to read the stick.
        if (!g) {
            g = dynamic_cast<TGubman*>(e.server->Players->FindByID(0));
            ASSERT_NE(g, nullptr);
            return;
        }
        EXPECT_EQ(g->WantedDirection, mdLeft);
        e.server->SetCommand(scTerminate);
    };
    e.server->GameLoop();
    // Still null if the game never came into play, in which case the checks in the callback would
    // have passed unseen.
    ASSERT_NE(g, nullptr);
}

// Each cell counts two halves and a place between cells adds one: 22 * 2 + 1 = 45. A negative cell
// follows the same rule, -1 * 2 = -2.
TEST(EngineRoutines, HalfCellCoordinates) {
    const struct {
        int32_t Cell;
        bool Between;
        int32_t Coord;
    } cases[] = {{0, false, 0}, {0, true, 1}, {1, false, 2}, {22, true, 45}, {-1, false, -2}, {23, true, 47}};
    for (const auto& c : cases) EXPECT_EQ(HalfCellCoord(c.Cell, c.Between), c.Coord) << c.Cell;
    // Doubling the largest value leaves the 32-bit range and must throw instead of wrapping to a
    // wrong coordinate.
    EXPECT_THROW(HalfCellCoord(INT32_MAX, true), EIntOverflow);
}

TEST(EngineRoutines, RandomOpenCellEndsOnAnyGrid) {
    TLevelDataWrapper grid;
    // One open cell in the whole grid, so the right answer is known whatever the random draws are.
    grid.SetCell(1, 5, 7, gcOpen);
    int32_t c = -1, r = -1;
    RandSeed(3);
    RandomOpenCell(grid, 1, c, r);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 7);
    // Drawing until an open cell comes up would go on forever with this source, so the routine has
    // to find (5, 7) without the help of chance.
    SetRandomSource([](int32_t) { return 0u; });  // draws that always hit the wall at (0, 0)
    c = r = -1;
    RandomOpenCell(grid, 1, c, r);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 7);
    c = r = -1;
    // With nothing to find it still returns, and the -1 values are replaced by (0, 0). A caller
    // cannot take the result as proof of an open cell.
    RandomOpenCell(grid, 0, c, r);  // player 0's grid has no open cell
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    // The source is shared by the whole program, so it is put back before other tests draw
    // numbers.
    SetRandomSource({});
}

}  // namespace

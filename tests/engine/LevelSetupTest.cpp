/*
 * Runs LevelSetup against a host that writes down its calls, and checks their order along with the
 * grid, dots, distances and player figures left behind. Level data goes in through one
 * TLevelState, and the game type, players and level numbers through the flags, so a second run on
 * the same fixture starts from what the first one left. Whether the current player already has a
 * ball manager decides between a new level, which scans for dots and copies scores, and a return
 * to a half-eaten one, which does neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlagObject.h"
#include "LevelSetup.h"
#include "Server.h"

namespace {

struct TRecordingHost : TLevelSetupHost {
    std::vector<std::string> Events;
    int Polls = 0;
    // Polls counts up from 0, so -1 is never met and nothing is thrown.
    int ThrowAtPoll = -1;
    void Note(const std::string& e) { Events.push_back(e); }
    void ClearSpriteLists() override { Note("clear"); }
    void PlaceSpawner(int32_t c, int32_t r) override { Note("spawner " + Cell(c, r)); }
    void PlaceTransporter(int32_t c, int32_t r) override { Note("teleporter " + Cell(c, r)); }
    void PlaceArrow(int32_t c, int32_t r, int32_t) override { Note("arrow " + Cell(c, r)); }
    void PlaceGhost(int32_t c, int32_t r, int32_t, int32_t) override { Note("ghost " + Cell(c, r)); }
    void PlaceGubman(int32_t c, int32_t r, bool alive, TPlayer* p) override {
        Note("gubman " + std::to_string(p->ID) + " " + Cell(c, r) + (alive ? " alive" : " waiting"));
    }
    void DrawDots() override { Note("dots"); }
    void ResetGhosts() override { Note("reset ghosts"); }
    void PlaceBonus() override { Note("bonus"); }
    void Poll() override {
        // Compares before counting: with ThrowAtPoll at 5, five polls pass and the sixth throws.
        if (Polls++ == ThrowAtPoll) throw EZorbinError("stop");
        // A run of polls is noted once, which keeps the expected lists short; Polls still counts
        // each of them.
        if (Events.empty() || Events.back() != "poll") Note("poll");
    }
    static std::string Cell(int32_t c, int32_t r) { return std::to_string(c) + "," + std::to_string(r); }
};

// Level 3 of the set: an open room with both starts, a ghost and a spawner.
class LevelSetupTest : public ::testing::Test {
protected:
    TLevelSet Set;
    TLevelDataWrapper Grid;
    TPathDataWrapper Paths;
    TBallManagerWrapper Balls;
    TStartCells Starts;
    // Members are initialised in the order of declaration, so State has to stay below the five
    // objects it is built from.
    TLevelState State{Set, Grid, Paths, Balls, Starts};
    TFlagObject Flags;
    TRecordingHost Host;

    void SetUp() override {
        TLevelGrid& l = Set.Level(2);
        for (int32_t c = 1; c < 22; ++c)
            for (int32_t r = 1; r < 16; ++r) l.Set(c, r, ckBall);
        l.Set(3, 3, ckPlayer1Start);
        l.Set(19, 3, ckPlayer2Start);
        l.Set(11, 8, ckRedGhost);
        l.Set(11, 2, ckGhostSpawner);
        Flags.Levels = {2, 2};
    }
    // Gives player 0 a score of 1000 and 3 lives, player 1 a score of 2000 and 4 lives, so
    // mixed-up players show. Only the first count slots are filled.
    void Players(TGameType type, int32_t count, bool active0, bool active1) {
        Flags.Setup.TypeInPlay = static_cast<uint8_t>(type);
        Flags.PlayerCount = count;
        Flags.Active = {active0, active1};
        for (int32_t j = 0; j < count; ++j)
            Flags.PlayerSlots->SetPlayer(j, std::make_unique<TPlayer>(j, 1000 * (j + 1), 3 + j, j));
    }
    const TBallManager& Dots() const { return *Balls.GetManager(Flags.Setup.CurrentPlayer); }
};

}  // namespace

TEST_F(LevelSetupTest, BuildsInOrderForOnePlayer) {
    Players(gtOne, 1, true, false);
    // Values no player has: the second 7 must survive, since there is no second player whose score
    // could replace it.
    Flags.Setup.Scores = {7, 7};
    LevelSetup(State, Flags, Host);
    EXPECT_EQ(Host.Events, (std::vector<std::string>{"clear", "poll", "spawner 11,2", "ghost 11,8", "poll",
                                                     "gubman 0 3,3 alive", "poll", "dots", "reset ghosts",
                                                     "bonus", "poll"}));
    // One poll for each of the 23 grid columns, one for each of the 21 inner columns in the dot
    // scan, and one at the end.
    EXPECT_EQ(Host.Polls, 23 + 21 + 1);
    // The active player's start has no dot; player 2's start, unused, keeps one.
    EXPECT_EQ(Dots().Find(6, 6), nullptr);
    // Dots are placed at twice the cell numbers, so cell 19,3 is looked up at 38,6.
    EXPECT_NE(Dots().Find(38, 6), nullptr);
    EXPECT_EQ(Grid.GetCell(0, 3, 3), gcOpen);
    EXPECT_EQ(Grid.GetCell(0, 4, 3), gcOpen);  // dot marks cleared after drawing
    EXPECT_EQ(Paths.Distance(3, 3, 3, 5), 2);
    EXPECT_EQ(Flags.Setup.Scores, (std::array<int32_t, 2>{1000, 7}));
    EXPECT_EQ(Flags.Setup.Lives, (std::array<int32_t, 2>{3, 0}));
}

TEST_F(LevelSetupTest, SharedMazeGamesUseEachPlayersStart) {
    Players(gtTwoCoop, 2, true, true);
    LevelSetup(State, Flags, Host);
    EXPECT_NE(std::find(Host.Events.begin(), Host.Events.end(), "gubman 0 3,3 alive"), Host.Events.end());
    EXPECT_NE(std::find(Host.Events.begin(), Host.Events.end(), "gubman 1 19,3 alive"), Host.Events.end());
    EXPECT_EQ(Dots().Find(38, 6), nullptr);
    EXPECT_EQ(Flags.Setup.Scores, (std::array<int32_t, 2>{1000, 2000}));
    EXPECT_EQ(Flags.Setup.Lives, (std::array<int32_t, 2>{3, 4}));

    // A level without a Player 2 Start: player 2 comes in on an open cell, not into the wall
    // where the last level's start would put it.
    Set.Level(2).Set(19, 3, ckBall);
    Set.Level(2).Set(20, 10, ckPlayer2Start);
    Flags.Levels = {3, 3};
    Set.Level(3) = Set.Level(2);
    Set.Level(3).Set(20, 10, ckBlock);
    Starts.X[1] = 20;
    Starts.Y[1] = 10;
    // Without this the manager of the first run would remain, and the second run would keep its
    // dots in place of scanning the new level.
    Balls.FreeManager(0);
    Host.Events.clear();
    LevelSetup(State, Flags, Host);
    EXPECT_NE(std::find(Host.Events.begin(), Host.Events.end(), "gubman 1 3,3 alive"), Host.Events.end());
}

TEST_F(LevelSetupTest, TurnsAndLostLivesKeepTheDotsLeft) {
    Players(gtTwo, 2, false, true);
    Flags.Setup.CurrentPlayer = 1;
    LevelSetup(State, Flags, Host);
    // Both Gubmen stand on player 1's start; only the active one is alive.
    EXPECT_NE(std::find(Host.Events.begin(), Host.Events.end(), "gubman 0 3,3 waiting"), Host.Events.end());
    EXPECT_NE(std::find(Host.Events.begin(), Host.Events.end(), "gubman 1 3,3 alive"), Host.Events.end());
    // Only the current player's manager is made; player 0 has none until its own turn.
    EXPECT_EQ(Balls.GetManager(0), nullptr);
    const int32_t count = Dots().Count();
    // Takes away the dot of cell 4,3, as if it had been eaten.
    Balls.GetManager(1)->Remove(8, 6);

    // Again after a lost life: the manager and its dots stay, no dot scan, scores untouched.
    Flags.PlayerSlots->GetPlayer(1)->Lives = 2;
    Flags.PlayerSlots->GetPlayer(0)->Lives = -1;  // out of the game: no Gubman
    Flags.Setup.Scores = {5, 5};
    Host.Events.clear();
    Host.Polls = 0;
    LevelSetup(State, Flags, Host);
    EXPECT_EQ(Dots().Count(), count - 1);
    // The grid is still scanned, 23 columns, but the 21 polls of the dot scan are missing.
    EXPECT_EQ(Host.Polls, 23 + 1);
    EXPECT_EQ(std::count_if(Host.Events.begin(), Host.Events.end(), [](auto& e) { return e.rfind("gubman", 0) == 0; }), 1);
    EXPECT_EQ(Flags.Setup.Scores, (std::array<int32_t, 2>{5, 5}));
    // Lives are copied on every setup, unlike the scores, even the -1 of a player who is out.
    EXPECT_EQ(Flags.Setup.Lives, (std::array<int32_t, 2>{-1, 2}));
}

TEST_F(LevelSetupTest, StopsWhereAPollRaisesAndRefusesLevelsOutsideTheSet) {
    Players(gtOne, 1, true, false);
    // Falls within the 23 polls of the grid scan, long before the bonus is placed.
    Host.ThrowAtPoll = 5;
    EXPECT_THROW(LevelSetup(State, Flags, Host), EZorbinError);
    EXPECT_EQ(std::find(Host.Events.begin(), Host.Events.end(), "bonus"), Host.Events.end());
    Host.ThrowAtPoll = -1;
    // Levels count from 0, so 50 is the first one outside the set.
    Flags.Levels = {50, 0};
    EXPECT_THROW(LevelSetup(State, Flags, Host), ERangeError);
}

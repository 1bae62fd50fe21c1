// The Gubman on small hand-made mazes: steering, tunnels, eating and scoring, ghosts, power,
// shield, death and the freeze; then once through the engine on the fake host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Globals.h"
#include "FloatingScores.h"
#include "Ghosts.h"
#include "Gubman.h"
#include "IsolatedSettings.h"
#include "LevelSetup.h"
#include "Random.h"
#include "RenderQueue.h"
#include "Server.h"

namespace {

// Everything a Gubman works with, owned here; the maze is walls until cells are opened.
struct TMaze {
    // Members are destroyed in reverse order of declaration, so the lists, settings and grid that
    // the actors point to are declared ahead of the actor lists.
    TRenderList Draw, Update, Restore;
    TEntityList Sound;
    TFlagObject Settings;
    TLevelDataWrapper Grid;
    TPathDataWrapper Paths;
    TBallManagerWrapper Balls;
    TGubList Players{&Settings, &Sound};
    TSpriteList Ghosts, Transporters, Further, Dead;
    TFontSpriteList Scores;
    // Held through unique_ptr so that the raw TPlayer pointer given to a Gubman stays valid when a
    // second player makes the vector grow.
    std::vector<std::unique_ptr<TPlayer>> People;

    // Dots() dereferences manager 0 without a check, so it has to be installed before a test
    // places its first dot.
    TMaze() { Balls.SetManager(0, std::make_unique<TBallManager>()); }
    // The body runs before any member is destroyed, so the lists are emptied while the players,
    // grid and settings that the actors refer to still exist.
    ~TMaze() {
        for (TLinkedList* l : std::initializer_list<TLinkedList*>{&Players, &Ghosts, &Transporters, &Further, &Dead,
                                                                   &Scores, &Draw, &Update, &Restore, &Sound})
            l->FreeAll();
    }

    // Both ends are included, so Open(2, 5, 2, 5) opens one cell. The tunnel test also passes -1
    // and 23 as columns, and -1 and 17 as rows.
    void Open(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t r = r0; r <= r1; ++r) Grid.SetCell(0, c, r, gcOpen);
    }
    // Dots are placed in half cells: cell (2, 5) has its dot at (4, 10), and the dot half-way to
    // cell (3, 5) is at (5, 10).
    TBallManager& Dots() { return *Balls.GetManager(0); }

    // A Gubman as the level set-up makes it, with its shield already gone.
    TGubman* Gub(int32_t col, int32_t row, int32_t score = 0, int32_t index = 0) {
        // Index 0 gets colour 2 and index 1 colour 3. Both begin with three lives, which the life
        // checks below count from.
        People.push_back(std::make_unique<TPlayer>(index + 2, score, 3, index));
        auto* g = new TGubman(&Players, &Draw, &Update, &Restore, &Sound, col, 0, row, 0, PlayerSubSteps[0], mdRight,
                              false, 0, &Grid, true, &Settings, &Balls, &Ghosts, &Transporters, &Scores, &Further,
                              &Dead, People.back().get());
        g->Shielded = false;
        Players.Add(g);
        return g;
    }
    // Frame() does not update the Ghosts list, so a ghost placed here stays in its cell and keeps
    // its state until a Gubman changes it.
    TGhost* Ghost(int32_t col, int32_t row, int32_t state) {
        auto* h = new TGhost(&Ghosts, &Draw, &Update, &Restore, &Sound, col, 0, row, 0, GhostSubSteps[0], mdRight,
                             false, 0, &Grid, true, &Settings, &Paths, 0, &Players, 0);
        h->State = state;
        Ghosts.Add(h);
        return h;
    }

    // One frame of play: the lists of the last frame emptied, the actors updated in the loop's order.
    void Frame() {
        // Because these four are emptied first, Sounds() and CountOps() report on the latest frame
        // alone and not on the whole run.
        for (TLinkedList* l : std::initializer_list<TLinkedList*>{&Draw, &Update, &Restore, &Sound}) l->FreeAll();
        Players.UpdateAll();
        // Runs after the Gubmen, so a death begun in this frame gets its first update at once; the
        // death test relies on this when it finds fade level 6 in the frame of the collision.
        Dead.UpdateAll();
        Scores.UpdateAll();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Sets the wish and not Direction: the Gubman's own update decides when the turn can be made.
    // Moving has to be set as well, since a new Gubman stands still and one that hit a wall has
    // stopped.
    void Steer(TGubman* g, int32_t dir) {
        g->WantedDirection = dir;
        g->Moving = true;
    }
    std::vector<int32_t> Sounds() const {
        std::vector<int32_t> out;
        for (const TLinkedListItem* p = Sound.First; p; p = p->Next) out.push_back(static_cast<const TSoundItem*>(p)->Index);
        return out;
    }
    // The comparison adds 1 or 0, so an empty list gives 0.
    int32_t CountOps(const TRenderList& list, int32_t op) const {
        int32_t n = 0;
        for (const TLinkedListItem* p = list.First; p; p = p->Next) n += static_cast<const TRenderItem*>(p)->Opcode == op;
        return n;
    }
};

// Cell plus sub-step on both axes. At four sub-steps to a cell, {3, 1, 5, 0} is a quarter of the
// way from column 3 to column 4.
struct TPos {
    int32_t CellX, SubX, CellY, SubY;
    bool operator==(const TPos&) const = default;
};
// Lets GoogleTest print a readable position when a comparison fails; it is found because it shares
// the namespace of TPos.
std::ostream& operator<<(std::ostream& o, const TPos& p) {
    return o << "(" << p.CellX << "+" << p.SubX << ", " << p.CellY << "+" << p.SubY << ")";
}
TPos At(const TSprite* s) { return {s->CellX, s->SubX, s->CellY, s->SubY}; }

// --- steering --------------------------------------------------------------------------

TEST(Gubman, ANewGubmanFacesUpWhereItCanAndStandsUntilAsked) {
    TMaze m;
    m.Open(2, 4, 2, 5);  // a cell above the start
    m.Open(3, 5, 9, 5);
    TGubman* g = m.Gub(2, 5);
    EXPECT_EQ(g->Direction, mdRight);
    // No wish has been given yet, so these frames may change the facing but not the position.
    m.Frames(3);
    EXPECT_EQ(g->Direction, mdUp);
    EXPECT_EQ(At(g), (TPos{2, 0, 5, 0}));
    m.Steer(g, mdRight);  // open at once: taken in the same frame
    m.Frame();
    EXPECT_EQ(g->Direction, mdRight);
    EXPECT_EQ(At(g), (TPos{2, 1, 5, 0}));
    // Column 2 to column 9 is 7 cells of 4 sub-steps, 28 in all. One is already done, so 40 frames
    // are more than enough to reach the wall.
    m.Frames(40);  // runs into the wall at the corridor's end and stays stopped
    EXPECT_EQ(At(g), (TPos{9, 0, 5, 0}));
    EXPECT_FALSE(g->Moving);
}

// A wish that cannot be met is remembered, not dropped, and must neither stop the Gubman nor
// change its course in the meantime.
TEST(Gubman, AWishIntoAWallWaitsForTheFirstOpening) {
    // A corridor along row 5 with a branch down at column 6.
    TMaze m;
    m.Open(2, 5, 10, 5);
    m.Open(6, 6, 6, 9);
    TGubman* g = m.Gub(2, 5);
    m.Steer(g, mdRight);
    m.Frame();
    m.Steer(g, mdDown);  // no way down here: the course is kept
    std::vector<TPos> path;
    for (int i = 0; i < 20; ++i) {
        m.Frame();
        path.push_back(At(g));
    }
    // One frame ran before the path was recorded, so path[14] is the position after 16 steps: 4
    // cells of 4 sub-steps from column 2, which is column 6.
    EXPECT_EQ(path[14], (TPos{6, 0, 5, 0}));  // reached the branch
    EXPECT_EQ(path[15], (TPos{6, 0, 5, 1}));  // and turned there at once
    EXPECT_EQ(g->Direction, mdDown);
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(path[i].CellY, 5) << i;
}

TEST(Gubman, InAWideAreaItTurnsBetweenCellsAndRunsOffTheGrid) {
    // Rows 5 and 6 open from column 2 to 8: two cells high.
    TMaze m;
    m.Open(2, 5, 8, 6);
    TGubman* g = m.Gub(3, 5);
    m.Steer(g, mdDown);
    m.Frame();  // to sub-step 1 between rows 5 and 6
    // Between rows 5 and 6 a turn to the right needs the next column open in both rows, which it
    // is here, so the turn is made off the corner.
    m.Steer(g, mdRight);
    m.Frame();
    EXPECT_EQ(g->Direction, mdRight);
    EXPECT_EQ(At(g), (TPos{3, 1, 5, 1}));
    // From column 3 at sub-step 1, column 8 is 19 steps away; the remaining frames show that it
    // stays there.
    m.Frames(30);
    // Offset by one sub-step it stops where both cells to the right are walls.
    EXPECT_EQ(At(g), (TPos{8, 0, 5, 1}));
    EXPECT_FALSE(g->Moving);
    // In a corridor one cell wide no turn can be made off the corners.
    TMaze n;
    n.Open(2, 5, 8, 5);
    n.Open(4, 2, 4, 4);
    TGubman* h = n.Gub(2, 5);
    n.Steer(h, mdRight);
    // Four steps bring it to column 3 and the fifth to sub-step 1, where the upward wish is given
    // between two cells.
    n.Frames(5);  // (3, 5) at sub-step 1
    n.Steer(h, mdUp);
    n.Frames(3);
    EXPECT_EQ(At(h), (TPos{4, 0, 5, 0}));
    EXPECT_EQ(h->Direction, mdRight);
    // The turn is decided at the start of a frame, so the corner reached in the last frame is left
    // in this one. Going up from row 5 at sub-step 0 borrows from the row: row 4, sub-step 3.
    n.Frame();
    EXPECT_EQ(h->Direction, mdUp);
    EXPECT_EQ(At(h), (TPos{4, 0, 4, 3}));
}

TEST(Gubman, TunnelsWrapToTheOtherSideWithoutAStepInTheCell) {
    for (int32_t dir : {mdLeft, mdRight, mdUp, mdDown}) {
        TMaze m;
        const bool across = dir == mdLeft || dir == mdRight;
        if (across)
            m.Open(-1, 5, 23, 5);
        else
            m.Open(7, -1, 7, 17);
        // Each start is two cells from the tunnel's end, so the end is reached after 8 steps and
        // the wrap comes in the ninth frame, well inside the 24 recorded.
        const int32_t startCol = across ? (dir == mdLeft ? 1 : 21) : 7;
        const int32_t startRow = across ? 5 : (dir == mdUp ? 1 : 15);
        TGubman* g = m.Gub(startCol, startRow);
        m.Steer(g, dir);
        std::vector<TPos> path;
        for (int i = 0; i < 24; ++i) {
            m.Frame();
            path.push_back(At(g));
        }
        // The frame of the wrap changes the cell only.
        const TPos before = dir == mdLeft    ? TPos{-1, 0, 5, 0}
                            : dir == mdRight ? TPos{23, 0, 5, 0}
                            : dir == mdUp    ? TPos{7, 0, -1, 0}
                                             : TPos{7, 0, 17, 0};
        const TPos after = dir == mdLeft    ? TPos{23, 0, 5, 0}
                           : dir == mdRight ? TPos{-1, 0, 5, 0}
                           : dir == mdUp    ? TPos{7, 0, 17, 0}
                                            : TPos{7, 0, -1, 0};
        // Without this flag the test would pass when the tunnel's end was not reached, as the
        // checks in the loop would not run.
        bool found = false;
        // The bound keeps path[i + 2] inside the vector.
        for (size_t i = 0; i + 2 < path.size(); ++i)
            if (path[i] == before) {
                EXPECT_EQ(path[i + 1], after) << dir;
                EXPECT_NE(path[i + 2], after) << dir << ": it runs on";
                found = true;
                break;
            }
        EXPECT_TRUE(found) << dir;
        EXPECT_EQ(g->Direction, dir);
        EXPECT_TRUE(g->Moving);
    }
}

// --- eating and scoring ------------------------------------------------------------------

TEST(Gubman, DotsAreEatenAtCornersAndHalfWayWithTheirPointsAndSounds) {
    for (int32_t smooth : {0, 1}) {
        TMaze m;
        m.Settings.SetSubDivs(smooth);
        m.Open(2, 5, 6, 5);
        // Five corner dots and four half-way dots, nine in all. The one at column 5 is the power
        // dot, and the last column has no half-way dot after it.
        for (int32_t c = 2; c <= 6; ++c) {
            m.Dots().Add(2 * c, 10, c == 5);
            if (c < 6) m.Dots().Add(2 * c + 1, 10, false);
        }
        TGubman* g = m.Gub(2, 5);
        // 272 + 24 + 5 is 301, the value expected below as the first parameter of the dot's
        // drawing item.
        g->FloorImage = 272 + 8 * 3 + 5;
        m.Frame();  // the dot of the start cell goes in the first update
        EXPECT_EQ(g->Player->Score, 100);
        EXPECT_EQ(m.Sounds(), std::vector<int32_t>{seEatBall});
        ASSERT_EQ(m.CountOps(m.Draw, roDrawBall), 1);
        const auto& ball = static_cast<const TRenderItem&>(*m.Draw.First);
        EXPECT_EQ((std::array{ball.Params[0], ball.Params[1], ball.Params[2]}), (std::array{301, 4, 10}));
        m.Steer(g, mdRight);
        const int32_t subs = PlayerSubSteps[static_cast<size_t>(smooth)];
        EXPECT_EQ(g->SubDivisions, subs);
        std::vector<int32_t> eatenAtSub;
        for (int i = 0; i <= subs; ++i) {
            // The sub-step is read before the frame because a dot is eaten where the frame begins,
            // ahead of the move. With 4 sub-steps the five frames begin at 0, 1, 2, 3 and 0, and
            // dots go at 2 and at the second 0.
            const int32_t before = m.Dots().Count(), sub = g->SubX;
            m.Frame();
            if (m.Dots().Count() < before) eatenAtSub.push_back(sub);
        }
        EXPECT_EQ(eatenAtSub, (std::vector<int32_t>{subs / 2, 0}));  // half-way, then the next corner
        EXPECT_EQ(g->Player->Score, 300);
        EXPECT_EQ(m.Dots().Find(5, 10), nullptr);
        // It now stands one step past column 3. Column 6 is 3 * subs - 1 steps on, and one more
        // frame eats the dot there, so this count is exact.
        m.Frames(3 * subs);
        // Eight plain dots at 100 and the power dot at 500 make 1300.
        EXPECT_EQ(g->Player->Score, 100 * 8 + 500);
        EXPECT_EQ(m.Dots().Count(), 0);
    }
}

// The limit is shared between the two Gubmen and applies to the sound alone: all 20 dots of both
// still score.
TEST(Gubman, TheDotSoundStartsAtMostOncePerCellForBothPlayers) {
    for (int32_t smooth : {0, 1}) {
        TMaze m;
        m.Settings.SetSubDivs(smooth);
        m.Open(2, 5, 2, 6);
        TGubman* a = m.Gub(2, 5, 0, 0);
        TGubman* b = m.Gub(2, 6, 0, 1);
        std::vector<int> soundFrames;
        for (int f = 0; f < 20; ++f) {
            // Both stand on a fresh dot every frame.
            m.Dots().Add(4, 10, false);
            m.Dots().Add(4, 12, false);
            m.Frame();
            // A frame with two sounds would be recorded twice and give a gap of 0, so the spacing
            // check below also catches both players sounding together.
            for (int32_t s : m.Sounds()) {
                EXPECT_EQ(s, seEatBall);
                soundFrames.push_back(f);
            }
        }
        EXPECT_EQ(a->Player->Score, 2000);
        EXPECT_EQ(b->Player->Score, 2000);
        const int gap = PlayerSubSteps[static_cast<size_t>(smooth)];
        ASSERT_GE(soundFrames.size(), 2u);
        EXPECT_EQ(soundFrames.front(), 0);
        for (size_t i = 1; i < soundFrames.size(); ++i) EXPECT_EQ(soundFrames[i] - soundFrames[i - 1], gap) << smooth;
    }
}

TEST(Gubman, ScoresAreCappedAndEachAdditionGivesAtMostOneLife) {
    const struct {
        int32_t Score, Points, After, LivesGained;
    } cases[] = {
        {0, 100, 100, 0},
        {249900, 100, 250000, 1},
        {249999, 1, 250000, 1},
        {250000, 100, 250100, 0},
        {499000, 600000, 1099000, 1},  // passes two multiples: one life
        {999999500, 500, 999999999, 0},
        {999999999, 1000000, 999999999, 0},
        {2147483000, 5000, 999999999, 0},  // out of range from a saved game: capped, no overflow
    };
    // A life comes when 250000 is reached, not when it is left: 249999 + 1 gives one, 250000 + 100
    // gives none. 999999500 + 500 is held at 999999999, short of the next multiple, and gives
    // none. 2147483000 + 5000 would not fit in 32 bits, so the cap must be applied without forming
    // that sum in an int32_t.
    for (const auto& c : cases) {
        TMaze m;
        TGubman* g = m.Gub(2, 5, c.Score);
        g->AddScore(c.Points);
        EXPECT_EQ(g->Player->Score, c.After) << c.Score << " + " << c.Points;
        EXPECT_EQ(g->Player->Lives, 3 + c.LivesGained) << c.Score << " + " << c.Points;
        EXPECT_EQ(m.Sounds(), c.LivesGained ? std::vector<int32_t>{seExtraLife} : std::vector<int32_t>{});
    }
    TMaze m;
    // Built by hand because Gub() supplies a TPlayer, and the case here is a Gubman whose player
    // is null.
    TGubman* lone = new TGubman(&m.Players, &m.Draw, &m.Update, &m.Restore, &m.Sound, 2, 0, 5, 0, 4, mdRight, false, 0,
                                &m.Grid, true, &m.Settings, &m.Balls, &m.Ghosts, &m.Transporters, &m.Scores,
                                &m.Further, &m.Dead, nullptr);
    m.Players.Add(lone);
    lone->AddScore(250000);  // no player, nothing to score
    EXPECT_EQ(m.Sound.Count, 0);
}

TEST(Gubman, APowerDotFrightensTheGhostsAndPowersByGameType) {
    // In the cooperative game one power dot powers both Gubmen; in competition it powers the eater
    // alone. The ghosts are treated alike in both.
    for (uint8_t type : {gtTwoCoop, gtTwoComp}) {
        TMaze m;
        m.Settings.Setup.TypeInPlay = type;
        m.Open(2, 5, 9, 8);
        TGubman* eater = m.Gub(2, 5, 0, 0);
        TGubman* other = m.Gub(8, 8, 0, 1);
        TGhost* chaser = m.Ghost(5, 8, ghChase);
        TGhost* eyes = m.Ghost(6, 8, ghEyes);
        // A value other than 0 makes the reset visible. The timer of the eyes is cleared too,
        // although their state is left as it was.
        chaser->FrightTimer = eyes->FrightTimer = 40;
        m.Dots().Add(4, 10, true);
        m.Frame();
        EXPECT_EQ(eater->Player->Score, 500);
        EXPECT_EQ(m.Sounds(), std::vector<int32_t>{seEatPowerBall});
        EXPECT_EQ(chaser->State, ghFrightened);
        EXPECT_EQ(eyes->State, ghEyes);
        EXPECT_EQ(chaser->FrightTimer, 0);
        EXPECT_EQ(eyes->FrightTimer, 0);
        EXPECT_TRUE(eater->Powered);
        EXPECT_EQ(other->Powered, type == gtTwoCoop) << int(type);
    }
    // Eaten again while powered: the time and the ghost value start over.
    TMaze m;
    m.Open(2, 5, 4, 5);
    TGubman* g = m.Gub(2, 5);
    g->PowerUp();
    // Long enough to move the power timer well on, yet short of the 101 ticks after which power
    // ends.
    m.Frames(60);
    g->GhostValue = 8000;
    g->SetPosition(3, 0, 5, 0);
    m.Dots().Add(6, 10, true);
    m.Frame();
    // The dot sets the timer back to 0 and the same frame then counts it once, so 1 is the sign of
    // a fresh start.
    EXPECT_EQ(g->PowerTimer, 1);
    EXPECT_EQ(g->GhostValue, 500);
}

// The shield outranks power: a Gubman with both neither dies nor eats. Without a shield, power
// helps against frightened ghosts but not against a chaser, and eyes are harmless throughout.
TEST(Gubman, GhostsKillEatOrPassByPowerAndShield) {
    const struct {
        const char* Name;
        bool Powered, Shielded;
        int32_t Ghost;
        bool Dies, Eaten;
    } cases[] = {
        {"plain meets chaser", false, false, ghChase, true, false},
        {"plain meets frightened", false, false, ghFrightened, true, false},
        {"plain meets eyes", false, false, ghEyes, false, false},
        {"shielded meets chaser", false, true, ghChase, false, false},
        {"powered meets frightened", true, false, ghFrightened, false, true},
        {"powered meets chaser", true, false, ghChase, true, false},
        {"powered meets eyes", true, false, ghEyes, false, false},
        {"powered and shielded meets frightened", true, true, ghFrightened, false, false},
        {"powered and shielded meets chaser", true, true, ghChase, false, false},
    };
    for (const auto& c : cases) {
        TMaze m;
        m.Open(2, 5, 6, 5);
        TGubman* g = m.Gub(3, 5);
        if (c.Powered) g->PowerUp();
        if (c.Shielded) g->GiveBonusShield();
        TGhost* ghost = m.Ghost(3, 5, c.Ghost);
        m.Frame();
        EXPECT_EQ(m.Dead.Count, c.Dies ? 1 : 0) << c.Name;
        // Eating turns the ghost into eyes and leaves it in the list; in the other cases its state
        // must not change.
        EXPECT_EQ(ghost->State, c.Eaten ? ghEyes : c.Ghost) << c.Name;
        EXPECT_EQ(g->Player->Score, c.Eaten ? 500 : 0) << c.Name;
        EXPECT_EQ(m.Scores.Count, c.Eaten ? 1 : 0) << c.Name;
        std::vector<int32_t> sounds;
        if (c.Eaten) sounds.push_back(seEatGhost);
        if (c.Dies) sounds.push_back(seGubDying);
        EXPECT_EQ(m.Sounds(), sounds) << c.Name;
    }
}

// The value starts at 500 and doubles with each ghost: the eleventh gives 500 * 1024 = 512000, and
// the twelfth would give 1024000 but is held at 1000000.
TEST(Gubman, GhostValuesDoubleUpToAMillion) {
    TMaze m;
    m.Open(2, 5, 6, 5);
    TGubman* g = m.Gub(3, 5);
    g->PowerUp();
    std::vector<int32_t> values;
    std::vector<std::string> texts;
    for (int i = 0; i < 13; ++i) {
        const int32_t before = g->Player->Score;
        m.Ghost(3, 5, ghFrightened);
        m.Frame();
        values.push_back(g->Player->Score - before);
        texts.push_back(static_cast<TFontSprite*>(m.Scores.Last())->Text);
        // Drops the eaten ghost, so that each pass meets exactly one and the score difference is
        // the value of that one.
        m.Ghosts.FreeAll();
    }
    EXPECT_EQ((std::vector<int32_t>(values.begin(), values.begin() + 4)), (std::vector<int32_t>{500, 1000, 2000, 4000}));
    EXPECT_EQ(values[10], 512000);
    EXPECT_EQ(values[11], 1000000);
    EXPECT_EQ(values[12], 1000000);
    EXPECT_EQ(texts[10], "512000");
    // Each text is centred on the Gubman's square.
    EXPECT_EQ(static_cast<TFontSprite*>(m.Scores.First)->TextX, 3 * 24 + 12);
}

TEST(Gubman, PowerAndShieldLastTheirTicksAndBlinkAtTheEnd) {
    for (int32_t smooth : {0, 1}) {
        TMaze m;
        m.Settings.SetSubDivs(smooth);
        m.Open(2, 5, 2, 5);
        TGubman* g = m.Gub(2, 5);
        g->GiveShield();  // as at creation: 50 ticks, every one blinking
        g->PowerUp();
        // Power and shield count ticks, not frames. In smooth mode a tick takes two frames, so the
        // loop runs twice as long to cover the same 120 ticks.
        const int per = smooth ? 2 : 1;
        int poweredTicks = 0, shieldedTicks = 0, lookChanges = 0, opChanges = 0;
        int32_t look = g->PowerLook, op = g->DrawOp;
        for (int f = 0; f < 120 * per; ++f) {
            m.Frame();
            // Divider is 0 on the frame that carries a tick; the others are skipped so that both
            // modes count the same number.
            if (g->Divider != 0) continue;
            poweredTicks += g->Powered;
            shieldedTicks += g->Shielded;
            lookChanges += g->PowerLook != look;
            opChanges += g->DrawOp != op;
            look = g->PowerLook;
            op = g->DrawOp;
        }
        // 120 ticks outlast both effects, so these totals are full durations and the look and
        // opcode checked at the end are the ones left after expiry.
        EXPECT_EQ(poweredTicks, 101) << smooth;
        EXPECT_EQ(shieldedTicks, 50) << smooth;
        EXPECT_GE(lookChanges, 49) << smooth;  // blinking between the looks on the last 50
        EXPECT_GE(opChanges, 49) << smooth;
        EXPECT_EQ(g->PowerLook, 0);
        EXPECT_EQ(g->DrawOp, roDrawImageKeyed);
    }
}

TEST(Gubman, DrawnWithItsImageAndTheOpcodeOfItsShield) {
    TMaze m;
    // The single open cell has a wall above it, so the Gubman keeps facing right, as the image
    // number below assumes.
    m.Open(2, 5, 2, 5);
    TGubman* g = m.Gub(2, 5);  // colour 2
    g->GiveBonusShield();
    m.Frame();
    const auto& item = static_cast<const TRenderItem&>(*m.Draw.First);
    EXPECT_EQ(item.Opcode, roShieldImage);
    // Images run in blocks of 24 for a colour, with 3 for each direction inside a block; Frame
    // picks one of the three.
    EXPECT_EQ(item.Params[0], 2 * 24 + mdRight * 3 + g->Frame - 1);  // drawn before the mouth moved
    EXPECT_EQ(m.CountOps(m.Update, roUpdateScreen), 1);
    EXPECT_EQ(m.CountOps(m.Restore, roRestoreRect), 1);
}

// --- death and freeze ----------------------------------------------------------------------

TEST(Gubman, DeathFreezesTheMazeFadesOverSevenTicksAndTakesOneLife) {
    for (int32_t smooth : {0, 1}) {
        TMaze m;
        m.Settings.SetSubDivs(smooth);
        m.Open(2, 5, 6, 5);
        TGubman* g = m.Gub(3, 5);
        m.Ghost(3, 5, ghChase);
        m.Ghost(3, 5, ghChase);  // a second killer in the same pass starts no second death
        m.Frame();
        ASSERT_EQ(m.Dead.Count, 1);
        EXPECT_EQ(m.Settings.Freeze, 1);
        EXPECT_FALSE(g->Alive);
        g->Die();  // one death at a time
        EXPECT_EQ(m.Dead.Count, 1);
        auto* dead = static_cast<TDeadGub*>(m.Dead.First);
        // Reads the fade level from the last item drawn, so it has to be called straight after a
        // frame, before the draw list is emptied again.
        auto level = [&] { return static_cast<const TRenderItem&>(*m.Draw.Last()).Params[3]; };
        std::vector<int32_t> levels{level()};
        // Starts at 1 because the frame of the collision already showed level 6.
        int frames = 1;
        // The limit of 100 ends the loop if the death does not finish; the frame count below then
        // fails.
        while (dead->Alive && frames < 100) {
            m.Frame();
            ++frames;
            levels.push_back(level());
            // The life is taken in the very frame in which the fade ends, not when the ghost is
            // met.
            EXPECT_EQ(g->Player->Lives, dead->Alive ? 3 : 2);
        }
        EXPECT_EQ(m.Dead.Count, 1);  // the engine settles and frees it
        const int per = smooth ? 2 : 1;
        // Levels 6 down to 0 are seven ticks: 7 frames, or 14 in smooth mode, where each level
        // lasts two.
        EXPECT_EQ(frames, 7 * per) << smooth;
        EXPECT_EQ(levels.size(), static_cast<size_t>(7 * per));
        EXPECT_EQ(levels.front(), 6);
        EXPECT_EQ(levels.back(), 0);
    }
    // In competition the other player plays on: no freeze.
    TMaze m;
    m.Settings.Setup.TypeInPlay = gtTwoComp;
    m.Open(2, 5, 6, 5);
    TGubman* g = m.Gub(3, 5);
    g->Die();
    EXPECT_EQ(m.Settings.Freeze, 0);
    // A shielded Gubman does not die.
    g->GiveShield();
    m.Dead.FreeAll();
    g->Die();
    EXPECT_EQ(m.Dead.Count, 0);
}

TEST(Gubman, WhileFrozenItOnlyErasesItself) {
    TMaze m;
    m.Open(2, 5, 6, 5);
    TGubman* g = m.Gub(3, 5);
    g->PowerUp();
    m.Steer(g, mdRight);
    m.Settings.Freeze = 1;
    m.Ghost(3, 5, ghChase);
    // The dot and the ghost are both in the Gubman's own cell, so without the freeze the first
    // frame would eat or kill.
    m.Dots().Add(6, 10, false);
    m.Frames(5);
    EXPECT_EQ(At(g), (TPos{3, 0, 5, 0}));
    EXPECT_EQ(m.Dead.Count, 0);
    EXPECT_EQ(m.Dots().Count(), 1);
    EXPECT_EQ(g->PowerTimer, 0);
    EXPECT_EQ(g->Frame, 0);
    // The erase goes into the draw list itself, and nothing is queued in Restore since no image
    // was drawn that would need erasing later.
    EXPECT_EQ(m.CountOps(m.Draw, roRestoreRect), 1);
    EXPECT_EQ(m.CountOps(m.Draw, roDrawImageKeyed), 0);
    EXPECT_EQ(m.Restore.Count, 0);
}

TEST(Gubman, ResetReturnsToTheStartStandingAndShielded) {
    TMaze m;
    m.Open(2, 5, 6, 5);
    TGubman* g = m.Gub(2, 5);
    g->PowerUp();
    m.Steer(g, mdRight);
    // Nine steps take it to column 4, sub-step 1, so the return to the start is a real change of
    // position.
    m.Frames(9);
    g->Alive = false;
    g->Reset();
    EXPECT_EQ(At(g), (TPos{2, 0, 5, 0}));
    EXPECT_TRUE(g->Alive);
    EXPECT_FALSE(g->Moving);
    EXPECT_FALSE(g->Powered);
    // Reset faces it up even though the cell above the start is a wall, unlike a new Gubman, which
    // turns up where that cell is open.
    EXPECT_EQ(g->Direction, mdUp);
    EXPECT_EQ(g->WantedDirection, mdUp);
    EXPECT_TRUE(g->Shielded);
    EXPECT_EQ(g->ShieldTimer, 250);
    EXPECT_EQ(g->DrawOp, roShieldImage);
}

// The count comes from the Active flags in the settings, not from the length of the list: both
// Gubmen stay in it while the result goes from 0 to 2.
TEST(GubList, ActiveCountFollowsThePlayersTakingPart) {
    TMaze m;
    m.Gub(2, 5, 0, 0);
    m.Gub(3, 5, 0, 1);
    const struct {
        std::array<bool, 2> Active;
        int32_t Count;
    } cases[] = {{{false, false}, 0}, {{true, false}, 1}, {{false, true}, 1}, {{true, true}, 2}};
    for (const auto& c : cases) {
        m.Settings.Active = c.Active;
        EXPECT_EQ(m.Players.ActiveCount(), c.Count);
    }
}

// --- through the engine -------------------------------------------------------------------

TEST(GubmanInTheEngine, KeysSteerItThroughLevelOneEatingDots) {
    TIsolatedSettings store;
    TFakeHost host;
    RandSeed(1);
    TServer server(host);
    const std::string savedDir = ProgramDir;
    // ProgramDir is a global, so it is changed for this one load and put back for the tests that
    // run after this one.
    ProgramDir = ZORBIN2_BUILD_DIR "/";
    server.LoadLevelFile("");  // the built-in set, so level 1 is a real maze
    ProgramDir = savedDir;
    TGameSetup s;
    s.Lives = {3, -1};
    s.TypeInPlay = s.TypeChosen = gtOne;
    server.Settings->CopySetup(s);
    server.Settings->Active = {true, false};
    TGubman* g = nullptr;
    TPos start{};
    int playFrames = 0;
    // GameLoop() does not return until the game ends, so the test acts from this callback. The
    // locals captured by reference are declared before the loop starts and outlive it.
    host.OnPump = [&] {
        if (server.Settings->GameState != gsPlaying) return;
        const TPlayer* p = server.Settings->PlayerSlots->GetPlayer(0);
        if (!g) {
            g = dynamic_cast<TGubman*>(server.Players->FindByID(0));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(p->Score, 0);
            start = At(g);
            for (int32_t key : {37, 38, 39, 40}) server.FormKeyDown(key);  // ends with down
        }
        // Ends the game after 40 frames of play; frames before gsPlaying are not counted.
        if (++playFrames == 40) server.SetCommand(scTerminate);
    };
    server.GameLoop();
    // Still null if play was not reached, and the lines below dereference it.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->WantedDirection, mdDown);
    EXPECT_NE(At(g), start);
    EXPECT_GT(server.Settings->PlayerSlots->GetPlayer(0)->Score, 0);
}

}  // namespace

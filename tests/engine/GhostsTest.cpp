// Ghosts: their choices at cell corners on the distance maps, the fright and the eyes' way home.
#include <gtest/gtest.h>

#include <algorithm>

#include "ActorRig.h"
#include "FloatingScores.h"
#include "Ghosts.h"

namespace {

// A corridor along row 8 crossed by a corridor along column 11; the player starts in a
// walled-off room at the bottom left, so its distance to the corridors is "unreached".
const std::vector<std::string> Crossing = {
    "#######################",  // 0
    "###########.###########",  // 1
    "###########.###########",  // 2
    "###########.###########",  // 3
    "###########.###########",  // 4
    "###########.###########",  // 5
    "###########.###########",  // 6
    "###########.###########",  // 7
    "#.....................#",  // 8
    "###########.###########",  // 9
    "###########.###########",  // 10
    "###########.###########",  // 11
    "###########.###########",  // 12
    "###########.###########",  // 13
    "#ooo#######.###########",  // 14
    "#1oo#######.###########",  // 15
    "#######################",  // 16
};

struct TGhostRig : TActorRig {
    using TActorRig::TActorRig;
    TGubman* G() { return Gub(0); }
    TGhost* AddGhost(int32_t col, int32_t row, int32_t direction, int32_t kind = 3) {
        // The server's Ghosts list holds the ghost afterwards and the returned pointer is
        // borrowed. The cell given here is also its home, to which its eyes return even after
        // SetPosition has moved it.
        auto* ghost = new TGhost(server->Ghosts.get(), server->DrawList.get(), server->UpdateList.get(),
                                 server->RestoreList.get(), server->SoundList.get(), col, 0, row, 0, GhostSubSteps[0],
                                 direction, true, 0, server->Grid.get(), true, &S(), server->PathData.get(), kind,
                                 server->Players.get(), 0);
        server->Ghosts->Add(ghost);
        return ghost;
    }
    // Puts the target on a cell, out of its shield.
    void PlaceTarget(int32_t col, int32_t row, bool shielded = false) {
        G()->SetPosition(col, 0, row, 0);
        G()->Shielded = shielded;
    }
};

TEST(GhostChoice, PreferredDirectionAndTheIntelligenceTable) {
    // When the two directions lie on different axes, the larger absolute offset picks the axis, so
    // 100 against -20 gives the horizontal one. When they share an axis, the sign of the offset
    // along it decides and the other offset is ignored: 0 and 50 between left and right gives
    // right. Fright swaps the answer for the other direction.
    const struct {
        int32_t A, B, Dx, Dy;
        bool Frightened;
        int32_t Preferred;
    } leans[] = {
        {mdRight, mdUp, 100, -20, false, mdRight},   // farther away horizontally
        {mdRight, mdUp, -100, 20, false, mdRight},   // the sign is not looked at
        {mdLeft, mdDown, 30, 30, false, mdDown},     // a tie takes the vertical
        {mdRight, mdUp, 100, -20, true, mdUp},       // frightened: the other one
        {mdLeft, mdRight, 0, 50, false, mdRight},    // one axis: towards, 0 counts as ahead
        {mdLeft, mdRight, -1, 50, false, mdLeft},
        {mdUp, mdDown, 0, -5, false, mdUp},
        {mdUp, mdDown, 0, -5, true, mdDown},
    };
    for (const auto& c : leans)
        EXPECT_EQ(PreferredDirection(c.A, c.B, c.Dx, c.Dy, c.Frightened), c.Preferred)
            << c.A << " " << c.B << " " << c.Dx << " " << c.Dy;

    // The draws sit on both sides of a threshold. At Brainpower 0 a low draw takes the preferred
    // direction, at 2 a draw of 0.15 or more does. At 1 it depends on the axis: 0.2 and up when
    // the directions cross, below 0.2 when they lie opposite.
    const struct {
        bool SameAxis;
        int32_t Brainpower;
        double R;
        bool Takes;
    } table[] = {
        {false, 0, 0.19, true}, {false, 0, 0.2, false}, {true, 0, 0.19, true},  {true, 0, 0.5, false},
        {false, 1, 0.2, true},  {false, 1, 0.19, false}, {true, 1, 0.19, true}, {true, 1, 0.2, false},
        {false, 2, 0.15, true}, {false, 2, 0.14, false}, {true, 2, 0.15, true}, {true, 2, 0.14, false},
    };
    for (const auto& c : table)
        EXPECT_EQ(TakesPreferred(c.SameAxis, c.Brainpower, c.R), c.Takes) << c.SameAxis << c.Brainpower << c.R;

    EXPECT_EQ(BestDirection({NoPath, 4, 3, 3}), mdDown);  // the first of the smallest
    // Unreached and NoPath are both unusable, and -1 tells the caller that no direction leads to
    // the target.
    EXPECT_EQ(BestDirection({Unreached, NoPath, Unreached, NoPath}), -1);
}

TEST(GhostChoice, ChasersCloseInUnlessItMeansReversingOrTheTargetIsShielded) {
    TGhostRig rig(Crossing);
    TGhost* ghost = rig.AddGhost(5, 8, mdRight);
    // The target stands at column 7, two steps right of the ghost at column 5. The best step is
    // therefore right, and a ghost facing left would have to reverse to take it.
    const struct {
        int32_t Direction;
        bool Shielded;
        int32_t State;
        int32_t Expected;
    } cases[] = {
        {mdRight, false, ghChase, mdRight},     // two steps: straight at it
        {mdLeft, false, ghChase, mdLeft},       // the best step would reverse: it wanders on
        {mdRight, true, ghChase, mdRight},      // shielded: wanders (and the corridor leads on)
        {mdLeft, true, ghChase, mdLeft},
        {mdLeft, false, ghFrightened, mdLeft},  // frightened never heads in
    };
    TScriptedRandom script;
    for (const auto& c : cases) {
        rig.PlaceTarget(7, 8, c.Shielded);
        // A direction is chosen on a cell corner, so the ghost is put back at sub-position 0 for
        // each case; the Update before has moved it off.
        ghost->SetPosition(5, 0, 8, 0);
        ghost->Direction = c.Direction;
        ghost->State = c.State;
        ghost->Update();
        EXPECT_EQ(ghost->Direction, c.Expected) << c.Direction << c.Shielded << c.State;
        EXPECT_TRUE(ghost->Moving);
        EXPECT_EQ(ghost->Target, rig.G());
    }
}

TEST(GhostChoice, WanderingAtACrossingATeeAndADeadEnd) {
    TGhostRig rig(Crossing);
    rig.S().SetBrainpower(2);
    TGhost* ghost = rig.AddGhost(11, 8, mdUp);
    // At the crossing the first draw picks straight on for 0 to 4 and a side for 5 to 8; the
    // second draw then settles which side. With the target on the right, 0.15 takes the preferred
    // right and 0.1 the left, while fright turns the preference to the left.
    const struct {
        int32_t Col, Row, Direction;
        bool Frightened;
        int32_t TargetCol, TargetRow;
        std::vector<uint32_t> Draws;
        int32_t Expected;
        bool Moving;
    } cases[] = {
        // Crossing facing up: 5 in 9 straight on, else a side; Hard leans towards the target.
        {11, 8, mdUp, false, 19, 8, {4}, mdUp, true},
        {11, 8, mdUp, false, 19, 8, {5, TScriptedRandom::Real(0.15)}, mdRight, true},
        {11, 8, mdUp, false, 19, 8, {8, TScriptedRandom::Real(0.1)}, mdLeft, true},
        {11, 8, mdUp, true, 19, 8, {5, TScriptedRandom::Real(0.5)}, mdLeft, true},  // frightened: away
        // Facing right in the corridor at column 5: ahead only, straight on without a draw.
        {5, 8, mdRight, false, 19, 8, {}, mdRight, true},
        // Dead end at the top of the column: back.
        {11, 1, mdUp, false, 19, 8, {}, mdDown, true},
    };
    for (const auto& c : cases) {
        // The script is not handed to the ghost, so it has to be alive while Update draws; a new
        // one per case keeps leftovers from reaching the next.
        TScriptedRandom script;
        script.Draws.assign(c.Draws.begin(), c.Draws.end());
        rig.PlaceTarget(c.TargetCol, c.TargetRow);
        ghost->SetPosition(c.Col, 0, c.Row, 0);
        ghost->Direction = c.Direction;
        ghost->State = c.Frightened ? ghFrightened : ghChase;
        ghost->Update();
        EXPECT_EQ(ghost->Direction, c.Expected) << c.Col << "," << c.Row << " facing " << c.Direction;
        EXPECT_EQ(ghost->Moving, c.Moving);
        EXPECT_TRUE(script.Draws.empty()) << "draws left over";
    }
}

TEST(GhostChoice, AtATeeTheAxisOfTheLargerOffsetWinsWhereverItLeads) {
    // Row 8 with a branch up at column 11 only.
    std::vector<std::string> tee = Crossing;
    // Walling up column 11 from row 9 down removes the way down, leaving right and up for a ghost
    // that faces right and does not turn back.
    for (int r = 9; r <= 13; ++r) tee[static_cast<size_t>(r)] = "#######################";
    tee[14] = "#ooo###################";
    tee[15] = "#1oo###################";
    TGhostRig rig(tee);
    rig.S().SetBrainpower(2);
    TGhost* ghost = rig.AddGhost(11, 8, mdRight);
    // The target is 9 cells off sideways or 7 cells up; a draw of 0.5 takes the axis of that
    // offset, 0.1 the other. The ghost wanders at these distances, since a chase would go up in
    // the last case.
    const struct {
        int32_t TargetCol, TargetRow;
        double R;
        int32_t Expected;
    } cases[] = {
        {2, 8, 0.5, mdRight},   // farther away horizontally: right, though the target is left
        {2, 8, 0.1, mdUp},
        {11, 1, 0.5, mdUp},     // farther away vertically
        {11, 1, 0.1, mdRight},
    };
    for (const auto& c : cases) {
        TScriptedRandom script;
        script.Draws = {TScriptedRandom::Real(c.R)};
        rig.PlaceTarget(c.TargetCol, c.TargetRow);
        ghost->SetPosition(11, 0, 8, 0);
        ghost->Direction = mdRight;
        ghost->State = ghChase;
        ghost->Update();
        EXPECT_EQ(ghost->Direction, c.Expected) << c.TargetCol << "," << c.TargetRow << " r " << c.R;
    }
}

TEST(GhostChoice, AGhostWithNoOpenNeighbourWaits) {
    std::vector<std::string> box(17, "#######################");
    // The ghost's cell is the single open one in its row, with walls above and below, and the
    // player's room is apart from it, so there is no direction to choose.
    box[5] = "#####.#################";
    box[14] = "#ooo###################";
    box[15] = "#1oo###################";
    TGhostRig rig(box);
    TGhost* ghost = rig.AddGhost(5, 5, mdRight);
    rig.PlaceTarget(2, 15);
    for (int i = 0; i < 3; ++i) rig.Frame();
    EXPECT_FALSE(ghost->Moving);
    EXPECT_EQ(ghost->CellX, 5);
    EXPECT_EQ(ghost->SubX, 0);
}

TEST(GhostTargets, TwoPlayersAGhostChangesTargetOnlyForOneStrictlyCloserWithinTen) {
    std::vector<std::string> room = Crossing;
    room[15] = "#12oo######.###########";
    room[14] = "#oooo######.###########";
    TGhostRig rig(room, gtTwoCoop);
    TGubman* a = rig.Gub(0);
    TGubman* b = rig.Gub(1);
    ASSERT_TRUE(a && b);
    TGhost* ghost = rig.AddGhost(11, 8, mdUp);
    // a 2 steps from the ghost, b 2 steps: equal distance keeps the present target.
    a->SetPosition(9, 0, 8, 0);
    b->SetPosition(13, 0, 8, 0);
    ghost->Target = a;
    ghost->ChooseTarget();
    EXPECT_EQ(ghost->Target, a);
    // Now b is one step away against two for a, strictly closer, so it takes over.
    b->SetPosition(12, 0, 8, 0);
    ghost->ChooseTarget();
    EXPECT_EQ(ghost->Target, b);
    a->SetPosition(1, 0, 8, 0);  // 10 steps
    b->SetPosition(21, 0, 8, 0);  // 10 steps
    ghost->ChooseTarget();
    EXPECT_EQ(ghost->Target, b);  // kept: neither is within reach of a take-over
    // No target and nobody near: a random active player by index.
    ghost->Target = nullptr;
    {
        TScriptedRandom script;
        // At 10 steps a player is already out of reach, so the ghost falls back on a draw, and 0
        // picks index 0, which is a.
        script.Draws = {0};
        ghost->ChooseTarget();
        EXPECT_EQ(ghost->Target, a);
    }
    // A removed Gubman is let go of.
    rig.server->Players->Unlink(b);
    ghost->Target = b;
    ghost->ChooseTarget();
    EXPECT_EQ(ghost->Target, a);
    rig.server->Players->Add(b);
}

TEST(GhostStates, FrightLastsOneHundredAndOneTicksBlinkingOverTheLastFifty) {
    for (int32_t subDivs : {0, 1}) {
        TGhostRig rig(Crossing);
        rig.S().SetSubDivs(subDivs);
        TGhost* ghost = rig.AddGhost(5, 8, mdRight);
        rig.PlaceTarget(2, 15);
        ghost->Frighten();
        std::vector<int32_t> looks;
        int frames = 0;
        while (ghost->State == ghFrightened && frames < 1000) {
            rig.Frame();
            ++frames;
            // With SubDivs 1 a tick takes two frames and Divider is 0 on one of them, so one look
            // is recorded per tick in both modes.
            if (ghost->Divider == 0) looks.push_back(ghost->Look);
        }
        const int divisor = subDivs ? 2 : 1;
        // The loop counts the frame that ends the fright too: 51 steady ticks, 50 blinking ones
        // and the final tick give 102, or 204 frames at two per tick.
        EXPECT_EQ(frames, 102 * divisor) << subDivs;
        ASSERT_EQ(looks.size(), 102u);
        for (size_t t = 0; t <= 50; ++t) EXPECT_EQ(looks[t], 1) << t;
        for (size_t t = 51; t <= 100; ++t) EXPECT_EQ(looks[t], t % 2 == 1 ? 0 : 1) << t;
        EXPECT_EQ(looks[101], 0);
        EXPECT_EQ(ghost->ImageBase, 3 * ghost->Kind);
        // Eyes are not frightened by a power dot.
        ghost->SetEyes();
        ghost->Frighten();
        EXPECT_EQ(ghost->State, ghEyes);
    }
}

TEST(GhostStates, EyesRunHomeAtDoubleSpeedAndChaseAgainThere) {
    TGhostRig rig(Crossing);
    TGhost* ghost = rig.AddGhost(3, 8, mdRight);
    rig.PlaceTarget(2, 15);
    // Home stays at (3, 8), where the ghost was made, so the eyes have 15 - 3 = 12 cells to cover,
    // and they must first reverse, as the ghost faces right.
    ghost->SetPosition(15, 0, 8, 0);
    ghost->Direction = mdRight;
    ghost->SetEyes();
    int frames = 0;
    while (!(ghost->CellX == 3 && ghost->SubX == 0) && frames < 200) {
        rig.Frame();
        ++frames;
        EXPECT_EQ(ghost->SubDivisions, EyesSubSteps[0]);
    }
    EXPECT_EQ(frames, 12 * EyesSubSteps[0]);
    EXPECT_EQ(ghost->State, ghEyes);
    EXPECT_EQ(ghost->ImageBase, 21);
    EXPECT_TRUE(ghost->Alive);  // a ghost of the level stays in play
    // Arriving does not end the eyes; the next update, made from the corner of the home cell,
    // turns them back into a chaser and restores the normal sub-steps.
    rig.Frame();
    EXPECT_EQ(ghost->State, ghChase);
    EXPECT_EQ(ghost->SubDivisions, GhostSubSteps[0]);
}

TEST(GhostStates, EyesOfAGhostPlacedOnTheOuterRingStillGetHome) {
    std::vector<std::string> level = Crossing;
    // The r replaces the wall at column 0, so home lies on the level's edge, and the eyes must get
    // to column 0 itself before the state changes.
    level[8] = "r.....................#";
    TGhostRig rig(level);
    auto* ghost = rig.First<TGhost>(*rig.server->Ghosts);
    ASSERT_TRUE(ghost);
    rig.PlaceTarget(2, 15);
    ghost->SetPosition(6, 0, 8, 0);
    ghost->Direction = mdLeft;
    ghost->SetEyes();
    for (int i = 0; i < 40 && ghost->State == ghEyes; ++i) rig.Frame();
    EXPECT_EQ(ghost->State, ghChase);
    EXPECT_EQ(ghost->CellX, 0);
}

TEST(GhostStates, ReleaseDelayFreezeAndTheLevelsGhosts) {
    std::vector<std::string> level = Crossing;
    // The letters b, g, k, r and y place kinds 0 to 4 at columns 1 to 5, and the release delay
    // grows by one from each to the next, so they leave one after another.
    level[8] = "#bgkry................#";
    TGhostRig rig(level);
    std::vector<TGhost*> ghosts;
    for (TLinkedListItem* p = rig.server->Ghosts->First; p; p = p->Next) ghosts.push_back(static_cast<TGhost*>(p));
    ASSERT_EQ(ghosts.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ghosts[static_cast<size_t>(i)]->Kind, i);
        EXPECT_EQ(ghosts[static_cast<size_t>(i)]->ReleaseDelay, i);
        EXPECT_EQ(ghosts[static_cast<size_t>(i)]->Target, rig.G());  // the reset chose it
    }
    rig.Frames(3);
    // One is taken off the delay per frame, 4 - 3 = 1, and until it runs out the ghost stays on
    // its cell.
    EXPECT_EQ(ghosts[4]->ReleaseDelay, 1);
    EXPECT_EQ(ghosts[4]->CellX, 5);
    EXPECT_EQ(ghosts[4]->SubX, 0);
    rig.S().Freeze = 1;
    const int32_t x = ghosts[0]->CellX, sx = ghosts[0]->SubX;
    rig.Frames(5);
    EXPECT_EQ(ghosts[0]->CellX, x);
    EXPECT_EQ(ghosts[0]->SubX, sx);
    for (const TRenderItem& i : rig.DrawnOps(roDrawImageKeyed)) EXPECT_FALSE(i.Params[0] >= 192 && i.Params[0] < 216);
}

}  // namespace

namespace {

TEST(GhostsInPlay, APowerDotFrightensTheGhostTheGubmanEatsItAndTheEyesGoHome) {
    std::vector<std::string> level(17, "#######################");
    // The Gubman starts at column 1 with the power dot beside it at column 2. The ghost's home is
    // column 14, and it keeps that home when it is moved to column 8 to meet the Gubman sooner.
    level[8] = "#1O...........r.......#";
    TGhostRig rig(level);
    TGubman* g = rig.G();
    ASSERT_TRUE(g);
    g->Shielded = false;
    auto* ghost = rig.First<TGhost>(*rig.server->Ghosts);
    ASSERT_TRUE(ghost);
    ghost->SetPosition(8, 0, 8, 0);
    ghost->Direction = mdLeft;
    rig.server->SetWantedDirection(mdRight, 0);
    int frames = 0;
    while (ghost->State != ghEyes && frames < 200 && g->Alive) {
        rig.Frame();
        ++frames;
        // The shield is switched off again after each frame, so that contact with the ghost
        // counts.
        g->Shielded = false;
    }
    ASSERT_EQ(ghost->State, ghEyes) << "after " << frames << " frames";
    EXPECT_TRUE(g->Alive);
    ASSERT_GE(rig.server->FloatingScores->Count, 1);
    EXPECT_EQ(static_cast<TWaveScore*>(rig.server->FloatingScores->Last())->Text, "500");
    EXPECT_NE(std::find(rig.Sounds.begin(), rig.Sounds.end(), seEatGhost), rig.Sounds.end());
    // GhostValue already holds the price of the next ghost, twice the 500 just paid.
    EXPECT_EQ(g->GhostValue, 1000);
    for (int i = 0; i < 200 && ghost->State == ghEyes; ++i) rig.Frame();
    EXPECT_EQ(ghost->State, ghChase);
    EXPECT_EQ(ghost->CellX, 14);
    EXPECT_EQ(ghost->CellY, 8);
    rig.server->FloatingScores->FreeAll();
}

}  // namespace

// The bonus item: its wait, its kinds, its roaming and who takes it.
#include <gtest/gtest.h>

#include "ActorRig.h"
#include "Bonuses.h"
#include "FloatingScores.h"

namespace {

// A ring corridor (rows 2 and 6, columns 2 and 10) with a dead-end spur, and a start room.
const std::vector<std::string> Ring = {
    "#######################",  // 0
    "#######################",  // 1
    "##.........############",  // 2
    "##.#######.############",  // 3
    "##.#######.....########",  // 4  spur to column 14
    "##.#######.############",  // 5
    "##.........############",  // 6
    "#######################",  // 7
    "#######################",  // 8
    "#######################",  // 9
    "#######################",  // 10
    "#######################",  // 11
    "#######################",  // 12
    "#######################",  // 13
    "#ooo###################",  // 14
    "#1oo###################",  // 15
    "#######################",  // 16
};

// Adds quick access to the level's bonus item; Bonus() gives null when the list is empty or starts
// with another type.
struct TBonusRig : TActorRig {
    using TActorRig::TActorRig;
    TBonus* Bonus() { return First<TBonus>(*server->Bonuses); }
};

// Covers the length of the wait in both subdivision settings, then the kind, by scripting the
// random draws.
TEST(Bonus, ShowsUpOnTheHundredthTickAsTheKindDrawn) {
    for (int32_t subDivs : {0, 1}) {
        TBonusRig rig(Ring);
        rig.S().SetSubDivs(subDivs);
        TBonus* bonus = rig.Bonus();
        ASSERT_TRUE(bonus);
        int frames = 0;
        while (bonus->BonusState == bsWaiting && frames < 1000) {
            rig.Frame();
            ++frames;
            // The frame that ends the wait may already draw the item, so only frames that leave it
            // waiting are checked for its pictures.
            if (bonus->BonusState != bsWaiting) continue;
            for (const TRenderItem& i : rig.DrawnOps(roDrawImageKeyed)) {
                EXPECT_FALSE(i.Params[0] >= 216 && i.Params[0] <= 246) << "a waiting item is not drawn";
            }
        }
        const int divisor = subDivs ? 2 : 1;
        // With subdivisions on, a tick takes two frames: 100 frames become 200.
        EXPECT_EQ(frames, 100 * divisor) << subDivs;
        EXPECT_GE(rig.server->Grid->GetCell(0, bonus->CellX, bonus->CellY), gcOpen);
        EXPECT_EQ(bonus->SubX, 0);
        EXPECT_EQ(bonus->SubY, 0);
    }
    // The kind is Random(7); the shield has eight frames, the others three.
    const struct {
        uint32_t Draw;
        int32_t FrameCount, ImageBase;
    } kinds[] = {{0, 3, 216}, {5, 3, 231}, {6, 8, 239}};
    for (const auto& k : kinds) {
        TBonusRig rig(Ring);
        TBonus* bonus = rig.Bonus();
        // One tick short of the end, so the next frame makes the item appear.
        bonus->WaitTimer = TBonus::WaitTicks - 1;
        // Installed after the rig is built, so that setting up the level cannot use up the
        // scripted draws.
        TScriptedRandom script;
        // The open-cell search draws a column and a row: (2, 2) is open.
        script.Draws = {2, 2, k.Draw};
        rig.Frame();
        EXPECT_EQ(bonus->BonusState, bsRoaming);
        EXPECT_EQ(bonus->CellX, 2);
        EXPECT_EQ(bonus->BonusKind, static_cast<int32_t>(k.Draw));
        EXPECT_EQ(bonus->FrameCount, k.FrameCount);
        EXPECT_EQ(bonus->ImageBase, k.ImageBase);
    }
}

// Counts every turn back made at a cell centre, and separately those at the tip of the spur. Equal
// counts mean that it turned back nowhere else.
TEST(Bonus, RoamsWithoutTurningBackExceptInADeadEnd) {
    TBonusRig rig(Ring, gtOne, 7);
    TBonus* bonus = rig.Bonus();
    bonus->WaitTimer = TBonus::WaitTicks;
    rig.Frame();
    ASSERT_EQ(bonus->BonusState, bsRoaming);
    int reversals = 0, deadEnds = 0;
    int32_t lastDir = -1;
    for (int i = 0; i < 4000; ++i) {
        const int32_t before = bonus->Direction;
        // Position and direction are noted before the frame, because the turn is chosen during it
        // and the item may have moved on afterwards.
        const bool corner = bonus->SubX == 0 && bonus->SubY == 0;
        const int32_t col = bonus->CellX, row = bonus->CellY;
        rig.Frame();
        // lastDir is still -1 on the first pass, so the direction the item had on appearing is not
        // counted as turned back from.
        if (corner && lastDir >= 0 && bonus->Direction == OppositeDirection[static_cast<size_t>(before)]) {
            ++reversals;
            if (col == 14 && row == 4) ++deadEnds;
        }
        lastDir = bonus->Direction;
        ASSERT_NE(rig.server->Grid->GetCell(0, bonus->CellX, bonus->CellY), gcWall);
        ASSERT_TRUE(bonus->CellX >= 1 && bonus->CellX <= 21 && bonus->CellY >= 1 && bonus->CellY <= 15);
    }
    EXPECT_EQ(reversals, deadEnds) << "it turned back outside the dead end";
    // Makes sure the spur was visited at all; otherwise 0 would equal 0 above.
    EXPECT_GT(deadEnds, 0);
}

// Puts both players' Gubmen on the item in the same frame, so the order of the player list decides
// who gets it. A null text marks the shield, which gives no points and no floating score.
TEST(Bonus, TakenByAnActivePlayersGubmanForPointsOrTheShield) {
    const struct {
        uint32_t Kind;
        int32_t Points;
        const char* Text;
    } cases[] = {{0, 1000, "1000"}, {2, 5000, "5000"}, {5, 500, "500"}, {6, 0, nullptr}};
    for (const auto& c : cases) {
        TBonusRig rig(Ring, gtTwoCoop);
        TBonus* bonus = rig.Bonus();
        bonus->WaitTimer = TBonus::WaitTicks;
        {
            // The script lives only in this block, so the frame of the taking runs on the normal
            // generator again.
            TScriptedRandom script;
            script.Draws = {2, 2, c.Kind};
            rig.Frame();
        }
        TGubman* a = rig.Gub(0);
        TGubman* b = rig.Gub(1);
        ASSERT_TRUE(a && b);
        a->Shielded = b->Shielded = false;
        a->SetPosition(bonus->CellX, 0, bonus->CellY, 0);
        b->SetPosition(bonus->CellX, 0, bonus->CellY, 0);
        const int32_t scoreA = a->Player->Score, scoreB = b->Player->Score;
        // Forgets the sounds of the frame before, so that the taking must account for the whole
        // list.
        rig.Sounds.clear();
        rig.Frame();
        EXPECT_EQ(bonus->BonusState, bsTaken);
        EXPECT_EQ(a->Player->Score, scoreA + c.Points);  // the first in the list takes it
        EXPECT_EQ(b->Player->Score, scoreB);
        EXPECT_EQ(a->Shielded, c.Text == nullptr);
        EXPECT_FALSE(b->Shielded);
        EXPECT_EQ(rig.Sounds, (std::vector<int32_t>{seEatBonus}));
        if (c.Text) {
            ASSERT_EQ(rig.server->FloatingScores->Count, 1);
            EXPECT_EQ(static_cast<TWaveScore*>(rig.server->FloatingScores->First)->Text, c.Text);
        } else {
            EXPECT_EQ(rig.server->FloatingScores->Count, 0);
        }
        // The frame after: the plain floor once, then it waits unseen again.
        rig.Frame();
        int floors = 0;
        for (const TRenderItem& i : rig.DrawnOps(roDrawImageKeyed)) {
            EXPECT_FALSE(i.Params[0] >= 216 && i.Params[0] <= 246);
            // Each maze texture has eight pictures from 272 on, and the floor is number 5 of them:
            // texture 0 gives 277, texture 1 gives 285.
            if (i.Params[0] == 272 + 8 * rig.server->LevelTexture[0] + 5) ++floors;  // this maze's floor
        }
        EXPECT_EQ(floors, 1);
        EXPECT_EQ(bonus->BonusState, bsWaiting);
        // The wait starts again from zero, so the next item takes the full time.
        EXPECT_EQ(bonus->WaitTimer, 0);
        rig.server->FloatingScores->FreeAll();
    }
}

TEST(Bonus, AnInactiveOrAbsentGubmanNeverTakesIt) {
    TBonusRig rig(Ring, gtTwo);
    TBonus* bonus = rig.Bonus();
    // Declared in the test and handed to the Gubman by pointer, so it must stay alive for as long
    // as frames are run.
    TPlayer waiting(1, 0, 3, 1);
    TGubman* other = rig.AddGubman(&waiting);  // the player waiting for its turn
    bonus->WaitTimer = TBonus::WaitTicks;
    rig.Frame();
    // Holds the item in its cell, so that both Gubmen stay on it for all three frames.
    bonus->Moving = false;
    TGubman* a = rig.Gub(0);
    other->SetPosition(bonus->CellX, 0, bonus->CellY, 0);
    a->SetPosition(bonus->CellX, 0, bonus->CellY, 0);
    a->Alive = false;  // dying or being teleported
    for (int i = 0; i < 3; ++i) rig.Frame();
    EXPECT_EQ(bonus->BonusState, bsRoaming);
    EXPECT_EQ(waiting.Score, 0);
}

// The picture changes even while the item is waiting, so no roaming is needed here.
TEST(Bonus, AnimatesBackAndForth) {
    TBonusRig rig(Ring);
    TBonus* bonus = rig.Bonus();
    std::vector<int32_t> frames;
    for (int i = 0; i < 6; ++i) {
        rig.Frame();
        frames.push_back(bonus->Frame);
    }
    // Three pictures swing between 0 and 2 without repeating an end.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 1, 0, 1, 2}));
    bonus->FrameCount = 8;
    // The six frames above ended on the way up, so from 6 it goes on to 7, the last of eight, and
    // then turns back.
    bonus->Frame = 6;
    frames.clear();
    for (int i = 0; i < 3; ++i) {
        rig.Frame();
        frames.push_back(bonus->Frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{7, 6, 5}));
}

}  // namespace

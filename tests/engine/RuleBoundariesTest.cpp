// The edges of the game's distance and time rules, each looked at on both sides: the outer ring
// that ghosts and bonus items keep off, a spawner's early release after eyes come home, the
// nearness that lights an arrow or a teleporter and that opens a spawner's door for eyes, a
// chasing ghost's close-in distance and the distance of a take-over between two players.
#include <gtest/gtest.h>

#include <functional>

#include "ActorRig.h"
#include "Bonuses.h"
#include "Ghosts.h"
#include "Spawners.h"

namespace {

// Corridors along row 8 and column 11 that end in warp tubes on all four sides; both players
// start in a room of their own, out of reach of the corridors.
const std::vector<std::string> Cross = {
    "###########V###########",  // 0
    "###########.###########",  // 1
    "###########.###########",  // 2
    "###########.###########",  // 3
    "###########.###########",  // 4
    "###########.###########",  // 5
    "###########.###########",  // 6
    "###########.###########",  // 7
    "H.....................H",  // 8
    "###########.###########",  // 9
    "###########.###########",  // 10
    "###########.###########",  // 11
    "###########.###########",  // 12
    "###########.###########",  // 13
    "#ooo#######.###########",  // 14
    "#12o#######.###########",  // 15
    "###########V###########",  // 16
};

// A corridor along row 8 with a spawner at column 10 and a teleporter at column 15, between
// two tunnel mouths.
const std::vector<std::string> Furniture = {
    "#######################", "#######################", "#######################", "#######################",
    "#######################", "#######################", "#######################", "#######################",
    "H.........S....T......H",  // 8
    "#######################", "#######################", "#######################", "#######################",
    "#######################", "#ooo###################", "#1oo###################", "#######################",
};

TGhost* AddGhost(TActorRig& rig, int32_t col, int32_t row, int32_t direction) {
    TServer& e = *rig.server;
    auto* ghost = new TGhost(e.Ghosts.get(), e.DrawList.get(), e.UpdateList.get(), e.RestoreList.get(),
                             e.SoundList.get(), col, 0, row, 0, GhostSubSteps[0], direction, true, 0, e.Grid.get(),
                             true, &rig.S(), e.PathData.get(), 3, e.Players.get(), 0);
    e.Ghosts->Add(ghost);
    return ghost;
}

// The way a wandering ghost takes from a cell corner, its target out of reach.
int32_t GhostWay(int32_t col, int32_t row, int32_t facing) {
    TActorRig rig(Cross);
    TScriptedRandom script;
    TGhost* ghost = AddGhost(rig, col, row, facing);
    ghost->Update();
    return ghost->Direction;
}

// The way a roaming bonus item takes from a cell corner.
int32_t BonusWay(int32_t col, int32_t row, int32_t facing) {
    TActorRig rig(Cross);
    TScriptedRandom script;
    auto* bonus = rig.First<TBonus>(*rig.server->Bonuses);
    bonus->BonusState = bsRoaming;
    bonus->SetPosition(col, 0, row, 0);
    bonus->Direction = facing;
    bonus->Update();
    return bonus->Direction;
}

// The way a chasing ghost at the crossing, facing up, takes with its target on row 8 to the
// right, out of its start shield; wandering it goes straight on (up).
int32_t ChaseWay(int32_t targetCol) {
    TActorRig rig(Cross);
    TScriptedRandom script;
    rig.Gub(0)->SetPosition(targetCol, 0, 8, 0);
    rig.Gub(0)->Shielded = false;
    TGhost* ghost = AddGhost(rig, 11, 8, mdUp);
    ghost->Update();
    return ghost->Direction;
}

// Whether a ghost at the crossing after player 1's Gubman, which is out of reach, takes player
// 2's Gubman at that cell of row 8 as its target instead.
int32_t TakenOver(int32_t col) {
    TActorRig rig(Cross, gtTwoCoop);
    TGhost* ghost = AddGhost(rig, 11, 8, mdUp);
    ghost->Target = rig.Gub(0);
    rig.Gub(1)->SetPosition(col, 0, 8, 0);
    ghost->ChooseTarget();
    return ghost->Target == rig.Gub(1);
}

// Frames from the eyes' coming home, with the spawner's timer at that value, until the next
// ghost is out.
int32_t FramesToNextRelease(int32_t timer) {
    TActorRig rig(Furniture);
    auto* spawner = rig.First<TSpawner>(*rig.server->Spawners);
    const auto update = [&] {
        rig.server->Spawners->UpdateAll();
        rig.server->DrawList->FreeAll();
        rig.server->UpdateList->FreeAll();
        rig.server->RestoreList->FreeAll();
    };
    for (int i = 0; i < 70; ++i) update();  // the first ghost is out and the door shut
    if (rig.server->Ghosts->Count != 1 || spawner->DoorState != dsClosed) return -1;
    spawner->ReleaseTimer = timer;
    spawner->TakeBack(rig.First<TGhost>(*rig.server->Ghosts));
    int32_t frames = 0;
    do {
        update();
        ++frames;
    } while (rig.server->Ghosts->Count == 0 && frames < 200);
    return frames;
}

// Whether the eyes of the spawner's ghost, at a corner of that cell of row 8, tell the spawner
// that they are near.
int32_t EyesNear(int32_t col) {
    TActorRig rig(Furniture);
    auto* spawner = rig.First<TSpawner>(*rig.server->Spawners);
    for (int i = 0; i < 56 && rig.server->Ghosts->Count == 0; ++i) rig.server->Spawners->UpdateAll();
    auto* ghost = rig.First<TGhost>(*rig.server->Ghosts);
    if (!ghost) return -1;
    ghost->SetPosition(col, 0, 8, 0);
    ghost->Direction = mdLeft;
    ghost->SetEyes();
    ghost->Update();
    return spawner->Approaching.Count;
}

// The frame of the arrow at column 0, or of the teleporter, after one update with the Gubman on
// that cell of row 8.
int32_t ArrowFrame(int32_t col) {
    TActorRig rig(Furniture);
    rig.Gub(0)->SetPosition(col, 0, 8, 0);
    auto* arrow = rig.First<TArrow>(*rig.server->Arrows);
    arrow->Update();
    return arrow->Frame;
}
int32_t TeleporterFrame(int32_t col) {
    TActorRig rig(Furniture);
    rig.Gub(0)->SetPosition(col, 0, 8, 0);
    auto* pad = rig.First<TTransporter>(*rig.server->Transporters);
    pad->Update();
    return pad->Frame;
}

}  // namespace

TEST(RuleBoundaries, EachRuleHoldsUpToItsEdgeAndNotBeyond) {
    const struct {
        const char* Rule;
        std::function<int32_t()> Observe;
        int32_t Expected;
    } rows[] = {
        // Ghosts keep off the outer ring: from the last inner cell facing a tunnel they turn back.
        {"ghost at column 2 goes on left", [] { return GhostWay(2, 8, mdLeft); }, mdLeft},
        {"ghost at column 1 turns from the tunnel", [] { return GhostWay(1, 8, mdLeft); }, mdRight},
        {"ghost at column 20 goes on right", [] { return GhostWay(20, 8, mdRight); }, mdRight},
        {"ghost at column 21 turns from the tunnel", [] { return GhostWay(21, 8, mdRight); }, mdLeft},
        {"ghost at row 2 goes on up", [] { return GhostWay(11, 2, mdUp); }, mdUp},
        {"ghost at row 1 turns from the tunnel", [] { return GhostWay(11, 1, mdUp); }, mdDown},
        {"ghost at row 14 goes on down", [] { return GhostWay(11, 14, mdDown); }, mdDown},
        {"ghost at row 15 turns from the tunnel", [] { return GhostWay(11, 15, mdDown); }, mdUp},
        // So do bonus items.
        {"bonus at column 2 goes on left", [] { return BonusWay(2, 8, mdLeft); }, mdLeft},
        {"bonus at column 1 turns from the tunnel", [] { return BonusWay(1, 8, mdLeft); }, mdRight},
        {"bonus at column 20 goes on right", [] { return BonusWay(20, 8, mdRight); }, mdRight},
        {"bonus at column 21 turns from the tunnel", [] { return BonusWay(21, 8, mdRight); }, mdLeft},
        {"bonus at row 2 goes on up", [] { return BonusWay(11, 2, mdUp); }, mdUp},
        {"bonus at row 1 turns from the tunnel", [] { return BonusWay(11, 1, mdUp); }, mdDown},
        {"bonus at row 14 goes on down", [] { return BonusWay(11, 14, mdDown); }, mdDown},
        {"bonus at row 15 turns from the tunnel", [] { return BonusWay(11, 15, mdDown); }, mdUp},
        // Eyes home bring the next release forward to a timer of 25, never back.
        {"release after eyes home, timer 40", [] { return FramesToNextRelease(40); }, 31},
        {"release after eyes home, timer 26", [] { return FramesToNextRelease(26); }, 31},
        {"release after eyes home, timer 25", [] { return FramesToNextRelease(25); }, 31},
        {"release after eyes home, timer 24", [] { return FramesToNextRelease(24); }, 32},
        // Nearness below 3 steps: the arrow at column 0, the teleporter at column 15, the
        // spawner at column 10 for eyes whose next cell is that close to it.
        {"arrow, Gubman 2 steps away", [] { return ArrowFrame(2); }, 1},
        {"arrow, Gubman 3 steps away", [] { return ArrowFrame(3); }, 0},
        {"teleporter, Gubman 2 steps away", [] { return TeleporterFrame(13); }, 1},
        {"teleporter, Gubman 3 steps away", [] { return TeleporterFrame(12); }, 0},
        {"eyes stepping to 2 from home", [] { return EyesNear(13); }, 1},
        {"eyes stepping to 3 from home", [] { return EyesNear(14); }, 0},
        // A chaser heads straight in when its best next cell is less than 5 steps from the target.
        {"chaser, target 4 steps beyond the next cell", [] { return ChaseWay(16); }, mdRight},
        {"chaser, target 5 steps beyond the next cell", [] { return ChaseWay(17); }, mdUp},
        // The other player takes a ghost over only from less than 10 steps away.
        {"take-over from 9 steps", [] { return TakenOver(20); }, 1},
        {"no take-over from 10 steps", [] { return TakenOver(21); }, 0},
    };
    for (const auto& r : rows) EXPECT_EQ(r.Observe(), r.Expected) << r.Rule;
}

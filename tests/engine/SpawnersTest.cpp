// Ghost spawners, warp-tunnel arrows, teleporters and the teleport effect.
#include <gtest/gtest.h>

#include "ActorRig.h"
#include "Ghosts.h"
#include "Spawners.h"

namespace {

// A corridor along row 8 with a spawner, a teleporter and a tunnel at both ends; the player
// starts in a room of its own at the bottom left.
const std::vector<std::string> Furniture = {
    "#######################",  // 0
    "#######################",  // 1
    "#######################",  // 2
    "#######################",  // 3
    "#######################",  // 4
    "#######################",  // 5
    "#######################",  // 6
    "#######################",  // 7
    "H.........S....T......H",  // 8
    "#######################",  // 9
    "#######################",  // 10
    "#######################",  // 11
    "#######################",  // 12
    "#######################",  // 13
    "#ooo###################",  // 14
    "#1oo###################",  // 15
    "#######################",  // 16
};

// The level holds one spawner (10, 8) and one teleporter (15, 8), so the first entry of each list
// is the piece meant. The tests below rely on those columns.
struct TFurnitureRig : TActorRig {
    TFurnitureRig() : TActorRig(Furniture) {}
    TSpawner* Spawner() { return First<TSpawner>(*server->Spawners); }
    TTransporter* Teleporter() { return First<TTransporter>(*server->Transporters); }
    int32_t GhostCount() { return server->Ghosts->Count; }
};

// Add answers 1 for a container and 0 for a plain entity, which leaves the list empty. FindEntity
// matches the entity inside a container, not the container itself.
TEST(Containers, OnlyContainersJoinAndEachGhostApproachesOnce) {
    TContainerList list;
    TEntity stranger;
    EXPECT_EQ(list.Add(&stranger), 0);
    EXPECT_EQ(list.First, nullptr);
    TEntity ghost;
    auto* c = new TEntityContainer(&ghost);
    EXPECT_EQ(list.Add(c), 1);
    EXPECT_EQ(list.FindEntity(&ghost), c);
    EXPECT_EQ(list.FindEntity(&stranger), nullptr);
    // The ghost is a stack object, so freeing the list may delete the container but never what it
    // holds.
    list.FreeAll();

    TFurnitureRig rig;
    TSpawner* spawner = rig.Spawner();
    ASSERT_TRUE(spawner);
    // The first ghost comes out in frame 56 and the next more than 51 frames later, so after 60
    // frames there is exactly one.
    rig.Frames(60);
    ASSERT_EQ(rig.GhostCount(), 1);
    auto* g = rig.First<TGhost>(*rig.server->Ghosts);
    EXPECT_EQ(g->Spawner, spawner);
    // Eyes stay near the door for several frames, so a repeated call for the same ghost must not
    // list it twice.
    spawner->EyesNear(g);
    spawner->EyesNear(g);
    EXPECT_EQ(spawner->Approaching.Count, 1);
}

// Only the spawner list is updated here, so the frame numbers count the spawner's own updates. The
// door is shut through frame 51, moves from 52 to 55 and lets the ghost out in 56.
TEST(Spawner, OpensInTheFiftySecondFrameReleasesFourAndThenStaysShut) {
    TFurnitureRig rig;
    TSpawner* spawner = rig.Spawner();
    ASSERT_TRUE(spawner);
    std::vector<int> releases;
    for (int frame = 1; frame <= 600; ++frame) {
        const int32_t before = rig.GhostCount();
        rig.server->Spawners->UpdateAll();  // the ghosts stay where they came out
        if (frame == 51) {
            EXPECT_EQ(spawner->DoorState, dsClosed);
        }
        if (frame == 52) {
            EXPECT_EQ(spawner->DoorState, dsOpening);
        }
        if (rig.GhostCount() > before) releases.push_back(frame);
        // Nothing executes the queued items in this test, so they are dropped after each pass
        // rather than piling up over 600 frames.
        rig.server->DrawList->FreeAll();
        rig.server->UpdateList->FreeAll();
        rig.server->RestoreList->FreeAll();
    }
    ASSERT_EQ(releases.size(), 4u);
    EXPECT_EQ(releases[0], 56);  // four ticks of door, out in the next frame
    // The closed time starts afresh after a release, so releases can't follow each other more
    // quickly than that.
    for (size_t i = 1; i < releases.size(); ++i) EXPECT_GT(releases[i] - releases[i - 1], 51);
    // At 56 frames apart there would be room for ten releases in 600 frames, so it is the limit of
    // four that keeps the door shut.
    EXPECT_EQ(spawner->GhostsOut, 4);
    EXPECT_EQ(spawner->DoorState, dsClosed);
    for (TLinkedListItem* p = rig.server->Ghosts->First; p; p = p->Next) {
        auto* g = static_cast<TGhost*>(p);
        EXPECT_EQ(g->Kind, 5);
        EXPECT_EQ(g->Direction, mdRight);
        EXPECT_EQ(g->State, ghChase);
    }
}

// Follows one ghost through its whole round: out of the door, eaten, back in as eyes, and the next
// release that its return brings forward.
TEST(Spawner, EatenGhostsEyesOpenTheDoorAreTakenBackAndBringTheNextReleaseForward) {
    TFurnitureRig rig;
    TSpawner* spawner = rig.Spawner();
    rig.Frames(56);
    ASSERT_EQ(rig.GhostCount(), 1);
    auto* g = rig.First<TGhost>(*rig.server->Ghosts);
    rig.Frames(6);  // the door shuts behind it
    EXPECT_EQ(spawner->DoorState, dsClosed);
    EXPECT_EQ(rig.GhostCount(), 1);
    // The eyes start six cells left of the spawner and facing away, so they have to turn round and
    // travel before the door may react.
    g->SetPosition(4, 0, 8, 0);
    g->Direction = mdLeft;
    g->SetEyes();
    bool opened = false;
    int frames = 0;
    // The count falls to 0 when the spawner takes the ghost in. The limit of 200 ends the loop if
    // that never happens.
    while (rig.GhostCount() == 1 && frames < 200) {
        // The distance is taken before the frame because the ghost may be gone after it. The door
        // state read afterwards is therefore compared with where the eyes stood when the frame
        // began.
        const int32_t steps = rig.server->PathData->Distance(10, 8, g->CellX, g->CellY);
        rig.Frame();
        ++frames;
        if (spawner->DoorState == dsOpen || spawner->DoorState == dsOpening) {
            opened = true;
            EXPECT_LT(steps, 4) << "the door opens only for eyes close by";
        }
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(rig.GhostCount(), 0);
    EXPECT_EQ(spawner->GhostsOut, 0);
    EXPECT_EQ(spawner->Approaching.Count, 0);
    EXPECT_TRUE(spawner->TakingIn);
    // A fresh wait would be about twice as long; the return caps what is left of it at 26.
    EXPECT_LE(spawner->ReleaseTimer, 26);
    // The next ghost follows within 26 frames plus the door's time.
    int wait = 0;
    while (rig.GhostCount() == 0 && wait < 100) {
        rig.Frame();
        ++wait;
    }
    EXPECT_EQ(rig.GhostCount(), 1);
    // The extra 10 covers the four ticks of the door and the frame of the release, with some
    // slack.
    EXPECT_LE(wait, 26 + 10);
}

TEST(Spawner, AResetTakesItsGhostsAndStartsAgain) {
    TFurnitureRig rig;
    TSpawner* spawner = rig.Spawner();
    rig.server->Spawners->UpdateAll();
    for (int i = 0; i < 60; ++i) rig.server->Spawners->UpdateAll();
    ASSERT_EQ(rig.GhostCount(), 1);
    // No update runs between the two calls, so the reset meets a ghost that has just been handed
    // back. It must clear both the ghost list and Returned.
    spawner->TakeBack(rig.First<TGhost>(*rig.server->Ghosts));
    spawner->Reset();
    EXPECT_EQ(rig.GhostCount(), 0);
    EXPECT_EQ(spawner->Returned.Count, 0);
    EXPECT_EQ(spawner->GhostsOut, 0);
    EXPECT_EQ(spawner->ReleaseTimer, 0);
    rig.server->Spawners->UpdateAll();  // nothing stale is freed again
    EXPECT_EQ(spawner->GhostsOut, 0);
}

TEST(Arrow, FlashesWhileAGubmanIsCloseButNotFromInsideTheTunnel) {
    TFurnitureRig rig;
    ASSERT_EQ(rig.server->Arrows->Count, 2);
    auto* arrow = rig.First<TArrow>(*rig.server->Arrows);
    EXPECT_EQ(arrow->CellX, 0);
    EXPECT_EQ(arrow->Direction, mdLeft);
    TGubman* g = rig.Gub(0);
    // Two cells from the arrow at column 0 is close enough to light it.
    g->SetPosition(2, 0, 8, 0);
    std::vector<int32_t> frames;
    for (int i = 0; i < 10; ++i) {
        rig.Frame();
        frames.push_back(arrow->Frame);
    }
    // The frame climbs from 0 to 4 and back again, a cycle of eight, so the ninth and tenth frames
    // repeat the first two.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    const auto images = rig.DrawnOps(roDrawImage);
    ASSERT_FALSE(images.empty());
    // The arrow stands at frame 2 after ten frames. Images of successive frames lie four apart,
    // and the direction picks one of the four.
    EXPECT_EQ(images[0].Params[0], 252 + 4 * 2 + mdLeft);
    // Past the arrow frames run down to 0 and stay there; inside the tunnel nothing lights it.
    g->InBorder = true;
    g->SetPosition(0, 0, 8, 0);
    rig.Frames(10);
    EXPECT_EQ(arrow->Frame, 0);
}

TEST(Teleporter, OneGubmanAtATimeShownAtTheDestinationFadingInThenStandingThere) {
    TFurnitureRig rig;
    TTransporter* pad = rig.Teleporter();
    ASSERT_TRUE(pad);
    TGubman* g = rig.Gub(0);
    // Two cells left of the pad at column 15. The frame rises by one each time and holds at 4, so
    // six frames are enough.
    g->SetPosition(13, 0, 8, 0);
    rig.Frames(6);
    EXPECT_EQ(pad->Frame, 4);  // lit by the live Gubman close by
    g->SetPosition(15, 0, 8, 0);
    rig.Sounds.clear();
    // The destinations: first the pad itself, which sends it on again at once, then (3, 8).
    TScriptedRandom script;
    // The draws are used as a pair, column first and then row.
    script.Draws = {15, 8};
    rig.Frame();  // the Gubman stops on the pad and is taken
    ASSERT_TRUE(pad->Effect);
    EXPECT_FALSE(g->Alive);
    EXPECT_EQ(rig.Sounds, (std::vector<int32_t>{seTeleport}));
    TPlayer nobody(0, 0, 3, 1);
    TGubman* other = rig.AddGubman(&nobody);
    EXPECT_FALSE(pad->TryTeleport(*other));  // busy: the second walks over the pad
    // Taken out again so that only the travelling Gubman takes part in the frames below.
    rig.server->Players->RemoveAndFree(other);
    // The first pass ends on the pad at column 15, which takes the Gubman again; the second ends
    // at column 3, where he stays.
    for (const int32_t destX : {15, 3}) {
        ASSERT_TRUE(pad->Effect);
        EXPECT_EQ(pad->Effect->DestX, destX);
        EXPECT_EQ(pad->Effect->DestY, 8);
        std::vector<int32_t> shades;
        for (int i = 0; i < 5; ++i) {
            rig.Frame();
            const auto shaded = rig.DrawnOps(roShadedImage);
            ASSERT_EQ(shaded.size(), 1u);
            EXPECT_EQ(shaded[0].Params[0], g->Image());
            EXPECT_EQ(shaded[0].Params[1], 24 * destX);
            EXPECT_EQ(shaded[0].Params[2], 24 * 8);
            shades.push_back(shaded[0].Params[3]);
            EXPECT_FALSE(g->Alive);
        }
        EXPECT_EQ(shades, (std::vector<int32_t>{5, 4, 3, 2, 1}));
        // Set before the sixth frame because that is when the pad takes him again in the first
        // pass. In the second pass he arrives away from the pad.
        script.Draws = {3, 8};
        rig.Frame();
    }
    EXPECT_EQ(pad->Effect, nullptr);
    EXPECT_TRUE(g->Alive);
    EXPECT_EQ(g->CellX, 3);
    EXPECT_EQ(g->CellY, 8);
    EXPECT_EQ(g->SubX, 0);
    EXPECT_EQ(g->SubY, 0);
    // One sound for each time he was taken, none for arriving.
    EXPECT_EQ(rig.Sounds, (std::vector<int32_t>{seTeleport, seTeleport}));
}

TEST(Teleporter, ADeadGubmanDoesNotLightIt) {
    TFurnitureRig rig;
    TTransporter* pad = rig.Teleporter();
    TGubman* g = rig.Gub(0);
    // One cell from the pad. Three frames raise it to 3; once the Gubman is dead, though still in
    // place, five frames are more than it needs to sink to 0.
    g->SetPosition(14, 0, 8, 0);
    rig.Frames(3);
    EXPECT_EQ(pad->Frame, 3);
    g->Alive = false;
    rig.Frames(5);
    EXPECT_EQ(pad->Frame, 0);
}

}  // namespace

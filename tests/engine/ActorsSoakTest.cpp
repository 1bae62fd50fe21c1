// Every built-in level played for a while by both players with every maze actor: ghosts stay
// off the outer ring (but for their own start cell), spawners keep count of their ghosts, and
// nothing the actors queue is out of range on the surface.
#include <gtest/gtest.h>

#include "ActorRig.h"
#include "Bonuses.h"
#include "FloatingScores.h"
#include "Ghosts.h"
#include "Globals.h"
#include "Spawners.h"

namespace {

// Runs 900 frames on each level and checks the rules after every frame, so a failure is caught on
// the frame where it arises.
TEST(ActorsSoak, EveryBuiltInLevelKeepsItsActorsInBounds) {
    TActorRig rig({}, gtTwoComp);
    const std::string savedDir = ProgramDir;
    // ProgramDir is global, so it is pointed at the build folder only while the levels load and
    // then put back for the other tests.
    ProgramDir = ZORBIN2_BUILD_DIR "/";
    rig.server->LoadLevelFile("");
    ProgramDir = savedDir;
    rig.S().SetBrainpower(2);
    int eyesHome = 0, released = 0;
    for (int32_t level = 0; level < LevelCount; ++level) {
        // Seeding by level number gives each level its own repeatable draws, however many the
        // level before used up.
        RandSeed(static_cast<uint32_t>(level) + 11);
        rig.S().SetLevel(0, level);
        rig.server->BallManagers->FreeManager(0);
        rig.server->LevelSetup();
        for (int frame = 0; frame < 900; ++frame) {
            for (int32_t p = 0; p < 2; ++p) {
                if (TGubman* g = rig.Gub(p)) {
                    g->Shielded = true;  // nobody dies: the level plays on
                    if (frame % 17 == 0) rig.server->SetWantedDirection(Random(4), p);
                }
            }
            // True at frames 75, 225, 375, 525, 675 and 825, so ghosts are sent home six times a
            // level. Those dead or still waiting for release are left alone.
            if (frame % 150 == 75)
                for (TLinkedListItem* q = rig.server->Ghosts->First; q; q = q->Next)
                    if (auto* ghost = static_cast<TGhost*>(q); ghost->Alive && ghost->ReleaseDelay == 0)
                        ghost->SetEyes();
            rig.Frame();
            if (TBallManager* dots = rig.server->BallManagers->GetManager(0); dots && dots->Count() == 0)
                dots->Add(2, 2, false);
            for (TLinkedListItem* q = rig.server->Ghosts->First; q; q = q->Next) {
                const auto* ghost = static_cast<const TGhost*>(q);
                // A ghost may start on the outer ring, so its own start cell is exempt from the
                // range check, though not from the wall check.
                const bool onStart = ghost->CellX == ghost->StartCellX && ghost->CellY == ghost->StartCellY;
                ASSERT_TRUE(onStart || (ghost->CellX >= 0 && ghost->CellX <= 22 && ghost->CellY >= 0 &&
                                        ghost->CellY <= 16))
                    << "level " << level + 1;
                ASSERT_NE(rig.server->Grid->GetCell(0, ghost->CellX, ghost->CellY), gcWall) << "level " << level + 1;
            }
            for (TLinkedListItem* q = rig.server->Spawners->First; q; q = q->Next) {
                const auto* spawner = static_cast<const TSpawner*>(q);
                // Recounted from the ghost list itself, so that the spawner's own counter is
                // checked against something independent.
                int32_t mine = 0;
                for (TLinkedListItem* r = rig.server->Ghosts->First; r; r = r->Next)
                    if (static_cast<const TGhost*>(r)->Spawner == spawner) ++mine;
                ASSERT_EQ(mine, spawner->GhostsOut) << "level " << level + 1 << " frame " << frame;
                ASSERT_LE(spawner->GhostsOut, spawner->MaxGhosts);
                // Added up every frame, so a ghost that stays in the list is counted again; only a
                // total above zero matters.
                eyesHome += spawner->Returned.Count;
            }
        }
        for (TLinkedListItem* q = rig.server->Ghosts->First; q; q = q->Next)
            if (static_cast<const TGhost*>(q)->Spawner) ++released;
        rig.server->FloatingScores->FreeAll();
    }
    // These two show that ghosts really came home and were released; without them the checks above
    // could pass on empty lists.
    EXPECT_GT(eyesHome, 0);
    EXPECT_GT(released, 0);
}

}  // namespace

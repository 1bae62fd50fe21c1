// Frames of a built-in level with every kind of maze actor, drawn with the real package's
// pictures and saved beside the package for looking at (actors24.png).
#include <gtest/gtest.h>

#include "ActorRig.h"
#include "Bonuses.h"
#include "ContactSheet.h"
#include "FloatingScores.h"
#include "Ghosts.h"
#include "RealPackage.h"
#include "Spawners.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"

namespace {

// Plays one level through a series of staged moments and saves a picture of each. Apart from the
// loading, the search for a level and the saving, little is asserted; the result is meant to be
// looked at.
TEST(ActorsPreview, ALevelInPlayWithTheRealPictures) {
    TRealPackage package;
    ColorDepth = 24;
    {
        // The empty text gives a level of solid wall, which is only a placeholder until the level
        // file is loaded. The fixed seed makes the pictures repeatable.
        TActorRig rig({}, gtTwoComp, 5);
        ASSERT_NO_THROW(LoadSprites(nullptr));
        CaptureKeyColor();
        rig.server->LoadLevelFile("");
        TServer& e = *rig.server;
        // The first level with a spawner, a teleporter and a tunnel.
        int32_t level = 0;
        for (; level < LevelCount; ++level) {
            bool s = false, t = false, h = false;
            for (uint8_t b : e.LevelSet->Level(level).Cells) {
                s = s || b == ckGhostSpawner;
                t = t || b == ckTeleporter;
                h = h || b == ckHorizontalWarpTube || b == ckVerticalWarpTube;
            }
            if (s && t && h) break;
        }
        // If no level has all three, the search ends at LevelCount, and this stops the test before
        // that number is used as an index.
        ASSERT_LT(level, LevelCount);
        rig.S().SetLevel(0, level);
        e.BallManagers->FreeManager(0);
        e.LevelTexture = {4, 4};
        e.DrawMaze(e.LevelSet->Level(level));
        BlitImage(SpriteImages[363], 0, 0, SpriteImages[364]);
        e.LevelSetup();
        for (TLinkedListItem* p = e.DrawList->First; p; p = p->Next)
            ExecuteRenderItem(*static_cast<TRenderItem*>(p), rig.host.Surface, {});
        e.DrawList->FreeAll();

        std::vector<TShot> shots;
        auto shot = [&](const std::string& label) {
            // The play area without its border: 23 columns of 24 pixels are 552, and 17 rows of 24
            // are 408.
            shots.push_back({label, SurfaceImage(rig.host.Surface, 24, 24, 552, 408)});
        };
        auto play = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                for (int32_t p = 0; p < 2; ++p)
                    if (TGubman* g = rig.Gub(p)) {
                        // Player 2 is shielded for the first 20 of every 40 frames, so both looks
                        // can occur; player 1 is not shielded here. The Gubman is fetched anew
                        // each frame because there may be none.
                        g->Shielded = i % 40 < 20 && p == 1;
                        if (i % 23 == 0) e.SetWantedDirection(Random(4), p);
                    }
                rig.Frame();
                // Puts a dot back when the last is eaten, so that the level does not run out
                // during the pictures.
                if (TBallManager* dots = e.BallManagers->GetManager(0); dots && dots->Count() == 0)
                    dots->Add(2, 2, false);
            }
        };
        play(2);
        shot("level " + std::to_string(level + 1) + " set up");
        play(150);
        shot("150 frames on: spawner ghosts out, bonus roaming");
        for (TLinkedListItem* p = e.Ghosts->First; p; p = p->Next) static_cast<TGhost*>(p)->Frighten();
        play(6);
        shot("frightened");
        for (TLinkedListItem* p = e.Ghosts->First; p; p = p->Next) static_cast<TGhost*>(p)->SetEyes();
        play(6);
        shot("eaten: eyes going home");
        if (auto* pad = dynamic_cast<TTransporter*>(e.Transporters->First); pad && rig.Gub(0)) {
            rig.Gub(0)->SetPosition(pad->CellX, 0, pad->CellY, 0);
            play(2);
            shot("teleport: the Gubman at its destination");
        }
        EXPECT_TRUE(SaveContactSheet(shots, ProgramDir + "actors24.png"));
        // The rig's destructor empties only the draw, update and restore lists, so the floating
        // scores are freed here.
        e.FloatingScores->FreeAll();
    }
}

}  // namespace

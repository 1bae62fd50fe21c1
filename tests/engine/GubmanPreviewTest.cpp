// A game of level 1 played through the engine with the real package's pictures and fonts: the
// Gubman shielded at its start, running and eating, powered with a floating score, and fading
// in its death. Saved beside the package for looking at (gubman24.png).
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "ContactSheet.h"
#include "FakeHost.h"
#include "FloatingScores.h"
#include "Ghosts.h"
#include "Globals.h"
#include "Gubman.h"
#include "IsolatedSettings.h"
#include "OnePlayerGame.h"
#include "Random.h"
#include "RealPackage.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"

namespace {

}  // namespace

TEST(GubmanPreview, ALevelPlayedWithTheRealPictures) {
    TRealPackage package;
    TIsolatedSettings isolated;
    ColorDepth = 24;
    std::vector<TShot> shots;
    {
        TFakeHost host;
        ASSERT_NO_THROW(LoadSprites(nullptr));
        CaptureKeyColor();
        RandSeed(7);
        TServer server(host);
        server.LoadLevelFile("");
        ReadyOnePlayerGame(server, 3);
        server.Settings->SchemeType = 1;  // textures by level number
        TGubman* g = nullptr;
        int frame = 0;
        auto shot = [&](const std::string& label) {
            shots.push_back({label, SurfaceImage(host.Surface, 24, 24, 552, 408)});
        };
        auto addGhost = [&](int32_t state) {
            auto* h = new TGhost(server.Ghosts.get(), server.DrawList.get(), server.UpdateList.get(),
                                 server.RestoreList.get(), server.SoundList.get(), g->CellX, g->SubX, g->CellY,
                                 g->SubY, GhostSubSteps[0], mdRight, false, 0, server.Grid.get(), true,
                                 server.Settings.get(), server.PathData.get(), 0, server.Players.get(), 0);
            h->State = state;
            h->Alive = false;  // touched only in the frame it is made
            server.Ghosts->Add(h);
            return h;
        };
        host.OnPump = [&] {
            if (server.Settings->GameState != gsPlaying) return;
            // One script step per frame: the pump at the end of each frame.
            if (!g) g = dynamic_cast<TGubman*>(server.Players->FindByID(0));
            if (!g) return;
            ++frame;
            const int32_t steer[] = {37, 40, 39, 38};
            if (frame % 25 == 1) server.FormKeyDown(steer[(frame / 25) % 4]);
            if (frame == 2) shot("start: shielded, blinking");
            if (frame == 70) shot("after 70 frames: dots eaten");
            if (frame == 80) {
                g->PowerUp();
                g->Shielded = false;
                addGhost(ghFrightened)->Alive = true;
            }
            if (frame == 84) shot("powered, a ghost eaten: 500");
            if (frame == 120) {
                g->Powered = false;
                g->Shielded = false;
                addGhost(ghChase)->Alive = true;
            }
            if (frame == 122) shot("dying: fade level 5");
            if (frame == 125) shot("dying: fade level 2");
            if (frame == 127) shot("dying: fade level 0");
            if (frame >= 127) server.SetCommand(scTerminate);
            // Ghosts of the script are touched once and then leave play.
            for (TLinkedListItem* p = server.Ghosts->First; p; p = p->Next)
                if (frame == 81 || frame == 121) static_cast<TSprite*>(p)->Alive = false;
        };
        server.GameLoop();
        FreeSprites();
    }
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_TRUE(SaveContactSheet(shots, ProgramDir + "gubman24.png"));
}

// Frames of the score bar, the message boxes, the pause banner and the end scroller drawn with
// the real package's pictures and fonts at both depths, saved beside the package for looking
// at (screens24.png, screens8.png).
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "DIBSectionSE.h"
#include "FakeHost.h"
#include "Gubman.h"
#include "LevelSetup.h"
#include "EndScroller.h"
#include "FlagObject.h"
#include "Globals.h"
#include "Glyphet.h"
#include "IsolatedSettings.h"
#include "LevelSet.h"
#include "MazeDrawing.h"
#include "OnePlayerGame.h"
#include "RenderQueue.h"
#include "ScoreBar.h"
#include "ScreenSprite.h"
#include "Server.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"
#include "Random.h"
#include "RealPackage.h"
#include "TickCount.h"

namespace {

// The engine's lists and a play surface, run frame by frame as the loop runs them.
struct TPreviewRig {
    // Draw holds what the current frame executes. Update collects items that join Draw at the end
    // of the same frame, and Restore collects items that wait for the start of the next.
    TRenderList Draw, Update, Restore;
    TEntityList Sound;
    TFlagObject Settings;
    TEnabledCardinal FPS{60, true};
    TDIBSectionSE Surface;

    explicit TPreviewRig(int32_t depth) : Surface(600, 480, depth, SpritePalette.get(), 24, 24) {
        Settings.Setup.TypeChosen = gtTwoComp;
        Settings.Setup.TypeInPlay = gtTwoComp;
        Settings.PlayerCount = 2;
        Settings.PlayerSlots->SetPlayer(0, std::make_unique<TPlayer>(0, 1234567, 3, 0));
        Settings.PlayerSlots->SetPlayer(1, std::make_unique<TPlayer>(2, 98760, -1, 1));
        Surface.DrawSprite(-24, -24, SpriteImages[363]);
    }
    // After the last Frame, Draw still holds the items it executed and Restore those meant for a
    // next frame, so the lists are emptied here.
    ~TPreviewRig() {
        Draw.FreeAll();
        Update.FreeAll();
        Restore.FreeAll();
    }

    // Runs one frame in a fixed order: what the last frame left in Restore comes first, then what
    // the updates queue in Draw, then the Update items. Taking Restore after the updates would run
    // this frame's restoring at once instead of a frame later.
    void Frame(const std::function<void()>& updates) {
        Draw.FreeAll();
        Draw.TakeAll(Restore);
        updates();
        Draw.TakeAll(Update);
        for (TLinkedListItem* p = Draw.First; p; p = p->Next)
            ExecuteRenderItem(*static_cast<TRenderItem*>(p), Surface, {});
    }
    // With a 600 by 480 surface, the part taken from (24, 24) leaves out 24 pixels at the left,
    // top and right, and 48 at the bottom.
    QImage Picture() const { return SurfaceImage(Surface, 24, 24, 552, 408); }
};

// Changes the shared images, not a surface. The TPreviewRig constructor draws image 363, so this
// has to run before the rig is made for the maze to be on its surface.
void PrepareMaze(const TLevelSet& set, int32_t level, int32_t texture) {
    DrawMaze(set.Level(level), texture);
    BlitImage(SpriteImages[363], 0, 0, SpriteImages[364]);
}

// Puts picture 362 into both shared images. Called after a rig is made, it leaves the maze on that
// rig's surface while the images already hold the new picture.
void PrepareTitle() {
    BlitImage(SpriteImages[364], 24, 24, SpriteImages[362]);
    BlitImage(SpriteImages[363], 24, 24, SpriteImages[362]);
}

// The images are shared by all the blocks below, so each block prepares its own maze instead of
// relying on what the one before left.
std::vector<TShot> Shots(int32_t depth, const TLevelSet& set) {
    std::vector<TShot> shots;
    {
        PrepareMaze(set, 0, 0);
        TPreviewRig rig(depth);
        TScoreBar bar(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, 10, 5, true, &rig.Settings, &rig.FPS);
        for (int i = 0; i < 3; ++i) rig.Frame([&] { bar.Update(); });
        rig.Frame([&] {
            bar.Move(mdDown);
            bar.Move(mdRight);
            bar.Update();
        });
        rig.Frame([&] {
            bar.Update();
            QueuePauseBanner(rig.Draw, rig.Update, rig.Restore);
        });
        shots.push_back({"score bar (two players, 60 fps) and pause banner", rig.Picture()});
    }
    {
        PrepareMaze(set, 0, 0);
        TPreviewRig rig(depth);
        TScreenSprite box(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings, "Level 1",
                          "Player 1", 1, true);
        // PrepareMaze writes image 363 too, so the blit is repeated after it. In the end the
        // surface and image 363 show picture 362, while image 364 holds the maze.
        BlitImage(SpriteImages[363], 24, 24, SpriteImages[362]);  // the old picture behind the box
        rig.Surface.DrawSprite(-24, -24, SpriteImages[363]);
        PrepareMaze(set, 0, 0);
        BlitImage(SpriteImages[363], 24, 24, SpriteImages[362]);
        for (int i = 0; i < 12; ++i) rig.Frame([&] { box.Update(); });
        shots.push_back({"Level 1 box opening", rig.Picture()});
        while (box.State == ssOpening) rig.Frame([&] { box.Update(); });
        // One more update after the state has left ssOpening, so the picture shows the box in its
        // next state.
        rig.Frame([&] { box.Update(); });
        shots.push_back({"Level 1 box open", rig.Picture()});
        // Holding since tick 0 with a clock that reads 5000 lets the box start closing without a
        // real wait; eight frames then catch it on the way.
        box.State = ssHolding;
        box.ShownTick = 0;
        SetTickCountSource([] { return 5000u; });
        for (int i = 0; i < 8; ++i) rig.Frame([&] { box.Update(); });
        // The tick source is set through a free function and would outlast this block, so it is
        // cleared again.
        SetTickCountSource({});
        shots.push_back({"Level 1 box closing", rig.Picture()});
    }
    {
        // Levels count from 0 here, so index 3 goes with the title "Level 4".
        PrepareMaze(set, 3, 4);
        TPreviewRig rig(depth);
        TScreenSprite box(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings, "Level 4",
                          "Player 1 and 2", 0, true);
        rig.Frame([&] { box.Update(); });
        shots.push_back({"Level 4 box after a lost life (framed)", rig.Picture()});
    }
    for (const char* title : {"GAME OVER", "THE END"}) {
        PrepareMaze(set, 7, 2);
        TPreviewRig rig(depth);
        PrepareTitle();
        TScreenSprite box(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings, title, "", 1, true);
        while (box.State == ssOpening) rig.Frame([&] { box.Update(); });
        rig.Frame([&] { box.Update(); });
        shots.push_back({title, rig.Picture()});
        // Compared as a string, because == on two char pointers would compare addresses.
        if (std::string(title) != "THE END") continue;
        TScrollSprite scroller(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings);
        int frames = 0;
        // The stops are totals, not steps: after 40 updates the next picture needs 130 more to
        // reach 170. If the scroller ends early, the label still gives the true count.
        for (int stop : {40, 170, 330, 470, 640, 800, 930, 1060}) {
            while (frames < stop && scroller.Alive) {
                rig.Frame([&] { scroller.Update(); });
                ++frames;
            }
            shots.push_back({"end scroller after " + std::to_string(frames) + " updates", rig.Picture()});
        }
        while (scroller.Alive) {
            rig.Frame([&] { scroller.Update(); });
            ++frames;
        }
        shots.push_back({"end scroller done after " + std::to_string(frames) + " updates", rig.Picture()});
    }
    return shots;
}


// A one-player game through the engine on the fake host, from the first level box to the end
// of the last level: what the window would show at some frames of it.
std::vector<TShot> EngineShots() {
    std::vector<TShot> shots;
    TFakeHost host;
    // Shots has drawn over shared images, so the pictures are loaded afresh before the engine uses
    // them.
    LoadSprites(nullptr);
    CaptureKeyColor();
    RandSeed(3);
    TServer server(host);
    server.LoadLevelFile("");
    TFlagObject& s = *server.Settings;
    // Starting on the last level means that clearing a single maze leads to the end of the game.
    ReadyOnePlayerGame(server, 3, static_cast<uint8_t>(s.LastLevel), 123450);
    server.FPS.Enabled = true;
    server.FPS.Value = 33;
    int32_t playFrame = -1, endFrame = -1;
    auto shot = [&](const std::string& label) {
        shots.push_back({label, SurfaceImage(host.Surface, 24, 24, 552, 408).copy()});
    };
    // The number of shots taken serves as the step counter: each branch asks for an exact count,
    // so every picture is taken once and in order, even if the hook runs again within a frame. A
    // missed shot would hold back all later ones.
    host.OnPump = [&] {
        const int32_t f = server.Frames;
        if (f == 8 && shots.empty()) shot("engine: level box zooming open");
        if (s.GameState == gsPlaying && playFrame < 0) playFrame = f;
        if (playFrame >= 0 && f == playFrame + 3 && shots.size() == 1) {
            shot("engine: playing, score bar");
            // The paused picture waits for a later frame number. With play first seen at frame
            // 100, the pause is set at 103 and its picture taken at 104 or after.
            server.Flags |= sfPaused;
        } else if (shots.size() == 2 && (server.Flags & sfPaused) && f > playFrame + 3) {
            shot("engine: paused");
            server.Flags &= static_cast<uint8_t>(~sfPaused);
            // The last level cleared at once.
            TBallManager* d = server.BallManagers->GetManager(0);
            while (d && d->Count() > 0) d->Remove(d->Item(0).X, d->Item(0).Y);
        }
        if (s.GameState == gsTheEnd && endFrame < 0) endFrame = f;
        if (endFrame >= 0 && f == endFrame + 30 && shots.size() == 3) shot("engine: THE END");
        if (endFrame >= 0 && f == endFrame + 150 && shots.size() == 4) shot("engine: end scroller");
    };
    // The hook never sends a terminate command, so the loop has to return by itself once the game
    // is over.
    server.GameLoop();
    shot("engine: title after the game");
    return shots;
}

}  // namespace

TEST(ScreensPreview, FramesWithTheRealPicturesAndFonts) {
    TRealPackage package;
    TIsolatedSettings isolated;
    TLevelSet set;
    int32_t lastLevel = 0, lives = 0;
    ASSERT_TRUE(LoadLevelFile("", set, lastLevel, lives));
    for (int32_t depth : {24, 8}) {
        // Set before LoadSprites, which runs again for each depth and so also replaces the images
        // the previous round drew over.
        ColorDepth = depth;
        ASSERT_NO_THROW(LoadSprites(nullptr));
        CaptureKeyColor();
        std::vector<TShot> shots = Shots(depth, set);
        if (depth == 24)
            for (TShot& e : EngineShots()) shots.push_back(std::move(e));
        EXPECT_TRUE(SaveContactSheet(shots, ProgramDir + "screens" + std::to_string(depth) + ".png"));
    }
}

// Frames of the score bar, the message boxes, the pause banner and the end scroller drawn with
// the real package's pictures and fonts at both depths, saved beside the package for looking
// at (screens24.png, screens8.png).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DIBSectionSE.h"
#include "EndScroller.h"
#include "FlagObject.h"
#include "Globals.h"
#include "Glyphet.h"
#include "Halt.h"
#include "IsolatedSettings.h"
#include "LevelSet.h"
#include "MazeDrawing.h"
#include "MessageBox.h"
#include "RenderQueue.h"
#include "ScoreBar.h"
#include "ScreenSprite.h"
#include "Server.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"
#include "TestApp.h"
#include "TickCount.h"

namespace {

// The engine's lists and a play surface, run frame by frame as the loop runs them.
struct TPreviewRig {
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
    ~TPreviewRig() {
        Draw.FreeAll();
        Update.FreeAll();
        Restore.FreeAll();
    }

    void Frame(const std::function<void()>& updates) {
        Draw.FreeAll();
        Draw.TakeAll(Restore);
        updates();
        Draw.TakeAll(Update);
        for (TLinkedListItem* p = Draw.First; p; p = p->Next)
            ExecuteRenderItem(*static_cast<TRenderItem*>(p), Surface, {});
    }
    QImage Picture() const { return SurfaceImage(Surface, 24, 24, 552, 408); }
};

void PrepareMaze(const TLevelSet& set, int32_t level, int32_t texture) {
    DrawMaze(set.Level(level), texture);
    BlitImage(SpriteImages[363], 0, 0, SpriteImages[364]);
}

void PrepareTitle() {
    BlitImage(SpriteImages[364], 24, 24, SpriteImages[362]);
    BlitImage(SpriteImages[363], 24, 24, SpriteImages[362]);
}

struct TShot {
    std::string Label;
    QImage Picture;
};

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
        BlitImage(SpriteImages[363], 24, 24, SpriteImages[362]);  // the old picture behind the box
        rig.Surface.DrawSprite(-24, -24, SpriteImages[363]);
        PrepareMaze(set, 0, 0);
        BlitImage(SpriteImages[363], 24, 24, SpriteImages[362]);
        for (int i = 0; i < 12; ++i) rig.Frame([&] { box.Update(); });
        shots.push_back({"Level 1 box opening", rig.Picture()});
        while (box.State == ssOpening) rig.Frame([&] { box.Update(); });
        rig.Frame([&] { box.Update(); });
        shots.push_back({"Level 1 box open", rig.Picture()});
        box.State = ssHolding;
        box.ShownTick = 0;
        SetTickCountSource([] { return 5000u; });
        for (int i = 0; i < 8; ++i) rig.Frame([&] { box.Update(); });
        SetTickCountSource({});
        shots.push_back({"Level 1 box closing", rig.Picture()});
    }
    {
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
        if (std::string(title) != "THE END") continue;
        TScrollSprite scroller(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings);
        int frames = 0;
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

}  // namespace

TEST(ScreensPreview, FramesWithTheRealPicturesAndFonts) {
    TestApp();
    TIsolatedSettings isolated;
    const std::string savedDir = ProgramDir;
    const int32_t savedDepth = ColorDepth;
    ProgramDir = std::string(ZORBIN2_BUILD_DIR) + "/";
    SetMessageBoxRecorder([](const TMessageBoxCall&) { return mrOK; });
    SetHaltHook([](int32_t) { throw std::runtime_error("the program would end"); });
    TLevelSet set;
    int32_t lastLevel = 0, lives = 0;
    ASSERT_TRUE(LoadLevelFile("", set, lastLevel, lives));
    for (int32_t depth : {24, 8}) {
        ColorDepth = depth;
        ASSERT_NO_THROW(LoadSprites(nullptr));
        CaptureKeyColor();
        const std::vector<TShot> shots = Shots(depth, set);
        constexpr int Cols = 3, Gap = 8, Label = 20;
        const int rows = (static_cast<int>(shots.size()) + Cols - 1) / Cols;
        QImage sheet(Cols * (552 + Gap) + Gap, rows * (408 + Gap + Label) + Gap, QImage::Format_RGB888);
        sheet.fill(QColor(40, 40, 48));
        QPainter painter(&sheet);
        painter.setPen(QColor(230, 230, 230));
        for (size_t i = 0; i < shots.size(); ++i) {
            const int x = Gap + static_cast<int>(i % Cols) * (552 + Gap);
            const int y = Gap + static_cast<int>(i / Cols) * (408 + Gap + Label);
            painter.drawText(x, y + 14, QString::fromLatin1(shots[i].Label.c_str()));
            painter.drawImage(x, y + Label, shots[i].Picture);
        }
        painter.end();
        EXPECT_TRUE(sheet.save(QString::fromStdString(ProgramDir + "screens" + std::to_string(depth) + ".png")));
    }
    SetMessageBoxRecorder(nullptr);
    SetHaltHook(nullptr);
    FreeSprites();
    SpritePalette.reset();
    KeyColor.clear();
    for (auto& f : GlyphetSets) f.reset();
    ProgramDir = savedDir;
    ColorDepth = savedDepth;
}

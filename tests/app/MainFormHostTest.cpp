#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <set>

#include "About.h"
#include "DIBSectionSE.h"
#include "FileDrag.h"
#include "FlagObject.h"
#include "HelpViewer.h"
#include "Helpers.h"
#include "JoyConfig.h"
#include "KeyMapper.h"
#include "MainForm.h"
#include "MainWindowFixture.h"
#include "Server.h"
#include "SettingsStore.h"
#include "Splash.h"
#include "SpriteImages.h"
#include "StartupTrace.h"
#include "SurfaceImage.h"
#include "WaveError.h"
#include "WaveMix.h"

namespace {

// Sets an environment variable for as long as it lives.
class TEnv {
public:
    TEnv(const char* name, const char* value) : Name(name) {
        if (const char* old = std::getenv(name)) Old = old;
        HadOld = std::getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~TEnv() {
        if (HadOld)
            setenv(Name, Old.c_str(), 1);
        else
            unsetenv(Name);
    }

private:
    const char* Name;
    std::string Old;
    bool HadOld = false;
};

void Press(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(&w, &press);
}

// Handles events until the condition holds or the time is up.
void ProcessEventsFor(int ms, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool Paused(const TMainForm& f) { return f.Server->Flags & sfPaused; }

// What the window shows of the play area, read back from its backing store.
QImage ShownPlayArea(TMainForm& form) {
    const QImage window = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return window.copy(QRect(form.MainPic->mapTo(&form, QPoint(0, 0)), QSize(552, 408)));
}

QImage SurfacePlayArea(const TMainForm& form) {
    return SurfaceImage(*form.Surface, 24, 24, 552, 408).convertToFormat(QImage::Format_RGB32);
}

// The application's state changes and holds: a switch to or from another program.
void Switch(TMainForm& f, Qt::ApplicationState state) {
    f.ApplicationStateChanged(state);
    f.SettleActivation();
}

int ShotCount(const std::string& dir) {
    int n = 0;
    for (int i = 0; i < 100; ++i)
        if (QFileInfo::exists(QString::fromStdString(dir + "ScreenShot" + IntToStrPad(i, 2, '0') + ".bmp"))) ++n;
    return n;
}

}  // namespace

TEST_F(MainWindowTest, KeyPreviewMapsQtKeysToTheVirtualKeysOfTheKeyMap) {
    TMainForm form;
    form.show();
    form.Server->Running = true;  // only a game pauses
    // Space is the pause key; while paused a named key lifts the pause and an unnamed one
    // (Escape, 27) does not; the screenshot key F4 takes a picture and leaves the pause on.
    Press(form, Qt::Key_Space);
    EXPECT_TRUE(Paused(form));
    Press(form, Qt::Key_Escape);
    EXPECT_TRUE(Paused(form));
    Press(form, Qt::Key_F4);
    EXPECT_TRUE(Paused(form));
    EXPECT_EQ(ShotCount(Dir()), 1);
    Press(form, Qt::Key_5, Qt::KeypadModifier);  // Numeric KeyPad 5 has a name
    EXPECT_FALSE(Paused(form));

    // A held key acts once per press.
    Press(form, Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_FALSE(Paused(form));
    Press(form, Qt::Key_F4, Qt::NoModifier, true);
    EXPECT_EQ(ShotCount(Dir()), 1);

    // Letters, digits, function keys and the page keys reach the key map by their codes.
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        int32_t VirtualKey;
    } cases[] = {{Qt::Key_P, Qt::NoModifier, 80},     {Qt::Key_7, Qt::NoModifier, 55},
                 {Qt::Key_7, Qt::KeypadModifier, 103}, {Qt::Key_F12, Qt::NoModifier, 123},
                 {Qt::Key_PageUp, Qt::NoModifier, 33}, {Qt::Key_Home, Qt::NoModifier, 36},
                 {Qt::Key_Up, Qt::NoModifier, 38},     {Qt::Key_Insert, Qt::NoModifier, 45}};
    for (const auto& c : cases) {
        form.Server->Settings->KeyMap.SetKey(kaPause, c.VirtualKey);
        Press(form, c.Key, c.Mods);
        EXPECT_TRUE(Paused(form)) << c.VirtualKey;
        form.Server->Flags = 0;
    }
    form.Server->Running = false;
}

TEST_F(MainWindowTest, CaptionRulesThroughTheWindowsTitle) {
    TMainForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Zorbin 2");
    TServer& server = *form.Server;
    server.PumpMessages();
    EXPECT_EQ(form.windowTitle(), "Zorbin 2");
    server.Flags |= sfPaused;
    server.PumpMessages();
    EXPECT_EQ(form.windowTitle(), "Zorbin 2 (PAUSED)");
    server.Running = true;
    server.PumpMessages();
    EXPECT_EQ(form.windowTitle(), "Zorbin 2 (PAUSED) - Untitled");
    server.Flags = 0;
    server.Settings->SavedGameName = "/home/p/games/caf\u00e9.gub";
    server.PumpMessages();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Zorbin 2 - caf\u00e9.gub"));
    server.Running = false;
}

TEST_F(MainWindowTest, ScreenshotsAreValidBitmapsOfThePlayAreaAtBothDepths) {
    for (const char* depth : {"24", "8"}) {
        TEnv forced("ZORBIN2_COLOR_DEPTH", depth);
        TMainForm form;
        form.show();
        EXPECT_EQ(ColorDepth, std::atoi(depth));
        ASSERT_NE(form.Surface, nullptr);
        form.TakeScreenShot();
        const std::string name = Dir() + (depth[0] == '8' ? "ScreenShot01.bmp" : "ScreenShot00.bmp");
        QImage shot;
        ASSERT_TRUE(shot.load(QString::fromStdString(name), "BMP")) << name;
        const QImage shown = SurfaceImage(*form.Surface, 24, 24, 552, 408).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(552, 408));
        EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32), shown) << depth;
        // The title picture, not an empty surface.
        std::set<QRgb> colours;
        for (int y = 0; y < shown.height(); y += 8)
            for (int x = 0; x < shown.width(); x += 8) colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << depth;
    }
}

TEST_F(MainWindowTest, TheWindowShowsThePlaySurfaceAtBothDepthsRepaintingOnlyWhatIsUpdated) {
    for (const char* depth : {"24", "8"}) {
        TEnv forced("ZORBIN2_COLOR_DEPTH", depth);
        TMainForm form;
        form.show();
        ASSERT_NE(form.Surface, nullptr);
        ProcessEventsFor(2000, [&] { return ShownPlayArea(form) == SurfacePlayArea(form); });
        ASSERT_EQ(ShownPlayArea(form), SurfacePlayArea(form)) << depth;  // the title screen

        // Two sprites' rectangles are copied to the window; a change between them is not.
        const QImage before = ShownPlayArea(form);
        form.Surface->FillBox(100, 80, 24, 24, MakeRGBTriple(255, 0, 0));
        form.Surface->FillBox(300, 200, 24, 24, MakeRGBTriple(0, 0, 0));
        form.Surface->FillBox(420, 300, 30, 20, MakeRGBTriple(0, 255, 255));
        form.UpdateScreen(100, 80, 24, 24);
        form.UpdateScreen(420, 300, 30, 20);
        const QImage now = SurfacePlayArea(form);
        // The frame loop's polls after the frame.
        QElapsedTimer clock;
        clock.start();
        while (ShownPlayArea(form).copy(420, 300, 30, 20) != now.copy(420, 300, 30, 20) && clock.elapsed() < 2000)
            form.ProcessMessages(5);
        const QImage shown = ShownPlayArea(form);
        EXPECT_EQ(shown.copy(100, 80, 24, 24), now.copy(100, 80, 24, 24)) << depth;
        EXPECT_EQ(shown.copy(420, 300, 30, 20), now.copy(420, 300, 30, 20)) << depth;
        EXPECT_EQ(shown.copy(300, 200, 24, 24), before.copy(300, 200, 24, 24)) << depth;
        EXPECT_EQ(shown.pixel(110, 90), qRgb(255, 0, 0)) << depth;

        // A whole paint of the box, as a grab makes it, shows the surface as it is now.
        EXPECT_EQ(form.MainPic->grab().toImage().convertToFormat(QImage::Format_RGB32), now) << depth;
    }
}

TEST_F(MainWindowTest, TheFirstShowingLoadsWithTheSplashBarAndFreesTheSplash) {
    SplashForm = new TSplashForm;
    SplashForm->show();
    int barMax = -1, barPos = -1;
    SetStartupObserver([&](const std::string& step) {
        if (step == "free Splash" && SplashForm) {
            barMax = SplashForm->Bar->maximum();
            barPos = SplashForm->Bar->value();
        }
    });
    TMainForm form;
    form.show();
    SetStartupObserver(nullptr);
    EXPECT_EQ(SplashForm, nullptr);
    EXPECT_EQ(barMax, LoadProgressMax);
    EXPECT_EQ(barPos, LoadProgressMax);
    EXPECT_FALSE(SpriteImages[362].Pixels.empty());
    EXPECT_FALSE(KeyColor.empty());
}

TEST_F(MainWindowTest, ReloadSpritesClosesItsWindowsAndRedrawsTheTitleWhenIdleOrAsksForARepaintInAGame) {
    TMainForm form;
    form.show();
    const QImage title = SurfaceImage(*form.Surface, 24, 24, 552, 408);
    form.Surface->FillBox(0, 0, 552, 408, MakeRGBTriple(0, 0, 0));
    // The windows it closes first, the modal ones as if cancelled.
    AboutForm = new TAboutForm;
    ConfigForm = new TConfigForm;
    KeyMapForm = new TKeyMapForm;
    const std::vector<QWidget*> closed = {AboutForm, ConfigForm, KeyMapForm};
    for (QWidget* w : closed) w->show();
    form.ReloadSprites();
    for (QWidget* w : closed) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_EQ(AboutForm->result(), QDialog::Rejected);
    EXPECT_EQ(ConfigForm->result(), QDialog::Rejected);
    delete AboutForm;
    delete ConfigForm;
    delete KeyMapForm;
    AboutForm = nullptr;
    ConfigForm = nullptr;
    KeyMapForm = nullptr;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(SurfaceImage(*form.Surface, 24, 24, 552, 408), title);

    // In a game the next frame redraws the play area; the showing leaves the new surface empty.
    form.Server->Running = true;
    form.Server->Settings->Repaint = false;
    form.ReloadSprites();
    EXPECT_TRUE(form.Server->Settings->Repaint);
    ASSERT_NE(form.Surface, nullptr);
    EXPECT_EQ(SurfaceImage(*form.Surface, 24, 24, 552, 408).pixelColor(276, 120), QColor(0, 0, 0));
    form.Server->Running = false;
}

TEST_F(MainWindowTest, ClosingDuringAGameStoresTerminateAndClosesOnceTheLoopHasEnded) {
    TMainForm form;
    form.show();
    form.Server->Running = true;
    form.close();
    EXPECT_EQ(form.Server->Command, scTerminate);
    EXPECT_TRUE(form.isVisible());
    // The posted close waits while the game runs its polls.
    form.ProcessMessages(0);
    EXPECT_TRUE(form.isVisible());
    form.Server->Command = scNone;
    form.Server->Running = false;
    ProcessEventsFor(200, [&] { return !form.isVisible(); });
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Server->Command, scNone);  // no second terminate, no second question
}

TEST_F(MainWindowTest, ADropOpensItsFirstFileByItsExtension) {
    TMainForm form;
    MainForm = &form;
    ASSERT_FALSE(form.isVisible());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/games/first.gub"), QUrl::fromLocalFile("/games/second.zb2")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_EQ(form.FileDrag->FileCount(), 2);
    EXPECT_TRUE(form.isVisible());  // the saved game brings the main window up
    EXPECT_FALSE(form.Server->Running);
    MainForm = nullptr;
}

// The disk driver with a file that cannot be made: the mixer exists, its claim fails.
TEST_F(MainWindowTest, AnUnclaimableDeviceShowsTheNoticeAtActivationUntilTicked) {
    TEnv driver("SDL_AUDIODRIVER", "disk");
    TEnv file("SDL_DISKAUDIOFILE", "/nonexistent-folder/zorbin2/sound.raw");
    TMainForm form;  // the claim at creation fails silently: the notice does not exist yet
    ASSERT_NE(form.Mixer(), nullptr);
    EXPECT_FALSE(form.Mixer()->Activated());
    EXPECT_TRUE(Boxes.empty());
    WaveErrorForm = new TWaveErrorForm;
    form.Server->Settings->ShowWaveErrors = true;

    // Answers the notice once it is up.
    int shown = 0;
    QTimer answerer;
    bool tick = false;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (!WaveErrorForm->isVisible()) return;
        answerer.stop();
        ++shown;
        WaveErrorForm->NoShowBox->setChecked(tick);
        WaveErrorForm->OKBtn->click();
    });
    auto answer = [&](bool t) {
        tick = t;
        answerer.start();
    };
    answer(false);
    Switch(form, Qt::ApplicationActive);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(form.Server->Settings->ShowWaveErrors);
    EXPECT_TRUE(TRegIniFile("Software\\Zorbin 2").ReadBool("", "Show Wave Errors", false));

    Switch(form, Qt::ApplicationInactive);
    answer(true);
    Switch(form, Qt::ApplicationActive);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(form.Server->Settings->ShowWaveErrors);
    EXPECT_FALSE(TRegIniFile("Software\\Zorbin 2").ReadBool("", "Show Wave Errors", true));

    Switch(form, Qt::ApplicationInactive);
    answerer.start();
    Switch(form, Qt::ApplicationActive);
    ProcessEventsFor(50, [] { return false; });
    answerer.stop();
    EXPECT_EQ(shown, 2);  // turned off
    delete WaveErrorForm;
    WaveErrorForm = nullptr;
}

// A modal window of the program closing hands the focus back through a moment without an
// active window: that comes back before it settles and is no switch to another program.
TEST_F(MainWindowTest, TheFocusPassingBetweenOwnWindowsIsNoActivation) {
    TEnv driver("SDL_AUDIODRIVER", "disk");
    TEnv file("SDL_DISKAUDIOFILE", "/nonexistent-folder/zorbin2/sound.raw");
    TMainForm form;
    WaveErrorForm = new TWaveErrorForm;
    form.Server->Settings->ShowWaveErrors = true;
    int shown = 0;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (!WaveErrorForm->isVisible()) return;
        ++shown;
        WaveErrorForm->OKBtn->click();
    });
    answerer.start();
    Switch(form, Qt::ApplicationActive);
    EXPECT_EQ(shown, 1);

    form.Server->Flags = sfLevelActive;
    for (int churn = 0; churn < 3; ++churn) {
        form.ApplicationStateChanged(Qt::ApplicationInactive);
        form.ApplicationStateChanged(Qt::ApplicationActive);
    }
    // Left to itself, the noted state settles on the timer, outside the state's dispatch.
    ProcessEventsFor(600, [] { return false; });
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Paused(form));

    // Away for good, then back: once more.
    form.ApplicationStateChanged(Qt::ApplicationInactive);
    ProcessEventsFor(1000, [&] { return Paused(form); });
    EXPECT_TRUE(Paused(form));
    form.ApplicationStateChanged(Qt::ApplicationActive);
    ProcessEventsFor(1000, [&] { return shown == 2; });
    EXPECT_EQ(shown, 2);
    answerer.stop();
    form.Server->Flags = 0;
    delete WaveErrorForm;
    WaveErrorForm = nullptr;
}

TEST_F(MainWindowTest, WithoutAMixerTheGameRunsSilentAndLosingTheFocusStillPauses) {
    TEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TMainForm form;
    EXPECT_EQ(form.Mixer(), nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, miError);
    EXPECT_EQ(Boxes[0].Text.rfind("No sound output is available", 0), 0u) << Boxes[0].Text;
    EXPECT_EQ(Boxes[0].Text.back(), '.');
    form.show();  // the sounds load into no mixer: nothing happens

    form.Server->Flags = sfLevelActive;
    Switch(form, Qt::ApplicationActive);
    Switch(form, Qt::ApplicationInactive);
    EXPECT_TRUE(Paused(form));
    Switch(form, Qt::ApplicationActive);
    EXPECT_TRUE(Paused(form));  // the pause stays until a key lifts it
    EXPECT_EQ(Boxes.size(), 1u);  // and no notice without a mixer
    form.Server->Flags = 0;
}

TEST_F(MainWindowTest, WithASoundDeviceActivationClaimsAndDeactivationReleasesIt) {
    TEnv driver("SDL_AUDIODRIVER", "dummy");
    TMainForm form;
    ASSERT_NE(form.Mixer(), nullptr);
    EXPECT_TRUE(form.Mixer()->Activated());
    Switch(form, Qt::ApplicationActive);
    Switch(form, Qt::ApplicationInactive);
    EXPECT_FALSE(form.Mixer()->Activated());
    EXPECT_FALSE(Paused(form));  // no level in play
    Switch(form, Qt::ApplicationActive);
    EXPECT_TRUE(form.Mixer()->Activated());
}

// Back from another program or from the task bar, the window is shown again: a running game
// redraws its whole play area at its next frame. Going away asks for nothing.
TEST_F(MainWindowTest, TheWindowComingBackAsksARunningGameForAFullRepaint) {
    TMainForm form;
    form.show();
    TFlagObject& s = *form.Server->Settings;
    Switch(form, Qt::ApplicationActive);
    form.Server->Running = true;
    s.Repaint = false;
    Switch(form, Qt::ApplicationInactive);
    EXPECT_FALSE(s.Repaint);
    Switch(form, Qt::ApplicationActive);
    EXPECT_TRUE(s.Repaint) << "activation after a deactivation";

    s.Repaint = false;
    form.showMinimized();
    ProcessEventsFor(500, [&] { return form.isMinimized(); });
    ASSERT_TRUE(form.isMinimized());
    EXPECT_FALSE(s.Repaint);
    form.showNormal();
    ProcessEventsFor(500, [&] { return s.Repaint; });
    EXPECT_TRUE(s.Repaint) << "restored from minimised";

    // Without a game the title screen stands as it is.
    form.Server->Running = false;
    s.Repaint = false;
    Switch(form, Qt::ApplicationInactive);
    Switch(form, Qt::ApplicationActive);
    EXPECT_FALSE(s.Repaint);
}

// The help window is a window of the program, but reading it is being away from the game: while
// it is in front the game is as behind another program, and coming back to the game window is
// an activation like any other.
TEST_F(MainWindowTest, TheHelpWindowInFrontIsAsAnotherProgramInFront) {
    TEnv driver("SDL_AUDIODRIVER", "dummy");
    TMainForm form;
    form.show();
    ASSERT_NE(form.Mixer(), nullptr);
    SetHelpFile(std::string(ZORBIN2_BUILD_DIR) + "/help/index.html");
    form.activateWindow();
    ProcessEventsFor(1000, [&] { return form.isActiveWindow(); });
    Switch(form, Qt::ApplicationActive);
    form.Server->Running = true;
    form.Server->Flags = sfLevelActive;

    HelpContents();
    ASSERT_NE(HelpViewerWindow(), nullptr);
    ProcessEventsFor(2000, [&] { return Paused(form); });
    EXPECT_TRUE(Paused(form));
    EXPECT_FALSE(form.Mixer()->Activated());

    form.Server->Settings->Repaint = false;
    HelpViewerWindow()->close();
    form.activateWindow();
    ProcessEventsFor(2000, [&] { return form.Mixer()->Activated(); });
    EXPECT_TRUE(form.Mixer()->Activated());
    EXPECT_TRUE(form.Server->Settings->Repaint);
    EXPECT_TRUE(Paused(form));  // until a key lifts it

    FreeHelpViewer();
    SetHelpFile(std::string());
    form.Server->Flags = 0;
    form.Server->Running = false;
}

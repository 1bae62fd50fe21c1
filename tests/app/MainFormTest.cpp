/*
 * Checks the main window's menus, fixed size, screenshots, start-up and shutdown order and Options
 * command, along with the free functions that sort files by extension and choose screenshot names.
 * Some tests build a TMainForm of their own; those that need the dialogs as well call CreateForms,
 * which sets the global form pointers, and DestroyForms, which clears them again. Message boxes
 * are read from the fixture's Boxes, and start-up steps arrive through an observer. Global state
 * changed here, such as ProgramDir or the observer, has to be put back before the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "About.h"
#include "DIBSectionSE.h"
#include "Helpers.h"
#include "HelpViewer.h"
#include "MainForm.h"
#include "MainWindowFixture.h"
#include "Options.h"
#include "Program.h"
#include "Server.h"
#include "SettingsStore.h"
#include "StartupTrace.h"
#include "WaveError.h"

namespace {

// One expected menu entry. In a separator's row only the null Caption counts; its other fields are
// never compared.
struct TItem {
    const char* Name;
    const char* Caption;  // nullptr: a separator
    const char* Shortcut;
    int32_t Context;
    bool Enabled;
};

// Compares a menu with its expected rows, position by position. A failed ASSERT returns from this
// helper only, so the calling test still goes on to its next menu.
void ExpectMenu(QMenu* menu, const char* title, int32_t context, const std::vector<TItem>& items) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), title);
    EXPECT_EQ(HelpContextOf(menu->menuAction()), context) << title;
    const QList<QAction*> actions = menu->actions();
    // The sizes must match before the loop, which indexes actions by the position in items.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << title;
    for (size_t i = 0; i < items.size(); ++i) {
        QAction* a = actions[static_cast<qsizetype>(i)];
        const TItem& want = items[i];
        if (!want.Caption) {
            EXPECT_TRUE(a->isSeparator()) << title << " " << i;
            continue;
        }
        EXPECT_EQ(a->objectName(), want.Name);
        EXPECT_EQ(a->text(), want.Caption);
        // Compared as key sequences, so "Ctrl+S" is parsed and not matched as text.
        EXPECT_EQ(a->shortcut(), QKeySequence(want.Shortcut)) << want.Name;
        EXPECT_EQ(HelpContextOf(a), want.Context) << want.Name;
        EXPECT_EQ(a->isEnabled(), want.Enabled) << want.Name;
    }
}

}  // namespace

TEST_F(MainWindowTest, MenuCaptionsShortcutsHelpContextsAndEnabledStates) {
    TMainForm form;
    const QList<QAction*> bar = form.MainMenu1->actions();
    // Stops the test here if the count differs, since the next lines index the list.
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->menu(), form.MGame);
    EXPECT_EQ(bar[1]->menu(), form.MView);
    EXPECT_EQ(bar[2]->menu(), form.MHelp);
    ExpectMenu(form.MGame, "&Game", 1030,
               {{"MNew", "&New...", "", 50, true},
                {"MOpen", "&Open...", "", 60, true},
                {"MSave", "&Save", "Ctrl+S", 70, true},
                {"MSaveAs", "Save &As...", "", 70, true},
                {"", nullptr, "", 0, true},
                {"ReloadSprites2", "&Reload Sprites", "", 180, true},
                {"", nullptr, "", 0, true},
                {"Exit1", "E&xit", "", 30, true}});
    ExpectMenu(form.MView, "&View", 1100,
               {{"Options", "&Options...", "", 90, true},
                {"MHighScores", "&High Scores...", "", 1020, true},
                {"MSavedGames", "&Saved Games...", "", 80, true},
                {"", nullptr, "", 0, true},
                {"MLevelEditor", "&Level Editor", "F5", 930, true}});
    ExpectMenu(form.MHelp, "&Help", 0,
               {{"Contents1", "&Help Topics", "", 30, true},
                {"MHowToContactMe", "How To &Contact Me", "", 200, true},
                {"", nullptr, "", 0, true},
                {"About1", "&About...", "", 30, true}});
}

TEST_F(MainWindowTest, ThePlayAreaIs552By408AndTheWindowCannotBeResizedOrMaximized) {
    TMainForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Zorbin 2");
    EXPECT_EQ(form.MainPic->geometry(), QRect(0, 0, 552, 408));
    EXPECT_EQ(form.centralWidget()->size(), QSize(552, 408));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The timer has its interval from the start, but showing the window must not start it.
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_TRUE(form.acceptDrops());
}

// Only the last dot of the file name counts: "/x/my.level.gub" is a saved game, while
// "/x/a.gub.bak" is not. A dot in a folder name, as in "/x.gub/file", gives no extension, and a
// name that is nothing but ".gub" still has one.
TEST(OpenFileByExtension, TheExtensionIsTakenFromTheLastDotWithItsCase) {
    const struct {
        const char* Name;
        TFileKind Kind;
    } cases[] = {{"/games/a.gub", fkSavedGame},   {"/games/A.GUB", fkOther},      {"/x/levels.zb2", fkLevelFile},
                 {"/x/old.zbl", fkLevelFile},     {"/x/old.ZBL", fkOther},        {"/x/my.level.gub", fkSavedGame},
                 {"/x/a.gub.bak", fkOther},       {"/x/noext", fkOther},          {"/x.gub/file", fkOther},
                 {".gub", fkSavedGame},           {"", fkOther}};
    for (const auto& c : cases) EXPECT_EQ(FileKindOf(c.Name), c.Kind) << c.Name;
}

TEST(ScreenShot, NamesFillTheFirstFreeNumberAndStopAt99) {
    QTemporaryDir dir;
    const std::string saved = ProgramDir;
    // The slash is needed because file names are appended to ProgramDir directly.
    ProgramDir = dir.path().toStdString() + "/";
    // Makes an empty file; its existence alone marks the number as taken.
    auto touch = [&](const std::string& name) {
        QFile f(QString::fromStdString(ProgramDir + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(ScreenShotFileName(), ProgramDir + "ScreenShot00.bmp");
    touch("ScreenShot00.bmp");
    // Leaves a gap at 01, which must be filled first; after that 02 is skipped and 03 comes next.
    touch("ScreenShot02.bmp");
    EXPECT_EQ(ScreenShotFileName(), ProgramDir + "ScreenShot01.bmp");
    touch("ScreenShot01.bmp");
    EXPECT_EQ(ScreenShotFileName(), ProgramDir + "ScreenShot03.bmp");
    // Takes 03 to 98 with two-digit names, so that 99 is the one number left.
    for (int n = 3; n < 99; ++n) touch("ScreenShot" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".bmp");
    EXPECT_EQ(ScreenShotFileName(), ProgramDir + "ScreenShot99.bmp");
    touch("ScreenShot99.bmp");
    EXPECT_EQ(ScreenShotFileName(), ProgramDir + "ScreenShot99.bmp");  // overwritten from now on
    ProgramDir = saved;
}

TEST_F(MainWindowTest, WindowsAreMadeMainWindowFirstAndDestroyedLastFirst) {
    std::vector<std::string> steps;
    // The observer captures steps by reference, so it must be removed before this test returns. It
    // stays set through DestroyForms to record both halves in one list.
    SetStartupObserver([&](const std::string& step) {
        steps.push_back(step);
        if (step == "MainForm.FormCreate") {
            // The main window's own reference is already set; no dialog exists yet.
            EXPECT_NE(MainForm, nullptr);
            EXPECT_EQ(AboutForm, nullptr);
            EXPECT_EQ(WaveErrorForm, nullptr);
        }
    });
    CreateForms();
    EXPECT_NE(MainForm, nullptr);
    EXPECT_NE(AboutForm, nullptr);
    EXPECT_NE(WaveErrorForm, nullptr);
    DestroyForms();
    SetStartupObserver(nullptr);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(AboutForm, nullptr);
    EXPECT_EQ(WaveErrorForm, nullptr);
    // The dialogs go in exact reverse of their creation, and the main window last, freeing the
    // mixer before the server. ClaimSoundDevice comes before "create WaveErrorForm", so the notice
    // window does not exist yet at the first claim. A new window needs both a create and a destroy
    // entry here, at mirrored places.
    const std::vector<std::string> expected = {
        "create MainForm", "MainForm.FormCreate", "create Server", "create Mixer", "ClaimSoundDevice", "hook activation",
        "create SLAForm", "create AboutForm", "create OptionsForm", "create NewGameForm", "create EditorForm",
        "create KeyMapForm", "create ConfigForm", "create HighScoresForm", "create InitialsForm", "create SaveGameForm",
        "create WaveErrorForm", "destroy WaveErrorForm", "destroy SaveGameForm", "destroy InitialsForm",
        "destroy HighScoresForm", "destroy ConfigForm", "destroy KeyMapForm", "destroy EditorForm",
        "destroy NewGameForm", "destroy OptionsForm", "destroy AboutForm", "destroy SLAForm", "destroy MainForm",
        "MainForm.FormDestroy", "free Mixer", "free Surface", "free Server", "free fonts"};
    EXPECT_EQ(steps, expected);
}

TEST_F(MainWindowTest, WithoutTheDataPackageTheStartUpMessageEndsTheProgram) {
    ASSERT_TRUE(QFile::remove(Folder.filePath("Zorbin2.data")));
    // Stays empty if nothing is thrown, which tells a missing halt from a halt with code 0.
    std::optional<int32_t> code;
    try {
        // The halt arrives as an exception out of the constructor, so no window is left to
        // destroy.
        TMainForm form;
    } catch (const THalted& h) {
        code = h.Code;
    }
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("file Zorbin2.data."), std::string::npos);
    EXPECT_NE(Boxes[0].Text.find("\nzorbin2 and try"), std::string::npos);
    EXPECT_EQ(Boxes[0].Icon, miError);
}

TEST_F(MainWindowTest, EachScreenshotTakesTheNextFreeNumber) {
    TMainForm form;
    form.show();
    ASSERT_NE(form.Surface, nullptr);
    // FillBox counts from the play area's corner, so -24 reaches into the border, and 600 is 24 +
    // 552 + 24. The order matters: the next fill covers the blue inside the play area, and a shot
    // cut too far up or left would show blue at (0, 0).
    form.Surface->FillBox(-24, -24, 600, 480, MakeRGBTriple(0, 0, 255));  // outside the play area
    form.Surface->FillBox(0, 0, 552, 408, MakeRGBTriple(10, 200, 30));
    // Marks the last pixel, 552 - 1 by 408 - 1. A picture shifted or stored upside down would not
    // have this colour there.
    form.Surface->FillBox(551, 407, 1, 1, MakeRGBTriple(250, 250, 0));
    form.TakeScreenShot();
    form.TakeScreenShot();
    for (const char* name : {"ScreenShot00.bmp", "ScreenShot01.bmp"}) {
        QImage shot;
        ASSERT_TRUE(shot.load(QString::fromStdString(Dir() + name), "BMP")) << name;
        EXPECT_EQ(shot.size(), QSize(552, 408));
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(10, 200, 30));
        EXPECT_EQ(shot.pixelColor(551, 407), QColor(250, 250, 0));
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Dir() + "ScreenShot02.bmp")));
}

TEST_F(MainWindowTest, OptionsTakeEffectAndAreSavedOnlyOnOK) {
    CreateForms();
    TFlagObject& s = *MainForm->Server->Settings;
    // Starting values differ from those the dialog will enter, so a change that leaks through
    // Cancel shows up.
    s.SetTickVal(4);
    s.SetBrainpower(1);
    s.SetWaveFile(seEatBonus, "");
    // Queues the dialog's answer, so it must be called before the command is triggered: trigger()
    // returns only after the dialog has closed, and the queued call runs meanwhile. Both answers
    // enter the same values, leaving OK or Cancel as the only difference.
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, OptionsForm, [ok] {
            OptionsForm->TickBar->setValue(9);
            OptionsForm->Hard->setChecked(true);
            OptionsForm->WaveNames[seEatBonus] = "/no/such.wav";
            ok ? OptionsForm->accept() : OptionsForm->reject();
        });
    };
    answer(false);
    MainForm->Options->trigger();
    EXPECT_EQ(s.TickVal, 4);
    EXPECT_EQ(s.Brainpower, 1);
    // Getting the default -7 back shows that nothing was written under this name.
    EXPECT_EQ(TRegIniFile("Software\\Zorbin 2").ReadInteger("", "TickVal", -7), -7);

    answer(true);
    MainForm->Options->trigger();
    EXPECT_EQ(s.TickVal, 9);
    // The test never sets FrameDelay; it follows from the new TickVal, 9 giving 125.
    EXPECT_EQ(s.FrameDelay, 125);
    EXPECT_EQ(s.Brainpower, 2);
    EXPECT_EQ(s.GetWaveFile(seEatBonus), "/no/such.wav");
    const TRegIniFile ini("Software\\Zorbin 2");
    EXPECT_EQ(ini.ReadInteger("", "TickVal", -7), 9);
    EXPECT_EQ(ini.ReadInteger("", "Brainpower", -7), 2);
    EXPECT_EQ(ini.ReadString("Wavefiles", "Wavefile 02", "?"), "/no/such.wav");
    DestroyForms();
}

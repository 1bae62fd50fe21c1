// F1 in every window of the program that has help: whatever has the focus, the window's page
// (or the page of the control or group around the focus) comes up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <functional>

#include "About.h"
#include "Editor.h"
#include "HelpViewer.h"
#include "HighScoresForm.h"
#include "InitialsForm.h"
#include "JoyConfig.h"
#include "KeyMapper.h"
#include "MainWindowFixture.h"
#include "NewGameForm.h"
#include "Options.h"
#include "Program.h"
#include "SaveGame.h"
#include "SaveLevelAs.h"
#include "Server.h"
#include "WaveError.h"

namespace {

// Reduces the viewer's state to one string that compares directly with the expected pages: the
// file name of the source URL, plus "#" and the fragment when there is one. A source ending in
// help/options.html#game gives "options.html#game", one without a fragment just "editor.html". The
// result is empty when there is no viewer window or it is hidden, so "no help came up" can be
// checked too.
QString ShownPage() {
    QWidget* viewer = HelpViewerWindow();
    if (!viewer || !viewer->isVisible()) return QString();
    const QUrl source = viewer->findChild<QTextBrowser*>()->source();
    return source.fileName() + (source.hasFragment() ? "#" + source.fragment() : "");
}

// The page F1 opens in the shown window with the focus on the widget (none: no focus at all).
QString PageOfF1(QWidget* window, QWidget* focus) {
    // Drops the viewer of an earlier call, so the page read at the end can only come from this key
    // press and not from the previous row.
    FreeHelpViewer();
    // Qt gives the keyboard focus only within the active window; without this, setFocus() would
    // just be remembered and hasFocus() would stay false.
    QApplication::setActiveWindow(window);
    if (focus) {
        focus->setFocus();
        EXPECT_TRUE(focus->hasFocus()) << focus->objectName().toStdString();
    } else if (QWidget* had = QApplication::focusWidget()) {
        // Showing or activating a window can put the focus on one of its controls, so the "no
        // focus" case has to take it away again.
        had->clearFocus();
    }
    // An unaccepted key event climbs from the control to its parents, so a group or the window
    // around the focus can answer it. With no focus the window itself gets the key.
    QTest::keyClick(focus ? focus : window, Qt::Key_F1);
    return ShownPage();
}

class HelpKeyTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base comes first, so the message box recorder and the halt hook are in place while
        // the forms are created and shown.
        MainWindowTest::SetUp();
        SetHelpFile(std::string(ZORBIN2_BUILD_DIR) + "/help/index.html");
        CreateForms();
        MainForm->show();  // loads the images and fonts the windows draw with
    }
    void TearDown() override {
        // The viewer and the forms go while the recorder and the halt hook are still set; the base
        // removes those last.
        FreeHelpViewer();
        DestroyForms();
        SetHelpFile(std::string());
        MainWindowTest::TearDown();
    }
};

TEST_F(HelpKeyTest, F1OpensTheWindowsPageWhateverHasTheFocus) {
    struct TRow {
        const char* Name;
        // A function, because it runs only when its row's turn comes, just before show(); a row
        // can prepare its form here.
        std::function<QWidget*()> Window;
        std::function<QWidget*()> Focus;  // run once the window shows; nullptr: no focus
        const char* Page;
    };
    auto options = [] { return static_cast<QWidget*>(OptionsForm); };
    auto newGame = [] { return static_cast<QWidget*>(NewGameForm); };
    auto saved = [] { return static_cast<QWidget*>(SaveGameForm); };
    auto editor = [] { return static_cast<QWidget*>(EditorForm); };
    auto none = []() -> QWidget* { return nullptr; };
    const TRow rows[] = {
        // Right after it opens the focus is on the page control: the page's help, as Help gives.
        {"options, tab header", options, [] { return static_cast<QWidget*>(OptionsForm->PageControl); }, "options.html#game"},
        {"options, OK", options, [] { return static_cast<QWidget*>(OptionsForm->Button1); }, "options.html#game"},
        {"options, no focus", options, none, "options.html#game"},
        {"options, speed bar", options, [] { return static_cast<QWidget*>(OptionsForm->TickBar); }, "options.html#speed"},
        {"options, Sounds page header", options,
         [] {
             // The focus widget is the same page control as in the first row, but the expected
             // help moves from "#game" to "#soundlist" with the current page.
             OptionsForm->PageControl->setCurrentWidget(OptionsForm->TabSheet3);
             return static_cast<QWidget*>(OptionsForm->PageControl);
         },
         "options.html#soundlist"},
        {"options, Keyboard page, Cancel", options,
         [] {
             // The page stays selected after this row. The key list row that follows selects none
             // itself and depends on it, so the order of the options rows matters.
             OptionsForm->PageControl->setCurrentWidget(OptionsForm->ControlsSheet);
             return static_cast<QWidget*>(OptionsForm->Button2);
         },
         "options.html#keyboard"},
        {"options, key list", options, [] { return static_cast<QWidget*>(OptionsForm->KeyView); }, "options.html#keyboard"},
        {"editor, level box", editor, [] { return static_cast<QWidget*>(EditorForm->Lister); }, "editor.html"},
        {"editor, last level", editor, [] { return static_cast<QWidget*>(EditorForm->LLevel); }, "editor.html"},
        {"editor, no focus", editor, none, "editor.html"},
        {"new game, OK", newGame, [] { return static_cast<QWidget*>(NewGameForm->OKBtn); }, "newgame.html"},
        {"new game, a game type", newGame, [] { return static_cast<QWidget*>(NewGameForm->One); }, "newgame.html#type"},
        {"new game, a colour", newGame, [] { return static_cast<QWidget*>(NewGameForm->TrackBar2); }, "newgame.html#colors"},
        {"new game, custom lives", newGame, [] { return static_cast<QWidget*>(NewGameForm->LivesCustom); }, "newgame.html#lives"},
        {"new game, level file", newGame, [] { return static_cast<QWidget*>(NewGameForm->FileCombo); }, "newgame.html#levels"},
        {"new game, no focus", newGame, none, "newgame.html"},
        {"saved games, OK", saved, [] { return static_cast<QWidget*>(SaveGameForm->OKBtn); }, "savedgames.html#browser"},
        {"saved games, Up", saved, [] { return static_cast<QWidget*>(SaveGameForm->UpFolderBtn); }, "savedgames.html#browser"},
        {"saved games, file list", saved, [] { return static_cast<QWidget*>(SaveGameForm->PTShellList); }, "savedgames.html#browser"},
        {"saved games, Options page header", saved,
         [] {
             // This switch also outlasts its row, which is why the rows expecting "#browser" stand
             // before it.
             SaveGameForm->PageControl->setCurrentWidget(SaveGameForm->Options);
             return static_cast<QWidget*>(SaveGameForm->PageControl);
         },
         "savedgames.html#change"},
        {"high scores, OK", [] { return static_cast<QWidget*>(HighScoresForm); },
         [] { return static_cast<QWidget*>(HighScoresForm->OKBtn); }, "highscores.html"},
        {"high scores, no focus", [] { return static_cast<QWidget*>(HighScoresForm); }, none, "highscores.html"},
        {"initials, a box",
         [] {
             // Done in Window and not in Focus, so that the flags are set before the form is
             // shown.
             InitialsForm->ClearQualified();
             InitialsForm->Qualified[0] = true;
             return static_cast<QWidget*>(InitialsForm);
         },
         [] { return static_cast<QWidget*>(InitialsForm->Edit1); }, "highscores.html"},
        {"joystick wizard, Next", [] { return static_cast<QWidget*>(ConfigForm); },
         [] { return static_cast<QWidget*>(ConfigForm->NextBtn); }, "options.html#joysticks"},
        {"about, OK", [] { return static_cast<QWidget*>(AboutForm); },
         [] { return static_cast<QWidget*>(AboutForm->OKBtn); }, "index.html"},
        {"about, no focus", [] { return static_cast<QWidget*>(AboutForm); }, none, "index.html"},
        {"sound notice, check box", [] { return static_cast<QWidget*>(WaveErrorForm); },
         [] { return static_cast<QWidget*>(WaveErrorForm->NoShowBox); }, "sound.html"},
        {"save level as, list", [] { return static_cast<QWidget*>(SLAForm); },
         [] { return static_cast<QWidget*>(SLAForm->LevelList); }, "editor.html"},
    };
    for (const TRow& row : rows) {
        QWidget* window = row.Window();
        window->show();
        // Focus() is evaluated as an argument, so any page switch it makes is done before PageOfF1
        // sets the focus. The check is non-fatal: a failing row is reported by name and the others
        // still run.
        EXPECT_EQ(PageOfF1(window, row.Focus()).toStdString(), row.Page) << row.Name;
        window->hide();
    }
    // The base fixture records message boxes here, so this covers the setup and every row.
    EXPECT_TRUE(Boxes.empty());
}

// In the key-capture popup F1 is the key pressed: it is bound to the action, and no help opens.
TEST_F(HelpKeyTest, F1InTheKeyPopupIsTheKeyItTakes) {
    OptionsForm->show();
    OptionsForm->PageControl->setCurrentWidget(OptionsForm->ControlsSheet);
    QApplication::setActiveWindow(OptionsForm);
    OptionsForm->KeyView->setFocus();
    OptionsForm->KeyView->setCurrentItem(OptionsForm->KeyView->topLevelItem(8));  // Pause
    // Calls the handler directly instead of simulating the mouse; the current item set above is
    // the action to be rebound.
    OptionsForm->KeyViewDoubleClick();
    // Fatal, since the key press below means nothing unless the popup is open.
    ASSERT_TRUE(KeyMapForm->isVisible());
    // Starts without a viewer, so that the empty page expected below speaks for this key press
    // alone.
    FreeHelpViewer();
    QTest::keyClick(KeyMapForm, Qt::Key_F1);
    EXPECT_FALSE(KeyMapForm->isVisible());
    // Column 1 of the same item shows the key now bound, which tells a taken key from a popup that
    // merely closed.
    EXPECT_EQ(OptionsForm->KeyView->topLevelItem(8)->text(1), "F1");
    EXPECT_EQ(ShownPage(), "");
    OptionsForm->hide();
}

}  // namespace

// Captions and their access keys, window by window, as the windows are made: each exactly its
// own text. Two captions shown together may share an access key (Alt with the letter then moves
// between them), so a caption is never changed to give it a key of its own. The main window's
// menus are checked with their help contexts in tests/app/MainFormTest.cpp.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "About.h"
#include "Editor.h"
#include "HighScoresForm.h"
#include "InitialsForm.h"
#include "JoyConfig.h"
#include "KeyMapper.h"
#include "MainWindowFixture.h"
#include "NewGameForm.h"
#include "Options.h"
#include "SaveGame.h"
#include "SaveLevelAs.h"
#include "Splash.h"
#include "WaveError.h"

namespace {

// Holds a table of windows, each with the texts its components must show, and checks every row
// against a freshly built window. Each table entry carries a factory; the test calls it, finds
// each component by its object name and hands it to Shown, which picks the right property by the
// component's Qt type. TWhat says which of a component's texts is meant, so one component can have
// several rows, as SaveBtn has for its text and its hint. The test only reads the windows: it
// neither shows them nor clicks anything.
enum TWhat { wCaption, wHint, wItems };

// One expected text. Text is compared whole, with the "&" that marks the access key, so a moved or
// lost "&" fails just as a changed word does.
struct TCaption {
    const char* Name;  // the component; empty: the window itself
    const char* Text;
    // The default lets a plain row give only name and text; hints and item lists name their kind.
    TWhat What = wCaption;
};

// The caption a component shows: a button's or label's text, a group's or menu's title, a
// page's tab, an action's text, a window's title; its hint; or its rows or columns, joined by "|".
QString Shown(QWidget* window, QObject* object, TWhat what) {
    // Null for an object that is no widget, such as a QAction; the hint branch tests for that, and
    // the caption branch finds actions by a cast of their own.
    auto* widget = qobject_cast<QWidget*>(object);
    if (what == wHint) return widget ? widget->toolTip() : QString();
    // One string stands for the whole list, so a missing, extra or reordered item fails the
    // comparison. The joystick box, for example, gives "Joystick 1|Joystick 2".
    if (what == wItems) {
        QStringList items;
        if (auto* combo = qobject_cast<QComboBox*>(object))
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        // For a tree the header's column titles are taken, not its rows: KeyView gives
        // "Action|Key".
        if (auto* tree = qobject_cast<QTreeWidget*>(object))
            for (int i = 0; i < tree->columnCount(); ++i) items << tree->headerItem()->text(i);
        // An object that is neither a combo box nor a tree gives an empty string, which matches no
        // wItems row in the table.
        return items.join('|');
    }
    // The window itself comes first, since its title is not found by any of the casts below.
    if (object == window) return window->windowTitle();
    // The casts name unrelated Qt classes, so at most one of them matches an object. This lets the
    // table list a menu such as File1 and an action such as New1 in the same way.
    if (auto* a = qobject_cast<QAction*>(object)) return a->text();
    if (auto* m = qobject_cast<QMenu*>(object)) return m->title();
    if (auto* g = qobject_cast<QGroupBox*>(object)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(object)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(object)) return l->text();
    // A tab page has no caption of its own; its text is kept by the QTabWidget that holds it. Each
    // tab widget in the window is asked for the page's index, and -1 means the page is not one of
    // its own.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (const int page = tabs->indexOf(widget); page >= 0) return tabs->tabText(page);
    // A text no row expects, so a component of a kind not handled above fails with a readable
    // value instead of passing as empty.
    return QStringLiteral("(no caption)");
}

// A window's rows with the means to build it. Window is only the label put into failure messages.
struct TWindowCaptions {
    const char* Window;
    std::function<std::unique_ptr<QWidget>()> Make;
    std::vector<TCaption> Captions;
};

// Wraps the construction of TForm in a function, so filling the table builds no window. The lambda
// returns a pointer to TForm, which std::function converts to one to QWidget; TForm must therefore
// derive from QWidget and need no constructor arguments.
template <typename TForm>
std::function<std::unique_ptr<QWidget>()> Make() {
    return [] { return std::make_unique<TForm>(); };
}

}  // namespace

// To cover a new component, add a row with its object name; for a new window, add an entry with
// Make and its form type. The order of rows matters only for the order of failures.
TEST_F(MainWindowTest, EveryCaptionAndAccessKeyIsTheWindowsOwn) {
    // Names need be unique only within one window: Label1 and Button2 occur in several entries
    // with different texts, because each search starts from its own window.
    const TWindowCaptions windows[] = {
        {"new game",
         Make<TNewGameForm>(),
         {{"", "New Game"},
          {"NumberBox", "Type of game"},
          {"One", "&One Player"},
          {"Two", "&Two Player"},
          {"TwoCoop", "T&wo Player Cooperative"},
          {"TwoComp", "Two Player Co&mpetitive"},
          {"ColorBox", "Colors"},
          {"Label1", "Player &1:"},
          {"Label2", "Player &2:"},
          {"StartLivesBox", "Starting Lives"},
          {"LivesDefault", "&Start with default # of lives specified by level file"},
          {"LivesCustom", "S&tart with custom # of lives:"},
          {"LevelBox", "Level file"},
          {"LF_Default", "&Default"},
          {"LF_Custom", "&Custom"},
          {"BrowseBtn", "&Browse..."},
          {"OKBtn", "OK"},
          {"CancelBtn", "Cancel"},
          {"HelpBtn", "&Help"}}},
        {"saved games",
         Make<TSaveGameForm>(),
         {{"", "Zorbin 2 Saved Games"},
          {"UpFolderBtn", "Up One Level", wHint},
          {"Information", "Information"},
          {"GroupBox1", "General information"},
          {"Label1", "File:"},
          {"Label2", "File Version:"},
          {"Label3", "Game Type:"},
          {"GroupBox3", "Player information"},
          {"Label4", "Lives:"},
          {"Label5", "Level:"},
          {"Label6", "Score:"},
          {"Options", "Options"},
          {"GroupBox2", "Colors"},
          {"Label7", "Player &1:"},
          {"Label8", "Player &2:"},
          {"GroupBox4", "Level file"},
          {"LF_Default", "&Use default"},
          {"LF_Custom", "&Use Custom"},
          {"BrowseBtn", "&Browse..."},
          {"SaveBtn", "&Save Changes"},
          {"SaveBtn", "Saves changes made to the selected game", wHint},
          {"OKBtn", "OK"},
          {"Button2", "&Help"}}},
        {"options",
         Make<TOptionsForm>(),
         {{"", "Options"},
          {"MiscSheet", "Game"},
          {"SpeedGroup", "&Speed"},
          {"FasterLabel", "Faster"},
          {"SlowerLabel", "Slower"},
          {"SubDivLow", "&Low"},
          {"SubDivHigh", "&High"},
          {"SoundGroup", "Sound effects"},
          {"SoundEffectsBox", "&Play Sound Effects"},
          {"AIGroup", "Ghost Intelligence"},
          {"Easy", "&Easy"},
          {"Medium", "&Medium"},
          {"Hard", "H&ard"},
          {"FPSGroup", "Score bar"},
          {"FPSBox", "&Display Frames Per Second"},
          {"TabSheet2", "Controls"},
          {"GroupBox3", "Player 1"},
          {"Key_1", "&Keyboard"},
          {"Joy1_1", "Joystick &1"},
          {"Joy2_1", "Joystick &2"},
          {"GroupBox4", "Player 2"},
          {"Key_2", "K&eyboard"},
          {"Joy1_2", "&Joystick 1"},
          {"Joy2_2", "J&oystick 2"},
          {"ControlsSheet", "Keyboard"},
          {"Label6", "Double-click an action to assign it to a new key:"},
          {"KeyView", "Action|Key", wItems},
          {"DefaultBtn", "&Default"},
          {"TabSheet1", "Joysticks"},
          {"GroupBox5", "Joystick calibration"},
          {"JoyBox", "Joystick 1|Joystick 2", wItems},
          {"CalibrateBtn", "C&alibrate"},
          {"Button4", "&Reset"},
          {"Label2", "&Sensitivity:"},
          {"HighLabel", "High"},
          {"LowLabel", "Low"},
          {"Appearance", "Appearance"},
          {"GroupBox6", "Level textures:"},
          {"LT_Ordered", "&Normal Order"},
          {"LT_Random", "&Random"},
          {"LT_Preset", "&Preset:"},
          {"Label7", "Preview:"},
          {"TabSheet3", "Sounds"},
          {"GroupBox8", "Sound effects"},
          {"WF_Enable", "&Enabled"},
          {"WF_Default", "Use &default sound"},
          {"WF_Custom", "Use &custom wave file:"},
          {"WF_Browse", "&Browse..."},
          {"Button1", "OK"},
          {"Button2", "&Cancel"},
          {"HelpBtn", "&Help"}}},
        {"key capture", Make<TKeyMapForm>(), {{"Label1", "Press New Key"}}},
        {"joystick wizard",
         Make<TConfigForm>(),
         {{"", "Joystick Calibration"}, {"NextBtn", "&Next >"}, {"Button1", "&Cancel"}}},
        {"level editor",
         Make<TEditorForm>(),
         {{"File1", "&File"},
          {"New1", "&New"},
          {"Open1", "&Open..."},
          {"MSave", "&Save"},
          {"MSaveAs", "Save &As..."},
          {"MReturn", "&Return"},
          {"MClose", "&Close"},
          {"Level1", "&Level"},
          {"SaveLevelAs1", "&Save As..."},
          {"MClear", "C&lear"},
          {"MCycle", "&Cycle Display Texture"},
          {"MDisplay", "Display &Texture"},
          {"Help1", "&Help"},
          {"MHelpTopics", "&Help Topics"},
          {"MHowToContactMe", "How To &Contact Me"},
          {"MLevelEditing", "&Level Editing"},
          {"About1", "&About..."},
          {"Label1", "Last Level:"},
          {"Label2", "Default Lives:"},
          {"ToolBlock", "Block", wHint},
          {"ToolBlank", "Blank", wHint},
          {"ToolHorizontalWarpTube", "Horizontal WarpTube", wHint},
          {"ToolBall", "Ball", wHint},
          {"ToolPowerBall", "PowerBall", wHint},
          {"ToolVerticalWarpTube", "Vertical WarpTube", wHint},
          {"ToolTeleporter", "Teleporter", wHint},
          {"ToolPlayer1Start", "Player 1 Start", wHint},
          {"ToolPlayer2Start", "Player 2 Start", wHint},
          {"ToolRedGhost", "Red Ghost", wHint},
          {"ToolBlueGhost", "Blue Ghost", wHint},
          {"ToolGreenGhost", "Green Ghost", wHint},
          {"ToolKhakiGhost", "Khaki Ghost", wHint},
          {"ToolYellowGhost", "Yellow Ghost", wHint},
          {"ToolGhostSpawner", "Ghost Spawner", wHint}}},
        {"save level as",
         Make<TSLAForm>(),
         {{"", "Save Level As"}, {"Button1", "&OK"}, {"Button2", "&Cancel"}, {"Button3", "&Help"}}},
        {"high scores",
         Make<THighScoresForm>(),
         {{"", "Zorbin 2 High Scores"}, {"OKBtn", "OK"}, {"Button2", "&Clear"}}},
        {"initials",
         Make<TInitialsForm>(),
         {{"", "New High Score"},
          {"Label3", "Enter your intials and click OK to have them included in the high scores list."},
          {"Label1", "Player 1:"},
          {"Label2", "Player 2:"},
          {"Button1", "OK"},
          {"Button2", "Cancel"}}},
        {"sound error",
         Make<TWaveErrorForm>(),
         {{"", "Sound Error"},
          {"NoShowBox", "&Don't show this message again."},
          {"OKBtn", "OK"},
          {"Button2", "&Help"}}},
        {"about", Make<TAboutForm>(), {{"OKBtn", "OK"}}},
        {"splash", Make<TSplashForm>(), {{"lblTitle", "Zorbin 2"}, {"Label5", "Loading..."}}},
    };
    for (const TWindowCaptions& w : windows) {
        // Built here and destroyed at the end of the pass, so one window of the table exists at a
        // time and none can affect the next.
        const std::unique_ptr<QWidget> window = w.Make();
        for (const TCaption& c : w.Captions) {
            // An empty name is told by its first character being the terminating zero. findChild
            // searches through nested children too, so a button inside a group on a tab page is
            // found by name alone.
            QObject* object = *c.Name ? window->findChild<QObject*>(QLatin1String(c.Name)) : window.get();
            // A missing component ends the test at once, with the window and the name in the
            // message; there would be nothing to read a text from.
            ASSERT_NE(object, nullptr) << w.Window << ": no " << c.Name;
            // A wrong text is only recorded, so one run lists the differing captions across the
            // windows. toStdString turns the QString into UTF-8, and the comparison with Text is
            // by content, not by pointer.
            EXPECT_EQ(Shown(window.get(), object, c.What).toStdString(), c.Text) << w.Window << ": " << c.Name;
        }
    }
}

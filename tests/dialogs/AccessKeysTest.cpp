// Access keys: within what one window shows at a time, and within each menu, no two captions
// may share one, or Alt with that letter only moves the focus between them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "About.h"
#include "Editor.h"
#include "HighScoresForm.h"
#include "InitialsForm.h"
#include "JoyConfig.h"
#include "KeyMapper.h"
#include "MainForm.h"
#include "MainWindowFixture.h"
#include "NewGameForm.h"
#include "Options.h"
#include "SaveGame.h"
#include "SaveLevelAs.h"
#include "WaveError.h"

namespace {

// A line such as `new game: Alt+T shared by "&Two Player" "S&tart ..."` for each access key
// that more than one of the captions uses.
void Clashes(const std::string& where, const std::vector<QString>& captions, std::vector<std::string>& out) {
    // Captions grouped by the key they claim, such as "Alt+T". The map is sorted by that text, so
    // the report comes out in the same order every run. Two identical captions count as two users.
    std::map<QString, std::vector<QString>> byKey;
    for (const QString& caption : captions) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        // A caption without an access key gives an empty sequence. It is left out, or all such
        // captions would seem to clash.
        if (!key.isEmpty()) byKey[key.toString()].push_back(caption);
    }
    for (const auto& [key, users] : byKey) {
        if (users.size() < 2) continue;
        std::string line = where + ": " + key.toStdString() + " shared by";
        for (const QString& u : users) line += " \"" + u.toStdString() + "\"";
        out.push_back(line);
    }
}

// The captions that the window shows with its pages as they are now, its menu bar's titles
// included.
std::vector<QString> ShownCaptions(QWidget* window) {
    std::vector<QString> captions;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, since the test never shows these
        // windows and isVisible would be false throughout. Widgets on a stack's other pages drop
        // out here.
        if (!w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) captions.push_back(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) captions.push_back(g->title());
        // A label's access key moves the focus to its buddy, so a label without one claims no key.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) captions.push_back(l->text());
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions()) captions.push_back(a->text());
    }
    return captions;
}

// Checks a window once per page of each stack, together with everything outside that stack, and
// then menu by menu. With several stacks, one is stepped while the others stay on their current
// page. A clash outside the stack is reported again for every page.
void WindowClashes(const std::string& name, QWidget* window, std::vector<std::string>& out) {
    const auto stacks = window->findChildren<QStackedWidget*>();
    if (stacks.isEmpty()) Clashes(name, ShownCaptions(window), out);
    for (QStackedWidget* stack : stacks) {
        const int kept = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            Clashes(name + " page " + stack->widget(i)->objectName().toStdString(), ShownCaptions(window), out);
        }
        // Puts the page back, so that the next stack is checked with this one as it was.
        stack->setCurrentIndex(kept);
    }
    // An open menu handles its own access keys, so its entries compete with each other and not
    // with the window. Hidden entries and separators cannot be chosen and are skipped.
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        std::vector<QString> items;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) items.push_back(a->text());
        Clashes(name + " menu " + menu->title().toStdString(), items, out);
    }
}

}  // namespace

TEST_F(MainWindowTest, NoTwoCaptionsShownTogetherShareAnAccessKey) {
    TMainForm main;
    std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> windows;
    windows.emplace_back("editor", std::make_unique<TEditorForm>());
    windows.emplace_back("new game", std::make_unique<TNewGameForm>());
    windows.emplace_back("options", std::make_unique<TOptionsForm>());
    windows.emplace_back("key capture", std::make_unique<TKeyMapForm>());
    windows.emplace_back("joystick wizard", std::make_unique<TConfigForm>());
    windows.emplace_back("high scores", std::make_unique<THighScoresForm>());
    windows.emplace_back("initials", std::make_unique<TInitialsForm>());
    windows.emplace_back("saved games", std::make_unique<TSaveGameForm>());
    windows.emplace_back("sound error", std::make_unique<TWaveErrorForm>());
    windows.emplace_back("save level as", std::make_unique<TSLAForm>());
    windows.emplace_back("about", std::make_unique<TAboutForm>());

    std::vector<std::string> clashes;
    WindowClashes("main window", &main, clashes);
    for (auto& [name, window] : windows) WindowClashes(name, window.get(), clashes);
    // Joins the clashes into one text, so that a single failure lists them all.
    std::string all;
    for (const std::string& c : clashes) all += c + "\n";
    EXPECT_TRUE(clashes.empty()) << all;
}

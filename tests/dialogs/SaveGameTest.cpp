// The saved-games browser: what it shows of a record, what counts as a saved game, and the
// rewrite of the colours and the level file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "DialogModule.h"
#include "IsolatedSettings.h"
#include "MessageBox.h"
#include "NewGames.h"
#include "SaveGame.h"
#include "SettingsStore.h"
#include "TestApp.h"

namespace {

// Builds a plain, unscrambled record. The two players get different lives, scores, colours and
// levels, so that a value taken from the wrong player shows up in the label checks.
TGameSetup Record(uint8_t type) {
    TGameSetup r;
    r.Magic = {'G', 'U', 'B'};
    r.VersionMajor = 1;
    r.VersionMinor = 5;
    r.Key = 0x5A;
    r.Lives = {2, -1};  // player 2 is out of the game; player 1 plays on
    r.Scores = {123456, 789};
    r.Colors = {3, 6};
    // Levels are stored from 0 and shown from 1: the 4 here is expected as "5" and the 9 as "10".
    r.Levels = {4, 9};
    r.CurrentPlayer = 0;
    r.TypeInPlay = type == gtTwo ? uint8_t{gtOne} : type;  // turns end when a player is out
    r.TypeChosen = type;
    r.SetLevelFile("/levels/mine.zb2");
    // Not zero, so that it can be told from a field that was merely cleared when the file is
    // written back.
    r.Reserved288 = 0x01020304;
    return r;
}

// Takes the record by value: the scrambling happens in the copy, and the caller's record stays
// plain for later comparison.
std::vector<uint8_t> FileOf(TGameSetup r) {
    ScrambleSavedGame(r);
    const TGameSetup::TBytes b = r.Bytes();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Gives each test its own folder, settings and form. Message boxes are recorded and answered with
// OK, so no test waits for a user and a test can check that none came up.
class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // When this fails, the test body is skipped but TearDown still runs; resetting the empty
        // form pointer there does no harm.
        ASSERT_TRUE(Folder.isValid());
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(c);
            return mrOK;
        });
        FormPtr = std::make_unique<TSaveGameForm>();
        FormPtr->SetFolder(Folder.path().toStdString());
    }
    void TearDown() override {
        // The form goes first, while the recorder, the folder and the settings it may use are
        // still there. The recorder captures this fixture, so it must be taken out before the
        // fixture is destroyed.
        FormPtr.reset();
        SetMessageBoxRecorder(nullptr);
    }

    // Creates the file or replaces one of the same name. The QFile closes as it goes out of scope,
    // so the bytes are on disk before the caller hands the returned path to the form.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = Folder.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    std::string Text(QLabel* label) const { return label->text().toStdString(); }

    // Made before SetUp creates the form and destroyed after TearDown has removed it, so the form
    // never runs without it.
    TIsolatedSettings Settings;
    QTemporaryDir Folder;
    std::vector<TMessageBoxCall> Boxes;
    std::unique_ptr<TSaveGameForm> FormPtr;
    TSaveGameForm& Form() { return *FormPtr; }
};

}  // namespace

// Each case overwrites the same game.gub, so the form must read the file again even though the
// path has not changed. The change handler is called directly, so the test does not depend on
// whether selecting from code signals a change.
TEST_F(SaveGameTest, ARecordIsShownPerPlayerAndGameType) {
    const struct {
        uint8_t Type;
        const char* TypeName;
        int Players;
        const char* Level2;  // player 2's level: their own only when taking turns
    } cases[] = {{gtOne, "One Player", 1, ""},
                 {gtTwo, "Two Player", 2, "10"},
                 {gtTwoCoop, "Two Player Cooperative", 2, "5"},
                 {gtTwoComp, "Two Player Competitive", 2, "5"}};
    for (const auto& c : cases) {
        const std::string path = Write("game.gub", FileOf(Record(c.Type)));
        Form().SelectItem(path);
        Form().PTShellListChange();
        EXPECT_EQ(Text(Form().FileLabel), "game.gub");
        // The minor version is padded to two digits: 1 and 5 give "1.05".
        EXPECT_EQ(Text(Form().VersionLabel), "1.05");
        EXPECT_EQ(Text(Form().GameTypeLabel), c.TypeName);
        // Stops here on a mismatch, since the second player's entry is picked by index below.
        ASSERT_EQ(Form().PlayerBox->count(), c.Players) << c.TypeName;
        EXPECT_EQ(Text(Form().LivesLabel), "3");
        EXPECT_EQ(Text(Form().LevelLabel), "5");
        EXPECT_EQ(Text(Form().ScoreLabel), "123456");
        if (c.Players == 2) {
            Form().PlayerBox->setCurrentIndex(1);
            Form().UpdatePlayerInfo();
            // One more than the stored number is shown: 2 gives "3" above, and -1 gives "0" here.
            EXPECT_EQ(Text(Form().LivesLabel), "0");  // out of lives
            EXPECT_EQ(Text(Form().LevelLabel), c.Level2) << c.TypeName;
            EXPECT_EQ(Text(Form().ScoreLabel), "789");
        }
        // Both colours are shown whatever the game type, so even the one-player record puts 6 on
        // the second bar.
        EXPECT_EQ(Form().TrackBar1->value(), 3);
        EXPECT_EQ(Form().TrackBar2->value(), 6);
        EXPECT_TRUE(Form().LF_Custom->isChecked());
        EXPECT_EQ(Form().FileCombo->currentText().toStdString(), "/levels/mine.zb2");
        EXPECT_TRUE(Form().SaveBtn->isEnabled());
    }
}

// Each bad file breaks one condition only: the case of the magic, the type, a colour or the
// length; the last has no bytes at all. The form must refuse them without a message box and clear
// all it showed of the record before.
TEST_F(SaveGameTest, WhatIsNoSavedGameShowsItsNameAndNothingElse) {
    std::vector<uint8_t> lower = FileOf(Record(gtOne));
    // The three magic bytes stand unscrambled in the file, so they can be overwritten as they are.
    lower[0] = 'g';
    lower[1] = 'u';
    lower[2] = 'b';
    std::vector<uint8_t> badType = FileOf(Record(gtOne));
    // The scrambling combines a byte with the key by exclusive or, so 4 ^ 0x5A = 0x5E is stored to
    // make the form read a 4 here. The colour below works the same way: 9 ^ 0x5A = 0x53.
    badType[30] = static_cast<uint8_t>(4 ^ 0x5A);
    std::vector<uint8_t> badColour = FileOf(Record(gtOne));
    badColour[24] = static_cast<uint8_t>(9 ^ 0x5A);
    std::vector<uint8_t> shortFile = FileOf(Record(gtOne));
    // The magic, type and colours all lie within the first 200 bytes and stay valid, so only the
    // length can give this file away.
    shortFile.resize(200);
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"lower.gub", lower}, {"type.gub", badType}, {"colour.gub", badColour}, {"short.gub", shortFile}, {"empty.gub", {}}};
    for (const auto& [name, bytes] : files) {
        // A valid record first, so that what is left of it would show.
        Form().SelectItem(Write("valid.gub", FileOf(Record(gtTwo))));
        Form().PTShellListChange();
        // Without this, the checks below could pass simply because nothing had ever been shown.
        ASSERT_TRUE(Form().SaveBtn->isEnabled());
        Form().SelectItem(Write(name, bytes));
        Form().PTShellListChange();
        EXPECT_EQ(Text(Form().FileLabel), name);
        EXPECT_EQ(Text(Form().VersionLabel), "") << name;
        EXPECT_EQ(Text(Form().GameTypeLabel), "") << name;
        EXPECT_EQ(Form().PlayerBox->count(), 0) << name;
        EXPECT_FALSE(Form().PlayerBox->isEnabled());
        EXPECT_EQ(Text(Form().LivesLabel), "");
        EXPECT_FALSE(Form().TrackBar1->isEnabled());
        // The valid record had put this bar on 3, so 0 shows that it was reset and not just
        // disabled.
        EXPECT_EQ(Form().TrackBar1->value(), 0);
        EXPECT_FALSE(Form().FileCombo->isEnabled());
        EXPECT_FALSE(Form().SaveBtn->isEnabled()) << name;
    }
    EXPECT_TRUE(Boxes.empty());
    // A folder, or nothing selected: "(none)".
    ASSERT_TRUE(QDir(Folder.path()).mkdir("sub"));
    Form().SelectItem(Folder.path().toStdString() + "/sub");
    Form().PTShellListChange();
    EXPECT_EQ(Text(Form().FileLabel), "(none)");
    EXPECT_FALSE(Form().BrowseBtn->isEnabled());
    Form().SetFolder(Folder.path().toStdString());
    EXPECT_EQ(Text(Form().FileLabel), "(none)");
}

// Compares the whole record after a save, so a change to any compared field other than the edited
// colour, the level file and the key fails the test. It goes on to a custom level file and then to
// a save that cannot succeed.
TEST_F(SaveGameTest, SaveChangesRewritesColoursAndLevelFileOnly) {
    const TGameSetup original = Record(gtTwoComp);
    const std::string path = Write("edit.gub", FileOf(original));
    Form().SelectItem(path);
    Form().PTShellListChange();
    Form().TrackBar1->setValue(5);
    // The default choice is stored as an empty level file name, which is what the expected record
    // gets below.
    Form().LF_Default->setChecked(true);
    Form().SaveBtnClick();
    EXPECT_TRUE(Boxes.empty());

    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // Must hold before the copy below, which writes as many bytes as were read into an array of
    // fixed size.
    ASSERT_EQ(data.size(), TGameSetup::Size);
    TGameSetup::TBytes bytes{};
    std::copy(data.begin(), data.end(), bytes.begin());
    TGameSetup read = TGameSetup::FromBytes(bytes);
    EXPECT_EQ(std::string(data.constData(), 3), "GUB");
    // The key itself is stored plain at byte 6; otherwise the file could not be unscrambled after
    // reading.
    EXPECT_EQ(static_cast<uint8_t>(data[6]), read.Key);
    // Scrambling is its own inverse: the call that FileOf uses to scramble a record turns this one
    // back to plain.
    ScrambleSavedGame(read);
    TGameSetup expected = original;
    expected.Colors = {5, 6};
    expected.SetLevelFile("");
    // A save may pick another key, so the one found in the file is accepted.
    expected.Key = read.Key;
    EXPECT_EQ(read, expected);
    // The record shown stays plain.
    EXPECT_EQ(Form().GameRecord, expected);

    // A custom level file, and a file that can no longer be written.
    Form().LF_Custom->setChecked(true);
    Form().FileCombo->setEditText("/other/set.zb2");
    Form().SaveBtnClick();
    // Loads the file again, so the two checks that follow see what reached the disk and not what
    // was left in the controls.
    Form().PTShellListChange();
    EXPECT_EQ(Form().GameRecord.GetLevelFile(), "/other/set.zb2");
    EXPECT_EQ(Form().FileCombo->currentText().toStdString(), "/other/set.zb2");
    ASSERT_TRUE(QDir(Folder.path()).mkdir("gone"));
    // Put in a folder of its own, so that the folder can be removed after the record is loaded.
    // Opening the file for writing then fails because its parent is missing, whatever rights the
    // test runs with.
    const std::string lost = Write("gone/lost.gub", FileOf(original));
    Form().SelectItem(lost);
    Form().PTShellListChange();
    ASSERT_TRUE(QDir(Folder.path() + "/gone").removeRecursively());
    Form().SaveBtnClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Unable to save changes to file:\r\n" + lost);
    EXPECT_EQ(Boxes[0].Icon, miError);
    // The failed save must leave the form's record plain and with its old values.
    EXPECT_EQ(Form().GameRecord.Colors, (std::array<uint8_t, 2>{3, 6}));
    EXPECT_EQ(Form().GameRecord.Magic, (std::array<uint8_t, 3>{'G', 'U', 'B'}));
}

// What the user does in the folder list, with the mouse and with the keys; each step shows the
// chosen file's record, or clears it when nothing is chosen.
TEST_F(SaveGameTest, TheMouseAndTheKeysChooseAlike) {
    Write("a.gub", FileOf(Record(gtOne)));
    Write("b.gub", FileOf(Record(gtTwo)));
    Form().show();
    QListView* list = Form().PTShellList;
    const QModelIndex root = list->rootIndex();
    // QFileSystemModel reads a folder in the background, so events are processed until both files
    // have arrived. The limit on rounds turns a missing file into a failure instead of a hang.
    for (int i = 0; i < 500 && Form().ShellModel->rowCount(root) < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(Form().ShellModel->rowCount(root), 2);
    // The model sorts by name once it has settled; the key steps need that order now.
    Form().ShellModel->sort(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form().ShellModel->index(0, 0, root).data().toString(), "a.gub");
    // Looks the item up at every call, so the point is right for the layout at that moment.
    const auto itemAt = [&](const char* name) {
        return list->visualRect(Form().ShellModel->index(Folder.filePath(name))).center();
    };
    // Mouse events go to the viewport, whose coordinates visualRect uses; key events go to the
    // list itself.
    const auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    };
    const auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
    };
    const QPoint empty(4, list->viewport()->height() - 4);
    // The steps build on each other and must stay in this order. Clicking empty space clears the
    // selection but leaves the current item, so clicking that item again changes the selection
    // only; a form that followed just the current item would miss it.
    const struct {
        const char* Step;
        std::function<void()> Do;
        const char* Shown;
        bool Saveable;
    } steps[] = {
        {"click a", [&] { click(itemAt("a.gub")); }, "a.gub", true},
        {"click empty space", [&] { click(empty); }, "(none)", false},
        {"click a, still current", [&] { click(itemAt("a.gub")); }, "a.gub", true},
        {"key down", [&] { key(Qt::Key_Down); }, "b.gub", true},
        {"click empty space again", [&] { click(empty); }, "(none)", false},
        {"click b, still current", [&] { click(itemAt("b.gub")); }, "b.gub", true},
        {"key up", [&] { key(Qt::Key_Up); }, "a.gub", true},
    };
    for (const auto& s : steps) {
        s.Do();
        EXPECT_EQ(Text(Form().FileLabel), s.Shown) << s.Step;
        EXPECT_EQ(Form().SaveBtn->isEnabled(), s.Saveable) << s.Step;
        EXPECT_EQ(Text(Form().GameTypeLabel).empty(), !s.Saveable) << s.Step;
    }
    Form().hide();
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SaveGameTest, TheFilterAndTheFolderList) {
    EXPECT_EQ(Form().FilterBox->count(), 2);
    EXPECT_EQ(Form().FilterBox->itemText(0).toStdString(), "Zorbin 2 Saved Games (*.GUB)");
    // The filter names are lower case though the label says *.GUB.
    EXPECT_EQ(Form().ShellModel->nameFilters(), QStringList{"*.gub"});
    Form().FilterBox->setCurrentIndex(1);
    EXPECT_EQ(Form().ShellModel->nameFilters(), QStringList{"*"});
    EXPECT_TRUE(Form().UpFolderBtn->isEnabled());
    const std::string folder = Form().Folder();
    Form().UpFolderBtnClick();
    EXPECT_EQ(Form().Folder(), QFileInfo(QString::fromStdString(folder)).absolutePath().toStdString());
    Form().SetFolder("/");
    EXPECT_TRUE(Form().AtRoot());
    EXPECT_FALSE(Form().UpFolderBtn->isEnabled());
    // A folder that does not exist must not take the list away from the root.
    Form().SetFolder("/no/such/folder");
    EXPECT_TRUE(Form().AtRoot());
}

TEST_F(SaveGameTest, TheLevelFileHistoryIsCopiedAtEveryShowing) {
    {
        // Kept in its own block, so the settings object is closed before the form reads the
        // history.
        TRegIniFile ini("Software\\Zorbin 2");
        ini.WriteString("MRUs", "Level File 00", "/a/one.zb2");
        ini.WriteString("MRUs", "Level File 01", "");
        ini.WriteString("MRUs", "Level File 02", "/A/ONE.ZB2");
        // Four entries are written and two survive: the empty one is skipped, and the one
        // differing only in case counts as a duplicate. Entry 19 also shows that reading goes on
        // past the gap from 03 to 18.
        ini.WriteString("MRUs", "Level File 19", "/b/two.zb2");
    }
    Form().show();
    ASSERT_EQ(Form().FileCombo->count(), 2);
    EXPECT_EQ(Form().FileCombo->itemText(1).toStdString(), "/b/two.zb2");
    EXPECT_EQ(Form().PageControl->currentWidget(), Form().Information);
    Form().hide();
    Form().LevelFileHistory = [] { return std::vector<std::string>{"/c/three.zb2"}; };
    Form().show();
    // One item, not three: each showing replaces the list instead of adding to it.
    ASSERT_EQ(Form().FileCombo->count(), 1);
    EXPECT_EQ(Form().FileCombo->itemText(0).toStdString(), "/c/three.zb2");
    Form().hide();
}

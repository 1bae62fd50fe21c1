// The level editor's files, save prompts, caption, showing and closing, texture and drawing.
#include <QFile>
#include <QImage>
#include <QKeyEvent>

#include <sys/stat.h>

#include "DIBSectionSE.h"
#include "EditorFixture.h"
#include "Globals.h"
#include "Glyphet.h"
#include "Halt.h"
#include "MainForm.h"
#include "MazeDrawing.h"
#include "NoWait.h"
#include "SettingsStore.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"
#include "WallPieces.h"

namespace {

// Drives the level editor through real files in the fixture's temporary folder and checks what it
// holds, shows and stores afterwards. The helpers write and read raw bytes and build the older
// two-byte-per-cell files, so the layout is checked apart from the editor's own loading. Prompts
// take their replies from Answers and file dialogs from DialogAnswer, while Boxes and Dialogs
// record what was asked; these must be set before the call that opens the prompt. Cells are
// numbered column by column, 17 to a column and 391 to a level, so cell (column, row) has index
// column * 17 + row.
void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    QFile f(QString::fromStdString(name));
    // A failed ASSERT leaves only this helper, and gtest allows it only in a function returning
    // void; the failure is still recorded for the running test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Gives an empty vector when the file cannot be opened, so callers check the size or use at()
// before they trust an index.
std::vector<uint8_t> ReadFile(const std::string& name) {
    QFile f(QString::fromStdString(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Two leading bytes, then each code as 16 bits with the low byte first: 26 becomes 1A 00 and -1
// becomes FF FF. The cast to unsigned before the shift keeps the high byte of a negative code well
// defined.
std::vector<uint8_t> ZblFile(const std::vector<int16_t>& codes) {
    std::vector<uint8_t> bytes = {0xAB, 0xCD};
    for (int16_t c : codes) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>((static_cast<uint16_t>(c) >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace

// Checks the saved bytes first and then a second editor's reading of them, so a mistake made alike
// in writing and reading does not pass.
TEST_F(EditorTest, SaveWritesTheWholeSetAndLoadGivesItBack) {
    Editor->PlaceTool(5, 5, ckGhostSpawner);
    Editor->LevelChange(3);
    Editor->PlaceTool(0, 9, ckHorizontalWarpTube);
    Editor->Levels.Level(49).Set(1, 1, 200);  // a byte of no kind is kept as it is
    // The box counts levels from 1 and the file from 0, so 12 here must appear as 11 in the header
    // below.
    Editor->LLevel->setValue(12);
    Editor->StartLives->setValue(7);
    DialogAnswer = Path("set.zb2");
    Editor->SaveClick();  // untitled: through Save As
    ASSERT_EQ(Dialogs, std::vector<TFileDialogKind>{fdSave});
    EXPECT_EQ(Editor->LevelInfo.FileName, Path("set.zb2"));
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    EXPECT_EQ(Editor->windowTitle().toStdString(), "set.zb2 - Zorbin 2 Level Editor");

    const std::vector<uint8_t> file = ReadFile(Path("set.zb2"));
    // A 16-byte header and 50 levels of 391 cells at one byte each: 16 + 19550 = 19566.
    ASSERT_EQ(file.size(), 19566u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "ZB2");
    // Bytes 4 to 15, low byte first: the version as two 16-bit numbers, 1 and 1, then the last
    // level's index 11 and the lives 7, each in 32 bits.
    const std::vector<uint8_t> version = {1, 0, 1, 0, 11, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4, file.begin() + 16), version);
    // Level 1, column 5, row 5: 16 + 85 + 5 = offset 106.
    EXPECT_EQ(file[16 + 5 * 17 + 5], ckGhostSpawner);
    // The level changed to has index 3, so three whole levels are skipped: 16 + 1173 + 0 + 9 =
    // offset 1198.
    EXPECT_EQ(file[16 + 3 * 391 + 0 * 17 + 9], ckHorizontalWarpTube);

    const TLevelSet saved = Editor->Levels;
    TEditorForm other;
    other.NewLevelSet(0);
    // The second editor is moved off the first level, so that the checks for level 0 below prove
    // that opening goes back to it.
    other.LevelChange(2);
    other.OpenLevelFile(Path("set.zb2"));
    EXPECT_EQ(other.Levels, saved);
    EXPECT_EQ(other.LLevel->value(), 12);
    EXPECT_EQ(other.StartLives->value(), 7);
    EXPECT_EQ(other.LevelInfo.CurrentLevel, 0);
    EXPECT_EQ(other.Lister->currentIndex(), 0);
    EXPECT_FALSE(other.LevelInfo.Modified);
    EXPECT_EQ(other.windowTitle().toStdString(), "set.zb2 - Zorbin 2 Level Editor");
}

// Three headers are tried in turn: a wrong magic, an older version and lives beyond the box's
// range. The first must leave the editor alone; the others load.
TEST_F(EditorTest, ABadMagicIsRefusedAndOldVersionsGetTheDefaultLives) {
    Editor->PlaceTool(5, 5, ckBlock);
    Editor->LevelInfo.Modified = false;
    const TLevelSet before = Editor->Levels;
    std::vector<uint8_t> bytes = LevelFileBytes(TLevelSet{}, 9, 3);
    // Only the case of one letter differs from the right magic, so the comparison must be exact.
    bytes[0] = 'z';
    WriteFile(Path("lower.zb2"), bytes);
    Editor->LoadLevelFile(Path("lower.zb2"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "lower.zb2 is not a valid Zorbin 2 level file.");
    EXPECT_EQ(Boxes[0].Caption, "Zorbin 2 Level Editor");
    EXPECT_EQ(Boxes[0].Icon, miError);
    EXPECT_EQ(Editor->Levels, before);
    // The file's index 9 would have shown 10; the 50 from the new set made in SetUp has to stay.
    EXPECT_EQ(Editor->LLevel->value(), 50);
    // Shorter than its header: no magic either.
    WriteFile(Path("short.zb2"), {'Z', 'B', '2', 0, 1});
    Editor->LoadLevelFile(Path("short.zb2"));
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Editor->Levels, before);

    // Version 1.0: the lives are the default whatever the header holds.
    bytes = LevelFileBytes(TLevelSet{}, 9, 3);
    // Byte 6 is the low byte of the second version number, so this turns 1.1 into 1.0. The 3 lives
    // stay in the header and must be passed over.
    bytes[6] = 0;
    WriteFile(Path("old.zb2"), bytes);
    Editor->LoadLevelFile(Path("old.zb2"));
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Editor->StartLives->value(), DefaultLives);
    EXPECT_EQ(Editor->LLevel->value(), 10);
    EXPECT_EQ(Editor->Levels.Level(0).At(5, 5), ckBlock);  // all walls, starts added
    EXPECT_EQ(Editor->Levels.Level(0).At(4, 8), ckPlayer1Start);
    // The next level still equals an untouched set: loading adds the player starts to the current
    // level alone.
    EXPECT_EQ(Editor->Levels.Level(1), TLevelSet{}.Level(1));
    // Lives the up-down cannot hold show at its end.
    WriteFile(Path("many.zb2"), LevelFileBytes(TLevelSet{}, 0, 5000));
    Editor->LoadLevelFile(Path("many.zb2"));
    // 5000 lives are not refused as negative ones are; the file loads and the box stops at its
    // upper end.
    EXPECT_EQ(Editor->StartLives->value(), 999);
    EXPECT_EQ(Editor->LLevel->value(), 1);
}

// What the game refuses the editor refuses too, with its message, and nothing of it changes:
// a file that opens in the editor always plays.
TEST_F(EditorTest, FilesTheGameRefusesAreRefusedAndChangeNothing) {
    // The set kept in the editor is all balls and the refused one all blanks, so even one cell
    // taken from a refused file would show.
    TLevelSet kept;
    for (TLevelGrid& level : kept.Levels) level.Cells.fill(ckBall);
    WriteFile(Path("kept.zb2"), LevelFileBytes(kept, 11, 7));
    Editor->LoadLevelFile(Path("kept.zb2"));
    // Level, name, change mark and both numbers are given values unlike those of a fresh set. A
    // load that resets any of them before it refuses the file is then caught.
    Editor->LevelChange(4);
    Editor->PlaceTool(5, 5, ckTeleporter);
    Editor->UpdateCaption();
    const TLevelSet before = Editor->Levels;
    const QString caption = Editor->windowTitle();
    ASSERT_EQ(caption.toStdString(), "kept.zb2* - Zorbin 2 Level Editor");

    TLevelSet other;
    for (TLevelGrid& level : other.Levels) level.Cells.fill(ckBlank);
    const std::vector<uint8_t> whole = LevelFileBytes(other, 20, 3);
    // The first bytes of a good file; length must not exceed the file's 19566 bytes.
    auto cut = [&](size_t length) { return std::vector<uint8_t>(whole.begin(), whole.begin() + length); };
    // The lengths stop at the header, inside the first level and one byte before the end. The
    // indexes -1 and 50 lie just outside the valid 0 to 49, and those files are otherwise whole.
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
    } rows[] = {
        {"the header alone", cut(16)},
        {"100 bytes", cut(100)},
        {"one byte short", cut(19565)},
        {"last level index -1", LevelFileBytes(other, -1, 3)},
        {"last level index 50", LevelFileBytes(other, 50, 3)},
        {"last level index 120", LevelFileBytes(other, 120, 3)},
        {"negative lives", LevelFileBytes(other, 20, -1)},
    };
    for (const auto& row : rows) {
        // Emptied for each row, so that exactly one box is counted per refused file.
        Boxes.clear();
        WriteFile(Path("bad.zb2"), row.Bytes);
        Editor->LoadLevelFile(Path("bad.zb2"));
        ASSERT_EQ(Boxes.size(), 1u) << row.Name;
        EXPECT_EQ(Boxes[0].Text, "bad.zb2 is not a valid Zorbin 2 level file.") << row.Name;
        EXPECT_EQ(Boxes[0].Caption, "Zorbin 2 Level Editor");
        EXPECT_EQ(Boxes[0].Icon, miError);
        EXPECT_EQ(Editor->Levels, before) << row.Name;
        EXPECT_EQ(Editor->LLevel->value(), 12) << row.Name;
        EXPECT_EQ(Editor->StartLives->value(), 7) << row.Name;
        EXPECT_EQ(Editor->LevelInfo.FileName, Path("kept.zb2")) << row.Name;
        EXPECT_TRUE(Editor->LevelInfo.Modified) << row.Name;
        EXPECT_EQ(Editor->LevelInfo.CurrentLevel, 4) << row.Name;
        // The caption was taken with its "*", so both the name and the change mark must have
        // survived.
        EXPECT_EQ(Editor->windowTitle(), caption) << row.Name;
    }
}

// A FIFO or a device is no level file: it cannot be read, at once, and the editor stays as it was.
TEST_F(EditorTest, NamesThatAreNoRegularFilesCannotBeReadAndChangeNothing) {
    // Opening a FIFO to read normally waits until some process opens it to write. Nobody does
    // here, so an editor that simply opened the name would hang.
    const std::string fifo = Path("pipe.zb2");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Editor->PlaceTool(5, 5, ckBlock);
    Editor->LevelInfo.Modified = false;
    const TLevelSet before = Editor->Levels;
    // The names cover both level file extensions and a device that has none and can be read
    // without end.
    for (const std::string& name : {fifo, std::string("/dev/zero"), Path("pipe.zbl")}) {
        SCOPED_TRACE(name);
        // The second pipe is made only when its turn comes, inside the trace that names it.
        if (name == Path("pipe.zbl")) {
            ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        }
        EXPECT_FALSE(WaitedOnFifo(name, [&] {
            try {
                Editor->OpenLevelFile(name);
                // Reached only when the open came back without an exception, which counts as a
                // failure here.
                ADD_FAILURE() << "read";
            } catch (const EFileError& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot open file " + name);
            }
        }));
        // A file that cannot be opened is reported by the exception alone; the message box belongs
        // to files that were read and found invalid.
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(Editor->Levels, before);
        EXPECT_EQ(Editor->LevelInfo.FileName, "");
    }
}

// The older format has no name, level count or lives to hand over. The cells are translated, the
// two number boxes keep their values, and the empty name makes a later save ask for one.
TEST_F(EditorTest, ZblFilesAreImportedUntitled) {
    std::vector<int16_t> codes(static_cast<size_t>(LevelSetBytes), 26);  // Balls
    // Old codes and the cell kinds they become. 0 and 24 both give walls, 25 to 32 have kinds of
    // their own, and the codes beyond them, 33 and -1, fall back to balls.
    const std::pair<int16_t, uint8_t> table[] = {{0, ckBlock},       {24, ckBlock},       {25, ckBlank},
                                                 {26, ckBall},       {27, ckPowerBall},   {28, ckBlueGhost},
                                                 {29, ckGreenGhost}, {30, ckKhakiGhost},  {31, ckRedGhost},
                                                 {32, ckPlayer1Start}, {33, ckBall},      {-1, ckBall}};
    // Index 391 is the first cell of the second level, and the twelve codes fit in its first
    // column of 17.
    for (size_t i = 0; i < std::size(table); ++i) codes[391 + i] = table[i].first;  // level 2, column 0
    codes[40] = 32;                                   // level 1: the start of player 1 at (2, 6)
    codes.resize(static_cast<size_t>(2 * 391 + 100));  // the file ends inside level 3
    // A whole code is added here, and pop_back below removes its high byte. The file is then 2 + 2
    // * 882 + 1 = 1767 bytes long.
    codes.push_back(0x1A);                             // plus half a code
    std::vector<uint8_t> file = ZblFile(codes);
    file.pop_back();
    // The name is in capitals, and the checks below expect the import all the same: here the
    // extension's case does not matter.
    WriteFile(Path("OLD.ZBL"), file);
    Editor->LLevel->setValue(17);
    Editor->StartLives->setValue(4);
    Editor->LevelInfo.FileName = Path("before.zb2");
    Editor->LoadLevelFile(Path("OLD.ZBL"));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Editor->LevelInfo.FileName.empty());
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    EXPECT_EQ(Editor->LLevel->value(), 17);
    EXPECT_EQ(Editor->StartLives->value(), 4);
    // Checked before this level becomes current, while it still holds just the translated codes
    // and no added start.
    for (size_t i = 0; i < std::size(table); ++i)
        EXPECT_EQ(Editor->Levels.Level(1).Cells[i], table[i].second) << table[i].first;
    // Level 1 is current: its start of player 1 found, player 2's added at its default cell.
    EXPECT_EQ(Editor->Levels.Level(0).At(2, 6), ckPlayer1Start);
    EXPECT_EQ(Editor->Levels.Level(0).At(6, 8), ckPlayer2Start);
    // The third level got 100 whole codes, so cell 99 is the last one translated.
    EXPECT_EQ(Editor->Levels.Level(2).Cells[99], ckBall);
    EXPECT_EQ(Editor->Levels.Level(2).Cells[100], ckBlock);  // after the last whole code: walls
    EXPECT_EQ(Editor->Levels.Level(49).Cells[390], ckBlock);
    // Player 2's start is added to a level when it becomes current.
    Editor->LevelChange(1);
    EXPECT_EQ(Editor->Levels.Level(1).At(6, 8), ckPlayer2Start);
}

// Goes through the answers in turn on one editor, so each step starts from what the last one left.
// New1Click and FormCloseQuery both have to ask before changes are lost.
TEST_F(EditorTest, TheSavePromptKeepsChangesUnlessTheyAreSavedOrDiscarded) {
    Editor->PlaceTool(5, 5, ckBlock);
    // Cancel: nothing happens.
    Answers = {mrCancel};
    Editor->New1Click();
    EXPECT_EQ(Boxes.back().Text, "Save changes to Untitled?");
    EXPECT_EQ(Boxes.back().Buttons, mbYesNoCancel);
    EXPECT_EQ(Editor->CurrentGrid().At(5, 5), ckBlock);
    // Yes, and the Save As dialog cancelled: the changes are not lost.
    Answers = {mrYes};
    Editor->New1Click();
    // DialogAnswer is still empty, which the fixture treats as a cancelled dialog: the dialog did
    // open, but gave no name.
    EXPECT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Editor->CurrentGrid().At(5, 5), ckBlock);
    EXPECT_TRUE(Editor->LevelInfo.Modified);
    Answers = {mrYes};
    // The same answers on closing: false refuses the close, so a cancelled Save As cannot lose the
    // changes that way either.
    EXPECT_FALSE(Editor->FormCloseQuery());
    // Yes with a name: saved, then the new set.
    Answers = {mrYes};
    DialogAnswer = Path("kept.zb2");
    Editor->New1Click();
    // at() throws when the file was not written, and the offset is again 16 + 85 + 5.
    EXPECT_EQ(ReadFile(Path("kept.zb2")).at(16 + 5 * 17 + 5), ckBlock);
    EXPECT_TRUE(Editor->LevelInfo.FileName.empty());
    EXPECT_EQ(Editor->CurrentGrid().At(5, 5), ckBall);
    // No: discarded, and the close is allowed.
    Editor->PlaceTool(5, 5, ckBlock);
    Answers = {mrNo};
    EXPECT_TRUE(Editor->FormCloseQuery());
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    // A write that fails ends the command with the set as it was.
    Editor->PlaceTool(6, 6, ckBlock);
    // The set has a name now, so saving goes straight to it without a dialog, and fails because
    // the folder does not exist.
    Editor->LevelInfo.FileName = Path("missing/folder.zb2");
    Answers = {mrYes};
    // The exception has to leave New1Click before the new set is made; otherwise the unsaved cells
    // would be gone.
    EXPECT_THROW(Editor->New1Click(), EFileError);
    EXPECT_EQ(Editor->CurrentGrid().At(6, 6), ckBlock);
    EXPECT_TRUE(Editor->LevelInfo.Modified);
    EXPECT_EQ(Editor->LevelInfo.FileName, Path("missing/folder.zb2"));
}

TEST_F(EditorTest, TheCaptionCutsLongNamesToFifty) {
    // With ".zb2" the name has 60 characters, over the limit of 50, so 47 are kept and "..." fills
    // the rest. The "*" is added after the cut and not counted.
    const std::string name(56, 'n');
    Editor->LevelInfo.FileName = "/some/folder/" + name + ".zb2";
    Editor->LevelInfo.Modified = true;
    Editor->UpdateCaption();
    EXPECT_EQ(Editor->windowTitle().toStdString(), std::string(47, 'n') + "...* - Zorbin 2 Level Editor");
    Answers = {mrCancel};
    Editor->QuerySave();
    // Only the caption is shortened; the prompt gives the whole file name, without its folder.
    EXPECT_EQ(Boxes.back().Text, "Save changes to " + name + ".zb2?");

    // Characters are counted, not the bytes that hold them.
    const QString cyrillic = QString(56, QChar(0x0436)) + ".zb2";
    Editor->LevelInfo.FileName = "/some/folder/" + cyrillic.toStdString();
    Editor->UpdateCaption();
    EXPECT_EQ(Editor->windowTitle(), QString(47, QChar(0x0436)) + "...* - Zorbin 2 Level Editor");
    // Exactly 50 characters, each three bytes in UTF-8: at the limit nothing is cut, though the
    // name takes 150 bytes.
    Editor->LevelInfo.FileName = "/some/" + QString(50, QChar(0x65e5)).toStdString();
    Editor->UpdateCaption();
    EXPECT_EQ(Editor->windowTitle(), QString(50, QChar(0x65e5)) + "* - Zorbin 2 Level Editor");
}

// Showing alone must not start a new set, since a window is also shown again after a mere hide.
// Only a close that went through makes the next showing begin afresh.
TEST_F(EditorTest, AShowingAfterACloseStartsANewSetAHideKeepsIt) {
    Editor->show();
    ASSERT_TRUE(Editor->Surface);
    EXPECT_EQ(Editor->ShowCounter, 0);
    Editor->PlaceTool(5, 5, ckBlock);
    Editor->hide();
    Editor->show();
    EXPECT_EQ(Editor->CurrentGrid().At(5, 5), ckBlock);
    EXPECT_TRUE(Editor->LevelInfo.Modified);
    Answers = {mrNo};
    EXPECT_TRUE(Editor->close());
    // The drawing surface lasts from showing to closing; code that draws has to allow for its
    // absence after a close.
    EXPECT_FALSE(Editor->Surface);
    Editor->show();
    EXPECT_EQ(Editor->CurrentGrid().At(5, 5), ckBall);
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    // The one box is the close's prompt; the showing after it replaced the set without asking.
    EXPECT_EQ(Boxes.size(), 1u);
    // Cancel keeps the window open.
    Editor->PlaceTool(5, 5, ckBlock);
    Answers = {mrCancel};
    EXPECT_FALSE(Editor->close());
    EXPECT_TRUE(Editor->isVisible());
    Answers = {mrNo};
    Editor->close();
}

TEST_F(EditorTest, TheTextureCyclesAndIsStoredAtOnce) {
    TRegIniFile ini("Software\\Zorbin 2");
    ini.WriteInteger("", "Editor Scheme", 9);
    // A new editor is made because the stored texture is read on construction, and the fixture's
    // editor was built before the value was written.
    TEditorForm editor;
    EXPECT_EQ(editor.LevelInfo.DisplayTexture, 9);
    EXPECT_TRUE(editor.TextureItems[9]->isChecked());
    EXPECT_EQ(editor.TextureItems[2]->text().toStdString(), "Gothic");
    // A negative argument means the next texture, and after the last one, 9, it goes round to 0.
    // Zero or more names the texture itself, as the drawing test does with 4.
    editor.MCycleClick(-1);
    EXPECT_EQ(editor.LevelInfo.DisplayTexture, 0);
    EXPECT_TRUE(editor.TextureItems[0]->isChecked());
    EXPECT_FALSE(editor.TextureItems[9]->isChecked());
    // Read back while the editor is still open, so the value cannot have waited for the close.
    EXPECT_EQ(ini.ReadString("", "Editor Scheme", ""), "0");
    editor.TextureItems[6]->trigger();
    EXPECT_EQ(editor.LevelInfo.DisplayTexture, 6);
    EXPECT_EQ(ini.ReadInteger("", "Editor Scheme", -1), 6);
    // The texture is a setting of the editor, not part of the level set, so changing it must not
    // lead to a save prompt.
    EXPECT_FALSE(editor.LevelInfo.Modified);
    ini.WriteInteger("", "Editor Scheme", 12);  // out of range: texture 0
    TEditorForm third;
    EXPECT_EQ(third.LevelInfo.DisplayTexture, 0);
}

// The menu's keys belong to the editor whichever of its boxes has the focus: the number boxes
// would take Ctrl+C as Copy.
TEST_F(EditorTest, TheMenuKeysWorkWhicheverBoxHasTheFocus) {
    std::vector<QKeySequence> keys;
    // The keys are gathered from the actions themselves, so a shortcut added to the menu later is
    // tested without a change here.
    for (QAction* a : Editor->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) keys.push_back(a->shortcut());
    ASSERT_GE(keys.size(), 4u);  // Ctrl+S, F5, Esc, Ctrl+C
    for (QWidget* box : {static_cast<QWidget*>(Editor->LLevel), static_cast<QWidget*>(Editor->StartLives),
                         static_cast<QWidget*>(Editor->Lister)}) {
        for (const QKeySequence& key : keys) {
            const QKeyCombination combination = key[0];
            // Qt sends this event to the focused widget before it looks up shortcuts. A widget
            // that accepts it gets the key as ordinary input, and the menu action does not run.
            QKeyEvent override(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
            // Events start out accepted; cleared first, the flag afterwards tells whether a widget
            // took the key.
            override.ignore();
            QApplication::sendEvent(box, &override);
            EXPECT_FALSE(override.isAccepted()) << box->objectName().toStdString() << " takes "
                                                << key.toString().toStdString();
        }
    }
}

// Compares cells cut from the editor's surface with the same cells built here from single sprites.
// The sprites, key colour and fonts are program-wide, so the test loads them and empties them
// again at the end.
TEST_F(EditorTest, CellsAreDrawnWithTheSpritesAndWallPieces) {
    const std::string savedDir = ProgramDir;
    const int32_t savedDepth = ColorDepth;
    ProgramDir = std::string(ZORBIN2_BUILD_DIR) + "/";
    ColorDepth = 24;
    // Turns a halt into an exception, so that sprites that fail to load fail this test instead of
    // ending the whole run.
    SetHaltHook([](int32_t) { throw std::runtime_error("the program would end"); });
    ASSERT_NO_THROW(LoadSprites(nullptr));
    CaptureKeyColor();
    Editor->MCycleClick(4);
    Editor->show();
    ASSERT_TRUE(Editor->Surface);
    // Two walls side by side, so the pieces chosen must depend on the neighbour and not only on
    // the cell itself.
    Editor->PlaceTool(5, 5, ckBlock);
    Editor->PlaceTool(6, 5, ckBlock);
    Editor->PlaceTool(8, 8, ckRedGhost);
    // Column 22 is the last one. The tube also appears at column 0 of the same row, with another
    // sprite, as the final check expects.
    Editor->PlaceTool(22, 3, ckHorizontalWarpTube);
    const QImage shown = SurfaceImage(*Editor->Surface);

    // The expected picture of one cell, composed on a surface of its own.
    auto expect = [&](int32_t col, int32_t row, auto draw) {
        TDIBSectionSE cell(24, 24, 24, nullptr, 0, 0);
        draw(cell);
        // Cells are 24 pixels square, so column 8, row 8 is cut from (192, 192).
        EXPECT_EQ(shown.copy(col * 24, row * 24, 24, 24), SurfaceImage(cell)) << col << "," << row;
    };
    const int32_t t = MazeTextureImage(4);
    // Checked first because a comparison with a sprite that has no pixels would prove nothing.
    ASSERT_FALSE(SpriteImages[t + BallTile].Pixels.empty());
    expect(1, 1, [&](TDIBSectionSE& s) { s.DrawSprite(0, 0, SpriteImages[t + BallTile]); });
    for (int32_t col : {5, 6})
        expect(col, 5, [&](TDIBSectionSE& s) {
            // A wall is put together from four 12 by 12 quarters. WallPiece chooses the image for
            // each from the grid, and the same offset serves as source and target.
            for (int32_t q = 0; q < 4; ++q) {
                const TQuadrantOffset o = QuadrantOffset(q);
                s.DrawSpritePart(o.X, o.Y, 12, 12, o.X, o.Y,
                                 SpriteImages[t + WallPiece(q, col, 5, Editor->CurrentGrid())]);
            }
        });
    expect(8, 8, [&](TDIBSectionSE& s) {
        s.DrawSprite(0, 0, SpriteImages[t + FloorTile]);  // the ghost stands on the maze's own floor
        s.DrawSpriteKeyed(0, 0, SpriteImages[201]);
    });
    expect(22, 3, [&](TDIBSectionSE& s) { s.DrawSprite(0, 0, SpriteImages[253]); });
    expect(0, 3, [&](TDIBSectionSE& s) { s.DrawSprite(0, 0, SpriteImages[255]); });
    // With the change mark cleared, the close below has nothing to ask.
    Editor->LevelInfo.Modified = false;
    Editor->close();
    FreeSprites();
    for (TSpriteImage& image : SpriteImages) image = TSpriteImage{};
    KeyColor.clear();
    for (auto& f : GlyphetSets) f.reset();
    SetHaltHook(nullptr);
    ProgramDir = savedDir;
    ColorDepth = savedDepth;
}

// Two copies that differ only in the case of their names are offered: the first must be passed
// over, the second opened after the prompt.
TEST_F(EditorTest, LevelFilesByExtensionOpenInTheEditor) {
    WriteFile(Path("drop.zb2"), LevelFileBytes(TLevelSet{}, 4, 9));
    WriteFile(Path("DROP.ZB2"), LevelFileBytes(TLevelSet{}, 4, 9));
    // OpenFileByExtension works on the program's own editor pointer, so the fixture's editor is
    // put there for the test.
    EditorForm = Editor.get();
    OpenFileByExtension(Path("DROP.ZB2"));  // the extension is compared with its case
    EXPECT_FALSE(Editor->isVisible());
    Editor->PlaceTool(5, 5, ckBlock);
    Answers = {mrNo};
    OpenFileByExtension(Path("drop.zb2"));
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Boxes.at(0).Text, "Save changes to Untitled?");
    EXPECT_EQ(Editor->LevelInfo.FileName, Path("drop.zb2"));
    EXPECT_EQ(Editor->LLevel->value(), 5);
    EXPECT_EQ(Editor->StartLives->value(), 9);
    Editor->close();
    // The fixture still owns the editor and destroys it in TearDown; the global pointer must not
    // outlast it.
    EditorForm = nullptr;
}

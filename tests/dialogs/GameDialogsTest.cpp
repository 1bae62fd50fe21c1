// The new-game, high-score and initials dialogs on real widgets, and games started, saved and
// opened from the main window's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "Glyphet.h"
#include "Helpers.h"
#include "HighScores.h"
#include "HighScoresForm.h"
#include "InitialsForm.h"
#include "MainWindowFixture.h"
#include "DialogModule.h"
#include "NewGameForm.h"
#include "NewGames.h"
#include "Program.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SteppedGame.h"
#include "WhenModal.h"

namespace {

// Works the dialogs as a player would, by setting choices, typing and clicking, and checks the
// values they hand back, the pictures they draw and what they leave in the settings. The dialogs
// tested alone are filled from isolated settings or arguments; the tests on the main window use
// its fixture and the real server. A modal dialog does not return until it is closed, so its
// script is handed to WhenModal before the call that opens it. Recorders and scripts refer to
// local variables of their test, so those have to live as long as they may be called.
const std::string Key = "Software\\Zorbin 2";

// Keys typed into the box, as the keyboard gives them.
void TypeInto(QWidget* box, const std::string& text) {
    // One key press for each byte read as Latin-1, which suits the plain letters used here. The
    // events carry text but no key code, as an edit box inserts the text.
    for (char ch : text) {
        const QString t(QChar::fromLatin1(ch));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(box, &press);
    }
}

// Pictures 0..15 each a full square of its own colour (red = 10 x picture number).
QImage TestPictures() {
    // Sixteen pictures of 24 pixels side by side make 384. Only the upper half of the 48 rows is
    // coloured; the lower stays black, so a picture taken from there would show red 0.
    QImage img(384, 48, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int p = 0; p < 16; ++p)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) img.setPixel(p * 24 + x, y, qRgb(10 * p, 100, 200));
    return img;
}

}  // namespace

// Each form lives in a block of its own, so its destruction falls before the store is read or the
// next form is made.
TEST(NewGameDialog, RemembersItsChoicesAndItsHistoryInTheSettingsStore) {
    TestApp();
    TIsolatedSettings store;
    {
        TNewGameForm form;
        EXPECT_TRUE(form.One->isChecked());
        EXPECT_TRUE(form.LF_Default->isChecked());
        EXPECT_EQ(form.FileCombo->currentText(), "");
        EXPECT_EQ(form.FileCombo->count(), 0);
    }
    {
        TRegIniFile ini(Key);
        // Every slot is written, names padded to two digits from 00 to 19, and then three are
        // filled with gaps between them. The form has to pass over the empty ones.
        for (int i = 0; i < 20; ++i) ini.WriteString("MRUs", "Level File " + IntToStrPad(i, 2, '0'), "");
        ini.WriteString("MRUs", "Level File 00", "/a/One.zb2");
        ini.WriteString("MRUs", "Level File 04", "/a/two.zb2");
        ini.WriteString("MRUs", "Level File 05", "/A/TWO.ZB2");  // the same file by the letters
        ini.WriteBool("", "Default Level File", false);
        ini.WriteString("", "Level File Text", "/a/two.zb2");
        ini.WriteInteger("", "Game Type", 2);
    }
    {
        TNewGameForm form;
        // Three stored names give two: slot 05 differs from slot 04 only in case, and the first
        // spelling is kept.
        EXPECT_EQ(form.LevelFiles(), (std::vector<std::string>{"/a/One.zb2", "/a/two.zb2"}));
        EXPECT_TRUE(form.LF_Custom->isChecked());
        EXPECT_TRUE(form.TwoCoop->isChecked());
        EXPECT_EQ(form.FileCombo->currentText(), "/a/two.zb2");
        // Nothing is confirmed or closed by a button; the choices must still be in the store once
        // the form is gone. They are 3 for the competitive game, where 2 stood for the cooperative
        // one.
        form.TwoComp->setChecked(true);
        form.LF_Default->setChecked(true);
    }
    TRegIniFile ini(Key);
    EXPECT_EQ(ini.ReadInteger("", "Game Type", -1), 3);
    EXPECT_TRUE(ini.ReadBool("", "Default Level File", false));
    // The list is stored without its gaps: the name read from slot 04 now stands in slot 01.
    EXPECT_EQ(ini.ReadString("MRUs", "Level File 01", ""), "/a/two.zb2");
    // The default "x" tells an emptied slot from a missing one. Were the old slots left alone, the
    // removed names would come back.
    EXPECT_EQ(ini.ReadString("MRUs", "Level File 02", "x"), "");

    // A number outside the known types and a text that is no number both fall back to one player.
    for (const char* type : {"7", "three"}) {
        ini.WriteString("", "Game Type", type);
        TNewGameForm form;
        EXPECT_TRUE(form.One->isChecked()) << type;
    }
}

// Starts with a full history of 20 files, so that using one more shows what happens at the limit.
TEST(NewGameDialog, ChoicesListAndLives) {
    TestApp();
    TIsolatedSettings store;
    {
        TRegIniFile ini(Key);
        for (int i = 0; i < 20; ++i) ini.WriteString("MRUs", "Level File " + IntToStrPad(i, 2, '0'), "/f" + std::to_string(i));
    }
    {
        TNewGameForm form;
        // Colours 5 and 6, the level file's own lives, and 12 as the count waiting in the disabled
        // box.
        form.Fill(5, 6, false, 12);
        form.show();
        EXPECT_FALSE(form.LivesSpin->isEnabled());  // default lives: the count is off at every showing
        form.LivesCustom->click();
        EXPECT_TRUE(form.LivesSpin->isEnabled());
        EXPECT_EQ(form.LivesSpin->value(), 12);

        // Typing a name keeps the choice; picking one from the list chooses the custom file.
        form.FileCombo->setEditText("/typed.zb2");
        EXPECT_TRUE(form.LF_Default->isChecked());
        // The signal is sent by itself, as the box does when the user picks a row; typed text does
        // not send it.
        form.FileCombo->activated(3);
        EXPECT_TRUE(form.LF_Custom->isChecked());

        // Browse: Cancel changes nothing; a confirmed file becomes the box's text.
        std::vector<TFileDialog> calls;
        // No value means the dialog was cancelled, a value is the file confirmed.
        std::optional<std::string> answer;
        SetFileDialogRecorder([&](TFileDialog& d) {
            // Copied before the answer is written into it, so calls[0] and calls[1] keep the name
            // the form proposed.
            calls.push_back(d);
            if (answer) d.FileName = *answer;
            return answer.has_value();
        });
        // Back to the default file, so the custom choice seen later can only come from the
        // confirmed Browse.
        form.LF_Default->setChecked(true);
        form.FileCombo->setEditText("/typed.zb2");
        form.BrowseBtn->click();
        EXPECT_EQ(form.FileCombo->currentText(), "/typed.zb2");
        EXPECT_TRUE(form.LF_Default->isChecked());
        answer = "/picked/old.zbl";
        form.BrowseBtn->click();
        SetFileDialogRecorder(nullptr);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].Kind, fdOpen);
        // The dialog opens on the name already in the box.
        EXPECT_EQ(calls[0].FileName, "/typed.zb2");
        EXPECT_EQ(calls[0].DefaultExt, "zb2");
        EXPECT_EQ(calls[0].Filter, "Zorbin 2 Level Files (*.ZB2)|*.zb2;*.lnk|Zorbin Level Files (*.ZBL)|*.zbl;*.lnk");
        EXPECT_EQ(form.FileCombo->currentText(), "/picked/old.zbl");
        EXPECT_TRUE(form.LF_Custom->isChecked());

        form.Two->setChecked(true);
        // The first player's colour moves from 5 to 7 while the second keeps 6, so the sliders
        // cannot be mixed up unnoticed.
        form.TrackBar1->setValue(7);
        const TNewGameChoices c = form.Choices();
        EXPECT_EQ(c.Colors, (std::array<int32_t, 2>{7, 6}));
        EXPECT_TRUE(c.UseCustomLives);
        EXPECT_EQ(c.CustomLives, 12);
        EXPECT_EQ(c.LevelFile, "/picked/old.zbl");
        EXPECT_EQ(c.GameType, gtTwo);
        EXPECT_EQ(form.FileCombo->count(), 21);  // used and shown, but only 20 are kept
        EXPECT_EQ(form.FileCombo->currentText(), "/picked/old.zbl");
        form.Choices();
        EXPECT_EQ(form.FileCombo->count(), 21);  // no second copy
        form.LF_Default->setChecked(true);
        // The box still holds a name, but with the default file chosen an empty name is handed
        // out.
        EXPECT_EQ(form.Choices().LevelFile, "");
    }
    TNewGameForm again;
    EXPECT_EQ(again.FileCombo->count(), 20);
    // Twenty entries come back and the last is still /f19, the last of the old history.
    EXPECT_EQ(again.LevelFiles().back(), "/f19");
}

// Each test picture has its own red value, so one pixel from its middle tells which picture was
// drawn there.
TEST(NewGameDialog, PreviewRowsShowTheChosenColoursAndTheStripAllEight) {
    const QImage pics = TestPictures();
    const QColor face(200, 200, 200), shadow(128, 128, 128), light(255, 255, 255);
    const QImage strip = ColorStrip(pics, face);
    ASSERT_EQ(strip.size(), QSize(192, 24));
    // Picture c of the strip starts at x = 24c, and its middle must have red 10c: picture 3, for
    // example, gives 30 at x = 84.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(qRed(strip.pixel(c * 24 + 12, 12)), 10 * c) << c;

    const QImage a = GamePreview(pics, 2, 5, face, shadow, light);
    // Frames are 26 pixels square with 3 between them: two across make 55, four down make 4 * 26 +
    // 3 * 3 = 113. Rows therefore start at 0, 29, 58 and 87.
    ASSERT_EQ(a.size(), QSize(55, 113));
    const struct {
        int X, Y, Red;
    } spots[] = {
        {14 + 12, 13, 20},   // one player: colour 1 in the middle
        {12, 42, 20},        // turns: player 1 left, player 2 right
        {41, 42, 50},
        {12, 71, 20},        // cooperating
        {41, 71, 50},
        {12, 100, 100},      // competing: bared teeth (8 + colour)
        {41, 100, 130},
    };
    for (const auto& s : spots) EXPECT_EQ(qRed(a.pixel(s.X, s.Y)), s.Red) << s.X << "," << s.Y;
    // Frames over the pictures: shadow at the left and top, highlight at the right and bottom.
    EXPECT_EQ(a.pixelColor(14, 0), shadow);
    EXPECT_EQ(a.pixelColor(14 + 25, 10), light);
    // The cooperating row has one frame round both pictures, from x = 0 to 54, unlike the turns
    // row above it with two.
    EXPECT_EQ(a.pixelColor(0, 58), shadow);
    EXPECT_EQ(a.pixelColor(54, 70), light);
    EXPECT_EQ(a.pixelColor(20, 58 + 25), light);
    EXPECT_EQ(a.pixelColor(27, 40), face);  // between the two frames of the turns row
    const QImage b = GamePreview(pics, 3, 5, face, shadow, light);
    // Player 1 now has colour 3: red 30 where the plain picture stands, and picture 8 + 3 = 11,
    // red 110, in the competing row.
    EXPECT_EQ(qRed(b.pixel(12, 71)), 30);
    EXPECT_EQ(qRed(b.pixel(12, 100)), 110);
}

// One form is run for each case in turn, so Run must also undo what the case before left in the
// boxes.
TEST(InitialsDialog, BoxesFollowTheQualifiedPlayersAndOkHandsBackTheirInitials) {
    TestApp();
    TInitialsForm form;
    const struct {
        const char* Name;
        std::array<bool, 2> Qualified;
        bool Ok;
        std::string Type1, Type2;
        std::string Caption;
        std::array<std::string, 2> Initials;
    } cases[] = {
        {"only player 2", {false, true}, true, "", "bob", "New High Score", {"---", "BOB"}},
        {"both", {true, true}, true, "", "", "New High Scores", {"", "AAA"}},
        {"cancelled", {true, false}, false, "XYZ", "", "New High Score", {"---", "---"}},
    };
    for (const auto& c : cases) {
        bool seen = false;
        // Set before Run, which returns only when the script has clicked OK or Cancel.
        WhenModal([&](QWidget*) {
            seen = true;
            EXPECT_EQ(form.windowTitle().toStdString(), c.Caption) << c.Name;
            EXPECT_EQ(form.Edit1->isEnabled(), c.Qualified[0]) << c.Name;
            EXPECT_EQ(form.Edit2->isEnabled(), c.Qualified[1]) << c.Name;
            EXPECT_EQ(form.Edit1->text(), c.Qualified[0] ? "AAA" : "") << c.Name;
            // The focus goes to the first box that can be typed in, so a player can start typing
            // at once.
            EXPECT_EQ(form.focusWidget(), c.Qualified[0] ? form.Edit1 : form.Edit2) << c.Name;
            if (!c.Qualified[0]) {
                // A box for a player who did not qualify takes the button colour and looks
                // switched off.
                EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), form.palette().color(QPalette::Button));
            }
            // An emptied box gives empty initials, not the default; player 2, left untouched in
            // the same case, gives "AAA".
            if (c.Name == std::string("both")) form.Edit1->clear();
            if (c.Name == std::string("only player 2")) {
                // Cleared first so the result is exactly the typed text; "bob" comes back in
                // capitals.
                form.Edit2->clear();
                TypeInto(form.Edit2, c.Type2);
            }
            if (c.Ok)
                form.Button1->click();
            else
                form.Button2->click();
        });
        // Start values that no case expects, so both entries must have been written, even on
        // Cancel, where each becomes "---".
        std::array<std::string, 2> initials{"?", "?"};
        EXPECT_EQ(form.Run(c.Qualified, initials), c.Ok) << c.Name;
        // Guards against a Run that returned without showing the dialog, when none of the checks
        // in the script would have been made.
        EXPECT_TRUE(seen) << c.Name;
        EXPECT_EQ(initials, c.Initials) << c.Name;
    }
}

// A game key still held (its repeats) or tapped as the dialog opens, or a click into the box,
// must leave the default initials to be typed over.
TEST(InitialsDialog, TheDefaultInitialsAreTypedOverWhateverGameKeyCameFirst) {
    TestApp();
    TInitialsForm form;
    // Sends a press straight to the first box; repeat marks it as coming from a key held down.
    // Text is empty for keys that write nothing and " " for the space bar.
    const auto key = [&](int k, bool repeat = false, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text, repeat);
        QCoreApplication::sendEvent(form.Edit1, &press);
    };
    // First is what happens before typing, Typed the letters after it. In the last case "ab", Left
    // and "c" put the c between the two, giving "ACB"; in the others the three letters replace
    // "AAA".
    const struct {
        const char* Name;
        std::function<void()> First;
        const char* Typed;
        const char* Initials;
    } cases[] = {
        {"Left held", [&] { key(Qt::Key_Left, true); }, "zed", "ZED"},
        {"Left tapped", [&] { key(Qt::Key_Left); }, "zed", "ZED"},
        {"Right tapped", [&] { key(Qt::Key_Right); }, "zed", "ZED"},
        {"Up, Down", [&] { key(Qt::Key_Up), key(Qt::Key_Down); }, "zed", "ZED"},
        {"score bar keys", [&] { key(Qt::Key_PageUp), key(Qt::Key_Home), key(Qt::Key_End); }, "zed", "ZED"},
        {"pause key", [&] { key(Qt::Key_Space, false, " "); }, "zed", "ZED"},
        {"cursor put into the box", [&] { form.Edit1->setCursorPosition(1); }, "zed", "ZED"},
        // Once the player has typed, the keys edit as usual.
        {"typed, then Left", [&] { TypeInto(form.Edit1, "ab"), key(Qt::Key_Left); }, "c", "ACB"},
    };
    for (const auto& c : cases) {
        WhenModal([&](QWidget*) {
            c.First();
            // Were the default no longer selected, the letters would be put beside "AAA" instead
            // of replacing it.
            TypeInto(form.Edit1, c.Typed);
            form.Button1->click();
        });
        std::array<std::string, 2> initials;
        EXPECT_TRUE(form.Run({true, false}, initials));
        EXPECT_EQ(initials[0], c.Initials) << c.Name;
    }
}

// The picture is checked by looking for white pixels in the places the layout gives. The positions
// are worked out from the loaded fonts' own measurements, not fixed numbers.
TEST_F(MainWindowTest, TheHighScoreTableIsDrawnWithTheGameFontsAndClearEmptiesItAtOnce) {
    TMainForm main;
    main.show();  // loads the fonts
    // The measurements below go through these fonts, so the test stops here when they are not
    // loaded.
    ASSERT_NE(GlyphetSets[1], nullptr);
    THighScoresWrapper& table = *main.Server->Settings->HighScores;
    THighScoreEntry e = DefaultHighScoreEntry();
    e.SetInitials("ZED");
    e.Score = 1234567;
    e.Level = 12;
    table.Insert(e);
    THighScoresForm form;
    // Set before the form is shown, because the table it draws is reached through the server.
    form.Server = main.Server.get();
    form.show();
    // A reference, so after Clear the same name shows the redrawn picture.
    const QImage& pic = form.Picture();
    ASSERT_EQ(pic.size(), QSize(244, 340));
    auto white = [&](int x, int y) { return pic.pixelColor(x, y) == QColor(255, 255, 255); };
    // True when the area holds a white pixel; x1 and y1 themselves are left out, so neighbouring
    // columns do not overlap.
    auto anyWhite = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (white(x, y)) return true;
        return false;
    };
    // The largest x of a white pixel in the area, or -1 when there is none.
    auto rightmostWhite = [&](int x0, int x1, int y0, int y1) {
        int r = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (white(x, y)) r = std::max(r, x);
        return r;
    };
    const std::string title = "Zorbin 2 Top 20";
    const int tw = GlyphetSets[1]->TextWidth(title), th = GlyphetSets[1]->TextHeight(title);
    // The title is centred in the 244 pixels and starts at y = 8; its underline lies 4 pixels
    // below it.
    const int tx = (244 - tw) / 2, ul = 8 + th + 4;
    // The line reaches 6 pixels past the title on each side. The pixel at each end must be white
    // and the next one outwards not, which fixes its length exactly.
    EXPECT_TRUE(white(tx - 6, ul));
    EXPECT_TRUE(white(tx + tw + 5, ul));
    EXPECT_FALSE(white(tx - 7, ul));
    EXPECT_FALSE(white(tx + tw + 6, ul));
    EXPECT_TRUE(anyWhite(tx, tx + tw, 8, ul - 3));
    EXPECT_EQ(pic.pixelColor(1, 1), QColor(0, 0, 0));  // the frame's inner dark line
    EXPECT_EQ(pic.pixel(0, 0), form.palette().color(QPalette::Dark).rgb());

    // Rows are as far apart as the tallest glyph plus 4 pixels, so step - 4 below covers a row's
    // letters without the gap.
    const int step = GlyphetSets[0]->TallestHeight() + 4;
    const int row0 = ul + 10, row19 = row0 + 19 * step;
    // The full stops of "1." and "20." line up.
    EXPECT_EQ(rightmostWhite(0, form.ColumnLeft[1], row0, row0 + step - 4),
              rightmostWhite(0, form.ColumnLeft[1], row19, row19 + step - 4));
    EXPECT_TRUE(anyWhite(form.ColumnLeft[2], form.ColumnLeft[3], row0, row0 + step - 4));
    // The search stops at 242, short of the frame on the right edge.
    EXPECT_TRUE(anyWhite(form.ColumnLeft[3], 242, row0, row0 + step - 4));
    EXPECT_TRUE(anyWhite(form.ColumnLeft[1], form.ColumnLeft[2], row19, row19 + step - 4));  // "---"
    EXPECT_FALSE(anyWhite(form.ColumnLeft[2], 242, row19, row19 + step - 4));                 // no score

    std::vector<TMessageBoxCall> asked;
    // The recorder reads this variable at each call, so the answer can be changed between two
    // clicks.
    TMsgResult answer = mrNo;
    SetMessageBoxRecorder([&](const TMessageBoxCall& c) {
        asked.push_back(c);
        return answer;
    });
    form.Button2->click();
    // Answering No leaves the entry as it was.
    EXPECT_EQ(table.Entries[0].Score, 1234567);
    form.reject();  // Escape closes with OK
    EXPECT_EQ(form.result(), QDialog::Accepted);
    answer = mrYes;
    form.Button2->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Text, "Are you sure you want to clear the \r\nlist of high scores?");
    EXPECT_EQ(asked[0].Icon, miInformation);
    EXPECT_EQ(asked[0].Buttons, mbYesNo);
    // The first entry is a default one again, and the next line checks that the open window was
    // redrawn too.
    EXPECT_EQ(table.Entries[0], DefaultHighScoreEntry());
    EXPECT_FALSE(anyWhite(form.ColumnLeft[2], 242, row0, row0 + step - 4));
    // Read through a registry object of its own while the form is still open, so the test sees
    // what is stored and not what the form holds.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Zorbin 2", false));
    EXPECT_EQ(reg.ReadBinary("JoyConfig").size(), 320u);
}

// Runs a whole round: start a two-player game, save it under a name, end it, open the file and
// find the same score and type. The steps run inside the game as a script, and phase tells which
// comes next.
TEST_F(MainWindowTest, AGameStartsFromNewIsSavedAndOpensAgainFromTheMenu) {
    CreateForms();
    MainForm->show();
    TServer& server = *MainForm->Server;
    MainForm->MGame->aboutToShow();  // no game: nothing to save
    EXPECT_FALSE(MainForm->MSave->isEnabled());
    EXPECT_FALSE(MainForm->MSaveAs->isEnabled());
    MainForm->MGame->aboutToHide();
    const std::string path = Dir() + "mine.gub";
    std::vector<TFileDialog> dialogs;
    // Save and Open both get this one path, so the second dialog opens the file the first one
    // named.
    SetFileDialogRecorder([&](TFileDialog& d) {
        dialogs.push_back(d);
        d.FileName = path;
        return true;
    });

    // The script holds each game still while it looks: the opened game's score is the saved
    // one, not one that a bonus eaten since has raised.
    int phase = 0;
    std::vector<std::string> captions;
    TSteppedGame script(*server.Settings, [&] {
        // Running alone is not enough: the script waits until the server is in the playing state
        // before it touches players or score.
        const bool playing = server.Running && server.Settings->GameState == gsPlaying;
        if (phase == 0 && playing) {
            captions.push_back(MainForm->windowTitle().toStdString());
            EXPECT_EQ(server.Settings->Setup.TypeChosen, gtTwo);
            MainForm->MGame->aboutToShow();
            EXPECT_TRUE(MainForm->MSave->isEnabled());
            EXPECT_TRUE(MainForm->MSaveAs->isEnabled());
            // The score is set in the player and in the setup alike; 777 is then what the opened
            // game has to show.
            server.Settings->PlayerSlots->GetPlayer(0)->SetScore(777);
            server.Settings->Setup.Scores = {777, 0};
            MainForm->MSave->trigger();  // untitled: asks for a name first
            EXPECT_EQ(server.Settings->SavedGameName, path);
            // Only asks the server to end. The next phase waits for Running to become false before
            // it opens the file.
            server.SetCommand(scTerminate);
            phase = 1;
        } else if (phase == 1 && !server.Running) {
            MainForm->MOpen->trigger();
            phase = 2;
        } else if (phase == 2 && playing) {
            captions.push_back(MainForm->windowTitle().toStdString());
            EXPECT_EQ(server.Settings->PlayerSlots->GetPlayer(0)->Score, 777);
            EXPECT_EQ(server.Settings->Setup.TypeChosen, gtTwo);
            server.SetCommand(scTerminate);
            phase = 3;
        } else {
            // No step was due at this call; a call that did a step returns true.
            return false;
        }
        return true;
    });
    // Handed over before MNew is triggered, because the New Game dialog is modal and must be
    // answered while it is open.
    WhenModal([](QWidget* modal) {
        EXPECT_EQ(modal, NewGameForm);
        NewGameForm->Two->setChecked(true);
        NewGameForm->OKBtn->click();
    });
    MainForm->MNew->trigger();
    // Both waiting loops below count from this start: up to 20 seconds for the script, and up to
    // 25 in all for the game to end. A game that hangs fails the phase check instead of blocking
    // the run.
    QElapsedTimer t;
    t.start();
    while (phase < 3 && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (server.Running && t.elapsed() < 25000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Stopped before phase, captions and the other locals it refers to go out of scope.
    script.Stop();
    SetFileDialogRecorder(nullptr);
    EXPECT_EQ(phase, 3);
    // The first caption is that of a game without a name, the second that of the opened file,
    // shown without its folder.
    EXPECT_EQ(captions, (std::vector<std::string>{"Zorbin 2 - Untitled", "Zorbin 2 - mine.gub"}));
    // One dialog for saving and one for opening; the recorder would have kept any further one.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].Kind, fdSave);
    EXPECT_EQ(dialogs[0].Filter, "Zorbin 2 Saved Games (*.GUB)|*.gub;*.lnk");
    EXPECT_EQ(dialogs[0].DefaultExt, "gub");
    EXPECT_EQ(dialogs[1].Kind, fdOpen);
    EXPECT_TRUE(Boxes.empty());
    DestroyForms();
}

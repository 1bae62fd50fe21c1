/*
 * Drives the options dialog, the key capture popup and the calibration wizard through their own
 * handlers, hand-made events and virtual joysticks, then compares controls and stored values. The
 * fixture builds the three global forms before a test and deletes them afterwards; the isolated
 * settings outlive them, so what a form reads at its start and writes at its end stays within the
 * test. One test frees and rebuilds the forms to follow data through the settings. The last test
 * takes the longer path: server settings go into the dialog and come back out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <vector>

#include "DIBSectionSE.h"
#include "DialogModule.h"
#include "FakeHost.h"
#include "IsolatedSettings.h"
#include "JoyConfig.h"
#include "KeyMapper.h"
#include "MazeDrawing.h"
#include "MessageBox.h"
#include "Options.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SpriteImages.h"
#include "TestApp.h"
#include "VirtualJoystick.h"

namespace {

// The three windows as the program makes them, reached through their references.
class OptionsTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget, so TestApp comes first. The
    // recorder is in place before the forms exist and is removed after they are gone, so a message
    // box raised while they are built or destroyed is answered too.
    void SetUp() override {
        TestApp();
        SetMessageBoxRecorder([](const TMessageBoxCall&) { return mrOK; });
        Make();
    }
    void TearDown() override {
        Free();
        SetMessageBoxRecorder(nullptr);
    }
    // Kept apart from SetUp, with Free as its counterpart, so a test can change the stored
    // settings while no form exists and then build the forms anew.
    void Make() {
        OptionsForm = new TOptionsForm;
        KeyMapForm = new TKeyMapForm;
        ConfigForm = new TConfigForm;
    }
    void Free() {
        // The global is already null when the destructor runs, and a second Free, as in TearDown
        // after a test that freed the forms itself, only deletes null pointers.
        delete std::exchange(ConfigForm, nullptr);
        delete std::exchange(KeyMapForm, nullptr);
        delete std::exchange(OptionsForm, nullptr);
    }
    TOptionsForm& F() { return *OptionsForm; }
    std::string Text(const QString& s) { return s.toLatin1().toStdString(); }
    // The event goes straight to the given widget and is handled before the call returns, so the
    // widget needs no keyboard focus. Only a press is sent, no release.
    void Key(QWidget* w, int qtKey) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    void SelectKeyRow(int row) {
        // Current row and selected row are separate states in Qt, so both are set.
        F().KeyView->setCurrentItem(F().KeyView->topLevelItem(row));
        F().KeyView->topLevelItem(row)->setSelected(true);
    }
    // Leaving the wave box for another control.
    void LeaveWaveBox() {
        // Sent to the line edit inside the combo box, where the typing happens. Real focus stays
        // where it was; only the handler for leaving runs.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(F().WaveCombo->lineEdit(), &out);
    }

    // As a member it exists before SetUp and lasts until after TearDown, so it covers the whole
    // life of the forms.
    TIsolatedSettings Settings;
};

TEST_F(OptionsTest, SpeedTextByPosition) {
    const std::pair<int, const char*> cases[] = {{4, "25 fps\n(approx)"}, {0, "As fast as\npossible"}, {10, "5 fps\n(approx)"}};
    for (const auto& [position, text] : cases) {
        // Nothing else is called before the label is read, so the change of value alone has to
        // refresh the text.
        F().TickBar->setValue(position);
        EXPECT_EQ(Text(F().TrackLabel->text()), text) << position;
    }
}

TEST_F(OptionsTest, TwoPlayersNeverShareAJoystick) {
    TOptionsForm& f = F();
    // Player1 and Player2 are the buttons checked beforehand, Sender is the one passed to
    // CheckControls. In a clash player 2 gives way only if Sender is player 1's button for the
    // disputed joystick; otherwise player 1 goes to the keyboard, as in the fifth case, where the
    // clash is on joystick 2 but Sender is Joy1_1.
    struct TCase {
        QRadioButton* Player1;
        QRadioButton* Player2;
        QRadioButton* Sender;
        QRadioButton* Want1;
        QRadioButton* Want2;
    };
    const TCase cases[] = {
        {f.Joy2_1, f.Joy2_2, f.Joy2_1, f.Joy2_1, f.Key_2},  // player 1 takes joystick 2
        {f.Joy2_1, f.Joy2_2, f.Joy2_2, f.Key_1, f.Joy2_2},  // player 2 takes it
        {f.Joy1_1, f.Joy1_2, f.Joy1_2, f.Key_1, f.Joy1_2},
        {f.Joy1_1, f.Joy1_2, f.Joy1_1, f.Joy1_1, f.Key_2},  // the main window's call
        {f.Joy2_1, f.Joy2_2, f.Joy1_1, f.Key_1, f.Joy2_2},  // ... sends player 1 off joystick 2
        {f.Joy1_1, f.Joy2_2, f.Joy1_1, f.Joy1_1, f.Joy2_2}, // no conflict
    };
    for (const TCase& c : cases) {
        // setChecked does not send the clicked signal, so the clash stands until CheckControls is
        // called.
        c.Player1->setChecked(true);
        c.Player2->setChecked(true);
        f.CheckControls(c.Sender);
        EXPECT_TRUE(c.Want1->isChecked()) << Text(c.Sender->objectName());
        EXPECT_TRUE(c.Want2->isChecked()) << Text(c.Sender->objectName());
    }
    // A user's click runs the check too.
    f.Joy1_1->setChecked(true);
    // No clash yet: player 1 has joystick 1 and player 2 has joystick 2. The click then moves
    // player 2 to joystick 1 and pushes player 1 to the keyboard.
    f.Joy2_2->setChecked(true);
    f.Joy1_2->click();
    EXPECT_TRUE(f.Key_1->isChecked());
}

TEST_F(OptionsTest, KeyCapturePopupTakesTheNextKey) {
    TOptionsForm& f = F();
    f.show();
    // Row 8 is read again after the reset to defaults, so its meaning is settled here first.
    ASSERT_EQ(Text(f.KeyView->topLevelItem(8)->text(0)), "Pause");
    SelectKeyRow(1);
    Key(f.KeyView, Qt::Key_Space);
    ASSERT_TRUE(KeyMapForm->isVisible());
    EXPECT_EQ(Text(KeyMapForm->Label1->text()), "Right Arrow");
    // The popup sits over the row's key cell, just right of the action column.
    const QPoint cell = f.KeyView->viewport()->mapToGlobal(QPoint(f.KeyView->columnWidth(0), 0));
    EXPECT_EQ(KeyMapForm->x(), cell.x() + KeyMapForm->Label1->x());
    // The frame leaves the same margin on both sides of the label, so it grows with the action's
    // name.
    EXPECT_EQ(KeyMapForm->Shape1->width(), KeyMapForm->Label1->width() + 2 * KeyMapForm->Label1->x());

    Key(KeyMapForm, Qt::Key_Up);  // Player 1 Up's key moves to Player 1 Right
    EXPECT_FALSE(KeyMapForm->isVisible());
    // A key serves one action. Up Arrow, code 38, belonged to row 0, so taking it for row 1 sets
    // row 0 to 0, which is shown as a single space.
    EXPECT_EQ(f.KeyMap->GetKey(kaPlayer1Right), 38);
    EXPECT_EQ(f.KeyMap->GetKey(kaPlayer1Up), 0);
    EXPECT_EQ(Text(f.KeyView->topLevelItem(0)->text(1)), " ");
    EXPECT_EQ(Text(f.KeyView->topLevelItem(1)->text(1)), "Up Arrow");

    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Shift)}) {
        // Row 1 is still selected, so a double click opens the popup for the same action, and its
        // 38 must survive each of the three keys.
        f.KeyViewDoubleClick();
        ASSERT_TRUE(KeyMapForm->isVisible());
        Key(KeyMapForm, key);  // a key without a name only closes the popup
        EXPECT_FALSE(KeyMapForm->isVisible());
        EXPECT_EQ(f.KeyMap->GetKey(kaPlayer1Right), 38) << key;
    }
    Key(f.KeyView, Qt::Key_A);  // only the space bar opens it
    EXPECT_FALSE(KeyMapForm->isVisible());

    f.KeyMap->SetKey(kaPause, 65);  // A, the default of Player 2 Left
    f.DefaultBtnClick();
    // Comparing the whole table shows that the reset restores the other actions along with Pause.
    EXPECT_EQ(f.KeyMap->Keys, DefaultKeyMap);
    EXPECT_EQ(Text(f.KeyView->topLevelItem(8)->text(1)), "Spacebar");
    // This drops the selection but leaves the current row, so SetSelectedKey has to go by the
    // selection.
    f.KeyView->clearSelection();
    f.SetSelectedKey(70);  // no row selected: nothing
    EXPECT_EQ(f.KeyMap->Keys, DefaultKeyMap);
    f.hide();
}

TEST_F(OptionsTest, ClickingThroughTheSoundsStoresNothing) {
    TOptionsForm& f = F();
    // WaveNames and SoundEnabled run parallel, indexed by the row in the sound list. Rows 1 and 4
    // have custom files, one disabled and one enabled, so a mix-up between the two arrays would
    // show.
    f.WaveNames = {"", "/w/power.wav", "", "", "/w/warp.wav", "", ""};
    f.SoundEnabled = {true, false, true, false, true, true, false};
    const auto names = f.WaveNames;
    const auto enabled = f.SoundEnabled;
    f.show();
    // Moving to a row rewrites the check box, the radio buttons and the file box, and those
    // changes must not be taken for the user's edits. The order alternates between custom and
    // default rows so that a value carried over from the previous row is noticed.
    for (int row : {3, 1, 6, 4, 0, 4, 2, 1}) {
        f.SoundList->setCurrentRow(row);
        EXPECT_EQ(f.WF_Enable->isChecked(), enabled[static_cast<size_t>(row)]);
        EXPECT_EQ(f.WF_Custom->isChecked(), !names[static_cast<size_t>(row)].empty());
        EXPECT_EQ(Text(f.WaveCombo->currentText()), names[static_cast<size_t>(row)]);
        LeaveWaveBox();
    }
    f.accept();
    EXPECT_EQ(f.WaveNames, names);
    EXPECT_EQ(f.SoundEnabled, enabled);
    // The custom files shown entered the history.
    EXPECT_EQ(f.WaveHistory(), (std::vector<std::string>{"/w/power.wav", "/w/warp.wav"}));
}

TEST_F(OptionsTest, WaveFilesAndTheirHistory) {
    TOptionsForm& f = F();
    f.show();
    f.SoundList->setCurrentRow(2);
    f.WF_Enable->click();
    EXPECT_TRUE(f.SoundEnabled[2]);
    f.WF_Custom->click();
    f.WaveCombo->setEditText("/home/p/Bonus.wav");
    // The typed name is stored when the box loses focus, not on each change of its text.
    LeaveWaveBox();
    EXPECT_EQ(f.WaveNames[2], "/home/p/Bonus.wav");
    f.SoundList->setCurrentRow(3);
    f.WF_Custom->click();
    f.WaveCombo->setEditText("/HOME/P/bonus.WAV");  // the same file in other letters
    LeaveWaveBox();
    // The row keeps the spelling just typed. Only the history ignores letter case, and it keeps
    // the spelling entered first.
    EXPECT_EQ(f.WaveNames[3], "/HOME/P/bonus.WAV");
    EXPECT_EQ(f.WaveHistory(), std::vector<std::string>{"/home/p/Bonus.wav"});
    f.WF_Default->click();
    f.WaveCombo->setEditText("/other.wav");
    // With the default sound chosen, leaving the box stores nothing: the row's name stays empty
    // and /other.wav does not enter the history.
    LeaveWaveBox();
    EXPECT_EQ(f.WaveNames[3], "");
    EXPECT_EQ(f.WaveHistory().size(), 1u);

    // A name chosen from the history is stored by the custom button's click.
    f.SoundList->setCurrentRow(5);
    ASSERT_TRUE(f.WF_Default->isChecked());
    f.WaveCombo->setCurrentIndex(0);
    // Setting the index from code does not send the signal that a user's choice sends, so the
    // handler is called by hand.
    f.WaveComboClick();
    EXPECT_TRUE(f.WF_Custom->isChecked());
    EXPECT_EQ(f.WaveNames[5], "/home/p/Bonus.wav");

    // Browsing puts the chosen file in; cancelling changes nothing.
    f.SoundList->setCurrentRow(6);
    // Starts as fdSave so that finding fdOpen later proves the recorder received the dialog's own
    // request.
    TFileDialog offered(fdSave);
    SetFileDialogRecorder([&offered](TFileDialog& d) {
        // Copied before the answer is filled in, so the copy holds what the form asked for,
        // including the empty file name of a row without a custom file.
        offered = d;
        d.FileName = "/picked/Extra.wav";
        return true;
    });
    f.WF_BrowseClick();
    EXPECT_EQ(offered.Kind, fdOpen);
    EXPECT_EQ(offered.Filter, "Wave audio files (*.WAV)|*.wav;*.lnk");
    EXPECT_EQ(offered.DefaultExt, "wav");
    EXPECT_EQ(offered.FileName, "");
    EXPECT_EQ(f.WaveNames[6], "/picked/Extra.wav");
    SetFileDialogRecorder([](TFileDialog& d) {
        d.FileName = "/not/taken.wav";
        // False stands for cancel, and the name filled in must then be ignored.
        return false;
    });
    f.WF_BrowseClick();
    SetFileDialogRecorder(nullptr);
    EXPECT_EQ(f.WaveNames[6], "/picked/Extra.wav");

    // Typed and confirmed with Enter, without leaving the box first.
    f.SoundList->setCurrentRow(0);
    f.WF_Custom->click();
    // A widget has focus only within the active window, so the window is activated before the box
    // is given focus.
    QApplication::setActiveWindow(&f);
    f.WaveCombo->setFocus();
    f.WaveCombo->setEditText("/typed.wav");
    ASSERT_TRUE(f.WaveCombo->lineEdit()->hasFocus());
    // No focus-out event was sent, so accept itself has to take over the text still in the box.
    f.accept();
    EXPECT_EQ(f.WaveNames[0], "/typed.wav");
    f.hide();
}

TEST_F(OptionsTest, HistoryKeepsTwentyEntriesInOrder) {
    // A form writes its history when it is destroyed, so the one from SetUp must go before the
    // entries are prepared, or it would write over them.
    Free();
    {
        TRegIniFile ini("Software\\Zorbin 2");
        ini.WriteString("MRUs", "Wave File 00", "/a.wav");
        ini.WriteString("MRUs", "Wave File 01", "");
        ini.WriteString("MRUs", "Wave File 02", "/b.wav");
        ini.WriteString("MRUs", "Wave File 03", "/A.WAV");  // the same as the first
    }
    Make();
    // The empty entry is skipped without ending the list, since /b.wav after it is still read, and
    // the fourth is dropped as a repeat of the first.
    ASSERT_EQ(F().WaveHistory(), (std::vector<std::string>{"/a.wav", "/b.wav"}));
    F().show();
    F().SoundList->setCurrentRow(0);
    F().WF_Custom->click();
    // Two entries are there already, so 18 of the 25 new names fit: /n0.wav to /n17.wav take
    // numbers 02 to 19. A full history turns new names away and keeps the old ones.
    for (int n = 0; n < 25; ++n) {
        F().WaveCombo->setEditText(QString("/n%1.wav").arg(n));
        LeaveWaveBox();
    }
    F().hide();
    Free();  // written when the dialog goes, at the end of the program
    TRegIniFile ini("Software\\Zorbin 2");
    EXPECT_EQ(ini.ReadString("MRUs", "Wave File 00", "?"), "/a.wav");
    EXPECT_EQ(ini.ReadString("MRUs", "Wave File 01", "?"), "/b.wav");
    EXPECT_EQ(ini.ReadString("MRUs", "Wave File 19", "?"), "/n17.wav");
    EXPECT_FALSE(ini.ValueExists("MRUs", "Wave File 20"));
    Make();
    EXPECT_EQ(F().WaveHistory().size(), 20u);
}

// Sprite images whose tiles tell texture and tile apart by colour.
class TPreviewImages {
public:
    // The initializers copy the global table and depth before the body changes them, and the
    // destructor puts both back for later tests.
    TPreviewImages() : Saved(SpriteImages), SavedDepth(ColorDepth) {
        ColorDepth = 24;
        for (int32_t t = 0; t < TextureCount; ++t)
            for (int32_t k = 0; k < 8; ++k) {
                // A texture owns eight consecutive images, starting at MazeTextureImage(t).
                TSpriteImage& img = SpriteImages[static_cast<size_t>(MazeTextureImage(t) + k)];
                img.Width = img.Height = 24;
                img.BitsPerPixel = 24;
                img.Pixels.clear();
                for (int i = 0; i < 24 * 24; ++i) {
                    // Blue, green, red: texture, tile, and the quarter the pixel lies in.
                    const int x = i % 24, y = 23 - i / 24;
                    img.Pixels.insert(img.Pixels.end(), {uint8_t(10 * t), uint8_t(10 * k), uint8_t((x >= 12) + 2 * (y >= 12))});
                }
            }
    }
    ~TPreviewImages() {
        SpriteImages = Saved;
        ColorDepth = SavedDepth;
    }
    // qRgb takes red first, the reverse of the stored byte order. Texture 6, tile 2, quarter 1
    // gives red 1, green 20, blue 60.
    static QRgb Pixel(int32_t texture, int32_t tile, int quarter) { return qRgb(quarter, 10 * tile, 10 * texture); }

private:
    TSpriteImageTable Saved;
    int32_t SavedDepth;
};

TEST_F(OptionsTest, TexturePreview) {
    TPreviewImages images;
    TOptionsForm& f = F();
    f.LT_Preset->setChecked(true);
    f.LevelTexBox->setCurrentIndex(2);  // "Red Checks", texture 6
    EXPECT_EQ(Text(f.LevelTexBox->itemText(2)), "Red Checks");
    EXPECT_EQ(f.LevelTexBox->count(), 10);
    f.show();
    QImage preview = f.PreviewImage();
    // Three cells of 24 pixels plus a frame of 2 on each side: 72 + 4 = 76.
    ASSERT_EQ(preview.size(), QSize(76, 76));
    // Cell (column, row): its quadrants' tiles, each drawn from the same quarter of the tile.
    const struct {
        int Column, Row;
        std::array<int, 4> Tiles;  // top right, bottom right, bottom left, top left
    } cells[] = {{0, 0, {2, 3, 1, 4}}, {0, 2, {1, 1, 1, 1}}, {1, 1, {7, 7, 7, 7}}, {2, 1, {6, 6, 6, 6}}, {2, 2, {2, 3, 1, 4}}};
    // Both arrays follow the order of Tiles, clockwise from the top right: quarterOf names the
    // quarter inside the tile, offset the place inside the cell.
    const int quarterOf[4] = {1, 3, 2, 0};
    const QPoint offset[4] = {{12, 0}, {12, 12}, {0, 12}, {0, 0}};
    for (const auto& c : cells)
        for (int q = 0; q < 4; ++q) {
            // The 2 skips the frame and the 5 moves the sample off the quadrant's edge. Cell (2,
            // 1) with q = 1 gives x = 2 + 48 + 5 + 12 = 67 and y = 2 + 24 + 5 + 12 = 43.
            const QPoint p = QPoint(2 + 24 * c.Column + 5, 2 + 24 * c.Row + 5) + offset[q];
            EXPECT_EQ(preview.pixel(p), TPreviewImages::Pixel(6, c.Tiles[static_cast<size_t>(q)], quarterOf[q]))
                << c.Column << "," << c.Row << " q" << q;
        }
    EXPECT_EQ(QColor(preview.pixel(1, 1)), QColor(Qt::black));  // the sunken frame

    // The normal order steps on each tick, but only while the page shows.
    f.LT_Ordered->setChecked(true);
    // 9 is the last position in the order. It stays while another page is current, then the first
    // counted tick wraps it to 0.
    f.PreviewTexture = 9;
    f.UpdateLevelPreview(f.LevelTimer);
    EXPECT_EQ(f.PreviewTexture, 9);
    f.PageControl->setCurrentWidget(f.Appearance);
    f.UpdateLevelPreview(f.LevelTimer);
    EXPECT_EQ(f.PreviewTexture, 0);
    f.UpdateLevelPreview(f.LevelTimer);
    EXPECT_EQ(f.PreviewTexture, 1);
    // PreviewTexture is a position in TextureOrder, not a texture number, hence the lookup. The
    // point lies in the top left quadrant of the middle cell.
    EXPECT_EQ(f.PreviewImage().pixel(2 + 24 + 5, 2 + 24 + 5), TPreviewImages::Pixel(TextureOrder[1], 7, 0));
    f.hide();
}

class OptionsJoystickTest : public OptionsTest {
protected:
    void SetUp() override {
        // The skip returns before the forms are made. TearDown still runs after it, and deleting
        // null pointers does nothing.
        if (Sticks.Skip()) GTEST_SKIP() << "no virtual joysticks here, or a real one is attached";
        OptionsTest::SetUp();
    }
    TVirtualJoysticks Sticks;
};

TEST_F(OptionsJoystickTest, ControlsFollowTheSticksPresent) {
    TOptionsForm& f = F();
    ASSERT_EQ(Sticks.Attach(), 0);
    f.Joy2_1->setChecked(true);  // player 1 on joystick 2, which is not there
    f.Joy1_2->setChecked(true);
    // Player 1 loses the missing joystick 2 and falls back to the keyboard, while player 2 keeps
    // joystick 1, which is attached.
    f.UpdateJoysticks();
    EXPECT_TRUE(f.Joy1_1->isEnabled());
    EXPECT_EQ(Text(f.Joy1_1->text()), "Joystick &1");
    EXPECT_FALSE(f.Joy2_1->isEnabled());
    EXPECT_FALSE(f.Joy2_2->isEnabled());
    EXPECT_EQ(Text(f.Joy2_1->text()), "Joystick &2 (Unplugged)");
    // The ampersand marks the shortcut letter, which differs between the two players' buttons.
    EXPECT_EQ(Text(f.Joy2_2->text()), "J&oystick 2 (Unplugged)");
    EXPECT_TRUE(f.Key_1->isChecked());
    EXPECT_TRUE(f.Joy1_2->isChecked());
    Sticks.Attach();
    f.UpdateJoysticks();
    EXPECT_TRUE(f.Joy2_2->isEnabled());
    EXPECT_EQ(Text(f.Joy2_2->text()), "J&oystick 2");
}

TEST_F(OptionsJoystickTest, JoysticksPageStatusResetAndSensitivity) {
    TOptionsForm& f = F();
    ASSERT_EQ(Sticks.Attach(), 0);
    f.JoyCalibrations = {TJoyCalibration{30000, 30000, 20000, 20000, 20000, 20000, 35}, DefaultJoyCalibration};
    // This entry differs from the default in its threshold only.
    f.JoyCalibrations[1].Threshold = 80;
    f.show();
    EXPECT_EQ(Text(f.JoyStatusLabel->text()), "Status: Available");
    EXPECT_EQ(Text(f.JoyCalibrationLabel->text()), "Calibration: Custom");
    EXPECT_TRUE(f.CalibrateBtn->isEnabled());
    EXPECT_EQ(f.SensBar->value(), 35);
    f.JoyBox->setCurrentIndex(1);
    EXPECT_EQ(Text(f.JoyStatusLabel->text()), "Status: Unplugged");
    EXPECT_EQ(Text(f.JoyCalibrationLabel->text()), "Calibration: Default");  // the threshold plays no part
    EXPECT_FALSE(f.CalibrateBtn->isEnabled());
    EXPECT_EQ(f.SensBar->value(), 80);
    EXPECT_EQ(f.JoyCalibrations[1].Threshold, 80);  // showing a value stores nothing
    f.JoyBox->setCurrentIndex(0);
    f.ResetClick();
    EXPECT_EQ(f.JoyCalibrations[0], DefaultJoyCalibration);
    EXPECT_EQ(f.SensBar->value(), 50);
    // Moves the slider as a user would, so this time the value is stored: 50 plus a page step of
    // 10 gives 60.
    f.SensBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.JoyCalibrations[0].Threshold, 60);
    EXPECT_EQ(Text(f.JoyCalibrationLabel->text()), "Calibration: Default");
    f.hide();
}

TEST_F(OptionsJoystickTest, WizardMeasuresCentreAndRanges) {
    ASSERT_EQ(Sticks.Attach(), 0);
    TConfigForm& w = *ConfigForm;
    w.JoystickId = 0;
    w.show();
    EXPECT_EQ(w.Step, 0);
    EXPECT_EQ(Text(w.Label1->text()), "Center the joystick and click Next.");
    EXPECT_EQ(Text(w.NextBtn->text()), "&Next >");
    EXPECT_TRUE(w.Timer->isActive());

    Sticks.Move(0, 32767, 32767);
    // The tick is called by hand, so the position is read at a known moment. The middle reading
    // 32767 lands on (61, 61).
    w.OnPaintTimer();
    // The cross: nine by nine pixels around (61, 61).
    EXPECT_EQ(QColor(w.Buffer.pixel(61, 61)), QColor(Qt::black));
    EXPECT_EQ(QColor(w.Buffer.pixel(57, 61)), QColor(Qt::black));
    EXPECT_EQ(QColor(w.Buffer.pixel(61, 65)), QColor(Qt::black));
    EXPECT_EQ(QColor(w.Buffer.pixel(56, 61)), QColor(Qt::white));
    EXPECT_EQ(QColor(w.Buffer.pixel(61, 66)), QColor(Qt::white));
    // A diagonal neighbour of the centre stays white, so the figure is two crossing lines and not
    // a filled square.
    EXPECT_EQ(QColor(w.Buffer.pixel(60, 60)), QColor(Qt::white));
    w.NextClick();
    EXPECT_EQ(w.Step, 1);
    EXPECT_EQ(Text(w.Label1->text()),
              "Move the joystick around in circles to establish its range of motion, then click \"Next\".");
    // Together the points reach both ends of each axis: x from 0 to 65535, y from 1000 to 60000. A
    // tick after each move lets the wizard see the point.
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 32767}, {65535, 1000}, {40000, 60000}}) {
        Sticks.Move(0, x, y);
        w.OnPaintTimer();
    }
    w.NextClick();
    EXPECT_EQ(w.Step, 2);
    EXPECT_EQ(Text(w.NextBtn->text()), "&Finish");
    EXPECT_TRUE(w.isVisible());  // this click does not close the wizard, the next one does
    Sticks.Move(0, 32767, 32768);
    w.OnPaintTimer();
    w.NextClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.Timer->isActive());
    // Centre x and y come first, then the reach to either side: 32767 - 0, 65535 - 32767 = 32768,
    // 32767 - 1000 = 31767 and 60000 - 32767 = 27233. The last reading of 32768 leaves the centre
    // at 32767. The wizard's own threshold is 0.
    EXPECT_EQ(w.Calibration, (TJoyCalibration{32767, 32767, 32767, 32768, 31767, 27233, 0}));

    // The next showing starts over.
    w.show();
    EXPECT_EQ(w.Step, 0);
    EXPECT_EQ(w.Calibration, EmptyJoyCalibration);
    w.reject();
}

TEST_F(OptionsJoystickTest, CalibrationKeepsTheSensitivityAndCancelChangesNothing) {
    ASSERT_EQ(Sticks.Attach(), 0);
    TOptionsForm& f = F();
    f.JoyCalibrations[0] = DefaultJoyCalibration;
    f.JoyCalibrations[0].Threshold = 70;
    f.show();
    // Drives the modal wizard from inside its event loop: centre 30000, then 30001.
    const auto run = [this](bool finish) {
        // CalibrateClick blocks until the wizard closes, so the steps are queued first and run
        // once the wizard's event loop starts.
        QTimer::singleShot(0, ConfigForm, [this, finish] {
            Sticks.Move(0, 30000, 30000);
            ConfigForm->OnPaintTimer();
            ConfigForm->NextClick();
            Sticks.Move(0, 10000, 50000);
            ConfigForm->OnPaintTimer();
            ConfigForm->NextClick();
            // Cancels after the centre and range have been read, so there are measurements to
            // throw away.
            if (!finish) return ConfigForm->reject();
            Sticks.Move(0, 30001, 30001);
            ConfigForm->OnPaintTimer();
            ConfigForm->NextClick();
        });
    };
    run(false);
    f.CalibrateClick();
    EXPECT_EQ(f.JoyCalibrations[0].CentreX, DefaultJoyCalibration.CentreX);
    EXPECT_EQ(Text(f.JoyCalibrationLabel->text()), "Calibration: Default");
    run(true);
    f.CalibrateClick();
    // From centre 30000 the stick went only to x = 10000 and y = 50000, so one side of each axis
    // measures 20000 and the other 0. The threshold 70 comes from the old calibration, not from
    // the wizard.
    EXPECT_EQ(f.JoyCalibrations[0], (TJoyCalibration{30000, 30000, 20000, 0, 0, 20000, 70}));
    EXPECT_EQ(Text(f.JoyCalibrationLabel->text()), "Calibration: Custom");
    EXPECT_EQ(f.SensBar->value(), 70);
    f.hide();
}

TEST_F(OptionsTest, MainWindowFillsTheDialogAndTakesItBack) {
    TFakeHost host;
    TServer server(host);
    TFlagObject& s = *server.Settings;
    s.SetTickVal(7);
    s.SetSubDivs(1);
    s.Brainpower = 0;
    s.KeyMap.SetKey(kaPause, 80);
    s.Joystick = {-5, 1};  // -5 acts as the keyboard
    s.JoyCaps = {TJoyCalibration{1, 2, 3, 4, 5, 6, 7}, DefaultJoyCalibration};
    server.FPS.Enabled = true;
    s.SchemeType = 2;
    s.PresetScheme = 4;
    s.Sounds = false;
    s.WaveFiles = {"", "/x.wav", "", "", "", "", ""};
    s.SoundEnabled = {true, false, true, true, true, true, false};

    TOptionsForm& f = F();
    FillOptionsForm(f, server);
    EXPECT_EQ(f.TickBar->value(), 7);
    EXPECT_EQ(Text(f.TrackLabel->text()), "12 fps\n(approx)");
    EXPECT_EQ(f.SubDivItemIndex(), 1);
    EXPECT_TRUE(f.Easy->isChecked());
    EXPECT_TRUE(f.Key_1->isChecked());
    EXPECT_TRUE(f.Joy2_2->isChecked());
    EXPECT_EQ(f.KeyMap->GetKey(kaPause), 80);
    EXPECT_TRUE(f.FPSBox->isChecked());
    EXPECT_TRUE(f.LT_Preset->isChecked());
    EXPECT_EQ(f.LevelTexBox->currentIndex(), 4);

    const auto keys = s.KeyMap.Keys;
    const auto waves = s.WaveFiles;
    const auto enabled = s.SoundEnabled;
    // Emptied so that the values checked below can only have come back from the dialog.
    s.WaveFiles = {};
    s.SoundEnabled = {};
    bool reloadedWithNewFiles = false;
    // The callback looks at the settings at the moment it is called: the new file names must
    // already be in place, while the enabled flags are still the emptied ones. Copying the flags
    // before the reload would fail here.
    CopyOptionsBack(f, server, [&] { reloadedWithNewFiles = s.WaveFiles == waves && s.SoundEnabled != enabled; });
    EXPECT_TRUE(reloadedWithNewFiles);
    EXPECT_EQ(s.TickVal, 7);
    // The delay is derived from the slider position: 7 * 10 = 70.
    EXPECT_EQ(s.FrameDelay, 70);
    EXPECT_EQ(s.SubDivs, 1);
    EXPECT_EQ(s.Brainpower, 0);
    EXPECT_EQ(s.KeyMap.Keys, keys);
    // The odd value -5 was shown as the keyboard and comes back as -1, the dialog's own value for
    // it.
    EXPECT_EQ(s.Joystick, (std::array<int32_t, 2>{-1, 1}));
    EXPECT_EQ(s.JoyCaps[0], (TJoyCalibration{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.SchemeType, 2);
    EXPECT_EQ(s.PresetScheme, 4);
    EXPECT_FALSE(s.Sounds);
    EXPECT_EQ(s.WaveFiles, waves);
    EXPECT_EQ(s.SoundEnabled, enabled);
    EXPECT_TRUE(server.FPS.Enabled);

    // What the user changes arrives.
    f.Medium->setChecked(true);
    f.LT_Random->setChecked(true);
    f.FPSBox->setChecked(false);
    f.Joy1_1->setChecked(true);
    // An empty callback is accepted here; the wave files have not changed since the last copy.
    CopyOptionsBack(f, server, {});
    EXPECT_EQ(s.Brainpower, 1);
    EXPECT_EQ(s.SchemeType, 0);
    EXPECT_FALSE(server.FPS.Enabled);
    // Joysticks count from 0 here, so player 1 on joystick 1 gives 0, and player 2 stays on
    // joystick 2 with 1.
    EXPECT_EQ(s.Joystick, (std::array<int32_t, 2>{0, 1}));
}

}  // namespace

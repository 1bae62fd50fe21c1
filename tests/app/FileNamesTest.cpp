// Names in any language, carried through every file the game touches: the program started from
// a folder of that name, a custom wave, a level file saved and loaded in the editor and played
// by a new game, a game saved, opened from the menu, dropped and named on the command line, a
// screenshot, the saved-games browser, the help folder and the settings that remember them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

#include "DialogModule.h"
#include "Editor.h"
#include "FileAccess.h"
#include "Globals.h"
#include "Halt.h"
#include "HelpViewer.h"
#include "IsolatedSettings.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "NewGameForm.h"
#include "NewGames.h"
#include "Options.h"
#include "Program.h"
#include "SaveGame.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SoundBank.h"
#include "SpriteImages.h"
#include "SteppedGame.h"
#include "TestApp.h"
#include "WaveFixture.h"
#include "WhenModal.h"

namespace {

struct TName {
    const char* Label;
    const char* Folder;  // the program's folder
    const char* Stem;    // of every file saved in it
};

void PrintTo(const TName& name, std::ostream* os) { *os << name.Label; }

const TName Names[] = {
    {"Ascii", "plain", "turns"},
    {"Cafe", "caf\u00e9", "caf\u00e9"},
    {"EteTurns", "\u00e9t\u00e9", "turns"},
    {"Cyrillic", "\u0438\u0433\u0440\u0430", "\u0438\u0433\u0440\u0430"},
    {"Cjk", "\u65e5\u672c", "level\u65e5\u672c"},
    {"SpacesAndQuotes", "my \"quoted\" 'games'", "it's a \"game\" now"},
};

void ProcessUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class FileNames : public ::testing::TestWithParam<TName> {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(Root.isValid());
        Folder = Root.path() + "/" + QString::fromUtf8(GetParam().Folder);
        Stem = QString::fromUtf8(GetParam().Stem);
        ASSERT_TRUE(QDir().mkpath(Folder + "/help"));
        ASSERT_TRUE(QFile::link(QString(ZORBIN2_BUILD_DIR) + "/Zorbin2.data", Folder + "/Zorbin2.data"));
        Dir = PathFromQt(Folder) + "/";
        MainProgramFile = Dir + "zorbin2";
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(QString::fromUtf8(c.Text.c_str()));
            return mrOK;
        });
        SetFileDialogRecorder([this](TFileDialog& d) {
            if (Answer.empty()) return false;
            d.FileName = Answer;
            return true;
        });
        SetHaltHook([](int32_t) { throw std::runtime_error("the program ended"); });
    }
    void TearDown() override {
        SetTestArguments({});
        SetMessageBoxRecorder(nullptr);
        SetFileDialogRecorder(nullptr);
        SetHaltHook(nullptr);
        MainProgramFile.clear();
    }
    // A file of the program's folder, as the kernel names it and as Qt shows it.
    std::string Path(const QString& name) const { return Dir + PathFromQt(name); }
    bool Listed(const QString& name) const { return QDir(Folder).entryList(QDir::Files).contains(name); }
    QString Caption(const QString& file) const { return "Zorbin 2 - " + file; }

    TIsolatedSettings Settings;
    QTemporaryDir Root;
    QString Folder, Stem;
    std::string Dir;
    std::vector<QString> Boxes;
    std::string Answer;  // what the next file dialog is answered with
};

}  // namespace

TEST_P(FileNames, EachFileRoundTripsAndShowsItsName) {
    // Start-up from the folder: the data package is found and the images load.
    CreateForms();
    MainForm->show();
    TServer& server = *MainForm->Server;
    EXPECT_EQ(ProgramDir, Dir);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front().toStdString();
    EXPECT_FALSE(SpriteImages[imgTitle].Pixels.empty());
    {
        QFile page(Folder + "/help/index.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Help</body></html>");
    }
    SetHelpFile(ProgramDir + "help/index.html");
    HelpContents();
    EXPECT_NE(HelpViewerWindow(), nullptr);
    FreeHelpViewer();

    // A custom wave chosen in the options, and one that is missing, named in its message.
    const QString waveName = Stem + ".wav";
    const std::vector<uint8_t> wave = wavefixture::Wave16(std::vector<int16_t>(500, 900));
    WriteWholeFile(Path(waveName), wave);
    ASSERT_NE(MainForm->WaveMixer, nullptr);
    FillOptionsForm(*OptionsForm, server);
    OptionsForm->SoundList->setCurrentRow(seEatBall);
    OptionsForm->WF_Custom->setChecked(true);
    OptionsForm->WaveCombo->setEditText(Folder + "/" + waveName);
    OptionsForm->SetWaveFile();
    CopyOptionsBack(*OptionsForm, server, [&] { LoadWaves(MainForm->WaveMixer.get(), server.Settings->WaveFiles); });
    server.SaveSettings();
    EXPECT_EQ(server.Settings->GetWaveFile(seEatBall), Path(waveName));
    EXPECT_NE(Waves.GetWave(seEatBall)->Handle, 0u);
    EXPECT_TRUE(Boxes.empty());
    TWaveFileNames missing{};
    missing[seEatBall] = Path(Stem + " gone.wav");
    LoadWaves(MainForm->WaveMixer.get(), missing);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].contains("\r\n" + Folder + "/" + Stem + " gone.wav\r\n")) << Boxes[0].toStdString();
    Boxes.clear();

    // A level file saved from the editor and opened again.
    const QString levelName = Stem + ".zb2";
    MainForm->MLevelEditor->trigger();
    EditorForm->PlaceTool(3, 3, ckPowerBall);
    EditorForm->PlaceTool(5, 3, ckTeleporter);
    const TLevelSet levels = EditorForm->Levels;
    Answer = Path(levelName);
    EditorForm->SaveAsClick();
    EXPECT_TRUE(Listed(levelName));
    EXPECT_EQ(EditorForm->windowTitle(), levelName + " - Zorbin 2 Level Editor");
    EditorForm->New1Click();
    EditorForm->Open1Click();
    EXPECT_EQ(EditorForm->Levels, levels);
    EXPECT_EQ(EditorForm->LevelInfo.FileName, Path(levelName));
    EXPECT_EQ(EditorForm->windowTitle(), levelName + " - Zorbin 2 Level Editor");

    // A new game on that level file, chosen by Browse; saved; opened from the menu, dropped and
    // named on the command line: each plays the same file and shows its name.
    const QString gameName = Stem + ".gub";
    WhenModal([](QWidget*) {
        NewGameForm->BrowseBtn->click();
        NewGameForm->OKBtn->click();
    });
    MainForm->MNew->trigger();
    EXPECT_EQ(NewGameForm->FileCombo->currentText(), Folder + "/" + levelName);

    const bool& running = server.Running;
    auto playing = [&] { return server.Running && server.Settings->GameState == gsPlaying; };
    std::vector<QString> captions;
    std::vector<bool> levelSets;
    int phase = 0;
    auto reopen = [&](const std::function<void()>& open) {
        server.Settings->SavedGameName.clear();
        open();
        ++phase;
    };
    // Each game holds still while the script looks at it.
    TSteppedGame script(*server.Settings, [&] {
        const bool named = MainForm->windowTitle() == Caption(gameName);
        switch (phase) {
            case 0:  // the new game
                if (!playing()) return false;
                levelSets.push_back(*server.LevelSet == levels);
                Answer = Path(gameName);
                MainForm->MSave->trigger();  // untitled: Save As first
                ++phase;
                return true;
            case 3:  // opened from the menu
            case 5:  // dropped
            case 7:  // named on the command line
                if (!playing() || !named) return false;
                levelSets.push_back(*server.LevelSet == levels);
                if (phase == 7) MainForm->TakeScreenShot();
                [[fallthrough]];
            case 1:
                if (!named) return false;
                captions.push_back(MainForm->windowTitle());
                server.SetCommand(scTerminate);
                ++phase;
                return true;
            case 2:
                if (running) return false;
                reopen([&] { MainForm->MOpen->trigger(); });
                return true;
            case 4:
                if (running) return false;
                reopen([&] {
                    QMimeData data;
                    data.setUrls({QUrl::fromLocalFile(Folder + "/" + gameName)});
                    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(MainForm, &enter);
                    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(MainForm, &drop);
                });
                return true;
            case 6:
                if (running) return false;
                reopen([&] {
                    SetTestArguments({Path(gameName)});
                    MainForm->ActivatedOnce = false;
                    QEvent activate(QEvent::WindowActivate);
                    QApplication::sendEvent(MainForm, &activate);
                });
                return true;
            case 8:
                if (running) return false;
                ++phase;
                return true;
            default:
                return false;
        }
    });
    ProcessUntil([&] { return phase > 8; }, 60000);
    script.Stop();
    EXPECT_EQ(phase, 9) << "the games stopped at step " << phase;
    EXPECT_EQ(captions, std::vector<QString>(4, Caption(gameName)));
    EXPECT_EQ(levelSets, std::vector<bool>(4, true));
    EXPECT_TRUE(Listed(gameName));
    EXPECT_EQ(ReadSavedGameFile(Path(gameName)).GetLevelFile(), Path(levelName));

    // The screenshot taken during the last game.
    EXPECT_EQ(QImage(Folder + "/ScreenShot00.bmp").size(), QSize(552, 408));

    // The saved-games browser shows the game and its level file, and saves it back.
    SaveGameForm->SetFolder(ProgramDir);
    SaveGameForm->SelectItem(Path(gameName));
    EXPECT_EQ(SaveGameForm->FileLabel->text(), gameName);
    EXPECT_EQ(SaveGameForm->FileCombo->currentText(), Folder + "/" + levelName);
    SaveGameForm->TrackBar1->setValue(5);
    SaveGameForm->SaveBtnClick();
    EXPECT_EQ(ReadSavedGameFile(Path(gameName)).Colors[0], 5);
    EXPECT_EQ(ReadSavedGameFile(Path(gameName)).GetLevelFile(), Path(levelName));

    // A file that is no saved game is named as it is.
    WriteWholeFile(Path(Stem + " bad.gub"), std::vector<uint8_t>{'g', 'u', 'b'});
    LoadSavedGame(server, Path(Stem + " bad.gub"));
    EXPECT_EQ(Boxes, std::vector<QString>{Stem + " bad.gub is not a valid Zorbin 2 saved game."});

    // The settings remember the names as they are.
    DestroyForms();
    Waves.FreeAll();
    const TRegIniFile ini("Software\\Zorbin 2");
    EXPECT_EQ(ini.ReadString("MRUs", "Level File 00", ""), Path(levelName));
    EXPECT_EQ(ini.ReadString("MRUs", "Wave File 00", ""), Path(waveName));
    EXPECT_EQ(ini.ReadString("Wavefiles", "Wavefile 00", ""), Path(waveName));
}

INSTANTIATE_TEST_SUITE_P(Names, FileNames, ::testing::ValuesIn(Names),
                         [](const ::testing::TestParamInfo<TName>& info) { return std::string(info.param.Label); });

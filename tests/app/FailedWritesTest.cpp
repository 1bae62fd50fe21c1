// Writes that fail: every writer of the game, cut short part-way as on a full disk (the file-size
// limit), says so as it should, leaves the old file byte for byte as it was and nothing beside
// it, and does not take the failed name as its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "DialogModule.h"
#include "Editor.h"
#include "FileAccess.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "NewGames.h"
#include "OnePlayerGame.h"
#include "Program.h"
#include "SaveGame.h"
#include "Server.h"

namespace {

// The main window with a game being played, named "game.gub" and saved once.
class FailedWrites : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        CreateForms();
        MainForm->show();
        TServer& server = *MainForm->Server;
        ReadyOnePlayerGame(server, 3, 4, 1200);
        server.Running = true;
        server.Settings->GameState = gsPlaying;
        Game = Dir() + "game.gub";
        // The game exists on disk before its name is set, so a later failed Save has old bytes to
        // be compared with.
        WriteSavedGameFile(Game, SavedGameRecord(*server.Settings));
        server.Settings->SavedGameName = Game;
        // Stands in for the file dialog. Answer is read when the dialog is asked for, so a test
        // can change it after SetUp.
        SetFileDialogRecorder([this](TFileDialog& d) {
            d.FileName = Answer;
            return true;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before the fixture goes away.
        SetFileDialogRecorder(nullptr);
        MainForm->Server->Running = false;
        DestroyForms();
        MainWindowTest::TearDown();
    }
    std::string Caption() {
        MainForm->Server->Poll();
        return MainForm->windowTitle().toStdString();
    }

    std::string Game;
    std::string Answer;  // what the save dialog is answered with
};

std::string CannotCreate(const std::string& path) { return "Cannot create file " + path + "."; }

}  // namespace

// Small writes fail only when the buffer is written out at the end, large ones on the way.
TEST_F(FailedWrites, AWriteCutShortIsReportedAndLeavesTheOldFileAsItWas) {
    TServer& server = *MainForm->Server;
    const std::string other = Dir() + "other.gub";
    const std::string levels = Dir() + "levels.zb2";
    WriteSavedGameFile(other, SavedGameRecord(*server.Settings));
    // The name is given directly, as Answer is still empty here. This first save succeeds and
    // leaves the old level file that the limited saves must not alter.
    EditorForm->LevelInfo.FileName = levels;
    EditorForm->SaveClick();
    const struct {
        const char* Name;
        std::string File;  // empty: no file
        // Each limit is a separate run of Write; a limit of 0 refuses even the first byte.
        std::vector<rlim_t> Limits;
        std::function<void()> Write;
        std::string Message;  // empty: none
        std::function<void()> Check;  // what the writer claims afterwards
    } writers[] = {
        {"Save", Game, {0, SmallFileLimit}, [] { MainForm->MSave->trigger(); }, CannotCreate(Game),
         [&] { EXPECT_EQ(Caption(), "Zorbin 2 - game.gub"); }},
        {"Save As onto another game", other, {SmallFileLimit},
         [&] {
             Answer = other;
             MainForm->MSaveAs->trigger();
         },
         CannotCreate(other),
         [&] {
             // The dialog did answer with the other name, yet the settings and the title must
             // still hold the first one.
             EXPECT_EQ(server.Settings->SavedGameName, Game);
             EXPECT_EQ(Caption(), "Zorbin 2 - game.gub");
         }},
        {"Save Changes", other, {SmallFileLimit},
         [&] {
             SaveGameForm->SetFolder(Dir());
             SaveGameForm->SelectItem(other);
             SaveGameForm->PTShellListChange();
             // A failed ASSERT returns from this lambda only: the click is skipped, but the loop
             // below still makes its checks for this writer.
             ASSERT_TRUE(SaveGameForm->SaveBtn->isEnabled());
             SaveGameForm->TrackBar1->setValue(5);
             SaveGameForm->SaveBtn->click();
         },
         "Unable to save changes to file:\r\n" + other, [] {}},
        {"the editor's Save", levels, {SmallFileLimit, LargeFileLimit},
         [] {
             EditorForm->PlaceTool(3, 3, ckPowerBall);
             EditorForm->MainPicMouseUp();
             EditorForm->MSave->trigger();
         },
         CannotCreate(levels),
         [] {
             // The edit is still unsaved, so the flag stays set and the title keeps its star.
             EXPECT_TRUE(EditorForm->LevelInfo.Modified);
             EXPECT_EQ(EditorForm->windowTitle().toStdString(), "levels.zb2* - Zorbin 2 Level Editor");
         }},
        {"a screenshot", "", {SmallFileLimit, LargeFileLimit}, [] { MainForm->TakeScreenShot(); }, "", [] {}},
    };
    for (const auto& w : writers)
        for (const rlim_t limit : w.Limits) {
            SCOPED_TRACE(testing::Message() << w.Name << ", limit " << limit);
            // The folder and the old bytes are read afresh for each run and before the limit
            // applies, so one run's damage is not blamed on the next.
            const std::vector<std::string> folder = ListFolder(Dir());
            const std::vector<uint8_t> old = w.File.empty() ? std::vector<uint8_t>() : ReadWholeFile(w.File);
            Boxes.clear();
            {
                // The limit lasts for this block only; the checks below run without it.
                const TFileSizeLimit cut(limit);
                w.Write();
            }
            std::vector<std::string> shown;
            for (const TMessageBoxCall& box : Boxes) {
                shown.push_back(box.Text);
                EXPECT_EQ(box.Icon, miError);
            }
            // Comparing whole lists tests number and text together: a missing box, a second box or
            // a wrong path fails.
            EXPECT_EQ(shown, w.Message.empty() ? std::vector<std::string>() : std::vector<std::string>{w.Message});
            if (!w.File.empty()) {
                EXPECT_EQ(ReadWholeFile(w.File), old);
            }
            // A leftover temporary file or a partial screenshot would show here as an extra name.
            EXPECT_EQ(ListFolder(Dir()), folder);
            w.Check();
        }
}

// The name that failed is not taken: the caption and the next Save keep the game's own name.
TEST_F(FailedWrites, AFailedSaveAsKeepsTheNameTheGameHad) {
    TServer& server = *MainForm->Server;
    // A pipe and a folder already hold these names, so saving to them must fail with no size
    // limit; only full.gub needs the limit.
    ASSERT_EQ(::mkfifo((Dir() + "pipe.gub").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((Dir() + "folder.gub").c_str(), 0700), 0);
    const struct {
        const char* Name;
        rlim_t Limit;
    } names[] = {{"folder.gub", RLIM_INFINITY}, {"pipe.gub", RLIM_INFINITY}, {"full.gub", SmallFileLimit}};
    for (const bool untitled : {false, true})
        for (const auto& n : names) {
            SCOPED_TRACE(testing::Message() << n.Name << (untitled ? ", untitled" : ""));
            // Set again in each round, so a name wrongly taken in one round cannot carry over into
            // the next.
            server.Settings->SavedGameName = untitled ? "" : Game;
            Boxes.clear();
            Answer = Dir() + n.Name;
            {
                const TFileSizeLimit cut(n.Limit);
                MainForm->MSaveAs->trigger();
            }
            // Must stop the test on failure, since Boxes[0] is read next.
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, CannotCreate(Answer));
            EXPECT_EQ(server.Settings->SavedGameName, untitled ? "" : Game);
            EXPECT_EQ(Caption(), untitled ? "Zorbin 2 - Untitled" : "Zorbin 2 - game.gub");
            // An untitled game has no name of its own for Save to return to, so the rest applies
            // to the named game only.
            if (untitled) continue;
            // With the old file removed, finding it again proves that Save wrote to the game's own
            // name. It also puts the file back for the next round.
            ASSERT_EQ(::unlink(Game.c_str()), 0);
            Boxes.clear();
            MainForm->MSave->trigger();
            EXPECT_TRUE(Boxes.empty());
            EXPECT_TRUE(IsRegularFile(Game));
            EXPECT_FALSE(IsRegularFile(Dir() + "full.gub"));
        }
}

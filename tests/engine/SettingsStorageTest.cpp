// The engine's settings in an isolated settings store: what is read when the engine is made and
// what it writes when it goes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "FakeHost.h"
#include "Globals.h"
#include "IsolatedSettings.h"
#include "ModeBitsApply.h"
#include "NewGames.h"
#include "ScreenSprite.h"
#include "Server.h"
#include "SettingsStore.h"

namespace {

// Setting names count from 1 while the engine's indexes count from 0: "Color 2" is read back by
// GetColor(1) and "JoyCaps 2" by JoyCaps[1].
const std::string Key = "\\Software\\Zorbin 2";

// Stores values, makes an engine on them and hands its settings to the check.
void WithStored(const std::function<void(TRegIniFile&, TRegistry&)>& store,
                const std::function<void(TServer&)>& check) {
    // Declared first, so destroyed last: the server writes its settings when it goes, and that
    // write must still land in the isolated store.
    TIsolatedSettings isolated;
    ASSERT_TRUE(isolated.IsValid());
    {
        // The inner block lets both writers go before the engine is made, so it starts on a
        // finished store.
        TRegIniFile ini("Software\\Zorbin 2");
        TRegistry reg;
        // Passing true creates the key, so store always begins with the key present. A failed
        // ASSERT returns from this helper only, and the calling test goes on to its next case.
        ASSERT_TRUE(reg.OpenKey(Key, true));
        store(ini, reg);
    }
    TFakeHost host;
    TServer server(host);
    // The check runs while the engine is alive, so it sees what was read at the start, before
    // anything is written at the end.
    check(server);
}

TEST(SettingsStorage, AnEmptyStoreGivesEveryDefaultAndTheKey) {
    // WithStored has already created the key, so it is deleted again here; otherwise the engine
    // would find an empty key rather than none.
    WithStored([](TRegIniFile&, TRegistry& reg) { reg.DeleteKey(Key); },
               [](TServer& server) {
                   const TFlagObject& s = *server.Settings;
                   EXPECT_EQ(s.SubDivs, 0);
                   EXPECT_EQ(s.TickVal, 4);
                   EXPECT_EQ(s.FrameDelay, 30);
                   EXPECT_EQ(s.Brainpower, 2);
                   EXPECT_EQ(s.GetColor(0), 0);
                   // The default for the second color is 1, but a stored value that is refused
                   // leaves 0, as the "Color 2 = 8" row in the next test shows.
                   EXPECT_EQ(s.GetColor(1), 1);
                   EXPECT_EQ(s.GetJoystick(0), -1);
                   EXPECT_EQ(s.GetJoystick(1), -1);
                   EXPECT_EQ(s.JoyCaps[0], DefaultJoyCalibration);
                   EXPECT_EQ(s.JoyCaps[1], DefaultJoyCalibration);
                   EXPECT_EQ(s.KeyMap.Keys, DefaultKeyMap);
                   EXPECT_FALSE(server.FPS.Enabled);
                   for (int e = 0; e < SoundEventCount; ++e) {
                       EXPECT_TRUE(s.GetSoundEnabled(e));
                       EXPECT_EQ(s.GetWaveFile(e), "");
                   }
                   EXPECT_TRUE(s.Sounds);
                   EXPECT_EQ(s.SchemeType, 1);
                   EXPECT_EQ(s.PresetScheme, 0);
                   EXPECT_TRUE(s.ShowWaveErrors);
                   EXPECT_FALSE(s.UseCustomLives);
                   EXPECT_EQ(s.CustomLives, DefaultLives);
                   // The key was deleted before the engine was made and the engine still runs, so
                   // finding the key here shows that it is created at the start, not by the final
                   // write.
                   EXPECT_TRUE(TRegistry().KeyExists(Key));
               });
}

// A value outside its range is ignored: the field keeps its start value, which is not always
// the value a missing setting gets.
TEST(SettingsStorage, StoredValuesOutOfRangeKeepTheStartValue) {
    // Start value and default differ for some settings: Brainpower 3 leaves 1 where a missing one
    // gives 2, and Joystick 1 = 2 leaves 0 where a missing one gives -1. Some rows mark the edge
    // instead: Joystick -5 is kept as stored, and TickVal 0 is taken and gives FrameDelay -1. Text
    // in place of a number counts as missing, so TickVal is 4.
    const struct {
        const char* Name;
        std::function<void(TRegIniFile&)> Store;
        std::function<int32_t(const TServer&)> Read;
        int32_t Expected;
    } cases[] = {
        {"TickVal 11", [](TRegIniFile& i) { i.WriteInteger("", "TickVal", 11); },
         [](const TServer& s) { return s.Settings->FrameDelay; }, 30},
        {"TickVal 0", [](TRegIniFile& i) { i.WriteInteger("", "TickVal", 0); },
         [](const TServer& s) { return s.Settings->FrameDelay; }, -1},
        {"Brainpower 3", [](TRegIniFile& i) { i.WriteInteger("", "Brainpower", 3); },
         [](const TServer& s) { return s.Settings->Brainpower; }, 1},
        {"Brainpower -1", [](TRegIniFile& i) { i.WriteInteger("", "Brainpower", -1); },
         [](const TServer& s) { return s.Settings->Brainpower; }, 1},
        {"Joystick 1 = -5", [](TRegIniFile& i) { i.WriteInteger("", "Joystick 1", -5); },
         [](const TServer& s) { return s.Settings->GetJoystick(0); }, -5},
        {"Joystick 1 = 2", [](TRegIniFile& i) { i.WriteInteger("", "Joystick 1", 2); },
         [](const TServer& s) { return s.Settings->GetJoystick(0); }, 0},
        {"Color 2 = 8", [](TRegIniFile& i) { i.WriteInteger("", "Color 2", 8); },
         [](const TServer& s) { return s.Settings->GetColor(1); }, 0},
        {"Scheme Type 3", [](TRegIniFile& i) { i.WriteInteger("", "Scheme Type", 3); },
         [](const TServer& s) { return s.Settings->SchemeType; }, 0},
        {"Preset Scheme 10", [](TRegIniFile& i) { i.WriteInteger("", "Preset Scheme", 10); },
         [](const TServer& s) { return s.Settings->PresetScheme; }, 0},
        {"Custom Lives -3", [](TRegIniFile& i) { i.WriteInteger("", "Custom Lives", -3); },
         [](const TServer& s) { return s.Settings->CustomLives; }, 0},
        {"TickVal not a number", [](TRegIniFile& i) { i.WriteString("", "TickVal", "fast"); },
         [](const TServer& s) { return s.Settings->TickVal; }, 4},
        {"Enter for action 5", [](TRegIniFile& i) { i.WriteInteger("KeyMaps", "KeyMap 05", 13); },
         [](const TServer& s) { return s.Settings->KeyMap.GetKey(5); }, 0},
        {"Up Arrow for actions 0 and 1 (0)",
         [](TRegIniFile& i) {
             // One key cannot serve two actions. With 38 stored for both, the later action keeps
             // it and the earlier one is left with 0, no key. Each row reads one value, so the
             // pair of rows stores the same thing and checks one action each.
             i.WriteInteger("KeyMaps", "KeyMap 00", 38);
             i.WriteInteger("KeyMaps", "KeyMap 01", 38);
         },
         [](const TServer& s) { return s.Settings->KeyMap.GetKey(0); }, 0},
        {"Up Arrow for actions 0 and 1 (1)",
         [](TRegIniFile& i) {
             i.WriteInteger("KeyMaps", "KeyMap 00", 38);
             i.WriteInteger("KeyMaps", "KeyMap 01", 38);
         },
         [](const TServer& s) { return s.Settings->KeyMap.GetKey(1); }, 38},
        {"a key for action 14", [](TRegIniFile& i) { i.WriteInteger("KeyMaps", "KeyMap 14", 38); },
         [](const TServer& s) { return s.Settings->KeyMap.GetKey(0); }, 38},
    };
    // Each row gets a store and an engine of its own, so no value carries over from the row
    // before.
    for (const auto& c : cases)
        WithStored([&](TRegIniFile& ini, TRegistry&) { c.Store(ini); },
                   [&](TServer& server) { EXPECT_EQ(c.Read(server), c.Expected) << c.Name; });
}

// A calibration is seven 32-bit fields, lowest byte first, which makes 28 bytes. Shorter data
// fills the leading fields only: 8 bytes set the first two to 1 and 2, and the other five stay at
// 32767 four times and 50. Longer data is refused whole, not cut to 28 bytes, or the 32 ones would
// put 16843009 in every field.
TEST(SettingsStorage, JoystickCalibrationsOfAtMost28Bytes) {
    const TJoyCalibration custom{1, 2, 3, 4, 5, 6, 70};
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        TJoyCalibration Expected;
    } cases[] = {
        {"whole", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 70, 0, 0, 0}, custom},
        {"two fields", {1, 0, 0, 0, 2, 0, 0, 0}, TJoyCalibration{1, 2, 32767, 32767, 32767, 32767, 50}},
        {"too long", std::vector<uint8_t>(32, 1), DefaultJoyCalibration},
        {"empty", {}, DefaultJoyCalibration},
    };
    for (const auto& c : cases)
        WithStored(
            [&](TRegIniFile&, TRegistry& reg) { reg.WriteBinaryData("JoyCaps 2", c.Bytes.data(), static_cast<int32_t>(c.Bytes.size())); },
            [&](TServer& server) {
                EXPECT_EQ(server.Settings->JoyCaps[1], c.Expected) << c.Name;
                // The other joystick must stay at its default, so a value stored under one name
                // does not reach both.
                EXPECT_EQ(server.Settings->JoyCaps[0], DefaultJoyCalibration) << c.Name;
            });
    // A text value under a binary setting's name is not taken as bytes. "text" is four characters
    // long, enough to fill one field if it were.
    WithStored([](TRegIniFile& ini, TRegistry&) { ini.WriteString("", "JoyCaps 1", "text"); },
               [](TServer& server) { EXPECT_EQ(server.Settings->JoyCaps[0], DefaultJoyCalibration); });
}

// Two engines share one store: the first is changed and writes as its block ends, the second
// reads. The values differ from what an empty store gives, such as TickVal 7 against 4, so a
// setting that was not saved shows up as its default.
TEST(SettingsStorage, WhatTheEngineWritesAtItsEndIsReadBackTheSame) {
    TIsolatedSettings isolated;
    {
        TFakeHost host;
        TServer server(host);
        TFlagObject& s = *server.Settings;
        s.SetSubDivs(1);
        s.SetTickVal(7);
        s.SetBrainpower(0);
        s.ScoreBarX = -5;
        s.ScoreBarY = 390;
        s.SetColor(0, 6);
        s.SetColor(1, 3);
        s.SetJoystick(0, -5);
        s.SetJoystick(1, 1);
        // The fields must keep their sign and their full width: -1 must not come back as 65535,
        // nor 65535 as -1.
        s.JoyCaps[1] = TJoyCalibration{-1, 65535, 100, 200, 300, 400, 99};
        s.KeyMap.SetKey(kaPause, 80);
        // Zero means no key and has to be stored as such; if it were treated as missing, the
        // action would get its default key back.
        s.KeyMap.SetKey(kaPlayer1Up, 0);
        server.FPS.Enabled = true;
        // Spaces and a digit in the path check that the whole string survives storing.
        s.SetWaveFile(3, "/home/p/sounds/gulp number 2.wav");
        s.SetSoundEnabled(6, false);
        s.Sounds = false;
        s.SetSchemeType(2);
        // 9 is the highest preset accepted, since a stored 10 is ignored; likewise 2 is the
        // highest scheme type.
        s.SetPresetScheme(9);
        s.ShowWaveErrors = false;
        s.UseCustomLives = true;
        s.SetCustomLives(0);
    }
    TFakeHost host;
    TServer server(host);
    const TFlagObject& s = *server.Settings;
    EXPECT_EQ(s.SubDivs, 1);
    EXPECT_EQ(s.TickVal, 7);
    // FrameDelay is not set above: it follows from TickVal, 70 for 7 and 30 for the default 4.
    EXPECT_EQ(s.FrameDelay, 70);
    EXPECT_EQ(s.Brainpower, 0);
    EXPECT_EQ(s.ScoreBarX, -5);  // kept as stored: the score bar keeps itself on screen
    EXPECT_EQ(s.ScoreBarY, 390);
    EXPECT_EQ(s.GetColor(0), 6);
    EXPECT_EQ(s.GetColor(1), 3);
    EXPECT_EQ(s.GetJoystick(0), -5);
    EXPECT_EQ(s.GetJoystick(1), 1);
    EXPECT_EQ(s.JoyCaps[1], (TJoyCalibration{-1, 65535, 100, 200, 300, 400, 99}));
    EXPECT_EQ(s.KeyMap.GetKey(kaPause), 80);
    EXPECT_EQ(s.KeyMap.GetKey(kaPlayer1Up), 0);
    EXPECT_TRUE(server.FPS.Enabled);
    EXPECT_EQ(s.GetWaveFile(3), "/home/p/sounds/gulp number 2.wav");
    EXPECT_FALSE(s.GetSoundEnabled(6));
    // Event 5 was left alone, so switching off event 6 must not touch its neighbor.
    EXPECT_TRUE(s.GetSoundEnabled(5));
    EXPECT_FALSE(s.Sounds);
    EXPECT_EQ(s.SchemeType, 2);
    EXPECT_EQ(s.PresetScheme, 9);
    EXPECT_FALSE(s.ShowWaveErrors);
    EXPECT_TRUE(s.UseCustomLives);
    EXPECT_EQ(s.CustomLives, 0);
}

// The engine adds a quoted %1 to a command that has none, so "zorbin2 -e" becomes "zorbin2 -e
// "%1"". A command that already holds %1, quoted or not, is left as it is.
TEST(SettingsStorage, FileTypeCommandsGetTheFileArgument) {
    const struct {
        const char* Name;
        std::vector<std::string> Before, After;  // saved game, level file; "-" for no key
    } cases[] = {
        {"both complete", {"/usr/bin/zorbin2", "zorbin2 -e"}, {"/usr/bin/zorbin2 \"%1\"", "zorbin2 -e \"%1\""}},
        {"already there", {"zorbin2 \"%1\"", "zorbin2 %1"}, {"zorbin2 \"%1\"", "zorbin2 %1"}},
        {"no saved-game key", {"-", "zorbin2"}, {"-", "zorbin2"}},  // the level key is not examined
    };
    for (const auto& c : cases) {
        TIsolatedSettings isolated;
        {
            TRegistry machine(rkLocalMachine);
            for (size_t k = 0; k < 2; ++k) {
                if (c.Before[k] == "-") continue;
                ASSERT_TRUE(machine.OpenKey(FileTypeCommandKeys[k], true));
                // The empty name is the key's default value, where the command stands.
                machine.WriteString("", c.Before[k]);
                machine.CloseKey();
            }
        }
        {
            // Making the engine and letting it go is the whole action under test; the keys are
            // read only afterwards.
            TFakeHost host;
            TServer server(host);
        }
        TRegistry machine(rkLocalMachine);
        for (size_t k = 0; k < 2; ++k) {
            if (c.After[k] == "-") {
                // A missing key must stay missing: the engine completes commands but does not
                // register the file types itself.
                EXPECT_FALSE(machine.KeyExists(FileTypeCommandKeys[k])) << c.Name;
                continue;
            }
            ASSERT_TRUE(machine.OpenKey(FileTypeCommandKeys[k], false)) << c.Name;
            EXPECT_EQ(machine.ReadString(""), c.After[k]) << c.Name << " key " << k;
            machine.CloseKey();
        }
    }
}

}  // namespace

// A settings file or folder that cannot be written used to fail New Game and show an error box
// at every score-bar key. Now one report per run, the game plays on with the settings it
// holds, the stored file stays whole, and a later write that can land saves them.
TEST(SettingsStorage, UnwritableSettingsAreReportedOnceAndTheGamePlaysOn) {
    // With folderOnly the file itself still accepts writes, yet its contents must not change, so
    // saving depends on the folder too and does not write over the file in place.
    for (const bool folderOnly : {false, true}) {
        TIsolatedSettings isolated;
        const std::string savedDir = ProgramDir;
        ProgramDir = ZORBIN2_BUILD_DIR "/";
        const QString file = QFile::decodeName(SettingsFileName(rkCurrentUser).c_str());
        const QString folder = QFileInfo(file).absolutePath();
        {
            // This engine's only job is to leave a good settings file behind, written as the block
            // ends.
            TFakeHost host;
            TServer server(host);
            server.Settings->SetTickVal(7);
        }
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        const QByteArray before = stored.readAll();
        stored.close();
        ASSERT_TRUE(before.contains("TickVal=7"));

        std::vector<std::string> reports;
        // The reporter holds a reference to reports, which lives for one pass of the loop, so it
        // is taken out again before the pass ends.
        SetSettingsWriteFailureReporter([&](const std::string& m) { reports.push_back(m); });
        // Read and execute rights remain, so the file can still be found and read while nothing
        // can be created or renamed in the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (!folderOnly) QFile::setPermissions(file, QFile::ReadOwner);
        {
            // Declared before the server, so it is still in place when the server makes its last
            // write on the way out.
            const TModeBitsApply modeBits;
            TFakeHost host;
            TServer server(host);
            EXPECT_EQ(server.Settings->TickVal, 7);
            // The held settings now differ from the file, which still says 7; without this change,
            // a write that went through could leave the same bytes and go unnoticed.
            server.Settings->SetTickVal(2);
            TNewGameChoices choices;
            choices.Colors = {5, 6};
            ASSERT_TRUE(StartGame(server, NewGameSetup(server, choices), true));
            int keys = 0;
            host.OnPump = [&] {
                if (server.Settings->GameState != gsPlaying) return;
                if (keys < 8) {
                    // The four score-bar actions follow one another from kaScoreBarUp, so keys % 4
                    // presses each of them twice in eight pumps.
                    server.FormKeyDown(DefaultKeyMap[kaScoreBarUp + keys % 4]);
                    ++keys;
                } else {
                    // Ends the game once all the keys are in, so that RunPosted can return.
                    server.SetCommand(scTerminate);
                }
            };
            host.RunPosted();
            // Fewer than 8 would mean that the game stopped, or never started playing, because of
            // the failed writes.
            EXPECT_EQ(keys, 8);
            server.SaveHighScores();
            // The failure goes to the reporter only; a message box from the host would interrupt
            // the game.
            EXPECT_TRUE(host.Messages.empty());
        }
        // Several writes fail above, at the latest the one at the engine's end, but they share a
        // single report.
        EXPECT_EQ(reports.size(), 1u) << "folder only: " << folderOnly;
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), before) << "folder only: " << folderOnly;
        stored.close();

        // The folder writable again within the run: the held settings land at the next write.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            TFakeHost host;
            TServer server(host);
            server.Settings->SetTickVal(3);
            server.Settings->SetColor(0, 5);
        }
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        const QByteArray after = stored.readAll();
        // The space in a setting's name is stored as %20, so "Color 1", index 0 in the engine,
        // appears as Color%201.
        EXPECT_TRUE(after.contains("TickVal=3") && after.contains("Color%201=5")) << after.constData();
        // Still one: the writes that succeed add no report.
        EXPECT_EQ(reports.size(), 1u);
        SetSettingsWriteFailureReporter(nullptr);
        // ProgramDir is global, so the old value goes back for the next pass and for other tests.
        ProgramDir = savedDir;
    }
}

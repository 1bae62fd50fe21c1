#pragma once
// One fuzz input run as the user's settings file: the engine reads it as it does when it is
// made (every setting, the joystick calibrations, the high-score table, the key map), which
// must leave a key map and a table the game could have made. The settings store reads files
// only, so the input becomes the settings file of a folder of the harness's own; each input
// gets a new time stamp, so no cache takes it for the one before. One engine serves every
// input.
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "Globals.h"
#include "HighScores.h"
#include "Host.h"
#include "Server.h"
#include "SettingsStore.h"

namespace settings_fuzz {

// A window that is never there.
class TNoWindow : public THost {
public:
    void ProcessMessages(uint32_t) override {}
    uint32_t TickCount() override { return 0; }
    std::string Caption() const override { return std::string(); }
    void SetCaption(const std::string&) override {}
    TDIBSectionSE* PlaySurface() override { return nullptr; }
    void UpdateScreen(int32_t, int32_t, int32_t, int32_t) override {}
    void PaintNow() override {}
    void SetFrameRateTimer(bool) override {}
    void Post(std::function<void()>) override {}
    bool RunInitialsDialog(const std::array<bool, 2>&, std::array<std::string, 2>&) override { return false; }
    TMsgResult ShowMessage(const std::string&, TMsgIcon, TMsgButtons) override { return mrOK; }
    void TakeScreenShot() override {}
};

inline TFuzzRunFolder RunFolder("settings");

struct TRig {
    std::string Folder;
    int64_t Stamp = 1000000000;

    TRig() {
        Folder = RunFolder.Own();
        std::filesystem::create_directories(Folder + "/user/Zorbin 2");
        std::filesystem::create_directories(Folder + "/machine");
    }
    ~TRig() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
};

inline TRig& Rig() {
    static TRig rig;
    return rig;
}

// Points the store at the harness's folders for as long as it lives.
class TUseRigFolders {
public:
    explicit TUseRigFolders(const TRig& rig) : FUser(Get("XDG_CONFIG_HOME")), FMachine(Get("XDG_CONFIG_DIRS")) {
        setenv("XDG_CONFIG_HOME", (rig.Folder + "/user").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (rig.Folder + "/machine").c_str(), 1);
    }
    ~TUseRigFolders() {
        Put("XDG_CONFIG_HOME", FUser);
        Put("XDG_CONFIG_DIRS", FMachine);
    }

private:
    std::string FUser, FMachine;
    static std::string Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string("\x01");
    }
    static void Put(const char* name, const std::string& v) {
        if (v == "\x01")
            unsetenv(name);
        else
            setenv(name, v.c_str(), 1);
    }
};

inline void CheckWhatWasRead(const TFlagObject& s) {
    std::set<int32_t> held;
    for (int32_t a = 0; a < KeyActionCount; ++a) {
        const int32_t key = s.KeyMap.GetKey(a);
        if (KeyName(key).empty()) std::abort();
        if (key != 0 && !held.insert(key).second) std::abort();
    }
    const THighScoresWrapper& table = *s.HighScores;
    for (int32_t i = 0; i < THighScoresWrapper::Count; ++i) {
        const THighScoreEntry& e = table.Entries[static_cast<size_t>(i)];
        if (!IsPlausibleEntry(e) && !(e == DefaultHighScoreEntry())) std::abort();
        if (i > 0 && e.Score > table.Entries[static_cast<size_t>(i - 1)].Score) std::abort();
    }
}

}  // namespace settings_fuzz

inline void RunSettingsFuzzInput(const uint8_t* data, size_t size) {
    settings_fuzz::TRig& rig = settings_fuzz::Rig();
    const settings_fuzz::TUseRigFolders folders(rig);
    const std::string file = SettingsFileName(rkCurrentUser);
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
        const timespec stamp[2] = {{rig.Stamp, 0}, {rig.Stamp, 0}};
        ++rig.Stamp;
        utimensat(AT_FDCWD, file.c_str(), stamp, 0);
    }
    // Never destroyed: its end would write the settings wherever the store points by then.
    static settings_fuzz::TNoWindow window;
    static TServer& server = *new TServer(window);
    server.ReadSettings();
    settings_fuzz::CheckWhatWasRead(*server.Settings);
}

// Settings files as the game writes them at its end: the defaults, and settings changed in
// every part, with a high-score table and custom wave files.
inline std::vector<std::vector<uint8_t>> SettingsFuzzSeeds() {
    settings_fuzz::TRig& rig = settings_fuzz::Rig();
    const settings_fuzz::TUseRigFolders folders(rig);
    const std::string file = SettingsFileName(rkCurrentUser);
    std::vector<std::vector<uint8_t>> seeds;
    for (int variant = 0; variant < 2; ++variant) {
        std::filesystem::remove(file);
        {
            settings_fuzz::TNoWindow window;
            TServer server(window);
            TFlagObject& s = *server.Settings;
            if (variant == 1) {
                s.SetSubDivs(1);
                s.SetTickVal(9);
                s.SetBrainpower(0);
                s.ScoreBarX = 312;
                s.ScoreBarY = -24;
                s.SetColor(0, 5);
                s.SetColor(1, 2);
                s.SetJoystick(0, 0);
                s.JoyCaps[0] = TJoyCalibration{32000, 33000, 30000, 31000, 29000, 28000, 40};
                s.KeyMap.SetKey(kaPause, 80);
                s.KeyMap.SetKey(kaPlayer2Up, 104);
                server.FPS.Enabled = true;
                s.SetWaveFile(2, "/home/player/sounds/bonus.wav");
                s.SetSoundEnabled(4, false);
                s.SetSchemeType(2);
                s.SetPresetScheme(6);
                s.ShowWaveErrors = false;
                s.UseCustomLives = true;
                s.SetCustomLives(9);
                for (int32_t i = 0; i < 12; ++i) {
                    THighScoreEntry e = DefaultHighScoreEntry();
                    e.SetInitials(std::string(1, static_cast<char>('A' + i)) + "Z");
                    e.Score = 1000 * (i + 1) * (i + 1);
                    e.Level = static_cast<uint8_t>(1 + 4 * i);
                    s.HighScores->Insert(e);
                }
            }
        }
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) throw EZorbinError("The game wrote no settings file");
        std::vector<uint8_t> bytes;
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        seeds.push_back(std::move(bytes));
    }
    return seeds;
}

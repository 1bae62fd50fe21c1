// The game's settings in the settings store: read once when the engine is made, written when a
// dialog is confirmed and when the engine goes.
#include <array>
#include <cstring>

#include "FileAccess.h"
#include "HighScores.h"
#include "Joysticks.h"
#include "Server.h"
#include "SettingsStore.h"

namespace {

// TRegIniFile takes this path as it stands, while TRegistry opens it with a leading backslash.
// Both must reach the same key, because the calibrations and high scores go through one and the
// other values through the other.
const std::string SettingsKey = "Software\\Zorbin 2";
// Seven int32_t fields of four bytes each, 7 * 4 = 28. A field added to the calibration must
// change this size and both conversions below.
constexpr int32_t JoyCapsBytes = 28;

// Pads to two digits, so 7 gives "07" and 12 stays "12". The result is part of the stored value
// names: another width would leave values already stored unread, and the defaults would take their
// place.
std::string TwoDigits(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string KeyMapName(int32_t action) { return "KeyMap " + TwoDigits(action); }
std::string WaveFileName(int32_t event) { return "Wavefile " + TwoDigits(event); }
std::string EnableSoundName(int32_t event) { return "Enable Sound " + TwoDigits(event); }
// Stored names count from 1 while the code counts from 0, so index 0 with "Color " gives "Color
// 1".
std::string PlayerValue(const char* name, int32_t index) { return name + std::to_string(index + 1); }

// Writes each field with its lowest byte first, whatever the machine's own byte order: 1000
// (0x3E8) becomes E8 03 00 00. The cast to uint32_t keeps the shifts well defined for negative
// fields too.
std::array<uint8_t, JoyCapsBytes> JoyCapsToBytes(const TJoyCalibration& c) {
    const int32_t fields[7] = {c.CentreX, c.CentreY, c.RangeLeft, c.RangeRight, c.RangeUp, c.RangeDown, c.Threshold};
    std::array<uint8_t, JoyCapsBytes> bytes{};
    for (size_t f = 0; f < 7; ++f)
        for (size_t b = 0; b < 4; ++b) bytes[4 * f + b] = static_cast<uint8_t>(static_cast<uint32_t>(fields[f]) >> (8 * b));
    return bytes;
}

// The inverse of JoyCapsToBytes. The result is filled by position, so the order of fields there
// must match the order in which TJoyCalibration declares its members.
TJoyCalibration JoyCapsFromBytes(const std::array<uint8_t, JoyCapsBytes>& bytes) {
    int32_t fields[7];
    for (size_t f = 0; f < 7; ++f) {
        uint32_t v = 0;
        for (size_t b = 0; b < 4; ++b) v |= uint32_t{bytes[4 * f + b]} << (8 * b);
        fields[f] = static_cast<int32_t>(v);
    }
    return TJoyCalibration{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

// A stored calibration of at most 28 bytes overwrites the leading bytes of the default one, so
// fields a short value does not reach keep usable ranges. Anything else gives the default.
TJoyCalibration ReadJoyCaps(const TRegistry& reg, const std::string& name) {
    std::array<uint8_t, JoyCapsBytes> bytes = JoyCapsToBytes(DefaultJoyCalibration);
    std::array<uint8_t, JoyCapsBytes> stored{};
    const int32_t size = reg.ReadBinaryData(name, stored.data(), JoyCapsBytes);
    if (size <= 0) return DefaultJoyCalibration;
    // A 16-byte value, for instance, replaces CentreX, CentreY, RangeLeft and RangeRight, and
    // leaves RangeUp, RangeDown and Threshold at their defaults.
    std::memcpy(bytes.data(), stored.data(), static_cast<size_t>(size));
    return JoyCapsFromBytes(bytes);
}

// The open commands of the two file types get the file argument when it is missing. Any
// failure ends the step quietly: the machine's scope is often not ours to change.
void CompleteFileTypeCommands(TRegistry& reg) {
    try {
        reg.SetRootKey(rkLocalMachine);
        for (const std::string& key : FileTypeCommandKeys) {
            // The first key that cannot be opened ends the whole step, so the keys after it in the
            // list are not tried.
            if (!reg.OpenKey(key, false)) return;
            std::string command = reg.ReadString("");
            // A command that already holds %1 is left alone, so running this at every start adds
            // the argument once only: prog.exe becomes prog.exe "%1" and then stays so.
            if (command.find("%1") == std::string::npos) {
                command += " \"%1\"";
                reg.WriteString("", command);
            }
            reg.CloseKey();
        }
    } catch (...) {
    }
}

}  // namespace

// Needs Settings and Joysticks to exist already. Numbers, flags and texts come through ini, each
// with the default used when nothing is stored; the binary calibrations and the high scores come
// through reg.
void TServer::ReadSettings() {
    TFlagObject& s = *Settings;
    TRegIniFile ini(SettingsKey);
    TRegistry reg;
    // Opened without asking for creation, so the TRegIniFile above has to be made first.
    reg.OpenKey("\\" + SettingsKey, false);

    s.SetSubDivs(ini.ReadInteger("", "SubDivs", 0));
    s.SetTickVal(ini.ReadInteger("", "TickVal", 4));
    s.SetBrainpower(ini.ReadInteger("", "Brainpower", 2));
    s.ScoreBarX = ini.ReadInteger("", "ScoreBar X", 0);
    s.ScoreBarY = ini.ReadInteger("", "ScoreBar Y", 0);
    for (int32_t i = 0; i < 2; ++i) {
        s.SetColor(i, ini.ReadInteger("", PlayerValue("Color ", i), DefaultColors[static_cast<size_t>(i)]));
        s.SetJoystick(i, ini.ReadInteger("", PlayerValue("Joystick ", i), -1));
        s.JoyCaps[static_cast<size_t>(i)] = ReadJoyCaps(reg, PlayerValue("JoyCaps ", i));
    }
    // Has to follow the loop above, which fills the JoyCaps that are handed to the sticks here.
    ApplyJoystickCalibration();
    ReadHighScores(reg);
    // Starts from an empty map, then gives every action its stored key or its default one.
    s.KeyMap.Clear();
    for (int32_t a = 0; a < KeyActionCount; ++a)
        s.KeyMap.SetKey(a, ini.ReadInteger("KeyMaps", KeyMapName(a), DefaultKeyMap[static_cast<size_t>(a)]));
    FPS.Enabled = ini.ReadBool("", "Display FPS", false);
    for (int32_t e = 0; e < SoundEventCount; ++e) {
        s.SetWaveFile(e, ini.ReadString("Wavefiles", WaveFileName(e), ""));
        s.SetSoundEnabled(e, ini.ReadBool("Wavefiles", EnableSoundName(e), true));
    }
    s.Sounds = ini.ReadBool("", "Sounds", true);
    s.SetSchemeType(ini.ReadInteger("", "Scheme Type", 1));
    s.SetPresetScheme(ini.ReadInteger("", "Preset Scheme", 0));
    s.ShowWaveErrors = ini.ReadBool("", "Show Wave Errors", true);
    s.UseCustomLives = ini.ReadBool("", "Use Custom Lives", false);
    s.SetCustomLives(ini.ReadInteger("", "Custom Lives", DefaultLives));
    // Must stay the last use of reg: it moves reg to the machine's root and to other keys, where
    // the calibrations and high scores could no longer be read.
    CompleteFileTypeCommands(reg);
}

// Writes nothing unless both objects are given. The value names must equal those in ReadSettings,
// or the next start falls back to the defaults. The score bar's place, the colours, the high
// scores and "Show Wave Errors" are left out here; WriteSettingsOnDestroy adds them.
void TServer::WriteSettings(TRegIniFile* ini, TRegistry* reg) {
    if (!ini || !reg) return;
    const TFlagObject& s = *Settings;
    ini->WriteInteger("", "SubDivs", s.SubDivs);
    ini->WriteInteger("", "TickVal", s.TickVal);
    ini->WriteInteger("", "Brainpower", s.Brainpower);
    for (int32_t i = 0; i < 2; ++i) {
        ini->WriteInteger("", PlayerValue("Joystick ", i), s.GetJoystick(i));
        const auto bytes = JoyCapsToBytes(s.JoyCaps[static_cast<size_t>(i)]);
        reg->WriteBinaryData(PlayerValue("JoyCaps ", i), bytes.data(), JoyCapsBytes);
    }
    for (int32_t a = 0; a < KeyActionCount; ++a) ini->WriteInteger("KeyMaps", KeyMapName(a), s.KeyMap.GetKey(a));
    ini->WriteBool("", "Display FPS", FPS.Enabled);
    for (int32_t e = 0; e < SoundEventCount; ++e) {
        ini->WriteString("Wavefiles", WaveFileName(e), s.GetWaveFile(e));
        ini->WriteBool("Wavefiles", EnableSoundName(e), s.GetSoundEnabled(e));
    }
    ini->WriteBool("", "Sounds", s.Sounds);
    ini->WriteInteger("", "Scheme Type", s.SchemeType);
    ini->WriteInteger("", "Preset Scheme", s.PresetScheme);
    ini->WriteBool("", "Use Custom Lives", s.UseCustomLives);
    ini->WriteInteger("", "Custom Lives", s.CustomLives);
}

bool TServer::OpenSettingsKey(TRegistry& reg) {
    if (reg.OpenKey("\\" + SettingsKey, false)) return true;
    ReportSettingsWriteFailure("Unable to open the settings key " + SettingsKey + " in " +
                               PathText(SettingsFileName(rkCurrentUser)) + ".");
    return false;
}

// Both objects address the same key, and nothing is written through either of them when reg cannot
// open it.
void TServer::SaveSettings() {
    TRegIniFile ini(SettingsKey);
    TRegistry reg;
    if (OpenSettingsKey(reg)) WriteSettings(&ini, &reg);
}

// Stores what SaveSettings does and also the values it leaves out. When the key cannot be opened,
// the failure is reported and none of them is written.
void TServer::WriteSettingsOnDestroy() {
    TRegIniFile ini(SettingsKey);
    TRegistry reg;
    if (!OpenSettingsKey(reg)) return;
    const TFlagObject& s = *Settings;
    ini.WriteInteger("", "ScoreBar X", s.ScoreBarX);
    ini.WriteInteger("", "ScoreBar Y", s.ScoreBarY);
    WriteSettings(&ini, &reg);
    for (int32_t i = 0; i < 2; ++i) ini.WriteInteger("", PlayerValue("Color ", i), s.GetColor(i));
    WriteHighScores(&reg);
    ini.WriteBool("", "Show Wave Errors", s.ShowWaveErrors);
}

// JoyCaps is indexed by the joystick's id here, not by the player who uses it. A stick that is not
// found is skipped and its calibration stays in the settings. The sticks get copies, so a later
// change to JoyCaps reaches them only through another call.
void TServer::ApplyJoystickCalibration() {
    for (int32_t id = 0; id < 2; ++id)
        if (TZorbinJoystick* stick = Joysticks->FindJoystick(id)) stick->Calibration = Settings->JoyCaps[static_cast<size_t>(id)];
}

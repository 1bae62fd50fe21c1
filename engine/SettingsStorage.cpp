// PLACEHOLDER: the game's settings in the settings store belong to the settings-storage unit,
// which replaces this file once platform/SettingsStore.h has landed.
#include "HighScores.h"
#include "Joysticks.h"
#include "Server.h"

// PLACEHOLDER: until the store exists, every setting takes the default that a missing store
// gives it.
void TServer::ReadSettings() {
    TFlagObject& s = *Settings;
    s.SetSubDivs(0);
    s.SetTickVal(4);
    s.SetBrainpower(2);
    for (int32_t i = 0; i < 2; ++i) {
        s.SetColor(i, DefaultColors[static_cast<size_t>(i)]);
        s.SetJoystick(i, -1);
        s.JoyCaps[static_cast<size_t>(i)] = DefaultJoyCalibration;
    }
    ApplyJoystickCalibration();
    s.HighScores->Reset();
    s.KeyMap.Clear();
    for (int32_t a = 0; a < KeyActionCount; ++a) s.KeyMap.SetKey(a, DefaultKeyMap[static_cast<size_t>(a)]);
    FPS.Enabled = false;
    for (int32_t e = 0; e < SoundEventCount; ++e) s.SetSoundEnabled(e, true);
    s.Sounds = true;
    s.SetSchemeType(1);
    s.SetPresetScheme(0);
    s.ShowWaveErrors = true;
    s.UseCustomLives = false;
    s.SetCustomLives(DefaultLives);
}

// PLACEHOLDER: nothing is written until the store exists.
void TServer::WriteSettingsOnDestroy() {}

// PLACEHOLDER: nothing is written until the store exists.
void TServer::SaveSettings() {}

void TServer::ApplyJoystickCalibration() {
    for (int32_t id = 0; id < 2; ++id)
        if (TZorbinJoystick* stick = Joysticks->FindJoystick(id)) stick->Calibration = Settings->JoyCaps[static_cast<size_t>(id)];
}

// The sound device as the program gains and loses the focus.
#include "Host.h"
#include "Server.h"
#include "SettingsStore.h"
#include "WaveMix.h"

void TServer::ApplicationDeactivate() {
    if (TWaveMix* mixer = Host.Mixer()) mixer->SetActivated(false);
    if (Flags & sfLevelActive) Flags |= sfPaused;
}

void TServer::ApplicationActivate() { ClaimSoundDevice(); }

void TServer::ClaimSoundDevice() {
    if (!Host.Mixer()) return;  // a program without a mixer runs silent
    try {
        Host.Mixer()->SetActivated(false);
        // Inside the activation handler: the events run, but no control exception comes out.
        PumpMessages();
        if (TWaveMix* mixer = Host.Mixer()) mixer->SetActivated(true);
    } catch (const EWaveMixError&) {
        if (TWaveMix* mixer = Host.Mixer()) mixer->SetActivated(false);
        bool dontShowAgain = false;
        if (Settings->ShowWaveErrors && Host.ShowSoundErrorNotice(dontShowAgain)) {
            Settings->ShowWaveErrors = !dontShowAgain;
            TRegIniFile ini("Software\\Zorbin 2");
            ini.WriteBool("", "Show Wave Errors", Settings->ShowWaveErrors);
        }
    }
}

#pragma once
// One fuzz input run as a custom wave file: through the sound bank (read from a file as the
// options name it, handed to the mixer, the default taken when the mixer refuses it), through
// SDL's wave reader and the mixer's conversion at the game's rate and at twice it, and the
// converted sound mixed. The sound bank reads files, so the input is written to a file first;
// the default comes from a small package of the harness's own, and the notices go to a
// recorder.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "FuzzSeeds.h"
#include "Globals.h"
#include "MessageBox.h"
#include "PackageFixture.h"
#include "SoundBank.h"
#include "WaveFixture.h"
#include "WaveMix.h"

namespace wave_fuzz {

inline TFuzzRunFolder RunFolder("wave");

struct TRig {
    std::string Folder;   // the program's folder of the harness, with its package
    std::string WaveFile;
    std::unique_ptr<TWaveMix> Mixer;

    TRig() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Folder = RunFolder.Own() + "/";
        WaveFile = Folder + "custom.wav";
        std::vector<int16_t> beep;
        for (int i = 0; i < 300; ++i) beep.push_back(static_cast<int16_t>((i % 20 < 10) ? 4000 : -4000));
        const std::vector<uint8_t> wave = wavefixture::Wave16(beep);
        LayOutPackage({TFixtureNode{"NewBall.wav", 1, wave, 0, -1, {}}}).Save(Folder + "Zorbin2.data");
        Mixer = TWaveMix::CreateConfigured(GameMixConfig());
        Mixer->SetChannels(255);
    }
    ~TRig() {
        Mixer.reset();
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
};

inline TRig& Rig() {
    static TRig rig;
    return rig;
}

}  // namespace wave_fuzz

inline void RunWaveFuzzInput(const uint8_t* data, size_t size) {
    wave_fuzz::TRig& rig = wave_fuzz::Rig();
    {
        std::FILE* f = std::fopen(rig.WaveFile.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }
    const std::string savedDir = ProgramDir;
    ProgramDir = rig.Folder;
    SetMessageBoxRecorder([](const TMessageBoxCall&) { return mrOK; });
    TWaveFileNames names{};
    names[seEatBall] = rig.WaveFile;
    LoadWaves(rig.Mixer.get(), names);
    SetMessageBoxRecorder(nullptr);
    ProgramDir = savedDir;
    // The mixer holds either the custom wave or the default: never nothing.
    TWaveObject* wave = Waves.GetWave(seEatBall);
    if (!wave || wave->Handle == 0) std::abort();
    rig.Mixer->CloseWave(wave->Handle);
    Waves.FreeAll();

    // At the game's rate for the mixing below, and at twice it for the mixer's other resampling.
    for (const int32_t rate : {11025, 22050}) {
        TWaveSamples samples;
        try {
            samples = ConvertWave(data, size, rate);
        } catch (const EWaveMixError&) {
            continue;
        }
        TMixCore core;
        core.Play(0, &samples, 1);
        core.Play(1, &samples);
        std::vector<int16_t> out(256);
        for (int i = 0; i < 2 && core.Busy(0); ++i) core.Mix(out.data(), out.size());
    }
}

// The seven default sounds of the data package.
inline std::vector<std::vector<uint8_t>> WaveFuzzSeeds(const std::string& dataFile) {
    return PackageEntries(dataFile, std::vector<std::string>(WaveFileNames.begin(), WaveFileNames.end()));
}

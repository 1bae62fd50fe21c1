#pragma once
// The sound bank: the game's seven sound events, the wave each has in the mixer, and their
// loading from custom wave files or from the data package's defaults.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "WaveMix.h"

enum TSoundEvent : int32_t {
    seEatBall,
    seEatPowerBall,
    seEatBonus,
    seEatGhost,
    seTeleport,
    seGubDying,
    seExtraLife,
};
constexpr int32_t SoundEventCount = 7;

// By event; the event number is also its mixer channel and the index of its settings.
inline const std::array<std::string, SoundEventCount> SoundEventNames = {
    "Eat Ball", "Eat PowerBall", "Eat Bonus", "Eat Ghost", "Teleport", "Gub Dying", "Extra Life"};
inline const std::array<std::string, SoundEventCount> WaveFileNames = {
    "NewBall.wav", "EatPBall.wav", "EatBonus.wav", "Ghost.wav", "Warp.wav", "Die.wav", "Extra.wav"};
constexpr std::array<int32_t, SoundEventCount> WaveChannels = {0, 1, 2, 3, 4, 5, 6};
constexpr std::array<uint32_t, SoundEventCount> WaveFlags = {0, 0, 0, 0, 0, 0, 0};
constexpr std::array<int32_t, SoundEventCount> WaveLoops = {0, 0, 0, 0, 0, 0, 0};

// One event's wave in the mixer and how it is played.
class TWaveObject {
public:
    TWaveObject(int32_t channel, uint32_t flags);

    TWaveHandle Handle = 0; // 0 when the mixer holds no wave for it
    uint32_t Flags = 0;
    int32_t Loops = 0;

    int32_t Channel() const { return FChannel; }
    // Channels run 0 to 7; any other value leaves the channel as it was.
    void SetChannel(int32_t channel);

private:
    int32_t FChannel = 0;
};

// Seven slots, one per event; a slot is empty until its event has loaded a wave once.
class TWaveArrayWrapper {
public:
    // The slot's object; nullptr for an empty slot and for events 7 and above. A negative event
    // raises ERangeError.
    TWaveObject* GetWave(int32_t event) const;
    // Stores the object (freeing the one it replaces); events 7 and above store nothing. A
    // negative event raises ERangeError.
    void SetWave(int32_t event, std::unique_ptr<TWaveObject> wave);
    void FreeAll();

private:
    std::array<std::unique_ptr<TWaveObject>, SoundEventCount> Slots;
};

// The program's waves, for the whole run.
extern TWaveArrayWrapper Waves;

using TWaveFileNames = std::array<std::string, SoundEventCount>;

// How the game configures its mixer: mono output at 11,025 samples per second.
inline TMixConfig GameMixConfig() {
    TMixConfig config;
    config.Size = 10;
    config.Flags = mcChannels | mcSamplingRate;
    config.Channels = 1;
    config.SamplingRate = 11;
    return config;
}

// Loads every event's wave into the mixer: the custom file named for it, or the data package's
// default where the name is empty or the custom wave fails (with a notice). An event whose
// default is missing from the package keeps its previous wave. Without a mixer nothing happens.
void LoadWaves(TWaveMix* mixer, const TWaveFileNames& customNames);

#pragma once
// The wave mixer: eight channels of mono sound mixed in SDL's audio callback. Waves are opened
// from whole RIFF WAVE files in memory and converted once to the output format; a play is queued
// behind whatever its channel is playing. The output device is claimed and released as the
// program gains and loses the focus. No sound device at all is normal: creation or claiming
// raises EWaveMixError and the game runs silent.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Errors.h"

class EWaveMixError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// The mixer's configuration. Flags tell which of the other fields are given; a field that is not
// given takes the default (mono, 11,025 samples per second).
struct TMixConfig {
    uint16_t Size = 10;
    uint32_t Flags = 0;
    uint16_t Channels = 1;      // 1: mono, the only output the mixer makes
    uint16_t SamplingRate = 11; // 11, 22 or 44: 11,025, 22,050 or 44,100 samples per second
};
constexpr uint32_t mcChannels = 1;
constexpr uint32_t mcSamplingRate = 2;

// Play flags. By default a play is queued behind what the channel is playing.
constexpr uint32_t wmQueueWave = 0;
constexpr uint32_t wmClearQueue = 1; // silence the channel first, so the wave starts at once

// 0 is never a wave. Handles are unique in the process, so a handle kept from another mixer
// never names a wave of this one.
using TWaveHandle = uint32_t;

constexpr int32_t MixChannelCount = 8;

// One opened wave in the output format: signed 16-bit mono samples.
using TWaveSamples = std::vector<int16_t>;

// Checks the chunk structure of a RIFF WAVE file and converts its sound to signed 16-bit mono at
// the given rate. A file that is not such a wave, is truncated or has a chunk that claims more
// bytes than the file holds raises EWaveMixError.
TWaveSamples ConvertWave(const void* data, size_t size, int32_t outputRate);

// The mixing itself, without a device: what each channel plays and in what order, and the sum of
// the channels with saturation. The owner serialises every call.
class TMixCore {
public:
    // Waves waiting on one channel, the one playing included. Plays beyond it are dropped, so a
    // sound queued every frame at the fastest speed cannot grow the queue without end.
    static constexpr size_t MaxQueuedWaves = 4;

    // Queues the wave on the channel (0..7) to play once and then Loops more times. Returns false
    // when the queue is full and the play was dropped. The wave must outlive its queue entries
    // (see Forget).
    bool Play(int32_t channel, const TWaveSamples* wave, int32_t loops = 0);
    void Flush(int32_t channel);
    void FlushAll();
    // Drops every queue entry that plays the wave, before the wave is released.
    void Forget(const TWaveSamples* wave);
    bool Busy(int32_t channel) const;
    size_t Queued(int32_t channel) const;

    // Fills count samples with the sum of every channel, clamped to the 16-bit range, and moves
    // each channel on by as much; silence where nothing plays.
    void Mix(int16_t* out, size_t count);

private:
    struct TQueued {
        const TWaveSamples* Wave;
        size_t Position;
        int32_t LoopsLeft;
    };
    std::deque<TQueued> Queues[MixChannelCount];
    std::vector<int32_t> Sum;
};

class TWaveMix {
public:
    // Starts SDL's audio subsystem for a mixer of the given configuration. Raises EWaveMixError
    // when there is no audio driver or the configuration asks for something the mixer cannot make.
    static std::unique_ptr<TWaveMix> CreateConfigured(const TMixConfig& config);
    ~TWaveMix();
    TWaveMix(const TWaveMix&) = delete;
    TWaveMix& operator=(const TWaveMix&) = delete;

    int32_t SampleRate() const { return Rate; }

    // The open channels, bit n for channel n; 255 opens all eight. A closed channel falls silent.
    uint8_t Channels() const { return OpenChannels; }
    void SetChannels(uint8_t mask);

    // Copies and converts a whole RIFF WAVE file in memory; the caller may release its buffer at
    // once. Raises EWaveMixError for anything the mixer cannot play.
    TWaveHandle OpenWave(const void* data, size_t size);
    // Releases a wave; a play of it still queued is dropped. Unknown handles are ignored.
    void CloseWave(TWaveHandle wave);
    size_t WaveCount() const;

    // Queues the wave on an open channel (wmQueueWave) or starts it at once (wmClearQueue), to
    // play once and then Loops more times. Nothing is queued while the device is released.
    // Raises EWaveMixError for a closed channel or an unknown wave.
    void Play(int32_t channel, TWaveHandle wave, uint32_t flags = wmQueueWave, int32_t loops = 0);
    void FlushChannel(int32_t channel);
    void FlushAllChannels();
    // Waves waiting on the channel, the one playing included; 0 for a channel outside 0..7.
    size_t QueuedWaves(int32_t channel) const;

    // Claiming opens the output device and starts playing; releasing closes it (another program
    // may then use it) and silences every channel. Claiming raises EWaveMixError when no device
    // can be opened.
    bool Activated() const { return Device != 0; }
    void SetActivated(bool active);

private:
    explicit TWaveMix(int32_t rate);
    static void Callback(void* self, uint8_t* stream, int len);
    void CheckChannel(int32_t channel) const;

    int32_t Rate;
    uint8_t OpenChannels = 0;
    uint32_t Device = 0;
    std::map<TWaveHandle, std::unique_ptr<TWaveSamples>> Waves;
    mutable std::mutex Lock; // guards Core against the audio thread
    TMixCore Core;
};

#include "WaveMix.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "SdlInit.h"

namespace {
constexpr int32_t kMaxSourceRate = 384000;
// Sound effects last seconds. A wave that would take more in the mixer, such as a small file of
// a sample rate of a few hertz, is refused before its conversion takes the memory.
constexpr uint64_t kMaxWaveSamples = uint64_t{2} << 20;  // more than three minutes at 11,025 Hz
std::atomic<TWaveHandle> NextHandle{1};
constexpr uint16_t kDeviceBufferSamples = 512; // about 46 ms at 11,025 Hz: sounds follow the action, and the
                                               // sound thread wakes half as often as at 256

std::string WithSdlError(const std::string& what) {
    const std::string e = SdlLastError();
    return e.empty() ? what : what + " (" + e + ")";
}

struct TSdlWave {
    Uint8* Buffer = nullptr;
    ~TSdlWave() { SDL_FreeWAV(Buffer); }
};

uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// SDL's reader takes the memory that a chunk claims before it reads the chunk, so a few hundred
// bytes could ask for gigabytes. A chunk that claims more than its file (or its RIFF chunk)
// holds is refused by that reader anyway, as truncated; it is refused here before the claim.
void CheckChunkLengths(const uint8_t* p, size_t size) {
    uint64_t at = 0, end = size;
    if (size >= 12 && std::memcmp(p, "RIFF", 4) == 0) {
        end = uint64_t{8} + ReadLE32(p + 4);
        if (end > size) throw EWaveMixError("The wave is truncated");
        at = 12;
    } else if (size >= 4 && std::memcmp(p, "WAVE", 4) == 0) {
        at = 4;  // no RIFF header: the reader looks for chunks after "WAVE" all the same
    } else {
        return;  // not a wave: the reader says so
    }
    while (at + 8 <= end) {
        const uint64_t length = ReadLE32(p + at + 4);
        if (at + 8 + length > end) throw EWaveMixError("The wave is truncated");
        at += 8 + length + (length & 1);
    }
}

}  // namespace

TWaveSamples ConvertWave(const void* data, size_t size, int32_t outputRate) {
    if (!data || size == 0) throw EWaveMixError("The wave is empty");
    if (size > static_cast<size_t>(INT_MAX)) throw EWaveMixError("The wave is too large");

    // A truncated file, or one whose RIFF or data chunk claims more bytes than it holds, is
    // refused rather than played up to where it happens to end.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignore");

    CheckChunkLengths(static_cast<const uint8_t*>(data), size);
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) throw EWaveMixError(WithSdlError("The wave cannot be read"));
    SDL_AudioSpec spec{};
    TSdlWave wave;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &wave.Buffer, &length))
        throw EWaveMixError(WithSdlError("The wave is not one the mixer can play"));
    if (spec.freq <= 0 || spec.freq > kMaxSourceRate || spec.channels == 0)
        throw EWaveMixError("The wave's format is not one the mixer can play");
    const uint64_t frameBytes = uint64_t{spec.channels} * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    if (frameBytes == 0) throw EWaveMixError("The wave's format is not one the mixer can play");
    if (length / frameBytes * uint64_t(outputRate) / uint64_t(spec.freq) > kMaxWaveSamples)
        throw EWaveMixError("The wave is too long for a sound effect");

    // SDL_AudioCVT rather than SDL_AudioStream: the stream of this SDL version drops the last
    // part of a resampled wave even after a flush.
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, outputRate);
    if (built < 0) throw EWaveMixError(WithSdlError("The wave cannot be converted"));
    const size_t capacity = static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1));
    // The room the conversion asks for stays within a few times what goes in or comes out.
    if (capacity > std::max<uint64_t>(uint64_t{length} * 8, 8 * kMaxWaveSamples * sizeof(int16_t)))
        throw EWaveMixError("The wave is too long for a sound effect");
    if (capacity > static_cast<size_t>(INT_MAX)) throw EWaveMixError("The wave is too large");
    // Room the conversion writes into: only the wave's own bytes need to be there first.
    const auto work = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(capacity, sizeof(int16_t)));
    std::copy_n(wave.Buffer, length, work.get());
    size_t converted = length;
    if (built > 0 && length > 0) {
        cvt.buf = work.get();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) throw EWaveMixError(WithSdlError("The wave cannot be converted"));
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    TWaveSamples samples(converted / sizeof(int16_t));
    std::memcpy(samples.data(), work.get(), samples.size() * sizeof(int16_t));
    return samples;
}

// ---- TMixCore

bool TMixCore::Play(int32_t channel, const TWaveSamples* wave, int32_t loops) {
    CheckIndex(channel, MixChannelCount);
    auto& queue = Queues[channel];
    if (!wave || queue.size() >= MaxQueuedWaves) return false;
    queue.push_back({wave, 0, std::max<int32_t>(loops, 0)});
    return true;
}

void TMixCore::Flush(int32_t channel) {
    CheckIndex(channel, MixChannelCount);
    Queues[channel].clear();
}

void TMixCore::FlushAll() {
    for (auto& q : Queues) q.clear();
}

void TMixCore::Forget(const TWaveSamples* wave) {
    for (auto& q : Queues)
        q.erase(std::remove_if(q.begin(), q.end(), [wave](const TQueued& e) { return e.Wave == wave; }), q.end());
}

bool TMixCore::Busy(int32_t channel) const {
    CheckIndex(channel, MixChannelCount);
    return !Queues[channel].empty();
}

size_t TMixCore::Queued(int32_t channel) const {
    CheckIndex(channel, MixChannelCount);
    return Queues[channel].size();
}

void TMixCore::Mix(int16_t* out, size_t count) {
    if (Sum.size() < count) Sum.resize(count);
    std::fill_n(Sum.begin(), count, 0);
    for (auto& queue : Queues) {
        size_t done = 0;
        while (done < count && !queue.empty()) {
            TQueued& e = queue.front();
            const size_t length = e.Wave->size();
            const size_t n = std::min(count - done, length - e.Position);
            const int16_t* src = e.Wave->data() + e.Position;
            for (size_t i = 0; i < n; ++i) Sum[done + i] += src[i];
            done += n;
            e.Position += n;
            if (e.Position >= length) {
                // An empty wave ends at once, loops or not, so it cannot hold the channel.
                if (e.LoopsLeft > 0 && length > 0) {
                    --e.LoopsLeft;
                    e.Position = 0;
                } else {
                    queue.pop_front();
                }
            }
        }
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(Sum[i], INT16_MIN, INT16_MAX));
}

// ---- TWaveMix

TWaveMix::TWaveMix(int32_t rate) : Rate(rate) {}

std::unique_ptr<TWaveMix> TWaveMix::CreateConfigured(const TMixConfig& config) {
    int32_t rate = 11025;
    if (config.Flags & mcChannels) {
        if (config.Channels != 1) throw EWaveMixError("The wave mixer makes mono output only");
    }
    if (config.Flags & mcSamplingRate) {
        switch (config.SamplingRate) {
            case 11: rate = 11025; break;
            case 22: rate = 22050; break;
            case 44: rate = 44100; break;
            default: throw EWaveMixError("The wave mixer cannot play at that sampling rate");
        }
    }
    if (!SdlInitSubSystem(SDL_INIT_AUDIO)) throw EWaveMixError(WithSdlError("No sound output is available"));
    return std::unique_ptr<TWaveMix>(new TWaveMix(rate));
}

TWaveMix::~TWaveMix() {
    SetActivated(false);
    SdlQuitSubSystem(SDL_INIT_AUDIO);
}

void TWaveMix::SetChannels(uint8_t mask) {
    std::lock_guard guard(Lock);
    for (int32_t c = 0; c < MixChannelCount; ++c)
        if (!(mask & (1u << c))) Core.Flush(c);
    OpenChannels = mask;
}

TWaveHandle TWaveMix::OpenWave(const void* data, size_t size) {
    auto samples = std::make_unique<TWaveSamples>(ConvertWave(data, size, Rate));
    const TWaveHandle handle = NextHandle++;
    if (handle == 0) throw EWaveMixError("The wave mixer has no handle left");
    Waves.emplace(handle, std::move(samples));
    return handle;
}

void TWaveMix::CloseWave(TWaveHandle wave) {
    auto it = Waves.find(wave);
    if (it == Waves.end()) return;
    {
        std::lock_guard guard(Lock);
        Core.Forget(it->second.get());
    }
    Waves.erase(it);
}

size_t TWaveMix::WaveCount() const { return Waves.size(); }

void TWaveMix::CheckChannel(int32_t channel) const {
    if (channel < 0 || channel >= MixChannelCount || !(OpenChannels & (1u << channel)))
        throw EWaveMixError("Channel " + std::to_string(channel) + " of the wave mixer is not open");
}

void TWaveMix::Play(int32_t channel, TWaveHandle wave, uint32_t flags, int32_t loops) {
    CheckChannel(channel);
    auto it = Waves.find(wave);
    if (it == Waves.end()) throw EWaveMixError("The wave mixer has no such wave");
    if (!Device) return;
    std::lock_guard guard(Lock);
    if (flags & wmClearQueue) Core.Flush(channel);
    Core.Play(channel, it->second.get(), loops);
}

void TWaveMix::FlushChannel(int32_t channel) {
    if (channel < 0 || channel >= MixChannelCount)
        throw EWaveMixError("The wave mixer has no channel " + std::to_string(channel));
    std::lock_guard guard(Lock);
    Core.Flush(channel);
}

void TWaveMix::FlushAllChannels() {
    std::lock_guard guard(Lock);
    Core.FlushAll();
}

size_t TWaveMix::QueuedWaves(int32_t channel) const {
    if (channel < 0 || channel >= MixChannelCount) return 0;
    std::lock_guard guard(Lock);
    return Core.Queued(channel);
}

void TWaveMix::Callback(void* self, uint8_t* stream, int len) {
    auto* mix = static_cast<TWaveMix*>(self);
    std::lock_guard guard(mix->Lock);
    mix->Core.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / sizeof(int16_t));
}

void TWaveMix::SetActivated(bool active) {
    if (active) {
        if (Device) return;
        SDL_AudioSpec want{};
        want.freq = Rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kDeviceBufferSamples;
        want.callback = &TWaveMix::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts our format to the device's own, so the callback always mixes ours.
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) throw EWaveMixError(WithSdlError("The sound output device cannot be opened"));
        Device = id;
        SDL_PauseAudioDevice(id, 0);
    } else {
        if (!Device) return;
        SDL_CloseAudioDevice(Device); // waits for the audio thread to leave the callback
        Device = 0;
        std::lock_guard guard(Lock);
        Core.FlushAll();
    }
}

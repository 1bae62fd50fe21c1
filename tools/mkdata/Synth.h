#pragma once
// A small additive synthesiser for the game's sound effects: band-limited notes with glides,
// vibrato and envelopes, filtered noise, and the finished track written as a PCM wave file.
#include <cstdint>
#include <vector>

namespace synth {

constexpr int32_t Rate = 11025; // the mixer's own rate, so no effect is resampled at play time

// Attack and release are smooth (raised cosine) so no note starts or stops with a click.
struct TEnvelope {
    double Attack = 0.005;  // seconds to full level
    double Decay = 0.0;     // time constant, in seconds, of the fall towards Sustain (0: none)
    double Sustain = 1.0;   // level held until the note's length has passed
    double Release = 0.02;  // seconds from the end of the note to silence
};

enum class TShape { Sine, Triangle, Square, Saw };

struct TNote {
    double Start = 0;       // seconds
    double Length = 0.1;    // seconds until the release begins
    double Freq0 = 440;     // Hz at the start...
    double Freq1 = 0;       // ...gliding exponentially to this by the end of the release (0: no glide)
    TShape Shape = TShape::Sine;
    double Gain = 1;
    TEnvelope Env;
    double VibratoRate = 0;  // Hz
    double VibratoDepth = 0; // semitones
    double Bright0 = 1;      // harmonic roll-off at the start (1: the shape's own, lower: duller)...
    double Bright1 = -1;     // ...and at the end (negative: as at the start)
    double Detune = 0;       // cents of a second, detuned voice; 0 for a single voice
};

class TTrack {
public:
    explicit TTrack(double seconds);
    std::vector<float> Samples;

    void AddNote(const TNote& note);
    // Noise through a one-pole low-pass, shaped by the envelope over the given length.
    void AddNoise(double start, double length, double gain, double cutoffHz, const TEnvelope& env, uint32_t seed);
};

// Removes any DC, fades the first and last few milliseconds, scales the track so its loudest
// 50 ms have the given RMS level (dB below full scale) unless that would take its peak above
// 80 % of full scale, and writes a RIFF WAVE file: PCM, 16-bit, mono, 11,025 Hz.
std::vector<uint8_t> ToWave(const TTrack& track, double loudnessDb);

}  // namespace synth

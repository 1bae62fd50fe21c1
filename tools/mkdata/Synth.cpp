/*
 * Renders notes and filtered noise into a track of samples and turns the track into a 16-bit mono
 * WAV file. AddNote and AddNoise add to what the track already holds, so sounds overlap freely and
 * the order of calls hardly matters; whatever runs past the track's end is cut. Notes are built
 * from sine harmonics in Voice, shaped by the same envelope function as the noise. ToWave works on
 * a copy and sets the final level, so gains within a track matter mainly relative to each other.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synth {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Harmonics fade out between these frequencies, well below the 5,512 Hz limit, so sweeps
// neither alias nor switch partials on and off audibly.
constexpr double kBandFull = 3800;
constexpr double kBandEnd = 4900;
// Headroom, so two effects that meet in the mixer rarely reach its saturation.
constexpr double kPeakCeiling = 0.8;

// Raised-cosine step from 0 to 1, flat at both ends; arguments outside that range are clamped.
double Smooth(double x) { return 0.5 - 0.5 * std::cos(kPi * std::clamp(x, 0.0, 1.0)); }

// Gain at time t: a smooth attack to 1, an exponential fall towards Sustain, and a release that
// starts at length. Decay is a time constant: after that many seconds about 37% of the way to
// Sustain is left. With Decay 0 the level goes to Sustain as soon as the attack ends.
double EnvelopeAt(const TEnvelope& e, double t, double length) {
    if (t < 0) return 0;
    double level;
    if (t < e.Attack) level = Smooth(t / e.Attack);
    else if (e.Decay > 0) level = e.Sustain + (1 - e.Sustain) * std::exp(-(t - e.Attack) / e.Decay);
    else level = e.Sustain;
    if (t >= length) {
        // The release starts from wherever the note stands at its end.
        const double atEnd = length < e.Attack ? Smooth(length / e.Attack)
                             : e.Decay > 0     ? e.Sustain + (1 - e.Sustain) * std::exp(-(length - e.Attack) / e.Decay)
                                               : e.Sustain;
        // Without a release the note stops at once, which also avoids dividing by zero below.
        if (e.Release <= 0) return 0;
        level = atEnd * (1 - Smooth((t - length) / e.Release));
    }
    return level;
}

// Amplitude of harmonic k (1-based) of a shape, before roll-off and band limit.
double HarmonicAmp(TShape shape, int k) {
    switch (shape) {
        case TShape::Sine: return k == 1 ? 1 : 0;
        case TShape::Saw: return 1.0 / k;
        case TShape::Square: return k % 2 ? 1.0 / k : 0;
        // Odd harmonics with alternating signs: 1, -1/9, 1/25 and so on.
        case TShape::Triangle: return k % 2 ? ((k / 2) % 2 ? -1.0 : 1.0) / (double(k) * k) : 0;
    }
    return 0;
}

// Full weight up to 3800 Hz, half at 4350, none from 4900.
double BandWeight(double f) {
    if (f <= kBandFull) return 1;
    if (f >= kBandEnd) return 0;
    return 1 - Smooth((f - kBandFull) / (kBandEnd - kBandFull));
}

// One voice of a note into the track, from a phase accumulator so glides stay continuous.
void Voice(std::vector<float>& out, const TNote& n, double centsOff, double gain) {
    // The release is part of the sounding time, and the glides of pitch and brightness stretch
    // over it too. A note of 0.06 s with a release of 0.035 s reaches Freq1 at 0.095 s.
    const double total = n.Length + n.Env.Release;
    const size_t first = static_cast<size_t>(std::lround(n.Start * Rate));
    const size_t count = static_cast<size_t>(std::ceil(total * Rate));
    const double ratio = std::pow(2.0, centsOff / 1200.0);
    // A Freq1 of zero or less means no glide, and a negative Bright1 means constant brightness.
    const double f1 = n.Freq1 > 0 ? n.Freq1 : n.Freq0;
    const double b1 = n.Bright1 >= 0 ? n.Bright1 : n.Bright0;
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double u = total > 0 ? t / total : 0;
        // The glide is even in musical intervals, not in hertz: halfway from 200 to 800 Hz it is
        // at 400.
        double f = n.Freq0 * std::pow(f1 / n.Freq0, u) * ratio;
        if (n.VibratoDepth > 0) f *= std::pow(2.0, n.VibratoDepth / 12.0 * std::sin(2 * kPi * n.VibratoRate * t));
        const double bright = n.Bright0 + (b1 - n.Bright0) * u;
        double s = 0;
        // Ends only because f is above zero, which AddNote's check on Freq0 provides for. At 440
        // Hz it runs through 11 harmonics.
        for (int k = 1; k * f < kBandEnd; ++k) {
            const double a = HarmonicAmp(n.Shape, k);
            if (a == 0) continue;
            // The first harmonic is untouched by brightness; each higher one is damped by one more
            // factor of it.
            s += a * std::pow(bright, k - 1) * BandWeight(k * f) * std::sin(k * phase);
        }
        out[first + i] += static_cast<float>(gain * EnvelopeAt(n.Env, t, n.Length) * s);
        phase += 2 * kPi * f / Rate;
        // Whole turns are dropped now and then to keep the sine's argument precise. Every harmonic
        // is a whole multiple of the phase, so none of them jumps.
        if (phase > 2 * kPi * 1000) phase = std::fmod(phase, 2 * kPi);
    }
}
}  // namespace

TTrack::TTrack(double seconds) : Samples(static_cast<size_t>(std::ceil(seconds * Rate)), 0.0f) {}

void TTrack::AddNote(const TNote& note) {
    if (note.Freq0 <= 0) throw std::invalid_argument("synth: a note needs a frequency");
    if (note.Detune == 0) {
        Voice(Samples, note, 0, note.Gain);
    } else {
        // Detune is the full spread in cents: 14 puts the voices at -7 and +7. Each has half the
        // gain, so together they peak no higher than a single voice.
        Voice(Samples, note, -note.Detune / 2, note.Gain * 0.5);
        Voice(Samples, note, note.Detune / 2, note.Gain * 0.5);
    }
}

void TTrack::AddNoise(double start, double length, double gain, double cutoffHz, const TEnvelope& env, uint32_t seed) {
    const size_t first = static_cast<size_t>(std::lround(start * Rate));
    const size_t count = static_cast<size_t>(std::ceil((length + env.Release) * Rate));
    // Coefficient of a one-pole low-pass filter at cutoffHz.
    const double alpha = 1 - std::exp(-2 * kPi * cutoffHz / Rate);
    // Xorshift would stay at zero forever if it started there.
    uint32_t x = seed ? seed : 1;
    double lp = 0;
    for (size_t i = 0; i < count && first + i < Samples.size(); ++i) {
        x ^= x << 13; // xorshift: the same noise on every build
        x ^= x >> 17;
        x ^= x << 5;
        // Maps the 32-bit value to between -1 and 1.
        const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
        lp += alpha * (white - lp);
        const double t = static_cast<double>(i) / Rate;
        Samples[first + i] += static_cast<float>(gain * EnvelopeAt(env, t, length) * lp);
    }
}

std::vector<uint8_t> ToWave(const TTrack& track, double loudnessDb) {
    std::vector<double> s(track.Samples.begin(), track.Samples.end());
    // DC blocker (a one-pole high-pass near 20 Hz).
    const double r = 1 - 2 * kPi * 20.0 / Rate;
    double prevIn = 0, prevOut = 0;
    // Runs before the fade, so that the fade has the last word on the end samples and brings both
    // to zero.
    for (double& v : s) {
        const double out = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
    // A short fade at both ends, whatever the notes left there.
    const size_t fade = std::min<size_t>(s.size() / 2, static_cast<size_t>(Rate * 0.004));
    for (size_t i = 0; i < fade; ++i) {
        const double w = Smooth(static_cast<double>(i) / static_cast<double>(fade));
        s[i] *= w;
        s[s.size() - 1 - i] *= w;
    }
    // Loudness as the ear hears it in a short effect: the RMS of its loudest 50 ms.
    const size_t window = static_cast<size_t>(Rate / 20);
    double loudest = 0, maxAbs = 0;
    for (double v : s) maxAbs = std::max(maxAbs, std::fabs(v));
    // The windows overlap, each starting an eighth of a window after the last, so a short peak is
    // not split between two. The sum is divided by the full window even where the track is
    // shorter, so a brief sound counts as quieter.
    for (size_t from = 0; from < s.size(); from += window / 8) {
        const size_t to = std::min(s.size(), from + window);
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
        if (to == s.size()) break;
    }
    // -12 dB asks for an RMS of about 8231. A silent track gets scale 0 instead of a division by
    // zero.
    double scale = loudest > 0 ? std::pow(10.0, loudnessDb / 20) * 32767.0 / loudest : 0;
    // The peak limit wins over the loudness target, so a spiky sound may end up quieter than
    // asked.
    if (maxAbs * scale > kPeakCeiling * 32767.0) scale = kPeakCeiling * 32767.0 / maxAbs;

    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's tag and size.
    std::vector<uint8_t> b(44 + dataBytes);
    size_t at = 0;
    auto put16 = [&](uint32_t v) {
        b[at++] = static_cast<uint8_t>(v);
        b[at++] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(Rate);
    // Bytes per second, then bytes per sample frame and bits per sample.
    put32(Rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (double v : s) {
        const long q = std::clamp(std::lround(v * scale), -32768L, 32767L);
        put16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return b;
}

}  // namespace synth

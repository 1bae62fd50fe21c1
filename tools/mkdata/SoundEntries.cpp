// The seven sound effects, synthesised. Each has its own character so a player can tell at once
// what happened without looking: chomp, power chord, jingle, gulp, sweep, dying tune, fanfare.
#include <cmath>

#include "Entries.h"
#include "Synth.h"

using namespace synth;

namespace {
// Every effect but the dot is matched to one loudness, so none drowns the others.
constexpr double kLevel = -12;
constexpr double kDotLevel = -15;

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The dot: a short, soft "wak" falling in pitch, with a little bite of noise. It repeats while
// the Gubman eats, so it stays under 100 ms and below the other effects' level.
std::vector<uint8_t> Chomp() {
    TTrack t(0.09);
    TNote n;
    n.Length = 0.045;
    n.Freq0 = 640;
    n.Freq1 = 230;
    n.Shape = TShape::Square;
    n.Bright0 = 0.6;
    n.Bright1 = 0.3;
    n.Env = {0.003, 0.03, 0.45, 0.035};
    t.AddNote(n);
    t.AddNoise(0, 0.008, 0.25, 2000, {0.001, 0, 1, 0.01}, 7);
    return ToWave(t, kDotLevel);
}

// The power dot: an E power chord (root, fifth, octave) of detuned saws whose brightness
// closes as it rings, over a soft sub-octave.
std::vector<uint8_t> PowerChord() {
    TTrack t(0.75);
    for (int midi : {52, 59, 64}) {
        TNote n;
        n.Length = 0.42;
        n.Freq0 = Note(midi);
        n.Shape = TShape::Saw;
        n.Gain = midi == 52 ? 1.0 : 0.8;
        n.Detune = 14;
        n.Bright0 = 0.92;
        n.Bright1 = 0.45;
        n.Env = {0.008, 0.22, 0.4, 0.3};
        n.VibratoRate = 5.5;
        n.VibratoDepth = 0.06;
        t.AddNote(n);
    }
    TNote sub;
    sub.Length = 0.42;
    sub.Freq0 = Note(40);
    sub.Gain = 0.5;
    sub.Env = {0.01, 0.3, 0.5, 0.3};
    t.AddNote(sub);
    t.AddNoise(0, 0.015, 0.25, 3200, {0.001, 0, 1, 0.02}, 11);
    return ToWave(t, kLevel);
}

// A bonus item: a quick bell-like arpeggio up a C major chord to the high C, which rings on.
std::vector<uint8_t> Jingle() {
    TTrack t(0.62);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        TNote n;
        n.Start = 0.065 * i;
        n.Length = last ? 0.3 : 0.12;
        n.Freq0 = Note(notes[i]);
        n.Shape = TShape::Triangle;
        n.Env = {0.003, last ? 0.16 : 0.07, 0.0, last ? 0.08 : 0.05};
        if (last) {
            n.VibratoRate = 7;
            n.VibratoDepth = 0.08;
        }
        t.AddNote(n);
        TNote shimmer = n; // a quieter partial an octave up gives the bell its ring
        shimmer.Freq0 = Note(notes[i] + 12) * 1.003;
        shimmer.Shape = TShape::Sine;
        shimmer.Gain = 0.3;
        shimmer.Env.Decay *= 0.6;
        t.AddNote(shimmer);
    }
    return ToWave(t, kLevel);
}

// A ghost eaten: a gulp, a quick fall in pitch and then a lower, rounder rise.
std::vector<uint8_t> Gulp() {
    TTrack t(0.36);
    TNote down;
    down.Length = 0.06;
    down.Freq0 = 720;
    down.Freq1 = 170;
    down.Shape = TShape::Triangle;
    down.Env = {0.004, 0, 1, 0.035};
    t.AddNote(down);
    TNote up;
    up.Start = 0.1;
    up.Length = 0.16;
    up.Freq0 = 110;
    up.Freq1 = 390;
    up.Shape = TShape::Triangle;
    up.Env = {0.012, 0.1, 0.55, 0.08};
    t.AddNote(up);
    TNote body = up; // the round low body of the gulp
    body.Shape = TShape::Sine;
    body.Freq0 = 55;
    body.Freq1 = 195;
    body.Gain = 0.6;
    t.AddNote(body);
    return ToWave(t, kLevel);
}

// A teleport: a warbling sweep rising over a falling one, with a swell of air.
std::vector<uint8_t> Sweep() {
    TTrack t(0.72);
    TNote rise;
    rise.Length = 0.52;
    rise.Freq0 = 170;
    rise.Freq1 = 2300;
    rise.Shape = TShape::Square;
    rise.Bright0 = 0.55;
    rise.Detune = 30;
    rise.VibratoRate = 17;
    rise.VibratoDepth = 0.6;
    rise.Env = {0.06, 0, 1, 0.18};
    t.AddNote(rise);
    TNote fall;
    fall.Length = 0.52;
    fall.Freq0 = 1500;
    fall.Freq1 = 260;
    fall.Gain = 0.35;
    fall.VibratoRate = 11;
    fall.VibratoDepth = 0.4;
    fall.Env = {0.08, 0, 1, 0.18};
    t.AddNote(fall);
    t.AddNoise(0.05, 0.4, 0.1, 1500, {0.2, 0, 1, 0.22}, 23);
    return ToWave(t, kLevel);
}

// The Gubman dies: a wobbling tune that falls note by note, each note sagging as it sounds,
// and two low final notes.
std::vector<uint8_t> DyingTune() {
    TTrack t(1.5);
    const int notes[] = {79, 78, 76, 74, 73, 71, 69, 67};
    double at = 0;
    for (int m : notes) {
        TNote n;
        n.Start = at;
        n.Length = 0.095;
        n.Freq0 = Note(m);
        n.Freq1 = Note(m) * std::pow(2.0, -2.0 / 12);
        n.Shape = TShape::Square;
        n.Bright0 = 0.5;
        n.Bright1 = 0.35;
        n.VibratoRate = 10;
        n.VibratoDepth = 0.25;
        n.Env = {0.006, 0.08, 0.6, 0.03};
        t.AddNote(n);
        at += 0.115;
    }
    at += 0.07;
    for (int i = 0; i < 2; ++i) {
        TNote n;
        n.Start = at;
        n.Length = i == 0 ? 0.07 : 0.16;
        n.Freq0 = Note(50);
        n.Freq1 = Note(i == 0 ? 45 : 38);
        n.Shape = TShape::Square;
        n.Bright0 = 0.55;
        n.Bright1 = 0.3;
        n.Gain = 1.1;
        n.Env = {0.006, 0.1, 0.5, i == 0 ? 0.03 : 0.12};
        t.AddNote(n);
        at += 0.13;
    }
    return ToWave(t, kLevel);
}

// An extra life: a brassy three-note pickup up to a held G over a C major chord.
std::vector<uint8_t> Fanfare() {
    TTrack t(1.0);
    auto brass = [&t](double start, double length, int midi, double gain, double release) {
        TNote n;
        n.Start = start;
        n.Length = length;
        n.Freq0 = Note(midi);
        n.Shape = TShape::Saw;
        n.Gain = gain;
        n.Detune = 8;
        n.Bright0 = 0.78;
        n.Bright1 = 0.6;
        n.Env = {0.018, 0.12, 0.72, release};
        if (length > 0.2) {
            n.VibratoRate = 6;
            n.VibratoDepth = 0.12;
        }
        t.AddNote(n);
    };
    brass(0.00, 0.075, 67, 0.9, 0.03);
    brass(0.10, 0.075, 72, 0.9, 0.03);
    brass(0.20, 0.075, 76, 0.9, 0.03);
    brass(0.30, 0.52, 79, 1.0, 0.16);
    brass(0.30, 0.52, 72, 0.5, 0.16);
    brass(0.30, 0.52, 76, 0.45, 0.16);
    brass(0.30, 0.52, 60, 0.5, 0.16);
    return ToWave(t, kLevel);
}
}  // namespace

std::vector<TDataEntry> SoundEntries(const TMkdataContext&) {
    // The longer tunes have the most to gain from the block compressor.
    return {
        {"Sounds\\NewBall.wav", Chomp(), false},
        {"Sounds\\EatPBall.wav", PowerChord(), false},
        {"Sounds\\EatBonus.wav", Jingle(), false},
        {"Sounds\\Ghost.wav", Gulp(), false},
        {"Sounds\\Warp.wav", Sweep(), false},
        {"Sounds\\Die.wav", DyingTune(), true},
        {"Sounds\\Extra.wav", Fanfare(), true},
    };
}

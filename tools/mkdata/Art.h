#pragma once
// The sprite painter: pictures drawn by code at 24 bits, with a transparency mask, and the small
// geometry, colour and noise helpers the painters share.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct TRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TRgb&) const = default;
};

// A colour while it is being computed: channels 0..1, not clamped until stored.
struct TColorF {
    float r = 0, g = 0, b = 0;
    TColorF() = default;
    constexpr TColorF(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    TColorF operator+(const TColorF& o) const { return {r + o.r, g + o.g, b + o.b}; }
    TColorF operator-(const TColorF& o) const { return {r - o.r, g - o.g, b - o.b}; }
    TColorF operator*(float k) const { return {r * k, g * k, b * k}; }
    TColorF operator*(const TColorF& o) const { return {r * o.r, g * o.g, b * o.b}; }
    TColorF& operator+=(const TColorF& o) { r += o.r; g += o.g; b += o.b; return *this; }
};

TColorF Rgb(int r, int g, int b);           // from 0..255 channels
TColorF Mix(const TColorF& a, const TColorF& b, float t);  // a at t = 0, b at t = 1
TColorF Lighten(const TColorF& c, float t);  // towards white
TColorF Darken(const TColorF& c, float t);   // towards black
TRgb ToRgb(const TColorF& c);

struct TVec {
    float x = 0, y = 0;
    TVec operator+(const TVec& o) const { return {x + o.x, y + o.y}; }
    TVec operator-(const TVec& o) const { return {x - o.x, y - o.y}; }
    TVec operator*(float k) const { return {x * k, y * k}; }
};
inline float Dot(TVec a, TVec b) { return a.x * b.x + a.y * b.y; }
inline float Len(TVec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
TVec Normalized(TVec a);
TVec Rotated(TVec a, float radians);

float Clamp01(float v);
float SmoothStep(float e0, float e1, float v);

// A picture being painted: rows top first; a pixel is either visible or transparent (the key
// colour once the picture goes into a sheet).
class TArtImage {
public:
    TArtImage() = default;
    TArtImage(int32_t width, int32_t height);
    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Width_ && y < Height_; }
    bool Visible(int32_t x, int32_t y) const;
    TRgb At(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, TRgb c);            // makes the pixel visible
    void Set(int32_t x, int32_t y, const TColorF& c) { Set(x, y, ToRgb(c)); }
    void Clear(int32_t x, int32_t y);                  // makes the pixel transparent
    void Fill(TRgb c);
    // Copies the visible pixels of src to (dx, dy).
    void Paste(const TArtImage& src, int32_t dx, int32_t dy);
    // A copy scaled up by a whole factor, pixel for pixel.
    TArtImage Scaled(int32_t factor) const;

private:
    int32_t Width_ = 0, Height_ = 0;
    std::vector<TRgb> Pixels_;
    std::vector<uint8_t> Visible_;
};

// Darkens the visible pixels that touch a transparent pixel or the picture's edge (4-neighbours)
// by `darkness` (0..1), which gives sprites a crisp silhouette on any floor.
void OutlineSilhouette(TArtImage& img, float darkness);

// Deterministic noise. Periodic forms repeat every `period` pixels in both directions, so that
// tiles built from them join seamlessly.
uint32_t HashInts(int32_t a, int32_t b, int32_t seed);
float Hash01(int32_t a, int32_t b, int32_t seed);
// Smooth value noise on a lattice of `cells` cells across `period` pixels, result 0..1.
float PeriodicValueNoise(float x, float y, float period, int32_t cells, int32_t seed);
// Sum of octaves from `cells` doubling `octaves` times, result about 0..1.
float PeriodicFractalNoise(float x, float y, float period, int32_t cells, int32_t octaves, int32_t seed);

// Cellular noise: jittered points on a cells x cells lattice across the period.
struct TCellular {
    float F1 = 0;       // distance to the nearest point
    float F2 = 0;       // distance to the second nearest
    TVec Nearest;       // position of the nearest point
    int32_t CellId = 0; // a number of the nearest point's lattice cell
};
TCellular PeriodicCellular(float x, float y, float period, int32_t cells, float jitter, int32_t seed);

// The full name of one of the Liberation fonts.
std::string FontPath(const char* fileName);

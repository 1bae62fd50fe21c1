/*
 * Provides the basics for painting pictures: colour arithmetic on floats from 0 to 1, vector
 * helpers, a pixel store with a visible flag per pixel, and noise. Colours are blended as floats
 * and become bytes in ToRgb. The noise functions keep no state: they draw their values from
 * HashInts, so the same arguments give the same picture, and they wrap their grid so that it
 * repeats after one period.
 */
#include "Art.h"

#include <algorithm>
#include <stdexcept>

TColorF Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

TColorF Mix(const TColorF& a, const TColorF& b, float t) { return a + (b - a) * t; }

TColorF Lighten(const TColorF& c, float t) { return Mix(c, TColorF(1, 1, 1), t); }

TColorF Darken(const TColorF& c, float t) { return c * (1.0f - t); }

// Clamping first keeps the cast in range. Rounding, not cutting off, lets a byte that went through
// Rgb come back unchanged.
static uint8_t ToByte(float v) {
    const float s = std::round(Clamp01(v) * 255.0f);
    return static_cast<uint8_t>(s);
}

TRgb ToRgb(const TColorF& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b)}; }

TVec Normalized(TVec a) {
    const float l = Len(a);
    return l > 1e-6f ? a * (1.0f / l) : TVec{0, 0};
}

TVec Rotated(TVec a, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The edges must differ, but may be given in falling order: with e0 = 10, e1 = 0 and v = 2.5, t is
// 0.75 and the result about 0.84.
float SmoothStep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

TArtImage::TArtImage(int32_t width, int32_t height)
    : Width_(width), Height_(height),
      Pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)),
      Visible_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("empty picture");
}

bool TArtImage::Visible(int32_t x, int32_t y) const {
    return Inside(x, y) && Visible_[static_cast<size_t>(y) * Width_ + x] != 0;
}

TRgb TArtImage::At(int32_t x, int32_t y) const {
    if (!Inside(x, y)) throw std::out_of_range("pixel outside the picture");
    return Pixels_[static_cast<size_t>(y) * Width_ + x];
}

// Pixels outside are dropped silently, so shapes may hang over the edge; Paste relies on this for
// clipping.
void TArtImage::Set(int32_t x, int32_t y, TRgb c) {
    if (!Inside(x, y)) return;
    const size_t i = static_cast<size_t>(y) * Width_ + x;
    Pixels_[i] = c;
    Visible_[i] = 1;
}

void TArtImage::Clear(int32_t x, int32_t y) {
    if (!Inside(x, y)) return;
    const size_t i = static_cast<size_t>(y) * Width_ + x;
    Pixels_[i] = TRgb{};
    Visible_[i] = 0;
}

void TArtImage::Fill(TRgb c) {
    std::fill(Pixels_.begin(), Pixels_.end(), c);
    std::fill(Visible_.begin(), Visible_.end(), 1);
}

void TArtImage::Paste(const TArtImage& src, int32_t dx, int32_t dy) {
    for (int32_t y = 0; y < src.Height(); ++y)
        for (int32_t x = 0; x < src.Width(); ++x)
            if (src.Visible(x, y)) Set(dx + x, dy + y, src.At(x, y));
}

TArtImage TArtImage::Scaled(int32_t factor) const {
    TArtImage out(Width_ * factor, Height_ * factor);
    for (int32_t y = 0; y < out.Height(); ++y)
        for (int32_t x = 0; x < out.Width(); ++x)
            if (Visible(x / factor, y / factor)) out.Set(x, y, At(x / factor, y / factor));
    return out;
}

// Darkens each visible pixel that has an invisible one directly beside, above or below it. Visible
// is false outside the picture, so visible pixels on the border count as edge too.
void OutlineSilhouette(TArtImage& img, float darkness) {
    std::vector<std::pair<int32_t, int32_t>> edge;
    for (int32_t y = 0; y < img.Height(); ++y)
        for (int32_t x = 0; x < img.Width(); ++x) {
            if (!img.Visible(x, y)) continue;
            if (!img.Visible(x - 1, y) || !img.Visible(x + 1, y) || !img.Visible(x, y - 1) ||
                !img.Visible(x, y + 1))
                edge.emplace_back(x, y);
        }
    for (auto [x, y] : edge) {
        const TRgb c = img.At(x, y);
        img.Set(x, y, Darken(Rgb(c.r, c.g, c.b), darkness));
    }
}

uint32_t HashInts(int32_t a, int32_t b, int32_t seed) {
    uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343u ^ static_cast<uint32_t>(b) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float Hash01(int32_t a, int32_t b, int32_t seed) {
    // 24 bits fit a float exactly, so the largest result is 0xffffff / 0x1000000, still below 1.
    return static_cast<float>(HashInts(a, b, seed) & 0xffffffu) / static_cast<float>(0x1000000);
}

// The remainder of a negative number is negative or zero in C++: Wrap(-1, 8) gets -1 and returns
// 7.
static int32_t Wrap(int32_t v, int32_t n) {
    const int32_t m = v % n;
    return m < 0 ? m + n : m;
}

float PeriodicValueNoise(float x, float y, float period, int32_t cells, int32_t seed) {
    const float s = period / static_cast<float>(cells);
    const float fx = x / s, fy = y / s;
    const int32_t ix = static_cast<int32_t>(std::floor(fx)), iy = static_cast<int32_t>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    const float ux = tx * tx * (3 - 2 * tx), uy = ty * ty * (3 - 2 * ty);
    // Wrapping the corners closes the pattern: with period 24 and 4 cells, x = 23 lies between
    // corners 3 and 4, and corner 4 is corner 0 again.
    auto h = [&](int32_t a, int32_t b) { return Hash01(Wrap(a, cells), Wrap(b, cells), seed); };
    const float v00 = h(ix, iy), v10 = h(ix + 1, iy), v01 = h(ix, iy + 1), v11 = h(ix + 1, iy + 1);
    const float a = v00 + (v10 - v00) * ux, b = v01 + (v11 - v01) * ux;
    return a + (b - a) * uy;
}

float PeriodicFractalNoise(float x, float y, float period, int32_t cells, int32_t octaves, int32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int32_t o = 0; o < octaves; ++o) {
        // Each octave halves the cell size and the weight. Dividing by the total weight, 1.75 for
        // three octaves, keeps the result within 0 to 1; octaves must be at least 1.
        sum += amp * PeriodicValueNoise(x, y, period, cells << o, seed + 101 * o);
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

TCellular PeriodicCellular(float x, float y, float period, int32_t cells, float jitter, int32_t seed) {
    const float s = period / static_cast<float>(cells);
    const int32_t ix = static_cast<int32_t>(std::floor(x / s)), iy = static_cast<int32_t>(std::floor(y / s));
    TCellular r;
    r.F1 = r.F2 = 1e9f;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t cx = ix + dx, cy = iy + dy;
            // The hash and CellId use the wrapped cell, so opposite edges agree; the position uses
            // the unwrapped one, so distances stay right across the seam.
            const int32_t wx = Wrap(cx, cells), wy = Wrap(cy, cells);
            const float px = (cx + 0.5f + (Hash01(wx, wy, seed) - 0.5f) * jitter) * s;
            const float py = (cy + 0.5f + (Hash01(wx, wy, seed + 7) - 0.5f) * jitter) * s;
            const float d = Len(TVec{x - px, y - py});
            if (d < r.F1) {
                r.F2 = r.F1;
                r.F1 = d;
                r.Nearest = {px, py};
                r.CellId = wy * cells + wx;
            } else if (d < r.F2) {
                r.F2 = d;
            }
        }
    return r;
}

std::string FontPath(const char* fileName) { return std::string(ZORBIN2_FONT_DIR) + "/" + fileName; }

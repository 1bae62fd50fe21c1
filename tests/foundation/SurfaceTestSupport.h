#pragma once
// Small hand-made pictures for the surface tests, in either depth. A test picture's pixel is
// given as a byte v: at 8 bits the index v, at 24 bits three different bytes made from v, so a
// swapped or shifted byte shows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DIBSectionSE.h"
#include "Helpers.h"
#include "SpriteImages.h"

namespace surfacetest {

inline std::vector<uint8_t> PixelBytes(int32_t depth, uint8_t v) {
    if (depth == 8) return {v};
    return {v, static_cast<uint8_t>(v ^ 0x5A), static_cast<uint8_t>(255 - v)};
}

// A pixel of either depth as one number (bytes in memory order).
inline uint32_t Packed(const std::vector<uint8_t>& b) {
    uint32_t p = 0;
    for (size_t i = 0; i < b.size(); ++i) p |= uint32_t{b[i]} << (8 * i);
    return p;
}

inline uint32_t Px(int32_t depth, uint8_t v) { return Packed(PixelBytes(depth, v)); }

using TPixelFn = std::function<uint8_t(int32_t c, int32_t r)>;

// An image whose pixel at column c, row r (from the top) is f(c, r).
inline TSpriteImage MakeImage(int32_t depth, int32_t w, int32_t h, const TPixelFn& f) {
    TSpriteImage img;
    img.Width = w;
    img.Height = h;
    img.BitsPerPixel = depth;
    const size_t bpp = depth / 8;
    img.Pixels.resize(static_cast<size_t>(w) * h * bpp);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const auto b = PixelBytes(depth, f(c, r));
            const size_t at = (static_cast<size_t>(h - 1 - r) * w + c) * bpp;
            for (size_t i = 0; i < bpp; ++i) img.Pixels[at + i] = b[i];
        }
    return img;
}

// A picture with a different value at every pixel (wrapping after 250), never 0 or 255.
inline uint8_t Pattern(int32_t c, int32_t r) { return static_cast<uint8_t>(1 + (c * 7 + r * 31) % 250); }

inline size_t SurfaceOffset(const TDIBSection& s, int32_t c, int32_t r) {
    return (static_cast<size_t>(s.Height() - 1 - r) * s.Width() + c) * s.BytesPerPixel();
}

// The surface's pixel at column c, row r from its top-left corner (no origin).
inline uint32_t At(const TDIBSection& s, int32_t c, int32_t r) {
    const size_t at = SurfaceOffset(s, c, r);
    return Packed(std::vector<uint8_t>(s.Bits.begin() + at, s.Bits.begin() + at + s.BytesPerPixel()));
}

inline void SetAt(TDIBSection& s, int32_t c, int32_t r, const std::vector<uint8_t>& bytes) {
    const size_t at = SurfaceOffset(s, c, r);
    for (size_t i = 0; i < bytes.size(); ++i) s.Bits[at + i] = bytes[i];
}

inline uint32_t ImageAt(const TSpriteImage& img, int32_t c, int32_t r) {
    const size_t bpp = img.BitsPerPixel / 8;
    const size_t at = (static_cast<size_t>(img.Height - 1 - r) * img.Width + c) * bpp;
    return Packed(std::vector<uint8_t>(img.Pixels.begin() + at, img.Pixels.begin() + at + bpp));
}

inline void Fill(TDIBSection& s, const TPixelFn& f) {
    for (int32_t r = 0; r < s.Height(); ++r)
        for (int32_t c = 0; c < s.Width(); ++c) SetAt(s, c, r, PixelBytes(s.Depth, f(c, r)));
}

// The first pixel of the surface that differs from expect(c, r), as text; empty when none does.
inline std::string FirstMismatch(const TDIBSection& s, const std::function<uint32_t(int32_t, int32_t)>& expect) {
    for (int32_t r = 0; r < s.Height(); ++r)
        for (int32_t c = 0; c < s.Width(); ++c)
            if (At(s, c, r) != expect(c, r))
                return "pixel (" + std::to_string(c) + ", " + std::to_string(r) + ") is " +
                       std::to_string(At(s, c, r)) + ", expected " + std::to_string(expect(c, r));
    return {};
}

// A palette holding the whole 6 x 6 x 6 colour cube (index = 36 r + 6 g + b in steps of 51)
// in entries 0 to 215, and grey ramps above.
inline TPalette CubePalette() {
    TPalette p{};
    for (int i = 0; i < 216; ++i) {
        p[i].rgbRed = static_cast<uint8_t>(51 * (i / 36));
        p[i].rgbGreen = static_cast<uint8_t>(51 * (i / 6 % 6));
        p[i].rgbBlue = static_cast<uint8_t>(51 * (i % 6));
    }
    for (int i = 216; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(6 * (i - 216) + 3);
        p[i] = TRGBQuad{v, v, v, 0};
    }
    return p;
}

inline uint8_t CubeIndex(int r, int g, int b) { return static_cast<uint8_t>(36 * (r / 51) + 6 * (g / 51) + b / 51); }

// A cube colour as a pixel of either depth: its index in CubePalette at 8 bits, its blue,
// green, red bytes at 24.
inline std::vector<uint8_t> ColorBytes(int32_t depth, TRGBTriple c) {
    if (depth == 8) return {CubeIndex(c.rgbtRed, c.rgbtGreen, c.rgbtBlue)};
    return {c.rgbtBlue, c.rgbtGreen, c.rgbtRed};
}

inline uint32_t ColorPx(int32_t depth, TRGBTriple c) { return Packed(ColorBytes(depth, c)); }

using TColorFn = std::function<TRGBTriple(int32_t c, int32_t r)>;

inline TSpriteImage MakeColorImage(int32_t depth, int32_t w, int32_t h, const TColorFn& f) {
    TSpriteImage img;
    img.Width = w;
    img.Height = h;
    img.BitsPerPixel = depth;
    for (int32_t r = h - 1; r >= 0; --r)
        for (int32_t c = 0; c < w; ++c) {
            const auto b = ColorBytes(depth, f(c, r));
            img.Pixels.insert(img.Pixels.end(), b.begin(), b.end());
        }
    return img;
}

inline void FillColor(TDIBSection& s, const TColorFn& f) {
    for (int32_t r = 0; r < s.Height(); ++r)
        for (int32_t c = 0; c < s.Width(); ++c) SetAt(s, c, r, ColorBytes(s.Depth, f(c, r)));
}

// Sets the key colour to v's pixel at the given depth, and puts it back afterwards.
class TKeyColorScope {
public:
    TKeyColorScope(int32_t depth, uint8_t v) : Saved(KeyColor) { KeyColor = PixelBytes(depth, v); }
    explicit TKeyColorScope(std::vector<uint8_t> bytes) : Saved(KeyColor) { KeyColor = std::move(bytes); }
    ~TKeyColorScope() { KeyColor = Saved; }

private:
    std::vector<uint8_t> Saved;
};

}  // namespace surfacetest

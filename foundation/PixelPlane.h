#pragma once
// How the drawing operations address pictures: a plane of pixels with rows stored bottom-up,
// addressed by column and by row counted from the top, and the cutting of a copy to both the
// destination and the source.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DIBSection.h"
#include "SpriteImages.h"

namespace pixelplane {

struct TPlane {
    uint8_t* Data = nullptr;
    int64_t Width = 0;
    int64_t Height = 0;
    int64_t Bpp = 1;

    int64_t Stride() const { return Width * Bpp; }
    // Byte offset of column c of row r counted from the top.
    int64_t Offset(int64_t c, int64_t r) const { return ((Height - 1 - r) * Width + c) * Bpp; }
};

inline TPlane SurfacePlane(TDIBSection& s) {
    return TPlane{s.Bits.data(), s.Width(), s.Height(), s.BytesPerPixel()};
}

inline TPlane SurfacePlane(const TDIBSection& s) {
    return TPlane{const_cast<uint8_t*>(s.Bits.data()), s.Width(), s.Height(), s.BytesPerPixel()};
}

// An image read with bpp bytes per pixel. Its pixels must cover its size.
inline TPlane ImagePlane(const TSpriteImage& img, int64_t bpp) {
    if (img.Width < 0 || img.Height < 0) throw ERangeError("An image cannot have a negative size.");
    // Unsigned: the product of two 32-bit sizes and 3 does not fit a signed 64-bit value.
    const uint64_t need = static_cast<uint64_t>(img.Width) * static_cast<uint64_t>(img.Height) * static_cast<uint64_t>(bpp);
    if (need > img.Pixels.size())
        throw ERangeError("An image has fewer pixels than its size needs.");
    return TPlane{const_cast<uint8_t*>(img.Pixels.data()), img.Width, img.Height, bpp};
}

// Bytes per pixel of an image's own depth (the routines that copy between images use it).
inline int64_t ImageBpp(const TSpriteImage& img) {
    if (img.BitsPerPixel != 8 && img.BitsPerPixel != 24)
        throw ERangeError("An image has 8 or 24 bits per pixel.");
    return img.BitsPerPixel / 8;
}

// W by H pixels taken from (SrcX, SrcY) of a source and put at (DstX, DstY) of a destination.
struct TCopy {
    int64_t DstX = 0;
    int64_t DstY = 0;
    int64_t SrcX = 0;
    int64_t SrcY = 0;
    int64_t W = 0;
    int64_t H = 0;
};

constexpr int64_t Unbounded = int64_t{1} << 40;

// Cuts the copy to the destination window [x0, x1) x [y0, y1) and to the source's
// [0, srcW) x [0, srcH), moving both corners together. False when nothing is left.
inline bool Clip(TCopy& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t srcW, int64_t srcH) {
    if (c.W <= 0 || c.H <= 0) return false;
    const int64_t left = std::max({int64_t{0}, x0 - c.DstX, -c.SrcX});
    c.DstX += left;
    c.SrcX += left;
    c.W -= left;
    const int64_t top = std::max({int64_t{0}, y0 - c.DstY, -c.SrcY});
    c.DstY += top;
    c.SrcY += top;
    c.H -= top;
    c.W = std::min({c.W, x1 - c.DstX, srcW - c.SrcX});
    c.H = std::min({c.H, y1 - c.DstY, srcH - c.SrcY});
    return c.W > 0 && c.H > 0;
}

inline bool Clip(TCopy& c, const TPlane& dst, int64_t srcW, int64_t srcH) {
    return Clip(c, 0, 0, dst.Width, dst.Height, srcW, srcH);
}

// Copies the rows of a cut copy as whole blocks, from the top row down.
inline void CopyRows(const TPlane& dst, const TPlane& src, const TCopy& c) {
    const int64_t bytes = c.W * dst.Bpp;
    int64_t d = dst.Offset(c.DstX, c.DstY), s = src.Offset(c.SrcX, c.SrcY);
    for (int64_t r = 0; r < c.H; ++r) {
        std::memmove(dst.Data + d, src.Data + s, static_cast<size_t>(bytes));
        d -= dst.Stride();
        s -= src.Stride();
    }
}

// Calls f(dst pixel, src pixel) for every pixel of a cut copy, rows from the top down.
template <typename F>
inline void ForEachPixel(const TPlane& dst, const TPlane& src, const TCopy& c, F&& f) {
    int64_t d = dst.Offset(c.DstX, c.DstY), s = src.Offset(c.SrcX, c.SrcY);
    for (int64_t r = 0; r < c.H; ++r) {
        uint8_t* dp = dst.Data + d;
        const uint8_t* sp = src.Data + s;
        for (int64_t i = 0; i < c.W; ++i, dp += dst.Bpp, sp += src.Bpp) f(dp, sp);
        d -= dst.Stride();
        s -= src.Stride();
    }
}

}  // namespace pixelplane

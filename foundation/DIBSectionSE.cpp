/*
 * Draws sprites, glyph masks and boxes into a surface and mixes their colours with what is there.
 * A drawing call adds the surface's origin to the caller's coordinates, cuts the area to what is
 * visible, and then copies rows or treats the pixels one by one. At 24 bits the mixes work on the
 * channel bytes; at 8 bits they mix palette colours and look the result up again as an index.
 * Keyed drawing needs KeyColor to be filled beforehand, and the 8-bit mixes need the surface's
 * palette.
 */
#include "DIBSectionSE.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Glyphet.h"
#include "PixelPlane.h"

using namespace pixelplane;

namespace {

// The key colour's bytes for a surface of bpp bytes per pixel.
const uint8_t* KeyBytes(int64_t bpp) {
    // KeyColor needs one byte for an 8-bit surface and three for a 24-bit one. The callers ask for
    // it after clipping, so a sprite wholly out of view raises no error even when no key has been
    // taken.
    if (static_cast<int64_t>(KeyColor.size()) < bpp) throw ERangeError("No key colour has been taken.");
    return KeyColor.data();
}

template <int Bpp>
bool IsKey(const uint8_t* p, const uint8_t* key) {
    if constexpr (Bpp == 1)
        return p[0] == key[0];
    else
        return p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
}

template <int Bpp>
void CopyKeyed(const TPlane& dst, const TPlane& src, const TCopy& c, const uint8_t* key) {
    // Key pixels are skipped rather than copied, so what the surface already shows remains visible
    // through them.
    ForEachPixel(dst, src, c, [key](uint8_t* d, const uint8_t* s) {
        if (IsKey<Bpp>(s, key)) return;
        d[0] = s[0];
        if constexpr (Bpp == 3) {
            d[1] = s[1];
            d[2] = s[2];
        }
    });
}

// Each byte of a row halfway to the colour's matching byte, rounded down, eight bytes at a
// time: floor((a + b) / 2) = (a & b) + ((a ^ b) >> 1) within every byte.
void ShadeRow24(uint8_t* p, int64_t bytes, TRGBTriple colour) {
    const uint8_t c[3] = {colour.rgbtBlue, colour.rgbtGreen, colour.rgbtRed};
    uint64_t pattern[3];  // 24 bytes of blue, green, red: three words, repeating
    for (int w = 0; w < 3; ++w) {
        pattern[w] = 0;
        // The first word holds B G R B G R B G from its lowest byte up, the second goes on with
        // red (8 % 3 = 2) and the third with green (16 % 3 = 1). The lowest byte must be the first
        // in memory, so this relies on little-endian order.
        for (int b = 0; b < 8; ++b) pattern[w] |= uint64_t{c[(8 * w + b) % 3]} << (8 * b);
    }
    // Shifting a whole word moves the lowest bit of each byte into the top bit of its neighbour;
    // this mask clears those strays.
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    int64_t i = 0;
    for (; i + 24 <= bytes; i += 24)
        for (int w = 0; w < 3; ++w) {
            uint64_t v;
            std::memcpy(&v, p + i + 8 * w, 8);
            // With 200 and 101 in one byte, the common bits give 64 and half the differing bits
            // (173 >> 1) give 86, so the result is 150, the same as 301 / 2. No byte's sum passes
            // 255, so nothing carries into the next byte.
            v = (v & pattern[w]) + (((v ^ pattern[w]) >> 1) & low7);
            std::memcpy(p + i + 8 * w, &v, 8);
        }
    // The words stop at a multiple of 24 bytes, which is also a whole number of pixels, so i % 3
    // still picks the right channel here.
    for (; i < bytes; ++i) p[i] = static_cast<uint8_t>((p[i] + c[i % 3]) / 2);
}

// The width or height of a part that starts at src, cut at the source's far edge.
int64_t CutAtEdge(int64_t src, int64_t size, int64_t extent) {
    // A part from column 90, 20 wide, in an image of 100 becomes 10 wide. A start past the edge
    // gives a negative size, which goes on to Clip as it is.
    return src + size > extent ? extent - src : size;
}

// W or H of a restore: compared unsigned with the image's, so a negative one takes the image's.
int64_t CutUnsigned(int32_t size, int32_t extent) {
    return static_cast<uint32_t>(size) > static_cast<uint32_t>(extent) ? extent : size;
}

}  // namespace

// Colors is kept as a pointer besides the copy the base class makes for 8 bits, so the palette
// must outlive the surface. The mixes read it through this pointer and see later changes to it; a
// later SetColorTable does not change which palette they use.
TDIBSectionSE::TDIBSectionSE(int32_t Width, int32_t Height, int32_t WantedDepth, const TPalette* Colors,
                             int32_t OriginX, int32_t OriginY)
    : TDIBSection(Width, Height, WantedDepth, Colors), OriginX(OriginX), OriginY(OriginY), Colors(Colors) {}

// Whole rows are copied, key-coloured pixels included; DrawSpriteKeyed is the one that leaves them
// out.
void TDIBSectionSE::DrawSprite(int32_t X, int32_t Y, const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    TCopy c{int64_t{X} + OriginX, int64_t{Y} + OriginY, 0, 0, Img.Width, Img.Height};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void TDIBSectionSE::RestoreRect(int32_t X, int32_t Y, int32_t W, int32_t H, const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    const int64_t x = int64_t{X} + OriginX, y = int64_t{Y} + OriginY;
    // Source and destination start at the same place, so the image must be laid out like the whole
    // surface. With an origin of 24, X = 0 writes column 24 and also reads column 24 of the image.
    TCopy c{x, y, x, y, CutUnsigned(W, Img.Width), CutUnsigned(H, Img.Height)};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void TDIBSectionSE::DrawSpritePart(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t SrcX, int32_t SrcY,
                                   const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    // The part is first cut to the image's far edges, then Clip cuts it to the surface.
    TCopy c{int64_t{X} + OriginX, int64_t{Y} + OriginY, SrcX, SrcY, CutAtEdge(SrcX, W, Img.Width),
            CutAtEdge(SrcY, H, Img.Height)};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void TDIBSectionSE::DrawSpriteKeyed(int32_t X, int32_t Y, const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    TCopy c{int64_t{X} + OriginX, int64_t{Y} + OriginY, 0, 0, Img.Width, Img.Height};
    if (!Clip(c, dst, src.Width, src.Height)) return;
    const uint8_t* key = KeyBytes(dst.Bpp);
    if (dst.Bpp == 1)
        CopyKeyed<1>(dst, src, c, key);
    else
        CopyKeyed<3>(dst, src, c, key);
}

void BlitImage(TSpriteImage& Dst, int32_t X, int32_t Y, const TSpriteImage& Src) {
    // The count goes up before the clipping, so it also rises for a call that copies nothing.
    ++SpriteImageEdits;
    const int64_t bpp = ImageBpp(Dst);
    const TPlane dst = ImagePlane(Dst, bpp);
    // The source is read with the destination's bytes per pixel, so both images must have the same
    // depth.
    const TPlane src = ImagePlane(Src, bpp);
    TCopy c{X, Y, 0, 0, Src.Width, Src.Height};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void BlitImagePart(TSpriteImage& Dst, int32_t X, int32_t Y, int32_t OffX, int32_t OffY, int32_t W, int32_t H,
                   int32_t SrcX, int32_t SrcY, const TSpriteImage& Src) {
    ++SpriteImageEdits;
    const int64_t bpp = ImageBpp(Dst);
    const TPlane dst = ImagePlane(Dst, bpp);
    const TPlane src = ImagePlane(Src, bpp);
    // The offset is added in 64 bits, so X + OffX cannot overflow before the clipping sees it.
    TCopy c{int64_t{X} + OffX, int64_t{Y} + OffY, SrcX, SrcY, CutAtEdge(SrcX, W, Src.Width),
            CutAtEdge(SrcY, H, Src.Height)};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

// ---- Colour mixing ---------------------------------------------------------------------------

namespace {

uint8_t ClampByte(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

// The fades have six steps, 0 to 5. The level also picks a row of FadeSteps, so it has to be
// clamped before it gets there.
int32_t ClampLevel(int32_t level) { return std::clamp(level, 0, 5); }

// One level is 51, a fifth of the channel's range: 102 shifted by 2 gives 204, and shifted by -3
// it would be -51 and becomes 0. The product is taken in 64 bits so that a large level is clamped
// rather than overflowing.
int32_t ShiftChannel(int32_t v, int32_t level) { return ClampByte(v + int64_t{level} * 51); }

// c1 + HalfSteps[(c1 - c2) div 51]: the difference of two channels is within -255..255, so the
// step is within -5..5.
int32_t BlendChannel(int32_t c1, int32_t c2) { return ClampByte(c1 + HalfSteps[(c1 - c2) / 51 + 5]); }

// Goes from d at level 0 towards s. The division comes first and drops the remainder: 255 over 0
// moves by 51 a level and reaches 255 at level 5, while 103 over 100 has a step of 0 and stays at
// 100. The result lies between the two channels, so it needs no clamping.
int32_t FadeChannel(int32_t s, int32_t d, int32_t level) { return d + level * ((s - d) / 5); }

int32_t FadePaletteChannel(int32_t s, int32_t d, int32_t level) {
    // Unlike FadeChannel this starts from s and adds a table step. The difference div 51 lies in
    // -5..5, and adding 5 makes it a column from 0 to 10: s = 204 and d = 51 give 3 + 5 = 8.
    return ClampByte(s + FadeSteps[static_cast<size_t>(level)][(s - d) / 51 + 5]);
}

// The lowest matching index wins. 255 stands for no palette and for no match, but it can also be a
// real match in the last entry, so a caller cannot tell these apart.
uint8_t FirstMatch(const TPalette* colors, int32_t r, int32_t g, int32_t b) {
    if (!colors) return 255;
    for (size_t i = 0; i < colors->size(); ++i) {
        const TRGBQuad& q = (*colors)[i];
        if (q.rgbRed == r && q.rgbGreen == g && q.rgbBlue == b) return static_cast<uint8_t>(i);
    }
    return 255;
}

// The exact-match search of ColorToPixel for the many lookups of one drawing call: the colours
// of the 6 x 6 x 6 cube, which every mix of cube colours gives, are found in a table built from
// the palette as it stands; any other colour is searched for.
class TColorMatch {
public:
    // The palette is held by reference and the cube is filled just once, so an object of this
    // class should last no longer than one drawing call, with the palette unchanged meanwhile.
    explicit TColorMatch(const TPalette& colors) : Colors(colors) {
        Cube.fill(255);
        // Going downwards lets the lowest index of a repeated colour be written last, so the table
        // gives the same answer as FirstMatch. Slots without a colour keep 255, which is also its
        // answer for no match.
        for (int i = 255; i >= 0; --i) {
            const TRGBQuad& q = colors[static_cast<size_t>(i)];
            if (q.rgbRed % 51 == 0 && q.rgbGreen % 51 == 0 && q.rgbBlue % 51 == 0)
                Cube[CubeSlot(q.rgbRed, q.rgbGreen, q.rgbBlue)] = static_cast<uint8_t>(i);
        }
    }
    uint8_t Find(int32_t r, int32_t g, int32_t b) const {
        // Channels must lie in 0..255 or the slot falls outside the table; the mixing functions
        // clamp theirs first. Red 255, green 102, blue 0 gives slot 5 * 36 + 2 * 6 + 0 = 192.
        if (r % 51 == 0 && g % 51 == 0 && b % 51 == 0) return Cube[CubeSlot(r, g, b)];
        return FirstMatch(&Colors, r, g, b);
    }
    const TRGBQuad& operator[](uint8_t i) const { return Colors[i]; }

private:
    static size_t CubeSlot(int32_t r, int32_t g, int32_t b) { return static_cast<size_t>(r / 51 * 36 + g / 51 * 6 + b / 51); }
    const TPalette& Colors;
    std::array<uint8_t, 216> Cube{};
};

uint8_t ShiftIndex(const TColorMatch& m, uint8_t i, int32_t lr, int32_t lg, int32_t lb) {
    const TRGBQuad& q = m[i];
    return m.Find(ShiftChannel(q.rgbRed, lr), ShiftChannel(q.rgbGreen, lg), ShiftChannel(q.rgbBlue, lb));
}

// The result starts from i1 and steps according to its difference from i2, so the two are not
// interchangeable by construction; callers pass the drawn colour first and the surface's index
// second.
uint8_t BlendIndex(const TColorMatch& m, uint8_t i1, uint8_t i2) {
    const TRGBQuad &a = m[i1], &b = m[i2];
    return m.Find(BlendChannel(a.rgbRed, b.rgbRed), BlendChannel(a.rgbGreen, b.rgbGreen),
                  BlendChannel(a.rgbBlue, b.rgbBlue));
}

uint8_t FadeIndex(const TColorMatch& m, uint8_t si, uint8_t di, int32_t level) {
    const TRGBQuad &s = m[si], &d = m[di];
    return m.Find(FadePaletteChannel(s.rgbRed, d.rgbRed, level), FadePaletteChannel(s.rgbGreen, d.rgbGreen, level),
                  FadePaletteChannel(s.rgbBlue, d.rgbBlue, level));
}

TRGBTriple Shift(TRGBTriple c, int32_t lr, int32_t lg, int32_t lb) {
    // MakeRGBTriple takes red first, whereas the braces of TRGBTriple in the functions below list
    // blue first.
    return MakeRGBTriple(static_cast<uint8_t>(ShiftChannel(c.rgbtRed, lr)), static_cast<uint8_t>(ShiftChannel(c.rgbtGreen, lg)),
                         static_cast<uint8_t>(ShiftChannel(c.rgbtBlue, lb)));
}

TRGBTriple Average(TRGBTriple a, TRGBTriple b) {
    // The sum is taken as int and rounded down, so 255 and 0 give 127, matching what ShadeRow24
    // does per byte.
    return TRGBTriple{static_cast<uint8_t>((a.rgbtBlue + b.rgbtBlue) / 2), static_cast<uint8_t>((a.rgbtGreen + b.rgbtGreen) / 2),
                      static_cast<uint8_t>((a.rgbtRed + b.rgbtRed) / 2)};
}

TRGBTriple Fade(TRGBTriple s, TRGBTriple d, int32_t level) {
    return TRGBTriple{static_cast<uint8_t>(FadeChannel(s.rgbtBlue, d.rgbtBlue, level)),
                      static_cast<uint8_t>(FadeChannel(s.rgbtGreen, d.rgbtGreen, level)),
                      static_cast<uint8_t>(FadeChannel(s.rgbtRed, d.rgbtRed, level))};
}

// The shift of every channel value by the three levels, worked out once per drawing call.
class TShiftTable {
public:
    TShiftTable(int32_t lr, int32_t lg, int32_t lb) {
        for (int32_t v = 0; v < 256; ++v) {
            Blue[v] = static_cast<uint8_t>(ShiftChannel(v, lb));
            Green[v] = static_cast<uint8_t>(ShiftChannel(v, lg));
            Red[v] = static_cast<uint8_t>(ShiftChannel(v, lr));
        }
    }
    // Each channel is read just before its own byte is written and no other is needed, so d and s
    // may be the same pixel, as in TintRect.
    void Apply(uint8_t* d, const uint8_t* s) const {
        d[0] = Blue[s[0]];
        d[1] = Green[s[1]];
        d[2] = Red[s[2]];
    }

private:
    std::array<uint8_t, 256> Blue{}, Green{}, Red{};
};

// A 24-bit pixel as a colour triple and back: the bytes are blue, green, red in both.
TRGBTriple ReadTriple(const uint8_t* p) { return TRGBTriple{p[0], p[1], p[2]}; }

void WriteTriple(uint8_t* p, TRGBTriple c) {
    p[0] = c.rgbtBlue;
    p[1] = c.rgbtGreen;
    p[2] = c.rgbtRed;
}

// A mapping of palette indices worked out on first use (the 8-bit mixes of one index).
template <typename F>
class TIndexMemo {
public:
    // The remembered values hold only while everything else the function uses stays the same, so a
    // memo suits mixes that depend on one varying index. Those that also depend on the destination
    // pixel call the mix directly.
    explicit TIndexMemo(F f) : Map(std::move(f)) { Done.fill(false); }
    uint8_t operator()(uint8_t i) {
        if (!Done[i]) {
            Value[i] = Map(i);
            Done[i] = true;
        }
        return Value[i];
    }

private:
    F Map;
    std::array<uint8_t, 256> Value{};
    std::array<bool, 256> Done{};
};

}  // namespace

const TPalette& TDIBSectionSE::PaletteColors() const {
    // Mixing has to read the colours behind the indices, so it raises an error without a palette,
    // whereas ColorToPixel then falls back on index 255.
    if (!Colors) throw EDIBError("The surface has no colours to mix.");
    return *Colors;
}

TPixelValue TDIBSectionSE::ColorToPixel(TRGBTriple Color) const {
    TPixelValue p;
    p.Color = Color;
    // The triple is stored at either depth and the index is looked up at 8 bits only; WritePixel
    // later picks the one that fits the surface.
    if (Depth == 8) p.Index = FirstMatch(Colors, Color.rgbtRed, Color.rgbtGreen, Color.rgbtBlue);
    return p;
}

TRGBTriple TDIBSectionSE::ShiftColor(TRGBTriple Color, int32_t LR, int32_t LG, int32_t LB) {
    return Shift(Color, LR, LG, LB);
}

uint8_t TDIBSectionSE::ShiftPaletteColor(uint8_t Index, int32_t LR, int32_t LG, int32_t LB) const {
    // A full match table is built for this single lookup. The drawing calls build one and share it
    // among their pixels.
    return ShiftIndex(TColorMatch(PaletteColors()), Index, LR, LG, LB);
}

TRGBTriple TDIBSectionSE::AverageColor(TRGBTriple A, TRGBTriple B) { return Average(A, B); }

uint8_t TDIBSectionSE::BlendPaletteColors(uint8_t I1, uint8_t I2) const {
    return BlendIndex(TColorMatch(PaletteColors()), I1, I2);
}

TRGBTriple TDIBSectionSE::FadeColor(TRGBTriple S, TRGBTriple D, int32_t Level) { return Fade(S, D, ClampLevel(Level)); }

uint8_t TDIBSectionSE::FadePaletteColors(uint8_t S, uint8_t D, int32_t Level) const {
    return FadeIndex(TColorMatch(PaletteColors()), S, D, ClampLevel(Level));
}

// ---- Drawing ---------------------------------------------------------------------------------

namespace {

// The destination window of a drawing call in surface pixels: the whole surface, or only the
// pixels strictly inside a clip rectangle given in the caller's coordinates.
struct TWindow {
    // X1 and Y1 are the first column and row outside the window.
    int64_t X0, Y0, X1, Y1;
};

TWindow SurfaceWindow(const TPlane& dst) { return TWindow{0, 0, dst.Width, dst.Height}; }

TWindow ClipWindow(const TPlane& dst, const TRect& clip, int32_t ox, int32_t oy) {
    // With Left 10, Right 20 and an origin of 24 the window runs from 35 up to but not including
    // 44, which is the caller's columns 11 to 19. The edge lines themselves are not drawn on.
    return TWindow{std::max<int64_t>(0, int64_t{clip.Left} + 1 + ox), std::max<int64_t>(0, int64_t{clip.Top} + 1 + oy),
                   std::min<int64_t>(dst.Width, int64_t{clip.Right} + ox),
                   std::min<int64_t>(dst.Height, int64_t{clip.Bottom} + oy)};
}

// Runs f8 or f24 on every non-key pixel of the image placed at (x, y) that falls in the window.
template <typename F8, typename F24>
void DrawKeyed(TDIBSectionSE& surface, int32_t x, int32_t y, const TSpriteImage& img, const TWindow& win, F8&& f8,
               F24&& f24) {
    // Both functions have to be given, but the surface's bytes per pixel decide which one runs;
    // callers that prepare for one depth pass an empty function for the other.
    const TPlane dst = SurfacePlane(surface);
    const TPlane src = ImagePlane(img, dst.Bpp);
    TCopy c{int64_t{x} + surface.OriginX, int64_t{y} + surface.OriginY, 0, 0, img.Width, img.Height};
    if (!Clip(c, win.X0, win.Y0, win.X1, win.Y1, src.Width, src.Height)) return;
    const uint8_t* key = KeyBytes(dst.Bpp);
    if (dst.Bpp == 1)
        ForEachPixel(dst, src, c, [&](uint8_t* d, const uint8_t* s) {
            if (!IsKey<1>(s, key)) f8(d, s);
        });
    else
        ForEachPixel(dst, src, c, [&](uint8_t* d, const uint8_t* s) {
            if (!IsKey<3>(s, key)) f24(d, s);
        });
}

// Calls f(pixel, column, row) for the box's pixels on the surface, column and row counted from
// the box's own top-left corner.
template <typename F>
void ForEachBoxPixel(const TPlane& dst, const TCopy& c, F&& f) {
    int64_t d = dst.Offset(c.DstX, c.DstY);
    for (int64_t r = 0; r < c.H; ++r) {
        uint8_t* p = dst.Data + d;
        for (int64_t i = 0; i < c.W; ++i, p += dst.Bpp) f(p, c.SrcX + i, c.SrcY + r);
        // Rows are stored bottom-up, so the next row down the screen lies one stride earlier in
        // memory.
        d -= dst.Stride();
    }
}

// The box (x, y, w, h) cut to the surface; SrcX and SrcY are then the offsets into the box.
std::optional<TCopy> CutBox(const TDIBSectionSE& s, const TPlane& dst, int32_t x, int32_t y, int32_t w, int32_t h) {
    TCopy c{int64_t{x} + s.OriginX, int64_t{y} + s.OriginY, 0, 0, w, h};
    // A box has no source image, so only the surface limits it. A box 10 wide starting at surface
    // column -3 comes back with DstX 0, SrcX 3 and W 7.
    if (!Clip(c, dst, Unbounded, Unbounded)) return std::nullopt;
    return c;
}

void WritePixel(uint8_t* d, int64_t bpp, const TPixelValue& p) {
    if (bpp == 1)
        d[0] = p.Index;
    else
        WriteTriple(d, p.Color);
}

void DrawMask(TDIBSectionSE& surface, int32_t x, int32_t y, const TGlyphet* glyph, const TPixelValue& pixel,
              const std::optional<TRect>& clip) {
    if (!glyph) return;
    const int64_t w = glyph->Width, h = glyph->Height;
    // The mask is read through a bare pointer below, so its size is checked here, with the product
    // in 64 bits.
    if (uint64_t{glyph->Width} * glyph->Height > glyph->Pixels.size())
        throw ERangeError("A glyph has fewer mask bytes than its size needs.");
    const TPlane dst = SurfacePlane(surface);
    // The const is cast away because a plane holds a writable pointer; the mask is only read.
    const TPlane mask{const_cast<uint8_t*>(glyph->Pixels.data()), w, h, 1};
    const TWindow win = clip ? ClipWindow(dst, *clip, surface.OriginX, surface.OriginY) : SurfaceWindow(dst);
    TCopy c{int64_t{x} + surface.OriginX, int64_t{y} + surface.OriginY, 0, 0, w, h};
    if (!Clip(c, win.X0, win.Y0, win.X1, win.Y1, w, h)) return;
    ForEachPixel(dst, mask, c, [&](uint8_t* d, const uint8_t* m) {
        // Any nonzero mask byte writes the full colour; there is no blending by its value.
        if (*m) WritePixel(d, dst.Bpp, pixel);
    });
}

}  // namespace

void TDIBSectionSE::DrawGlyph(int32_t X, int32_t Y, const TGlyphet* Glyph, TPixelValue Pixel) {
    DrawMask(*this, X, Y, Glyph, Pixel, std::nullopt);
}

void TDIBSectionSE::DrawGlyphClipped(int32_t X, int32_t Y, const TGlyphet* Glyph, TPixelValue Pixel, const TRect& Clip) {
    DrawMask(*this, X, Y, Glyph, Pixel, Clip);
}

void TDIBSectionSE::DrawSpriteShaded(int32_t X, int32_t Y, const TSpriteImage& Img, int32_t LR, int32_t LG, int32_t LB) {
    if (Depth == 8) {
        const TColorMatch match(PaletteColors());
        auto shift = [&](uint8_t i) { return ShiftIndex(match, i, LR, LG, LB); };
        // The shifted index depends on the sprite's index alone, so at most 256 lookups are made
        // however large the sprite is.
        TIndexMemo<decltype(shift)> shifted(shift);
        DrawKeyed(
            *this, X, Y, Img, SurfaceWindow(SurfacePlane(*this)), [&](uint8_t* d, const uint8_t* s) { d[0] = shifted(s[0]); },
            [](uint8_t*, const uint8_t*) {});
    } else {
        const TShiftTable shift(LR, LG, LB);
        DrawKeyed(
            *this, X, Y, Img, SurfaceWindow(SurfacePlane(*this)), [](uint8_t*, const uint8_t*) {},
            [&](uint8_t* d, const uint8_t* s) { shift.Apply(d, s); });
    }
}

void TDIBSectionSE::DrawSpriteTranslucent(int32_t X, int32_t Y, const TSpriteImage& Img) {
    std::optional<TColorMatch> match;
    // The table is made at 8 bits only, since PaletteColors would raise an error on a 24-bit
    // surface without a palette.
    if (Depth == 8) match.emplace(PaletteColors());
    DrawKeyed(
        *this, X, Y, Img, SurfaceWindow(SurfacePlane(*this)),
        [&](uint8_t* d, const uint8_t* s) { d[0] = BlendIndex(*match, s[0], d[0]); },
        [&](uint8_t* d, const uint8_t* s) { WriteTriple(d, Average(ReadTriple(s), ReadTriple(d))); });
}

void TDIBSectionSE::ShadeBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color) {
    const TPlane dst = SurfacePlane(*this);
    const auto c = CutBox(*this, dst, X, Y, W, H);
    if (!c) return;
    if (Depth == 8) {
        const TColorMatch match(PaletteColors());
        // A colour that is not in the palette gives index 255 here, and the box is then blended
        // with that entry's colour.
        const uint8_t p = ColorToPixel(Color).Index;
        auto blend = [&](uint8_t i) { return BlendIndex(match, p, i); };
        TIndexMemo<decltype(blend)> blended(blend);
        ForEachBoxPixel(dst, *c, [&](uint8_t* d, int64_t, int64_t) { d[0] = blended(d[0]); });
    } else {
        int64_t d = dst.Offset(c->DstX, c->DstY);
        for (int64_t r = 0; r < c->H; ++r, d -= dst.Stride()) ShadeRow24(dst.Data + d, c->W * 3, Color);
    }
}

void TDIBSectionSE::DitherBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color) {
    const TPlane dst = SurfacePlane(*this);
    const auto c = CutBox(*this, dst, X, Y, W, H);
    if (!c) return;
    const TPixelValue p = ColorToPixel(Color);
    int64_t d = dst.Offset(c->DstX, c->DstY);
    // Counting from the box's corner keeps the pattern fixed to the box when it is cut. Uncut, row
    // 0 starts at column 1 and row 1 at column 0; with 3 columns cut off at the left, row 0 starts
    // at 0, which is column 3 of the box.
    for (int64_t r = 0; r < c->H; ++r, d -= dst.Stride()) {
        // The first pixel of the row whose column plus row, within the box, is odd.
        const int64_t first = (c->SrcX + c->SrcY + r + 1) % 2;
        for (int64_t i = first; i < c->W; i += 2) WritePixel(dst.Data + d + i * dst.Bpp, dst.Bpp, p);
    }
}

void TDIBSectionSE::FrameBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color) {
    const TPlane dst = SurfacePlane(*this);
    const auto c = CutBox(*this, dst, X, Y, W, H);
    if (!c) return;
    const TPixelValue p = ColorToPixel(Color);
    // The far edges come from the full size, not the cut one, so a side that lies off the surface
    // is left out instead of being drawn along the surface's border.
    const int64_t right = int64_t{W} - 1, bottom = int64_t{H} - 1;
    int64_t d = dst.Offset(c->DstX, c->DstY);
    for (int64_t r = 0; r < c->H; ++r, d -= dst.Stride()) {
        const int64_t row = c->SrcY + r;
        uint8_t* line = dst.Data + d;
        if (row == 0 || row == bottom) {
            for (int64_t i = 0; i < c->W; ++i) WritePixel(line + i * dst.Bpp, dst.Bpp, p);
            continue;
        }
        // In the rows between, only the two side columns are drawn, each if it survived the cut;
        // subtracting SrcX turns a box column into a position on the visible line.
        for (const int64_t col : {int64_t{0}, right})
            if (col >= c->SrcX && col < c->SrcX + c->W) WritePixel(line + (col - c->SrcX) * dst.Bpp, dst.Bpp, p);
    }
}

void TDIBSectionSE::FillBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color) {
    const TPlane dst = SurfacePlane(*this);
    const auto c = CutBox(*this, dst, X, Y, W, H);
    if (!c) return;
    const TPixelValue p = ColorToPixel(Color);
    int64_t d = dst.Offset(c->DstX, c->DstY);
    for (int64_t r = 0; r < c->H; ++r, d -= dst.Stride()) {
        uint8_t* line = dst.Data + d;
        if (dst.Bpp == 1)
            std::memset(line, p.Index, static_cast<size_t>(c->W));
        else
            for (int64_t i = 0; i < c->W; ++i) WriteTriple(line + 3 * i, p.Color);
    }
}

void TDIBSectionSE::TintRect(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t LR, int32_t LG, int32_t LB) {
    const TPlane dst = SurfacePlane(*this);
    const auto c = CutBox(*this, dst, X, Y, W, H);
    if (!c) return;
    if (Depth == 8) {
        const TColorMatch match(PaletteColors());
        auto shift = [&](uint8_t i) { return ShiftIndex(match, i, LR, LG, LB); };
        TIndexMemo<decltype(shift)> shifted(shift);
        ForEachBoxPixel(dst, *c, [&](uint8_t* d, int64_t, int64_t) { d[0] = shifted(d[0]); });
    } else {
        const TShiftTable shift(LR, LG, LB);
        // The surface's own pixels are both source and destination, and key-coloured ones are
        // shifted like the rest.
        ForEachBoxPixel(dst, *c, [&](uint8_t* d, int64_t, int64_t) { shift.Apply(d, d); });
    }
}

void TDIBSectionSE::DrawSpriteFaded(int32_t X, int32_t Y, int32_t Level, const TSpriteImage& Img) {
    const int32_t level = ClampLevel(Level);
    std::optional<TColorMatch> match;
    if (Depth == 8) match.emplace(PaletteColors());
    DrawKeyed(
        *this, X, Y, Img, SurfaceWindow(SurfacePlane(*this)),
        [&](uint8_t* d, const uint8_t* s) { d[0] = FadeIndex(*match, s[0], d[0], level); },
        [&](uint8_t* d, const uint8_t* s) { WriteTriple(d, Fade(ReadTriple(s), ReadTriple(d), level)); });
}

void TDIBSectionSE::DrawSilhouette(int32_t X, int32_t Y, const TSpriteImage& Img, TRGBTriple Color) {
    const TPixelValue p = ColorToPixel(Color);
    // The image gives only the shape: its non-key pixels are all written in the one colour.
    DrawKeyed(
        *this, X, Y, Img, SurfaceWindow(SurfacePlane(*this)), [&](uint8_t* d, const uint8_t*) { d[0] = p.Index; },
        [&](uint8_t* d, const uint8_t*) { WriteTriple(d, p.Color); });
}

void TDIBSectionSE::DrawSpriteClipped(int32_t X, int32_t Y, const TSpriteImage& Img, const TRect& Clip) {
    // The rectangle is in the caller's coordinates, like X and Y, so ClipWindow has to add the
    // origin to it as well.
    DrawKeyed(
        *this, X, Y, Img, ClipWindow(SurfacePlane(*this), Clip, OriginX, OriginY),
        [&](uint8_t* d, const uint8_t* s) { d[0] = s[0]; },
        [&](uint8_t* d, const uint8_t* s) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        });
}

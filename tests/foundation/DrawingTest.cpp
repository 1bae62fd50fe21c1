// Boxes, mixed sprites and glyphs in both depths. At 8 bits the surface's colours are the colour
// cube; at 24 bits it has none.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "DIBSectionSE.h"
#include "Glyphet.h"
#include "SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

const TPalette Cube = CubePalette();

TRGBTriple Rgb(int r, int g, int b) {
    return MakeRGBTriple(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// Both colours use only 0 and 255 as channels, so the cube holds them exactly and the 8-bit runs
// can find an index for each.
const TRGBTriple KeyRgb = Rgb(255, 0, 255);
const TRGBTriple Ink = Rgb(255, 255, 0);

// A cube colour that differs from pixel to pixel (never the key colour).
TRGBTriple Varied(int32_t c, int32_t r) {
    // Blue stops at 4 * 51 = 204, which is what keeps it off the key's 255. Pixel (1, 1), for
    // example, is (153, 204, 51).
    return Rgb(51 * ((c + 2 * r) % 6), 51 * ((3 * c + r) % 6), 51 * ((c * r) % 5));
}

// Takes surface coordinates, without the origin, and returns a copy: one byte at 8 bits, three at
// 24.
std::vector<uint8_t> Bytes(const TDIBSection& s, int32_t c, int32_t r) {
    const size_t at = SurfaceOffset(s, c, r);
    return std::vector<uint8_t>(s.Bits.begin() + at, s.Bits.begin() + at + s.BytesPerPixel());
}

std::vector<uint8_t> ImageBytes(const TSpriteImage& img, int32_t c, int32_t r) {
    const size_t bpp = img.BitsPerPixel / 8;
    // Sprite rows are stored bottom-up as well. In an image 6 wide and 5 high, the top row starts
    // (5 - 1 - 0) * 6 = 24 pixels in, which is byte 72 at 24 bits.
    const size_t at = (static_cast<size_t>(img.Height - 1 - r) * img.Width + c) * bpp;
    return std::vector<uint8_t>(img.Pixels.begin() + at, img.Pixels.begin() + at + bpp);
}

// Reads three bytes in the order blue, green, red, so it must not be given an 8-bit pixel; the
// callers test the depth first. Of is its inverse.
TRGBTriple Triple(const std::vector<uint8_t>& b) { return TRGBTriple{b[0], b[1], b[2]}; }

std::vector<uint8_t> Of(TRGBTriple c) { return {c.rgbtBlue, c.rgbtGreen, c.rgbtRed}; }

// The parameter is the depth in bits, so each TEST_P below runs once on the palette and once on
// plain RGB. Drawing calls take the caller's coordinates, to which the surface adds its origin
// (ox, oy), whereas the expectations are asked in surface coordinates and have to subtract it.
class Drawing : public ::testing::TestWithParam<int32_t> {
protected:
    int32_t Depth() const { return GetParam(); }
    TDIBSectionSE Surface(int32_t w, int32_t h, int32_t ox, int32_t oy) const {
        return TDIBSectionSE(w, h, Depth(), Depth() == 8 ? &Cube : nullptr, ox, oy);
    }
};

TEST_P(Drawing, BoxPatterns) {
    using Pred = std::function<bool(int64_t col, int64_t row, int64_t w, int64_t h)>;
    const Pred all = [](int64_t, int64_t, int64_t, int64_t) { return true; };
    // Columns and rows are counted from the box's own corner, so cutting a box at an edge must not
    // move its pattern. A 3 x 2 box has ink at (1, 0), (0, 1) and (2, 1).
    const Pred odd = [](int64_t col, int64_t row, int64_t, int64_t) { return (col + row) % 2 == 1; };
    const Pred frame = [](int64_t col, int64_t row, int64_t w, int64_t h) {
        // A box one pixel wide or high is all frame, and a 3 x 3 box loses only its middle,
        // leaving 8.
        return row == 0 || row == h - 1 || col == 0 || col == w - 1;
    };
    struct Case {
        const char* Name;
        // A member pointer lets one table drive the three box operations, which share this
        // signature.
        void (TDIBSectionSE::*Op)(int32_t, int32_t, int32_t, int32_t, TRGBTriple);
        int32_t X, Y, W, H;
        Pred Drawn;
        int32_t Count;  // pixels drawn, where the whole box is on the surface
    };
    const Case cases[] = {
        {"dither 3 x 2", &TDIBSectionSE::DitherBox, 0, 0, 3, 2, odd, 3},
        {"dither over the top left", &TDIBSectionSE::DitherBox, -2, -2, 5, 5, odd, -1},
        {"dither over the bottom right", &TDIBSectionSE::DitherBox, 5, 3, 9, 9, odd, -1},
        {"dither of no width", &TDIBSectionSE::DitherBox, 0, 0, 0, 3, odd, 0},
        {"frame 1 x 1", &TDIBSectionSE::FrameBox, 2, 2, 1, 1, frame, 1},
        {"frame 3 x 3", &TDIBSectionSE::FrameBox, 1, 1, 3, 3, frame, 8},
        {"frame of one row", &TDIBSectionSE::FrameBox, 0, 2, 5, 1, frame, 5},
        {"frame of one column", &TDIBSectionSE::FrameBox, 0, 0, 1, 4, frame, 4},
        {"frame over the top left", &TDIBSectionSE::FrameBox, -3, -2, 6, 5, frame, -1},
        {"frame over the right", &TDIBSectionSE::FrameBox, 4, 0, 20, 3, frame, -1},
        {"frame over the bottom", &TDIBSectionSE::FrameBox, 1, 1, 4, 10, frame, -1},
        {"frame of no width", &TDIBSectionSE::FrameBox, 1, 1, 0, 3, frame, 0},
        {"fill", &TDIBSectionSE::FillBox, 1, 0, 4, 3, all, 12},
        {"fill beyond every edge", &TDIBSectionSE::FillBox, -9, -9, 100, 100, all, -1},
        {"fill of negative height", &TDIBSectionSE::FillBox, 1, 1, 4, -3, all, 0},
    };
    // With this origin a box at (-2, -2) has its corner at surface (-1, 0). Surface pixel (0, 0)
    // is then the box's column 1, row 0, and a dither draws it.
    const int32_t ox = 1, oy = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TDIBSectionSE s = Surface(8, 6, ox, oy);
        (s.*k.Op)(k.X, k.Y, k.W, k.H, Ink);
        int32_t drawn = 0;
        EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) -> uint32_t {
                      const int64_t col = c - (k.X + ox), row = r - (k.Y + oy);
                      const bool in = col >= 0 && col < k.W && row >= 0 && row < k.H && k.Drawn(col, row, k.W, k.H);
                      // This counts the pixels the predicate expects, not those found, so the
                      // check against Count tests the predicate itself, while FirstMismatch tests
                      // the surface against it.
                      drawn += in;
                      return in ? ColorPx(Depth(), Ink) : 0;
                  }), "");
        if (k.Count >= 0) {
            EXPECT_EQ(drawn, k.Count);
        }
    }
}

// Names a few pixels outright, so a mistake shared by the predicates of BoxPatterns and the
// drawing code would still show.
TEST_P(Drawing, DitherAndFrameAtTheSpotsExpected) {
    TDIBSectionSE s = Surface(4, 4, 0, 0);
    s.DitherBox(0, 0, 3, 2, Ink);
    const uint32_t ink = ColorPx(Depth(), Ink);
    EXPECT_EQ(At(s, 1, 0), ink);
    EXPECT_EQ(At(s, 0, 1), ink);
    EXPECT_EQ(At(s, 2, 1), ink);
    EXPECT_EQ(At(s, 0, 0), 0u);
    EXPECT_EQ(At(s, 2, 0), 0u);
    EXPECT_EQ(At(s, 1, 1), 0u);

    TDIBSectionSE f = Surface(4, 4, 0, 0);
    f.FrameBox(0, 0, 3, 3, Ink);
    EXPECT_EQ(At(f, 1, 1), 0u);
    EXPECT_EQ(At(f, 2, 1), ink);
}

// Mixing boxes over a surface of varied cube colours; the shade is wider than the eight pixels
// mixed at a time, in a colour whose channels differ.
TEST_P(Drawing, ShadeAndTintMixWithTheSurface) {
    const int32_t d = Depth();
    const TRGBTriple color = Rgb(51, 204, 102);
    TDIBSectionSE s = Surface(40, 6, 2, 1);
    FillColor(s, Varied);
    // An untouched twin: it supplies the colours from before the mixing and does the palette
    // lookups for the expected values.
    TDIBSectionSE ref = Surface(40, 6, 2, 1);
    FillColor(ref, Varied);
    // With origin (2, 1) the shade covers surface columns 1 to 37 and rows 1 to 5, cut at the
    // bottom. The tint covers columns 5 to 39 and rows 0 to 2, cut at the top and right, so the
    // two overlap in rows 1 and 2.
    s.ShadeBox(-1, 0, 37, 9, color);
    s.TintRect(3, -4, 40, 6, 1, -2, 0);
    const uint8_t p = ref.ColorToPixel(color).Index;
    // The two steps follow the order of the calls: where the boxes overlap, the tint has to work
    // on the pixel already shaded. Taking both from ref would give other colours there.
    EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) {
                  auto px = Bytes(ref, c, r);
                  const int32_t col = c - 2, row = r - 1;
                  if (col >= -1 && col < 36 && row >= 0)  // the shade, cut at the bottom
                      px = d == 8 ? std::vector<uint8_t>{ref.BlendPaletteColors(p, px[0])}
                                  : Of(TDIBSectionSE::AverageColor(color, Triple(px)));
                  if (col >= 3 && row < 2)  // the tint, cut at the top and right
                      px = d == 8 ? std::vector<uint8_t>{ref.ShiftPaletteColor(px[0], 1, -2, 0)}
                                  : Of(TDIBSectionSE::ShiftColor(Triple(px), 1, -2, 0));
                  return Packed(px);
              }), "");
    // A black shade over white: the cube colour halfway leaning to the surface's (153) at 8
    // bits, 127 at 24.
    TDIBSectionSE w = Surface(4, 1, 0, 0);
    FillColor(w, [](int32_t, int32_t) { return Rgb(255, 255, 255); });
    w.ShadeBox(0, 0, 4, 1, Rgb(0, 0, 0));
    EXPECT_EQ(At(w, 3, 0), d == 8 ? ColorPx(8, Rgb(153, 153, 153)) : ColorPx(24, Rgb(127, 127, 127)));
}

// Every keyed sprite operation against its per-pixel rule, at a place that overhangs the
// surface, with origin (3, 2).
TEST_P(Drawing, KeyedSpriteOperations) {
    const int32_t d = Depth();
    using Mix = std::function<std::vector<uint8_t>(const TDIBSectionSE& s, const std::vector<uint8_t>& sprite,
                                                   const std::vector<uint8_t>& surface)>;
    // Draw runs the operation at a place; Pixel gives the bytes it should leave for one sprite
    // pixel that is not the key, from the sprite's bytes and those of the surface beneath.
    struct Case {
        const char* Name;
        std::function<void(TDIBSectionSE&, int32_t, int32_t, const TSpriteImage&)> Draw;
        Mix Pixel;
    };
    const Case cases[] = {
        {"shaded", [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSpriteShaded(x, y, i, -1, 2, 1); },
         [d](const TDIBSectionSE& s, const auto& sp, const auto&) {
             // The surface plays no part: the sprite's own colour is shifted and replaces what was
             // there.
             return d == 8 ? std::vector<uint8_t>{s.ShiftPaletteColor(sp[0], -1, 2, 1)} : Of(TDIBSectionSE::ShiftColor(Triple(sp), -1, 2, 1));
         }},
        {"translucent", [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSpriteTranslucent(x, y, i); },
         [d](const TDIBSectionSE& s, const auto& sp, const auto& su) {
             // The sprite goes first and the surface second, so at 8 bits the blend leans to the
             // surface.
             return d == 8 ? std::vector<uint8_t>{s.BlendPaletteColors(sp[0], su[0])}
                           : Of(TDIBSectionSE::AverageColor(Triple(sp), Triple(su)));
         }},
        {"faded", [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSpriteFaded(x, y, 3, i); },
         [d](const TDIBSectionSE& s, const auto& sp, const auto& su) {
             return d == 8 ? std::vector<uint8_t>{s.FadePaletteColors(sp[0], su[0], 3)}
                           : Of(TDIBSectionSE::FadeColor(Triple(sp), Triple(su), 3));
         }},
        {"faded beyond 5", [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSpriteFaded(x, y, 9, i); },
         [](const TDIBSectionSE&, const auto& sp, const auto& su) {
             // Level 5: the sprite itself on the cube (at 24 bits each channel d + 5 ((s - d) div 5)).
             if (sp.size() == 1) return sp;
             // The division rounds towards zero, so even full level can fall short: 255 over 51
             // gives 51 + 5 * (204 / 5) = 51 + 200 = 251.
             std::vector<uint8_t> out(3);
             for (size_t i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(su[i] + 5 * ((sp[i] - su[i]) / 5));
             return out;
         }},
        {"faded below 0", [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSpriteFaded(x, y, -2, i); },
         [](const TDIBSectionSE&, const auto&, const auto& su) { return su; }},
        {"silhouette", [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSilhouette(x, y, i, Ink); },
         [d](const TDIBSectionSE&, const auto&, const auto&) { return ColorBytes(d, Ink); }},
        {"clipped to a large rectangle",
         [](TDIBSectionSE& s, int32_t x, int32_t y, const TSpriteImage& i) { s.DrawSpriteClipped(x, y, i, TRect{-100, -100, 100, 100}); },
         [](const TDIBSectionSE&, const auto& sp, const auto&) { return sp; }},
    };
    // Every fourth diagonal is the key. The other pixels cannot match it by chance, because with 5
    // rows their blue ends at 204.
    const TSpriteImage img = MakeColorImage(d, 6, 5, [](int32_t c, int32_t r) {
        return (c + r) % 4 == 0 ? KeyRgb : Rgb(51 * ((c + r) % 6), 255 - 51 * (c % 6), 51 * (r % 6));
    });
    // The key must be in force during each draw, so this object is made before the loop and
    // outlives it. It takes the key in the form of a pixel: an index at 8 bits, three bytes at 24.
    TKeyColorScope key(ColorBytes(d, KeyRgb));
    for (const Case& k : cases)
        for (const auto& at : {std::pair{1, 0}, std::pair{-6, -4}, std::pair{3, 2}}) {
            SCOPED_TRACE(std::string(k.Name) + " at " + std::to_string(at.first) + ", " + std::to_string(at.second));
            TDIBSectionSE s = Surface(8, 6, 3, 2);
            FillColor(s, Varied);
            TDIBSectionSE ref = Surface(8, 6, 3, 2);
            FillColor(ref, Varied);
            k.Draw(s, at.first, at.second, img);
            EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) {
                          // The sprite's own column and row for this surface pixel, undoing both
                          // the place and the origin.
                          const int32_t u = c - at.first - 3, v = r - at.second - 2;
                          const auto under = Bytes(ref, c, r);
                          if (u < 0 || u >= img.Width || v < 0 || v >= img.Height) return Packed(under);
                          const auto sp = ImageBytes(img, u, v);
                          // Keyed pixels are told by their bytes at this depth and must leave the
                          // surface alone, whatever the operation.
                          if (sp == ColorBytes(d, KeyRgb)) return Packed(under);
                          return Packed(k.Pixel(ref, sp, under));
                      }), "");
        }
}

TEST_P(Drawing, ClippedSpritesDrawOnlyStrictlyInside) {
    const int32_t d = Depth();
    TKeyColorScope key(ColorBytes(d, KeyRgb));
    const TSpriteImage img = MakeColorImage(d, 12, 12, [](int32_t, int32_t) { return Ink; });
    struct Case {
        const char* Name;
        int32_t X, Y;
        TRect Clip;
        int32_t Left, Top, Right, Bottom;  // the caller's pixels drawn, right and bottom excluded
    };
    // All four edges of the clip are left out, so a clip from 0 to 10 draws 1 to 9, and one from 4
    // to 7 draws columns 5 and 6. Being strictly inside also means that an empty or inverted clip
    // draws nothing.
    const Case cases[] = {
        {"clip at the sprite's corner", 0, 0, TRect{0, 0, 10, 10}, 1, 1, 10, 10},
        {"clip inside the sprite", 2, 1, TRect{4, 3, 7, 6}, 5, 4, 7, 6},
        {"sprite outside the clip", 20, 0, TRect{0, 0, 10, 10}, 0, 0, 0, 0},
        {"clip touching the sprite's right edge", 0, 0, TRect{12, 0, 20, 20}, 0, 0, 0, 0},
        {"clip of no width", 0, 0, TRect{5, 0, 5, 20}, 0, 0, 0, 0},
        {"inverted clip", 0, 0, TRect{8, 8, 2, 2}, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TDIBSectionSE s = Surface(20, 16, 2, 3);
        // The clip is in the caller's coordinates, like X and Y, and so moves with the origin too.
        s.DrawSpriteClipped(k.X, k.Y, img, k.Clip);
        EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) -> uint32_t {
                      const int32_t x = c - 2, y = r - 3;
                      return x >= k.Left && x < k.Right && y >= k.Top && y < k.Bottom ? ColorPx(d, Ink) : 0;
                  }), "");
    }
}

TEST_P(Drawing, GlyphsDrawTheirInkTopRowFirst) {
    const int32_t d = Depth();
    // 3 x 2, rows bottom-up: the top row is "x.x", the bottom row ".xx".
    const TGlyphet glyph(3, 2, 6, d, 0, {0, 1, 7, 9, 0, 255});
    TDIBSectionSE s = Surface(8, 4, 1, 1);
    TDIBSectionSE probe = Surface(4, 4, 0, 0);
    // The ink comes from another surface. That works at 8 bits because both have the same palette,
    // so the index means the same colour on each.
    const TPixelValue ink = probe.ColorToPixel(Ink);
    // The glyph lands at (2, 1) once the origin is added. Mask bytes 1, 7, 9 and 255 all give full
    // ink: a mask byte other than zero counts as on, not as a shade.
    s.DrawGlyph(1, 0, &glyph, ink);
    // A null glyph draws nothing and raises nothing; the comparison below would show a stray
    // pixel.
    s.DrawGlyph(0, 0, nullptr, ink);
    const uint32_t px = Packed(d == 8 ? std::vector<uint8_t>{ink.Index} : Of(Ink));
    EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) -> uint32_t {
                  const bool on = (r == 1 && (c == 2 || c == 4)) || (r == 2 && (c == 3 || c == 4));
                  return on ? px : 0;
              }), "");
    // Overhanging the surface.
    TDIBSectionSE edge = Surface(4, 4, 0, 0);
    // The glyph's columns fall on -2 to 0 and its rows on 3 and 4, so only the right end of its
    // top row is left on the surface.
    edge.DrawGlyph(-2, 3, &glyph, ink);
    EXPECT_EQ(FirstMismatch(edge, [&](int32_t c, int32_t r) -> uint32_t { return c == 0 && r == 3 ? px : 0; }), "");

    const TGlyphet shortMask(3, 2, 6, d, 0, {1, 1, 1, 1, 1});
    // The mask has five bytes for 3 * 2 = 6 pixels while the size argument still says 6, so the
    // check has to look at the bytes really held.
    EXPECT_THROW(s.DrawGlyph(0, 0, &shortMask, ink), ERangeError);
    // A size whose area does not fit 64 signed bits must not wrap to a small one.
    const TGlyphet huge(UINT32_MAX, UINT32_MAX, 1, d, 0, {1});
    EXPECT_THROW(s.DrawGlyph(0, 0, &huge, ink), ERangeError);
}

TEST_P(Drawing, GlyphClippedToARectangle) {
    const int32_t d = Depth();
    // Every one of the 144 mask bytes is ink, so gaps in the result can only come from the clip.
    const TGlyphet glyph(12, 12, 144, d, 0, std::vector<uint8_t>(144, 1));
    TDIBSectionSE s = Surface(20, 16, 2, 3);
    const TPixelValue ink = s.ColorToPixel(Ink);
    s.DrawGlyphClipped(0, 0, &glyph, ink, TRect{0, 0, 10, 10});
    s.DrawGlyphClipped(0, 0, nullptr, ink, TRect{0, 0, 10, 10});
    const uint32_t px = Packed(d == 8 ? std::vector<uint8_t>{ink.Index} : Of(Ink));
    // Caller's columns and rows 1 to 9: not the clip's left column, top row, right or bottom.
    EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) -> uint32_t {
                  const int32_t x = c - 2, y = r - 3;
                  return x >= 1 && x <= 9 && y >= 1 && y <= 9 ? px : 0;
              }), "");
}

// The generated names end in Bits8 or Bits24, which shows the failing depth at once and lets one
// depth be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Depths, Drawing, ::testing::Values(8, 24),
                         [](const ::testing::TestParamInfo<int32_t>& i) { return "Bits" + std::to_string(i.param); });

TEST(DrawingTwentyFourBits, FadedOnTheEdgeCases) {
    TKeyColorScope key(ColorBytes(24, KeyRgb));
    const TSpriteImage img = MakeColorImage(24, 1, 1, [](int32_t, int32_t) { return Rgb(254, 254, 254); });
    // Each channel of 254 over 0 moves in steps of 254 / 5 = 50, so level 2 gives 100 and level 5
    // gives 250. Level 9 is held at 5.
    for (const auto& [level, want] : {std::pair{9, 250}, std::pair{5, 250}, std::pair{2, 100}, std::pair{0, 0}}) {
        // A new surface for each level, as the fade reads what lies beneath and would otherwise
        // start from the previous result.
        TDIBSectionSE s(4, 1, 24, nullptr, 0, 0);
        s.DrawSpriteFaded(0, 0, level, img);
        EXPECT_EQ(At(s, 0, 0), ColorPx(24, Rgb(want, want, want))) << level;
    }
}

TEST(DrawingEightBits, MixingWithoutColoursIsRefused) {
    TDIBSectionSE s(8, 8, 8, nullptr, 0, 0);
    TKeyColorScope key(8, 1);
    const TSpriteImage img = MakeImage(8, 2, 2, Pattern);
    // Mixing at 8 bits has to know the colours behind the indices, so without a palette both the
    // box and the sprite operation throw rather than draw something arbitrary.
    EXPECT_THROW(s.ShadeBox(0, 0, 2, 2, TRGBTriple{}), EDIBError);
    EXPECT_THROW(s.DrawSpriteTranslucent(0, 0, img), EDIBError);
    // Plain colours need no palette: they draw index 255.
    s.FillBox(0, 0, 1, 1, TRGBTriple{});
    EXPECT_EQ(At(s, 0, 0), 255u);
}

}  // namespace

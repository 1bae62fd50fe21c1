/*
 * Checks the colour arithmetic of TDIBSectionSE one value at a time: exact palette lookup, shifts
 * in steps of 51, averages, blends and fades. The palette tests build 8-bit surfaces, mainly over
 * one shared palette, and the arithmetic on RGB triples is called statically, with no surface at
 * all. Blend results are turned back from indices into colours, so they are judged by their
 * channels. The fade test leans on the blend, since level 2 has to equal it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "DIBSectionSE.h"
#include "SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

const TPalette Cube = CubePalette();

TRGBTriple Rgb(int r, int g, int b) {
    return MakeRGBTriple(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

TRGBTriple ColorOf(uint8_t index) { return Rgb(Cube[index].rgbRed, Cube[index].rgbGreen, Cube[index].rgbBlue); }

TEST(ColorToPixel, FindsTheFirstExactMatchAtEightBitsOnly) {
    TDIBSectionSE rgb(4, 4, 24, &Cube, 0, 0);
    const TPixelValue p = rgb.ColorToPixel(Rgb(10, 20, 30));
    EXPECT_EQ(p.Index, 255);
    // The raw bytes are index, blue, green, red, so the three colour bytes can be copied straight
    // into a 24-bit pixel.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
    EXPECT_EQ(bytes[1], 30);
    EXPECT_EQ(bytes[2], 20);
    EXPECT_EQ(bytes[3], 10);
    // The cube has this very colour, yet at 24 bits the index stays 255.
    EXPECT_EQ(rgb.ColorToPixel(Rgb(0, 0, 51)).Index, 255);

    TPalette twice = Cube;
    twice[40] = TRGBQuad{30, 20, 10, 0};
    // Entries 7 and 40 hold the same colour, blue first in TRGBQuad; the lower index has to win.
    twice[7] = TRGBQuad{30, 20, 10, 0};
    TDIBSectionSE eight(4, 4, 8, &twice, 0, 0);
    EXPECT_EQ(eight.ColorToPixel(Rgb(10, 20, 30)).Index, 7);
    // One unit off in blue is no match: the lookup never settles for the nearest colour.
    EXPECT_EQ(eight.ColorToPixel(Rgb(10, 20, 31)).Index, 255);
    EXPECT_EQ(eight.ColorToPixel(Rgb(10, 20, 30)).Color, Rgb(10, 20, 30));

    TDIBSectionSE bare(4, 4, 8, nullptr, 0, 0);
    EXPECT_EQ(bare.ColorToPixel(Rgb(0, 0, 0)).Index, 255);
}

TEST(ShiftColor, AddsStepsOf51AndClamps) {
    struct Case {
        TRGBTriple In;
        int32_t LR, LG, LB;
        TRGBTriple Out;
    };
    // The first case gives 200 + 51 = 251, 100 - 51 = 49, and 0 - 51 held at 0. The last
    // multiplies the extreme levels by 51, which overflows 32 bits, so a wrapped product would
    // miss the clamp.
    const Case cases[] = {
        {Rgb(200, 100, 0), 1, -1, -1, Rgb(251, 49, 0)},
        {Rgb(200, 100, 0), 2, 0, 0, Rgb(255, 100, 0)},
        {Rgb(0, 255, 51), 0, 0, 0, Rgb(0, 255, 51)},
        {Rgb(10, 20, 30), INT32_MAX, INT32_MIN, 3, Rgb(255, 0, 183)},
    };
    for (const Case& k : cases) EXPECT_EQ(TDIBSectionSE::ShiftColor(k.In, k.LR, k.LG, k.LB), k.Out);
}

TEST(ShiftPaletteColor, ShiftsThePaletteColourAndLooksItUp) {
    TDIBSectionSE s(4, 4, 8, &Cube, 0, 0);
    EXPECT_EQ(s.ShiftPaletteColor(CubeIndex(51, 0, 255), 1, 1, 1), CubeIndex(102, 51, 255));
    EXPECT_EQ(s.ShiftPaletteColor(CubeIndex(255, 255, 255), -9, 0, -1), CubeIndex(0, 255, 204));
    // A grey of the ramp shifted off the palette.
    EXPECT_EQ(s.ShiftPaletteColor(220, 1, 0, 0), 255);
    // Unlike ColorToPixel, which answers 255 without a palette, a shift must first read the colour
    // of an index and so throws.
    TDIBSectionSE bare(4, 4, 8, nullptr, 0, 0);
    EXPECT_THROW(bare.ShiftPaletteColor(1, 1, 1, 1), EDIBError);
}

TEST(AverageColor, HalvesEachChannelDown) {
    EXPECT_EQ(TDIBSectionSE::AverageColor(Rgb(255, 0, 10), Rgb(0, 0, 21)), Rgb(127, 0, 15));
}

// The cube value halfway between c1 and c2, or of the two cube values around halfway the one
// nearer c2.
int Halfway(int c1, int c2) {
    const double m = (c1 + c2) / 2.0;
    // For 255 and 0, m is 127.5, or 2.5 steps, giving 102 and 153. When m is itself a multiple of
    // 51 both are equal.
    const int below = static_cast<int>(std::floor(m / 51)) * 51, above = static_cast<int>(std::ceil(m / 51)) * 51;
    return std::abs(below - c2) < std::abs(above - c2) ? below : above;
}

TEST(BlendPaletteColors, TakesTheCubeColourHalfwayLeaningToTheSecond) {
    TDIBSectionSE s(4, 4, 8, &Cube, 0, 0);
    // Swapping the arguments changes the result, so callers must keep their order.
    EXPECT_EQ(ColorOf(s.BlendPaletteColors(CubeIndex(255, 255, 255), CubeIndex(0, 0, 0))), Rgb(102, 102, 102));
    EXPECT_EQ(ColorOf(s.BlendPaletteColors(CubeIndex(0, 0, 0), CubeIndex(255, 255, 255))), Rgb(153, 153, 153));
    for (int i1 = 0; i1 < 216; ++i1)
        for (int i2 = 0; i2 < 216; ++i2) {
            const TRGBTriple a = ColorOf(static_cast<uint8_t>(i1)), b = ColorOf(static_cast<uint8_t>(i2));
            const TRGBTriple want = Rgb(Halfway(a.rgbtRed, b.rgbtRed), Halfway(a.rgbtGreen, b.rgbtGreen),
                                        Halfway(a.rgbtBlue, b.rgbtBlue));
            ASSERT_EQ(ColorOf(s.BlendPaletteColors(static_cast<uint8_t>(i1), static_cast<uint8_t>(i2))), want)
                << i1 << " over " << i2;
        }
}

TEST(FadeColor, StepsFromTheSurfaceToTheSprite) {
    struct Case {
        int S, D, Level, Out;
    };
    // The difference is divided by 5 before it is multiplied, and rounds towards zero: 254 over 0
    // at level 5 is 5 * 50 = 250, not 254. Levels outside 0 to 5 count as the nearer end.
    const Case cases[] = {
        {254, 0, 5, 250}, {254, 0, 2, 100}, {254, 0, 0, 0},  {0, 200, 5, 0},   {0, 200, 1, 160},
        {254, 0, 9, 250}, {254, 0, -3, 0},  {17, 17, 3, 17}, {255, 0, 6, 255},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TDIBSectionSE::FadeColor(Rgb(k.S, k.S, 0), Rgb(k.D, k.D, 0), k.Level), Rgb(k.Out, k.Out, 0))
            << k.S << " over " << k.D << " at " << k.Level;
}

TEST(FadePaletteColors, FollowsTheFadeTable) {
    TDIBSectionSE s(4, 4, 8, &Cube, 0, 0);
    // Three fifths of 204 is 122.4, between 102 and 153, and the value nearer the sprite is taken;
    // for 153 it is 91.8, which gives 102.
    EXPECT_EQ(ColorOf(s.FadePaletteColors(CubeIndex(204, 0, 0), CubeIndex(0, 0, 0), 3)), Rgb(153, 0, 0));
    EXPECT_EQ(ColorOf(s.FadePaletteColors(CubeIndex(153, 0, 0), CubeIndex(0, 0, 0), 3)), Rgb(102, 0, 0));
    for (int si = 0; si < 216; si += 5)
        for (int di = 0; di < 216; di += 3) {
            const auto a = static_cast<uint8_t>(si), b = static_cast<uint8_t>(di);
            ASSERT_EQ(s.FadePaletteColors(a, b, 0), b);
            ASSERT_EQ(s.FadePaletteColors(a, b, 5), a);
            // On the palette level 2 is the halfway blend, not two fifths as in FadeColor.
            ASSERT_EQ(s.FadePaletteColors(a, b, 2), s.BlendPaletteColors(a, b));
            ASSERT_EQ(s.FadePaletteColors(a, b, 9), a);
            ASSERT_EQ(s.FadePaletteColors(a, b, -1), b);
        }
}

}  // namespace

/*
 * Checks how a TDIBSection picks its depth and colour table, refuses bad sizes, translates indices
 * and takes in raw pixel bytes, and how SurfaceImage turns it into a QImage. Pixels lie in Bits
 * with the bottom row first, while images are read from the top, so the image tests also prove the
 * flip. Expected buffers are built by hand and compared whole, which catches stray writes as well
 * as missing ones.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "DIBSection.h"
#include "SurfaceImage.h"
#include "SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

TEST(DIBSection, DepthAndColourTableFollowTheWantedDepth) {
    const TPalette colors = CubePalette();
    TDIBSection eight(8, 2, 8, &colors);
    EXPECT_EQ(eight.Depth, 8);
    EXPECT_EQ(eight.Info.BitCount, 8);
    EXPECT_EQ(eight.Bits.size(), 16u);
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(eight.Info.Colors[i].rgbRed, colors[i].rgbRed);
        EXPECT_EQ(eight.Info.Colors[i].rgbGreen, colors[i].rgbGreen);
        EXPECT_EQ(eight.Info.Colors[i].rgbBlue, colors[i].rgbBlue);
    }
    // Wanted depths other than 8 end up as 24, even 0. The pixels then take 8 * 2 * 3 = 48 bytes
    // and the palette passed in is ignored.
    for (int32_t wanted : {24, 16, 32, 0}) {
        TDIBSection other(8, 2, wanted, &colors);
        EXPECT_EQ(other.Depth, 24) << wanted;
        EXPECT_EQ(other.Bits.size(), 48u);
        EXPECT_EQ(other.Info.Colors[0], TRGBQuad{});
    }
}

TEST(DIBSection, SizesOutsideTheDesignAreRefused) {
    // 6 is the only width in these tests that is not a multiple of 4.
    EXPECT_THROW(TDIBSection(6, 4, 24, nullptr), EDIBError);
    EXPECT_THROW(TDIBSection(-4, 4, 24, nullptr), EDIBError);
    EXPECT_THROW(TDIBSection(4, -1, 8, nullptr), EDIBError);
    // The pixel count, 1.6 billion, still fits 32 signed bits, but three bytes each make 4.8
    // billion, which does not.
    EXPECT_THROW(TDIBSection(40000, 40000, 24, nullptr), EDIBError);
    TDIBSection s(4, 4, 8, nullptr);
    // Caught by hand because the message is checked too; FAIL covers the case where nothing is
    // thrown.
    try {
        s.SetColorTable(8, 1, nullptr);
        FAIL() << "mode 1 accepted";
    } catch (const EDIBError& e) {
        EXPECT_STREQ(e.what(), "Error create DIB Color Table.");
    }
}

// With no system palette the translation is the identity, so remapping images keeps them.
TEST(DIBSection, TranslationIsTheIdentity) {
    const TPalette colors = CubePalette();
    for (int32_t depth : {8, 24}) {
        TDIBSection s(4, 4, depth, &colors);
        std::array<uint8_t, 256> expected{};
        std::iota(expected.begin(), expected.end(), uint8_t{0});
        EXPECT_EQ(s.ColorTranslation, expected);
        std::array<uint8_t, 256> buffer = expected;
        s.Translate(256, buffer.data());
        EXPECT_EQ(buffer, expected);
        // A null buffer must be passed over even with a count of 256; there is nothing to compare,
        // only a crash to avoid.
        s.Translate(256, nullptr);
    }
}

TEST(DIBSection, CopyToBitsStopsAtTheEndOfThePixels) {
    struct Case {
        const char* Name;
        // The start is the product A * B, counted in pixels from the beginning of Bits, not a
        // column and a row: 2 and 3 start at pixel 6, which leaves room for 6 of the 10 asked for.
        // A start of exactly 12 succeeds and copies nothing, while 13 is refused.
        int32_t Depth, A, B, Count;
        size_t SourcePixels;
        bool Result;
        int32_t FirstPixel, Copied;
    };
    // A 4 x 3 surface: 12 pixels.
    const Case cases[] = {
        {"whole at 8 bits", 8, 0, 0, 12, 12, true, 0, 12},
        {"whole at 24 bits", 24, 0, 0, 12, 12, true, 0, 12},
        {"more than the image", 24, 0, 0, 100, 100, true, 0, 12},
        {"from pixel 2 x 3", 8, 2, 3, 10, 10, true, 6, 6},
        {"from the last pixel", 24, 1, 11, 5, 5, true, 11, 1},
        {"start at the end", 8, 3, 4, 5, 5, true, 12, 0},
        {"start past the end", 8, 13, 1, 1, 1, false, 0, 0},
        {"negative start", 8, -1, 1, 1, 1, false, 0, 0},
        {"negative count", 8, 0, 0, -1, 1, false, 0, 0},
        {"source too short", 24, 0, 0, 12, 11, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TDIBSection s(4, 3, k.Depth, nullptr);
        const int32_t bpp = k.Depth / 8;
        std::vector<uint8_t> source(k.SourcePixels * bpp);
        // Counting from 1 keeps the copied bytes apart from the zeros of an untouched surface. The
        // longest source wraps back to 0 only at byte 255, well past the 36 bytes a surface holds.
        std::iota(source.begin(), source.end(), uint8_t{1});
        EXPECT_EQ(s.CopyToBits(k.A, k.B, k.Count, source.data(), source.size()), k.Result);
        std::vector<uint8_t> expected(12 * bpp, 0);
        std::copy_n(source.begin(), k.Copied * bpp, expected.begin() + k.FirstPixel * bpp);
        // Comparing all of Bits also shows that a refused call leaves the surface as it was, with
        // no partial copy.
        EXPECT_EQ(s.Bits, expected);
    }
}

TEST(SurfaceImage, ShowsTheTopRowFirstInTheSurfacesColours) {
    TPalette colors{};
    colors[1] = TRGBQuad{30, 20, 10, 0};
    colors[2] = TRGBQuad{255, 0, 0, 0};
    TDIBSection eight(4, 2, 8, &colors);
    eight.Bits = {1, 1, 1, 1, 2, 2, 2, 1};  // bottom row first
    const QImage i8 = SurfaceImage(eight);
    ASSERT_EQ(i8.format(), QImage::Format_Indexed8);
    ASSERT_EQ(i8.size(), QSize(4, 2));
    // The top row comes from the second half of Bits, and entry 2 is blue because TRGBQuad starts
    // with blue.
    EXPECT_EQ(i8.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(i8.pixel(3, 0), qRgb(10, 20, 30));
    EXPECT_EQ(i8.pixel(0, 1), qRgb(10, 20, 30));

    TDIBSection rgb(4, 2, 24, nullptr);
    SetAt(rgb, 1, 0, {30, 20, 10});  // blue, green, red
    SetAt(rgb, 2, 1, {0, 0, 255});
    const QImage i24 = SurfaceImage(rgb);
    ASSERT_EQ(i24.format(), QImage::Format_BGR888);
    EXPECT_EQ(i24.pixel(1, 0), qRgb(10, 20, 30));
    EXPECT_EQ(i24.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(i24.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(SurfaceImage, ARectangleIsCutToTheSurface) {
    TDIBSection s(8, 6, 24, nullptr);
    Fill(s, Pattern);
    // From (5, 4) only 3 columns and 2 rows remain of the 8 x 6 surface, so the part's pixel (1,
    // 1) is the surface's (6, 5).
    const QImage part = SurfaceImage(s, 5, 4, 10, 10);
    ASSERT_EQ(part.size(), QSize(3, 2));
    const auto bytes = PixelBytes(24, Pattern(6, 5));
    EXPECT_EQ(part.pixel(1, 1), qRgb(bytes[2], bytes[1], bytes[0]));
    // A rectangle that starts at the right edge or has no width gives a null image rather than an
    // error.
    EXPECT_TRUE(SurfaceImage(s, 8, 0, 4, 4).isNull());
    EXPECT_TRUE(SurfaceImage(s, 0, 0, 0, 4).isNull());
    EXPECT_EQ(SurfaceImage(s, -2, -2, 4, 4).size(), QSize(2, 2));
}

}  // namespace

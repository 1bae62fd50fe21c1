// The image copies onto a surface and between images, in both depths, against a pixel-by-pixel
// model: every surface pixel is either the source pixel the copy maps onto it or unchanged.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "DIBSectionSE.h"
#include "SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

constexpr uint32_t Black = 0;  // every pixel of a new surface
constexpr uint8_t Background = 0;
// A byte that Px and PixelBytes turn into a pixel of the depth under test, used as the transparent
// colour.
constexpr uint8_t Key = 200;

// What a copy of the part (sx, sy, w, h) of src placed with that corner at (dx, dy) leaves at
// destination pixel (c, r), where the destination held old.
uint32_t Model(const TSpriteImage& src, int64_t dx, int64_t dy, int64_t sx, int64_t sy, int64_t w, int64_t h,
               int32_t c, int32_t r, uint32_t old, std::optional<uint32_t> key = std::nullopt) {
    // Maps the destination pixel back to its source pixel. With a part from column 12 placed at
    // column 2, destination column 5 reads source column 5 - 2 + 12 = 15. The 64-bit type keeps
    // places near INT32_MAX from wrapping.
    const int64_t u = c - dx + sx, v = r - dy + sy;
    // Pixels outside the part keep their old value. A zero or negative size makes the part empty,
    // because no u or v can then pass both bounds.
    if (u < sx || u >= sx + w || v < sy || v >= sy + h) return old;
    // Inside the part but outside the image there is nothing to copy. A part starting at column -2
    // therefore leaves its first two destination columns alone.
    if (u < 0 || u >= src.Width || v < 0 || v >= src.Height) return old;
    const uint32_t p = ImageAt(src, static_cast<int32_t>(u), static_cast<int32_t>(v));
    return key && p == *key ? old : p;
}

// The parameter is the bit depth, so the tests of this fixture run once at 8 and once at 24 bits.
class ImageCopy : public ::testing::TestWithParam<int32_t> {
protected:
    int32_t Depth() const { return GetParam(); }
    TDIBSectionSE Surface(int32_t w, int32_t h, int32_t ox, int32_t oy) const {
        return TDIBSectionSE(w, h, Depth(), nullptr, ox, oy);
    }
};

TEST_P(ImageCopy, SpriteAtMinusOriginLandsInTheCorner) {
    TDIBSectionSE s = Surface(600, 480, 24, 24);
    const TSpriteImage img = MakeImage(Depth(), 24, 24, Pattern);
    // Sprite coordinates are relative to the origin: -24 + 24 = 0 puts the image in the surface's
    // top left corner.
    s.DrawSprite(-24, -24, img);
    // FirstMismatch compares the surface with the model's pixels; an empty string means that they
    // agree.
    EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) { return Model(img, 0, 0, 0, 0, 24, 24, c, r, Black); }), "");
    // At (0, 0) the same image covers surface pixels 24 to 47 both ways, so (48, 48) is the first
    // one past its corner.
    s.DrawSprite(0, 0, img);
    EXPECT_EQ(At(s, 24, 24), ImageAt(img, 0, 0));
    EXPECT_EQ(At(s, 47, 47), ImageAt(img, 23, 23));
    EXPECT_EQ(At(s, 48, 48), Black);
}

// Sprite copies at many places, overhanging every edge, on a 12 x 8 surface with origin (3, 2).
TEST_P(ImageCopy, SpriteCopiesCutAtTheSurface) {
    struct Place {
        int32_t X, Y;
    };
    // After adding the origin, the 5 x 4 image at (-5, -4) starts at (-2, -2) and shows 3 x 2
    // pixels, and at (8, 5) it starts at (11, 7) and shows one. At (-8, 3) it ends at column -1,
    // just out of sight. The extreme values would overflow if the origin were added in 32 bits.
    const Place places[] = {{0, 0},    {-3, -2},  {-5, -4},   {6, 3},    {8, 5},      {4, -5},     {-8, 3},
                            {20, 1},   {1, 30},   {-30, -30}, {-9, -7},  {INT32_MAX, 0}, {INT32_MIN, INT32_MIN},
                            {0, INT32_MAX}};
    const int32_t ox = 3, oy = 2;
    // Puts the key colour on every third diagonal, so the keyed copy meets pixels to skip in each
    // row, including rows that are cut.
    const TSpriteImage img = MakeImage(Depth(), 5, 4, [](int32_t c, int32_t r) {
        return (c + r) % 3 == 0 ? Key : Pattern(c, r);
    });
    const uint32_t key = Px(Depth(), Key);
    // DrawSpriteKeyed isn't handed the key; it uses the colour set through this object, which must
    // stay alive until the last keyed copy.
    TKeyColorScope keyScope(Depth(), Key);
    for (const Place& p : places) {
        SCOPED_TRACE("at " + std::to_string(p.X) + ", " + std::to_string(p.Y));
        // Widened before the addition, since INT32_MAX + 3 would overflow a 32-bit sum.
        const int64_t dx = int64_t{p.X} + ox, dy = int64_t{p.Y} + oy;
        const uint32_t bg = Black;

        // Each of the three copies gets a new surface, so a stray pixel from one can't be hidden
        // by the next.
        TDIBSectionSE opaque = Surface(12, 8, ox, oy);
        opaque.DrawSprite(p.X, p.Y, img);
        EXPECT_EQ(FirstMismatch(opaque, [&](int32_t c, int32_t r) { return Model(img, dx, dy, 0, 0, 5, 4, c, r, bg); }), "");

        TDIBSectionSE keyed = Surface(12, 8, ox, oy);
        // The fill of 9 gives skipped pixels a background other than black, so a keyed copy that
        // wrote black in place of skipping would be caught.
        Fill(keyed, [](int32_t, int32_t) { return uint8_t{9}; });
        keyed.DrawSpriteKeyed(p.X, p.Y, img);
        EXPECT_EQ(FirstMismatch(keyed, [&](int32_t c, int32_t r) {
                      return Model(img, dx, dy, 0, 0, 5, 4, c, r, Px(Depth(), 9), key);
                  }), "");

        TDIBSectionSE part = Surface(12, 8, ox, oy);
        // The arguments are the place, then the size 3 x 2, then the source corner (1, 1).
        part.DrawSpritePart(p.X, p.Y, 3, 2, 1, 1, img);
        EXPECT_EQ(FirstMismatch(part, [&](int32_t c, int32_t r) { return Model(img, dx, dy, 1, 1, 3, 2, c, r, bg); }), "");
    }
}

TEST_P(ImageCopy, PartCopiesCutAtTheSourcesEdges) {
    struct Case {
        const char* Name;
        int32_t X, Y, W, H, SrcX, SrcY;
        int64_t CutW, CutH;  // the part's size after the cut at the source's right and bottom edges
    };
    // From a 24 x 24 image onto a 40 x 30 surface with origin (0, 0).
    const Case cases[] = {
        {"whole", 0, 0, 24, 24, 0, 0, 24, 24},
        {"right half from column 12", 2, 3, 24, 5, 12, 0, 12, 5},
        {"bottom rows from row 20", 0, 0, 4, 24, 0, 20, 4, 4},
        {"start beyond the right edge", 0, 0, 4, 4, 30, 0, 0, 0},
        {"start beyond the bottom edge", 0, 0, 4, 4, 0, 25, 0, 0},
        {"start left of the image", 10, 10, 6, 3, -2, 0, 6, 3},
        {"start above the image", 10, 10, 3, 6, 0, -4, 3, 6},
        {"zero width", 0, 0, 0, 5, 0, 0, 0, 5},
        {"negative height", 0, 0, 5, -3, 0, 0, 5, -3},
    };
    const TSpriteImage img = MakeImage(Depth(), 24, 24, Pattern);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TDIBSectionSE s = Surface(40, 30, 0, 0);
        s.DrawSpritePart(k.X, k.Y, k.W, k.H, k.SrcX, k.SrcY, img);
        EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) {
                      return Model(img, k.X, k.Y, k.SrcX, k.SrcY, k.CutW, k.CutH, c, r, Black);
                  }), "");

        TSpriteImage dst = MakeImage(Depth(), 40, 30, [](int32_t, int32_t) { return Background; });
        // The place is split into a position and an offset that add up to (k.X, k.Y), so the same
        // model holds only if both are added.
        BlitImagePart(dst, k.X - 1, k.Y + 2, 1, -2, k.W, k.H, k.SrcX, k.SrcY, img);
        for (int32_t r = 0; r < 30; ++r)
            for (int32_t c = 0; c < 40; ++c)
                ASSERT_EQ(ImageAt(dst, c, r), Model(img, k.X, k.Y, k.SrcX, k.SrcY, k.CutW, k.CutH, c, r,
                                                    Px(Depth(), Background)))
                    << "image pixel " << c << ", " << r;
    }
}

// Restores address the image in surface coordinates: a surface-sized picture that may be
// shorter than the surface, like the background image.
TEST_P(ImageCopy, RestoreCopiesTheSamePlaceCutToTheImage) {
    // CutW and CutH are the size that is expected to count after the limit to the image.
    struct Case {
        const char* Name;
        int32_t X, Y, W, H;
        int64_t CutW, CutH;
    };
    const Case cases[] = {
        {"inside", 0, 0, 4, 3, 4, 3},
        {"wider and taller than the image", -2, -2, 1000, 1000, 16, 10},
        {"negative width counts as wider", 5, 5, -1, 2, 16, 2},
        {"rows below the image stay", 10, 7, 8, 8, 8, 8},
        {"overhanging the top left", -5, -5, 4, 4, 4, 4},
        {"zero height", 0, 0, 5, 0, 5, 0},
    };
    const int32_t ox = 2, oy = 2;
    const TSpriteImage img = MakeImage(Depth(), 16, 10, Pattern);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TDIBSectionSE s = Surface(16, 12, ox, oy);
        s.RestoreRect(k.X, k.Y, k.W, k.H, img);
        // The corner on the surface is also the corner in the picture, so the model gets x and y
        // twice. For the case at (10, 7) that is (12, 9), and of its 8 rows just row 9 exists in a
        // picture 10 high.
        const int64_t x = k.X + ox, y = k.Y + oy;
        EXPECT_EQ(FirstMismatch(s, [&](int32_t c, int32_t r) {
                      return Model(img, x, y, x, y, k.CutW, k.CutH, c, r, Black);
                  }), "");
    }
}

TEST_P(ImageCopy, RestoreOfAWideRectangleCopiesTheImagesWidth) {
    TDIBSectionSE s = Surface(600, 480, 24, 24);
    const TSpriteImage background = MakeImage(Depth(), 600, 456, Pattern);
    // The origin turns this into column 0 and row 24, and the width of 1000 is limited to the 600
    // columns there are. The height of 1 must hold, so row 25 stays black.
    s.RestoreRect(-24, 0, 1000, 1, background);
    for (int32_t c = 0; c < 600; ++c) ASSERT_EQ(At(s, c, 24), ImageAt(background, c, 24)) << c;
    EXPECT_EQ(At(s, 0, 25), Black);
}

TEST_P(ImageCopy, KeyedCopySkipsExactlyTheKeyColour) {
    const auto key = PixelBytes(Depth(), Key);
    TKeyColorScope keyScope(key);
    // The image's pixels: the key, then the key with one byte changed (each byte at 24 bits).
    std::vector<std::vector<uint8_t>> pixels{key};
    // At 24 bits this yields three near misses and at 8 bits one. A comparison that left out a
    // byte would treat one of them as the key and skip it.
    for (size_t i = 0; i < key.size(); ++i) {
        auto near = key;
        near[i] ^= 1;
        pixels.push_back(near);
    }
    TSpriteImage img;
    img.Width = static_cast<int32_t>(pixels.size());
    img.Height = 1;
    img.BitsPerPixel = Depth();
    // The pixels are stored end to end without row padding: the 8-bit image is just 2 bytes long,
    // and 2 x 1 pixels need no more.
    for (const auto& p : pixels) img.Pixels.insert(img.Pixels.end(), p.begin(), p.end());

    TDIBSectionSE s = Surface(8, 1, 0, 0);
    Fill(s, [](int32_t, int32_t) { return uint8_t{7}; });
    s.DrawSpriteKeyed(0, 0, img);
    // The key pixel leaves the fill of 7 in place, while the near misses must arrive unchanged.
    EXPECT_EQ(At(s, 0, 0), Px(Depth(), 7));
    for (size_t i = 1; i < pixels.size(); ++i) EXPECT_EQ(At(s, static_cast<int32_t>(i), 0), Packed(pixels[i])) << i;
}

TEST_P(ImageCopy, ImageCopiesHaveNoOrigin) {
    TSpriteImage maze = MakeImage(Depth(), 600, 456, [](int32_t, int32_t) { return Background; });
    const TSpriteImage tile = MakeImage(Depth(), 24, 24, Pattern);
    // Image coordinates are used as they are: (24, 24) means pixel (24, 24), with no origin added.
    BlitImage(maze, 24, 24, tile);
    const uint32_t bg = Px(Depth(), Background);
    for (int32_t r = 0; r < 456; ++r)
        for (int32_t c = 0; c < 600; ++c) ASSERT_EQ(ImageAt(maze, c, r), Model(tile, 24, 24, 0, 0, 24, 24, c, r, bg));

    // Overhanging every edge of a small target.
    for (int32_t x : {-20, -3, 0, 5, 30}) {
        TSpriteImage dst = MakeImage(Depth(), 8, 6, [](int32_t, int32_t) { return Background; });
        // The tile is larger than the target. At x = -20 its last four columns fill columns 0 to
        // 3, and at x = 30 nothing lands. Halving truncates towards zero, so -3 gives row -1.
        BlitImage(dst, x, x / 2, tile);
        for (int32_t r = 0; r < 6; ++r)
            for (int32_t c = 0; c < 8; ++c) ASSERT_EQ(ImageAt(dst, c, r), Model(tile, x, x / 2, 0, 0, 24, 24, c, r, bg));
    }
}

TEST_P(ImageCopy, AnEmptyImageDrawsNothing) {
    TKeyColorScope keyScope(Depth(), Key);
    // A height of 0 makes an image without pixels, which is valid and differs from one whose data
    // is too short. The key colour is set above so that the keyed call has no other reason to
    // fail.
    TSpriteImage flat = MakeImage(Depth(), 24, 0, Pattern);
    TDIBSectionSE s = Surface(8, 8, 0, 0);
    s.DrawSprite(0, 0, flat);
    s.DrawSpriteKeyed(0, 0, flat);
    s.DrawSpritePart(0, 0, 24, 24, 0, 0, flat);
    EXPECT_EQ(FirstMismatch(s, [&](int32_t, int32_t) { return Black; }), "");
}

TEST_P(ImageCopy, AnImageShorterThanItsSizeIsRefused) {
    TSpriteImage img = MakeImage(Depth(), 4, 4, Pattern);
    // One missing byte is enough to be refused; the copy would otherwise read past the end of the
    // data.
    img.Pixels.pop_back();
    TDIBSectionSE s = Surface(8, 8, 0, 0);
    EXPECT_THROW(s.DrawSprite(0, 0, img), ERangeError);
    TSpriteImage dst = MakeImage(Depth(), 8, 8, Pattern);
    EXPECT_THROW(BlitImage(dst, 0, 0, img), ERangeError);
    // The destination's data is measured as well, since here the short image is the one written
    // to.
    EXPECT_THROW(BlitImage(img, 0, 0, dst), ERangeError);
    // The largest size: its byte count must not wrap around to a small one.
    TSpriteImage huge = MakeImage(Depth(), 1, 1, Pattern);
    huge.Width = INT32_MAX;
    // INT32_MAX squared is 2^62 - 2^32 + 1, which leaves exactly 1 in 32 bits, the pixel count
    // this image really has. Three bytes for each pixel would go beyond a signed 64-bit count too.
    huge.Height = INT32_MAX;
    EXPECT_THROW(s.DrawSprite(0, 0, huge), ERangeError);
}

TEST_P(ImageCopy, AKeyedCopyWithoutAKeyColourIsRefused) {
    // An empty byte list means that no key colour is set.
    TKeyColorScope keyScope(std::vector<uint8_t>{});
    TDIBSectionSE s = Surface(8, 8, 0, 0);
    EXPECT_THROW(s.DrawSpriteKeyed(0, 0, MakeImage(Depth(), 2, 2, Pattern)), ERangeError);
}

// The depth goes into the test names as Bits8 and Bits24, which makes a failure at one depth easy
// to pick out.
INSTANTIATE_TEST_SUITE_P(Depths, ImageCopy, ::testing::Values(8, 24),
                         [](const ::testing::TestParamInfo<int32_t>& i) { return "Bits" + std::to_string(i.param); });

// An 8-bit image is a third of a 24-bit surface's pixel size: drawing it there must not read
// past it.
TEST(ImageCopyDepths, AnImageOfTheOtherDepthIsRefused) {
    TDIBSectionSE s(8, 8, 24, nullptr, 0, 0);
    // The 4 x 4 image holds 16 bytes, while a copy at three bytes per pixel would read 48.
    EXPECT_THROW(s.DrawSprite(0, 0, MakeImage(8, 4, 4, Pattern)), ERangeError);
}

}  // namespace

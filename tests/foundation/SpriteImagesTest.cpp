/*
 * Builds small data packages by hand, loads them through LoadSprites and checks the pictures,
 * palette, progress and error messages that result. SavePackage writes generated sheets into a
 * temporary ProgramDir, LoadAndReport runs the loader on them at a chosen ColorDepth, and
 * ExpectEveryPicture compares SpriteImages with the formula the sheets were filled from. The
 * loader works through globals, so the fixture redirects them and puts them back or empties them
 * after each test. The SpritePalettes tests need no package and call the remapping and the key
 * colour capture directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "DIBSection.h"
#include "Globals.h"
#include "Glyphet.h"
#include "Halt.h"
#include "MessageBox.h"
#include "PackageFixture.h"
#include "SpriteImages.h"

namespace {

// The byte at position p of picture i: every picture differs from every other, so a picture
// read into the wrong entry, from the wrong place or in the wrong order shows.
uint8_t PictureByte(int32_t i, size_t p) { return static_cast<uint8_t>(i * 13 + (i >> 8) * 101 + p * 7 + p / 3); }

// ClrUsed and PaletteSeed matter only at 8 bits: Sheet writes neither a colour count nor a palette
// at 24.
struct TSheetSpec {
    int32_t Bits = 24;
    uint32_t ClrUsed = 256;
    uint32_t Compression = 0;
    uint8_t PaletteSeed = 0;
};

// Lowest byte first, as bitmap headers store numbers: 257 becomes 1, 1, 0, 0. An offset whose four
// bytes do not fit in v throws from at().
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int k = 0; k < 4; ++k) v.at(at + k) = static_cast<uint8_t>(x >> (8 * k));
}

// A sheet laid out by hand: headers, the palette at 8 bits, then the pictures highest index first.
std::vector<uint8_t> Sheet(const TSpriteSheet& s, const TSheetSpec& spec) {
    // The 14-byte file header and the 40-byte info header. Fields not set below stay 0, among them
    // the file size and the offset of the pixels, so a reader has to work out where the pictures
    // start from the palette length.
    std::vector<uint8_t> v(54, 0);
    v[0] = 'B';
    v[1] = 'M';
    const size_t bpp = spec.Bits == 8 ? 1 : 3;
    const int32_t count = s.Last - s.First + 1;
    Put32(v, 14, 40);
    Put32(v, 18, static_cast<uint32_t>(s.Width));
    // The pictures are stacked in one bitmap, so its height is the sum of theirs: 3 pictures of
    // height 24 would give 72.
    Put32(v, 22, static_cast<uint32_t>(s.Height * count));
    v[26] = 1;
    v[28] = static_cast<uint8_t>(spec.Bits);
    Put32(v, 30, spec.Compression);
    if (spec.Bits == 8) {
        Put32(v, 46, spec.ClrUsed);
        // Byte k of entry i is i * (k + 1) + seed, cut to 8 bits. With seed 0, entry 7 is 7, 14,
        // 21, 28.
        for (uint32_t i = 0; i < spec.ClrUsed; ++i)
            for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(i * (k + 1) + spec.PaletteSeed));
    }
    // A bitmap of positive height stores its bottom row first, so the highest index, written
    // first, is the lowest picture of the sheet. Rows get no padding.
    for (int32_t i = s.Last; i >= s.First; --i) {
        const size_t n = static_cast<size_t>(s.Width) * s.Height * bpp;
        for (size_t p = 0; p < n; ++p) v.push_back(PictureByte(i, p));
    }
    return v;
}

// Thrown by the halt hook so that a failed load unwinds into LoadAndReport instead of ending the
// test process.
struct THalted {
    int32_t Code;
};

// Holds the position within the range, so Min must not exceed Max when SetPosition runs. Sets
// counts calls even when the clamped position does not change, and the -1 defaults show a bar that
// was never touched.
class TFakeBar : public TLoadProgressBar {
public:
    void SetRange(int32_t min, int32_t max) override {
        Min = min;
        Max = max;
    }
    void SetPosition(int32_t position) override {
        Pos = std::clamp(position, Min, Max);
        ++Sets;
    }
    int32_t Position() const override { return Pos; }
    int32_t Min = -1, Max = -1, Pos = -1, Sets = 0;
};

class SpriteLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // packages.
        Dir = std::filesystem::path(::testing::TempDir()) / ("sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        SavedDir = ProgramDir;
        SavedDepth = ColorDepth;
        // File names are appended to ProgramDir directly, so it has to end in a slash.
        ProgramDir = Dir.string() + "/";
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(c);
            return mrOK;
        });
        SetHaltHook([](int32_t code) { throw THalted{code}; });
    }
    void TearDown() override {
        // The recorder captured this fixture's address, so it must be gone before the fixture is
        // destroyed.
        SetMessageBoxRecorder(nullptr);
        SetHaltHook(nullptr);
        FreeSprites();
        SpritePalette.reset();
        KeyColor.clear();
        for (auto& s : GlyphetSets) s.reset();
        ProgramDir = SavedDir;
        ColorDepth = SavedDepth;
        // With an error code remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }

    // The package with all ten sheets and the fonts; `change` may alter any sheet first.
    void SavePackage(const std::function<void(const std::string& name, std::vector<uint8_t>& sheet)>& change = {},
                     bool withFonts = true) {
        std::vector<TFixtureNode> sheets;
        for (const TSpriteSheet& s : SpriteSheets) {
            // The other 8-bit sheets carry palettes of their own, of other lengths: only the
            // sprite sheet's counts.
            const bool sprites = s.First == 0;
            std::vector<uint8_t> s24 = Sheet(s, {24, 0, 0, 0});
            // The sprite sheet has fewer than 256 colours so that the unused end of the table can
            // be checked too. Seed 99 makes the other palettes start with 99 instead of 0, so
            // using the wrong one shows.
            std::vector<uint8_t> s8 = Sheet(s, {8, sprites ? 200u : 16u, 0, static_cast<uint8_t>(sprites ? 0 : 99)});
            // The change runs before the nodes are made from the sheets, sees both depths of each
            // sheet, and may resize the bytes as well as alter them.
            if (change) {
                change(s.Name24, s24);
                change(s.Name8, s8);
            }
            sheets.push_back(TFixtureNode{s.Name24, 1, s24, 0, -1, {}});
            sheets.push_back(TFixtureNode{s.Name8, 1, s8, 0, -1, {}});
        }
        std::vector<TFixtureNode> fonts;
        // Font i has the single glyph '0' with height 7 + i, so the last set's tallest height is
        // 9.
        for (int i = 0; i < 3; ++i)
            fonts.push_back(TFixtureNode{GlyphetFileNames[i], 1, GlyphetFile({{'0', 5, 7 + i}}), 0, -1, {}});
        std::vector<TFixtureNode> root{FixtureDir("Sprites", sheets)};
        if (withFonts) root.push_back(FixtureDir("Fonts", fonts));
        LayOutPackage(root).Save(ProgramDir + "Zorbin2.data");
    }

    // Loads and answers the message shown, empty when the load succeeded.
    std::string LoadAndReport(int32_t depth, TLoadProgressBar* bar = nullptr, const TMessagePump& pump = {}) {
        ColorDepth = depth;
        // Boxes from an earlier load in the same test would spoil the count of exactly one message
        // below.
        Boxes.clear();
        try {
            LoadSprites(bar, pump);
        } catch (const THalted& h) {
            EXPECT_EQ(h.Code, 1);
            EXPECT_EQ(Boxes.size(), 1u);
            // EXPECT_EQ does not stop on failure, so an empty list must be caught before Boxes[0]
            // is read.
            if (Boxes.empty()) return "halted without a message";
            EXPECT_EQ(Boxes[0].Icon, miError);
            EXPECT_EQ(Boxes[0].Caption, ApplicationTitle());
            return Boxes[0].Text;
        }
        EXPECT_TRUE(Boxes.empty());
        return std::string();
    }

    // A failed ASSERT leaves only this function, so the calling test carries on; it also keeps one
    // wrong picture from reporting every one of its bytes.
    void ExpectEveryPicture(int32_t depth) {
        const size_t bpp = depth == 24 ? 3 : 1;
        for (const TSpriteSheet& s : SpriteSheets)
            for (int32_t i = s.First; i <= s.Last; ++i) {
                const TSpriteImage& img = SpriteImages[i];
                ASSERT_EQ(img.Width, s.Width) << i;
                ASSERT_EQ(img.Height, s.Height) << i;
                ASSERT_EQ(img.BitsPerPixel, depth) << i;
                ASSERT_EQ(img.Flag, 0) << i;
                ASSERT_EQ(img.Pixels.size(), static_cast<size_t>(s.Width) * s.Height * bpp) << i;
                for (size_t p = 0; p < img.Pixels.size(); ++p)
                    ASSERT_EQ(img.Pixels[p], PictureByte(i, p)) << "picture " << i << " byte " << p;
            }
        // These two entries are filled from no sheet: they are blank pictures of 600 x 456 zero
        // bytes at 8 bits, which is 273600, and three times that at 24.
        for (int32_t i : {363, 364}) {
            const TSpriteImage& img = SpriteImages[i];
            EXPECT_EQ(img.Width, 600);
            EXPECT_EQ(img.Height, 456);
            EXPECT_EQ(img.BitsPerPixel, depth);
            ASSERT_EQ(img.Pixels.size(), 600u * 456u * bpp);
            EXPECT_EQ(std::count(img.Pixels.begin(), img.Pixels.end(), 0), static_cast<std::ptrdiff_t>(img.Pixels.size()));
        }
    }

    std::filesystem::path Dir;
    std::string SavedDir;
    int32_t SavedDepth = 24;
    std::vector<TMessageBoxCall> Boxes;
};

}  // namespace

TEST_F(SpriteLoading, EveryPictureLandsInItsEntryAtBothDepths) {
    SavePackage();
    ASSERT_EQ(LoadAndReport(24), "");
    ExpectEveryPicture(24);
    EXPECT_FALSE(SpritePalette);
    EXPECT_EQ(SpritePalette.get(), nullptr);
    ASSERT_TRUE(GlyphetSets[2]);
    EXPECT_EQ(GlyphetSets[2]->TallestHeight(), 9);

    ASSERT_EQ(LoadAndReport(8), "");
    ExpectEveryPicture(8);
    ASSERT_TRUE(SpritePalette);
    // The sprite sheet's 200 colours, the rest black; the other sheets' palettes are skipped.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(reinterpret_cast<const uint8_t*>(&(*SpritePalette)[7])[k], 7 * (k + 1));
    // Blue is the entry's first byte and equals its index here, so 199 is the last colour read and
    // 200 the first left black.
    EXPECT_EQ((*SpritePalette)[199].rgbBlue, 199);
    EXPECT_EQ((*SpritePalette)[200], TRGBQuad{});
    EXPECT_EQ((*SpritePalette)[255], TRGBQuad{});
    EXPECT_EQ(GlyphetSets[0]->GetGlyph('0')->BitsPerPixel, 8);
}

TEST_F(SpriteLoading, ReloadsKeepOnePaletteTableAndEmptyItAt24Bits) {
    SavePackage();
    ASSERT_EQ(LoadAndReport(8), "");
    const TPalette* table = SpritePalette.get();
    ASSERT_NE(table, nullptr);
    // A surface keeps the palette's address; a reload at 8 bits refills the same table.
    ASSERT_EQ(LoadAndReport(8), "");
    EXPECT_EQ(SpritePalette.get(), table);
    ASSERT_EQ(LoadAndReport(24), "");
    EXPECT_FALSE(SpritePalette);
    // The table can still be read after the palette is emptied. Entry 7 held 7, 14, 21, 28 before,
    // so zeros show that it was cleared.
    EXPECT_EQ((*SpritePalette)[7], TRGBQuad{});
    // With no palette the remapping does nothing.
    TSpriteImageTable::value_type before = SpriteImages[5];
    TDIBSection surface(4, 4, 24, nullptr);
    RemapSpritesToPalette(surface, &SpriteImages, SpritePalette.get());
    EXPECT_EQ(SpriteImages[5].Pixels, before.Pixels);
}

// Loads again without freeing in between, at the same depth and then at another. The exact size
// check in ExpectEveryPicture would catch pixels appended to an earlier load's.
TEST_F(SpriteLoading, TwoLoadsInARowKeepOneBlockPerPicture) {
    SavePackage();
    ASSERT_EQ(LoadAndReport(24), "");
    ASSERT_EQ(LoadAndReport(24), "");
    ExpectEveryPicture(24);
    ASSERT_EQ(LoadAndReport(8), "");
    ExpectEveryPicture(8);
    FreeSprites();
    for (const TSpriteImage& img : SpriteImages) EXPECT_TRUE(img.Pixels.empty());
}

// There are more steps than the range has positions, so Pos ends at the upper limit, while Sets
// and pumped count the steps themselves.
TEST_F(SpriteLoading, ProgressEndsAt72AfterSeventyFiveSteps) {
    SavePackage();
    for (int32_t depth : {24, 8}) {
        TFakeBar bar;
        int pumped = 0;
        ASSERT_EQ(LoadAndReport(depth, &bar, [&] { ++pumped; }), "");
        EXPECT_EQ(bar.Min, 0);
        EXPECT_EQ(bar.Max, 72);
        EXPECT_EQ(bar.Pos, 72);
        EXPECT_EQ(bar.Sets, 1 + 75);  // the reset to 0, then one per step
        EXPECT_EQ(pumped, 75);
    }
    // Without a bar the messages are still handled at every step.
    int pumped = 0;
    ASSERT_EQ(LoadAndReport(24, nullptr, [&] { ++pumped; }), "");
    EXPECT_EQ(pumped, 75);
}

TEST_F(SpriteLoading, BadSheetsStopTheProgramWithTheirMessage) {
    struct TCase {
        const char* What;
        int32_t Depth;
        const char* Sheet;
        std::function<void(std::vector<uint8_t>&)> Change;
        const char* Message;
    };
    // Byte 30 is the low byte of the compression field and offset 46 the colour count.
    // Sprites8.bmp needs 200 * 4 = 800 palette bytes, so keeping 100 cuts the palette short.
    // Pause8.bmp really has 16 colours; claiming 250 takes 234 * 4 = 936 bytes of its pixels as
    // palette, and the pictures then come up short.
    const std::vector<TCase> cases = {
        {"run-length 8-bit sheet", 8, "Sig8.bmp", [](auto& s) { s[30] = 1; },
         "Error in Sig8.bmp. Bitmap is not RGB format. Unable to load sprites."},
        {"compressed 24-bit sheet", 24, "Sprites24.bmp", [](auto& s) { s[30] = 3; },
         "Error in Sprites24.bmp. Bitmap is not RGB format. Unable to load sprites."},
        {"header cut short", 24, "Pause24.bmp", [](auto& s) { s.resize(40); },
         "Error in Pause24.bmp. Bitmap header is incomplete. Unable to load sprites."},
        {"no palette", 8, "Sprites8.bmp", [](auto& s) { Put32(s, 46, 0); },
         "Error in Sprites8.bmp. Bitmap has no palette of 1 to 256 colours. Unable to load sprites."},
        {"palette longer than 256", 8, "ScoreBar8.bmp", [](auto& s) { Put32(s, 46, 257); },
         "Error in ScoreBar8.bmp. Bitmap has no palette of 1 to 256 colours. Unable to load sprites."},
        {"palette past the end", 8, "Sprites8.bmp", [](auto& s) { s.resize(54 + 100); },
         "Error in Sprites8.bmp. Bitmap palette is incomplete. Unable to load sprites."},
        {"pictures cut short", 24, "Screen24.bmp", [](auto& s) { s.pop_back(); },
         "Error in Screen24.bmp. Bitmap is shorter than its pictures. Unable to load sprites."},
        {"palette length beyond the pictures", 8, "Pause8.bmp", [](auto& s) { Put32(s, 46, 250); },
         "Error in Pause8.bmp. Bitmap is shorter than its pictures. Unable to load sprites."},
        {"empty sheet", 24, "ScoreBar24.bmp", [](auto& s) { s.clear(); },
         "Error in ScoreBar24.bmp. Bitmap is missing from the data package. Unable to load sprites."},
    };
    for (const TCase& c : cases) {
        // Each case writes the whole package afresh and damages one sheet, so no damage carries
        // over to the next case. Depth has to match the sheet's name, or the loader would read the
        // undamaged one.
        SavePackage([&](const std::string& name, std::vector<uint8_t>& sheet) {
            if (name == c.Sheet) c.Change(sheet);
        });
        EXPECT_EQ(LoadAndReport(c.Depth), c.Message) << c.What;
    }
}

TEST_F(SpriteLoading, FontAndPackageFailuresStopTheProgramToo) {
    SavePackage({}, false);
    EXPECT_EQ(LoadAndReport(24), "Incorrect Glyphet File Format in file Arial8.Glyphet Unable to load Glyphets.");
    // Without the package no single sheet or font can be blamed, so the general message is
    // expected.
    std::filesystem::remove(ProgramDir + "Zorbin2.data");
    EXPECT_EQ(LoadAndReport(8), "Unexpetected error. Unable to load sprites and/or Glyphets.");
}

TEST(SpritePalettes, RemapFollowsTheSurfaceTranslation) {
    TSpriteImageTable images;
    images[3] = TSpriteImage{2, 2, 8, 0, {0, 1, 2, 255}};
    images[364] = TSpriteImage{1, 1, 8, 0, {7}};
    TPalette palette{};
    // Blue holds the entry's old index, so after the remapping it tells which entry landed in a
    // slot.
    for (int i = 0; i < 256; ++i) palette[i] = TRGBQuad{static_cast<uint8_t>(i), 0, 0, 0};

    TDIBSection surface(4, 4, 8, &palette);
    // Entries 0 and 1 both go to index 9 (the higher wins), 2 to 0, everything else to 200.
    for (int i = 0; i < 256; ++i) surface.ColorTranslation[i] = 200;
    surface.ColorTranslation[0] = 9;
    surface.ColorTranslation[1] = 9;
    surface.ColorTranslation[2] = 0;
    RemapSpritesToPalette(surface, &images, &palette);
    EXPECT_EQ(images[3].Pixels, (std::vector<uint8_t>{9, 9, 0, 200}));
    EXPECT_EQ(images[364].Pixels, std::vector<uint8_t>{200});
    EXPECT_TRUE(images[0].Pixels.empty());
    // Entry 1 was moved after entry 0 and replaced it. In the same way 3 to 255 all go to 200,
    // where 255 remains.
    EXPECT_EQ(palette[9].rgbBlue, 1);
    EXPECT_EQ(palette[0].rgbBlue, 2);
    EXPECT_EQ(palette[200].rgbBlue, 255);
    EXPECT_EQ(palette[5], TRGBQuad{});  // no entry maps there

    // Nothing happens without images or without a palette.
    const TPalette kept = palette;
    RemapSpritesToPalette(surface, nullptr, &palette);
    EXPECT_EQ(palette, kept);
    // A second remapping would have turned 9, 9, 0, 200 into 200, 200, 9, 200, so unchanged pixels
    // prove that nothing ran.
    RemapSpritesToPalette(surface, &images, nullptr);
    EXPECT_EQ(images[3].Pixels, (std::vector<uint8_t>{9, 9, 0, 200}));
}

// Runs without the fixture, so it saves and restores the depth and image 0 itself; KeyColor is
// left empty.
TEST(SpritePalettes, KeyColorIsTheFirstPixelOfImageZero) {
    const int32_t savedDepth = ColorDepth;
    const TSpriteImage saved = SpriteImages[0];
    SpriteImages[0] = TSpriteImage{2, 1, 24, 0, {10, 20, 30, 40, 50, 60}};
    ColorDepth = 24;
    CaptureKeyColor();
    EXPECT_EQ(KeyColor, (std::vector<uint8_t>{10, 20, 30}));
    // The number of bytes taken follows ColorDepth, not the image's own BitsPerPixel, which is
    // still 24 here: one byte, 10.
    ColorDepth = 8;
    CaptureKeyColor();
    EXPECT_EQ(KeyColor, std::vector<uint8_t>{10});
    SpriteImages[0].Pixels.clear();
    CaptureKeyColor();
    EXPECT_TRUE(KeyColor.empty());
    SpriteImages[0] = saved;
    ColorDepth = savedDepth;
}

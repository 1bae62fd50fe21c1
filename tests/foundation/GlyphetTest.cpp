/*
 * Tests glyph sets built in memory, read from bytes in the file format, and loaded from a package
 * in a temporary folder. Glyph and Read serve the first two; the package test writes a real file
 * and lets LoadGlyphets find it through ProgramDir. That test changes the globals ProgramDir,
 * ColorDepth and GlyphetSets, so it ends by restoring the first two and emptying the third.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Globals.h"
#include "Glyphet.h"
#include "PackageFixture.h"

namespace {

std::unique_ptr<TGlyphet> Glyph(uint32_t w, uint32_t h) {
    // The mask takes one byte per pixel, so a 5 x 7 glyph has a data size of 35 and 35 bytes set
    // to 1.
    return std::make_unique<TGlyphet>(w, h, static_cast<int32_t>(w * h), 24, 0, std::vector<uint8_t>(w * h, 1));
}

std::unique_ptr<TGlyphetSet> Read(const std::vector<uint8_t>& file, const std::string& name = "Test.Glyphet") {
    TMemoryStream s(file);
    return ReadGlyphetSet(s, name, 8);
}

}  // namespace

TEST(GlyphetSet, MarksAndMetrics) {
    TGlyphetSet set;
    EXPECT_EQ(set.WidestWidth(), 0);
    EXPECT_EQ(set.TallestHeight(), 0);
    set.AddGlyph('A', Glyph(5, 7));
    set.AddGlyph('B', Glyph(9, 7));
    set.AddGlyph('C', Glyph(9, 11));
    // A null glyph is accepted but leaves the code without a glyph and both marks where they were.
    set.AddGlyph('D', nullptr);
    EXPECT_EQ(set.Widest, 'B');  // equal widths: the first added keeps the mark
    EXPECT_EQ(set.Tallest, 'C');
    EXPECT_FALSE(set.HasGlyph('D'));

    // The widths add up to 5 + 9 + 9 = 23.
    EXPECT_EQ(set.TextWidth("AxBxC"), 23);  // x has no glyph and takes no room
    EXPECT_EQ(set.TextHeight("AB"), 7);
    EXPECT_EQ(set.TextWidth(""), 0);
    EXPECT_EQ(set.TextHeight(""), 0);
    EXPECT_EQ(set.CharWidth('x'), 0);

    // Replacing the widest by a narrow glyph keeps the mark on it.
    set.AddGlyph('B', Glyph(3, 7));
    EXPECT_EQ(set.Widest, 'B');
    // The width is read from the marked glyph, not searched for: B now measures 3, and that is the
    // answer although C is 9 wide.
    EXPECT_EQ(set.WidestWidth(), 3);
    EXPECT_EQ(set.GetGlyph('B')->Width, 3u);
}

TEST(GlyphetSet, ReadsFilesAndRejectsBadOnes) {
    const auto set = Read(GlyphetFile({{'1', 6, 11}, {'2', 7, 11}, {'1', 4, 11}}));
    ASSERT_TRUE(set->HasGlyph('1'));
    EXPECT_EQ(set->CharWidth('1'), 4);  // a code given twice keeps the later glyph
    EXPECT_EQ(set->GetGlyph('2')->BitsPerPixel, 8);
    // 7 x 11 pixels at one byte each make 77.
    EXPECT_EQ(set->GetGlyph('2')->Pixels.size(), 77u);
    EXPECT_EQ(set->Widest, '2');

    const auto empty = Read(GlyphetFile({}));
    EXPECT_EQ(empty->WidestWidth(), 0);
    EXPECT_EQ(empty->TallestHeight(), 0);
    EXPECT_EQ(empty->TextWidth("abc"), 0);

    auto withSize = [](int32_t size) {
        std::vector<uint8_t> f = GlyphetFile({{'a', 2, 3}});
        // Overwrites the glyph's data size, four bytes from offset 24 with the lowest first. A
        // size of 5 then contradicts the 2 x 3 = 6 bytes of the mask.
        for (int k = 0; k < 4; ++k) f[24 + k] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * k));
        return f;
    };
    std::vector<uint8_t> shortFile = GlyphetFile({{'a', 2, 3}});
    shortFile.pop_back();
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> formatErrors = {
        {"version 1.5", GlyphetFile({}, 0x3FC00000u)},
        {"shorter than its header", std::vector<uint8_t>(10, 0)},
        {"empty", {}},
        {"mask cut short", shortFile},
        {"fewer glyphs than counted", [] {
             auto f = GlyphetFile({{'a', 1, 1}});
             // Raises the glyph count to 2 while the data of just one glyph follows.
             f[12] = 2;
             return f;
         }()},
        {"data size not width x height", withSize(5)},
    };
    for (const auto& [what, file] : formatErrors) {
        try {
            Read(file, "Arial16.Glyphet");
            ADD_FAILURE() << what << ": no error";
        } catch (const EUnableToLoadFonts& e) {
            EXPECT_STREQ(e.what(), "Incorrect Glyphet File Format in file Arial16.Glyphet") << what;
        }
    }
    // The product of -2 and -3 is a plausible 6, so the signs need a check of their own. The
    // failure is an ERangeError, not the format error above.
    EXPECT_THROW(Read(GlyphetFile({{'a', -2, -3}})), ERangeError);
}

TEST(GlyphetSet, LoadsTheThreeFontsFromThePackage) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("glyphets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string savedDir = ProgramDir;
    const int32_t savedDepth = ColorDepth;
    ProgramDir = dir.string() + "/";
    ColorDepth = 8;

    std::vector<TFixtureNode> fonts;
    for (int i = 0; i < 3; ++i) {
        std::vector<TFixtureGlyph> glyphs;
        // The digit 7 is 8, 9 and 10 pixels wide in the three fonts and the other digits are 5,
        // which tells the fonts apart in the width check below.
        for (uint8_t c = '0'; c <= '9'; ++c) glyphs.push_back({c, c == '7' ? 8 + i : 5, 10 + i});
        fonts.push_back(TFixtureNode{GlyphetFileNames[i], 1, GlyphetFile(glyphs), 0, -1, {}});
    }
    LayOutPackage({FixtureDir("Fonts", fonts)}).Save(ProgramDir + "Zorbin2.data");

    TPackageBase package;
    TMemoryStream stream;
    LoadGlyphets(package, stream);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GlyphetSets[i]);
        EXPECT_EQ(GlyphetSets[i]->TallestHeight(), 10 + i);
        EXPECT_EQ(GlyphetSets[i]->GetGlyph('0')->BitsPerPixel, 8);
    }
    // The answer 8 belongs to the first font. A maximum over the three sets would be 10.
    EXPECT_EQ(WidestDigitWidth(), 8);

    // A font missing from the package is a format error naming it.
    LayOutPackage({FixtureDir("Fonts", {fonts[0], fonts[2]})}).Save(ProgramDir + "Zorbin2.data");
    try {
        LoadGlyphets(package, stream);
        ADD_FAILURE() << "no error";
    } catch (const EUnableToLoadFonts& e) {
        EXPECT_STREQ(e.what(), "Incorrect Glyphet File Format in file Arial16.Glyphet");
    }

    for (auto& s : GlyphetSets) s.reset();
    // With the sets gone the width falls back to 0 instead of reading through a null pointer.
    EXPECT_EQ(WidestDigitWidth(), 0);
    ProgramDir = savedDir;
    ColorDepth = savedDepth;
    std::error_code ignored;
    // The overload with an error code doesn't throw for a file system error, so a failed clean-up
    // can't fail the test.
    std::filesystem::remove_all(dir, ignored);
}

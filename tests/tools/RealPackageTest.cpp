/*
 * Reads the package found in the build directory, so that file must have been made before these
 * tests run. Entries are listed and decoded straight from it, fonts are looked up and parsed one
 * by one, and at last LoadGlyphets fills the global GlyphetSets from it. That last test also
 * points the global ProgramDir at the build directory and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globals.h"
#include "Glyphet.h"
#include "Package.h"

namespace {

const std::string DataFile = std::string(ZORBIN2_BUILD_DIR) + "/Zorbin2.data";

}  // namespace

TEST(RealPackage, EveryEntrySitsInAFolderAndDecodes) {
    TFileStream file(DataFile);
    TPackageBase package;
    const auto list = package.ListFiles(file);
    // Both kinds are counted so that the test fails if the package exercises only one way of
    // decoding.
    int plain = 0;
    int compressed = 0;
    for (TListNode* n = list->First; n; n = n->Next) {
        const auto* node = static_cast<TPackagedObjectNode*>(n);
        EXPECT_NE(node->Path.find('\\'), std::string::npos) << node->Path;
        (node->Entry.Compressed == 1 ? compressed : plain) += 1;
        EXPECT_EQ(package.ReadEntryData(file, node->Entry).size(), static_cast<size_t>(node->Entry.ContentSize))
            << node->Path;
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(compressed, 0);
}

TEST(RealPackage, FontsAreFoundByNameAndByPathAndLookRight) {
    TPackageBase package;
    struct Expect {
        int minHeight, maxHeight;
    };
    // In the order of GlyphetFileNames. The ranges do not overlap, so two fonts in each other's
    // place would fail.
    const Expect heights[3] = {{10, 12}, {15, 17}, {22, 26}};
    for (int i = 0; i < 3; ++i) {
        const std::string& name = GlyphetFileNames[i];
        const auto byName = package.ReadEntry(DataFile, name);
        const auto byPath = package.ReadEntry(DataFile, "Fonts\\" + name);
        ASSERT_TRUE(byName && byPath) << name;
        EXPECT_EQ(*byName, *byPath) << name;

        TMemoryStream s(*byName);
        const auto font = ReadGlyphetSet(s, name, 24);
        const int32_t h = font->TallestHeight();
        EXPECT_GE(h, heights[i].minHeight) << name;
        EXPECT_LE(h, heights[i].maxHeight) << name;
        for (int c = 32; c <= 126; ++c) {
            const TGlyphet* g = font->GetGlyph(static_cast<uint8_t>(c));
            ASSERT_NE(g, nullptr) << name << " lacks " << c;
            EXPECT_EQ(font->CharHeight(static_cast<uint8_t>(c)), h) << name << " " << c;  // one line height
            EXPECT_GT(g->Width, 0u) << name << " " << c;
            const bool inked = std::any_of(g->Pixels.begin(), g->Pixels.end(), [](uint8_t p) { return p != 0; });
            // Only the space may be blank; a blank picture for another character in the range
            // fails here.
            EXPECT_EQ(inked, c != ' ') << name << " " << c;
        }
        for (char d = '1'; d <= '9'; ++d) EXPECT_EQ(font->CharWidth(d), font->CharWidth('0')) << name << " " << d;
        // Lower-case descenders and capitals share the baseline: "g" reaches lower than "a".
        auto lowestInkRow = [&](char c) {
            const TGlyphet* g = font->GetGlyph(static_cast<uint8_t>(c));
            for (uint32_t row = 0; row < g->Height; ++row)  // bottom-up
                for (uint32_t x = 0; x < g->Width; ++x)
                    if (g->Pixels[row * g->Width + x]) return row;
            // Row 0 is the bottom, so the first inked row is the lowest. A glyph without ink gives
            // its height, one past its top row.
            return g->Height;
        };
        EXPECT_LT(lowestInkRow('g'), lowestInkRow('a')) << name;
        EXPECT_EQ(lowestInkRow('a'), lowestInkRow('H')) << name;
    }
}

TEST(RealPackage, LoadsTheFontsAsTheGameDoes) {
    // The checks in this test are EXPECT, which carry on after a failure, so the lines that
    // restore ProgramDir are still reached.
    const std::string savedDir = ProgramDir;
    ProgramDir = std::string(ZORBIN2_BUILD_DIR) + "/";
    TPackageBase package;
    TMemoryStream stream;
    LoadGlyphets(package, stream);
    EXPECT_LE(GlyphetSets[2]->TextWidth("GAME OVER"), 552);
    EXPECT_LE(GlyphetSets[2]->TextHeight("GAME OVER"), 408);
    EXPECT_GT(WidestDigitWidth(), 0);
    EXPECT_EQ(WidestDigitWidth(), GlyphetSets[0]->CharWidth('5'));
    EXPECT_LT(GlyphetSets[0]->TallestHeight(), GlyphetSets[1]->TallestHeight());
    EXPECT_LT(GlyphetSets[1]->TallestHeight(), GlyphetSets[2]->TallestHeight());
    for (auto& s : GlyphetSets) s.reset();
    ProgramDir = savedDir;
}

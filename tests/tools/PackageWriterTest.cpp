/*
 * Builds packages in memory from lists of entries and reads them back through TPackageBase, so
 * BuildPackage and the reader are held to one idea of the format. The first test follows entries
 * from writing through listing, lookup and decoding. The others check which paths BuildPackage
 * refuses and how PlaceInFolder rewrites paths.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Package.h"
#include "PackageWriter.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TDataEntry Entry(const std::string& path, std::vector<uint8_t> data, bool compress) {
    return TDataEntry{path, std::move(data), compress};
}

}  // namespace

TEST(PackageWriter, WritesATreeTheReaderFinds) {
    // A fixed seed gives the same noise on every run, so the choice to keep it plain cannot vary.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(5000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> text = Bytes(std::string(3000, 'z') + "the end");

    const std::vector<TDataEntry> entries = {
        Entry("Fonts\\Small.Glyphet", text, true),
        Entry("Sounds\\Noise.wav", noise, true),  // does not compress: kept plain
        Entry("Top.txt", Bytes("top"), false),
        Entry("fonts\\Large.Glyphet", Bytes("large"), false),  // the same directory, by the reader's rule
        Entry("Levels\\Set\\Empty.zb2", {}, true),
    };
    TMemoryStream s(BuildPackage(entries));
    TPackageBase reader;

    std::vector<std::string> paths;
    std::vector<int> compressed;
    const auto list = reader.ListFiles(s);
    for (TListNode* n = list->First; n; n = n->Next) {
        const auto* node = static_cast<TPackagedObjectNode*>(n);
        paths.push_back(node->Path);
        compressed.push_back(node->Entry.Compressed);
    }
    // Files come out grouped by directory, in the order each directory first appeared.
    // Large.Glyphet was given fourth under "fonts" but is listed second, beside Small.Glyphet and
    // with the first spelling, "Fonts".
    EXPECT_EQ(paths, (std::vector<std::string>{"Fonts\\Small.Glyphet", "Fonts\\Large.Glyphet", "Sounds\\Noise.wav",
                                                "Top.txt", "Levels\\Set\\Empty.zb2"}));
    EXPECT_EQ(compressed, (std::vector<int>{1, 0, 0, 0, 0}));

    for (const TDataEntry& e : entries) {
        // The lookup uses the path as the entry gave it, so the one under "fonts" must be found
        // although it is listed under "Fonts".
        const auto found = reader.FindEntry(s, e.Path);
        ASSERT_TRUE(found.has_value()) << e.Path;
        EXPECT_EQ(reader.ReadEntryData(s, *found), e.Data) << e.Path;
    }
    const auto small = reader.FindEntry(s, "Small.Glyphet");
    ASSERT_TRUE(small.has_value());
    // The text is 3007 bytes long, so a stored size under 100 shows that it really was compressed.
    EXPECT_LT(small->StoredSize, 100);
}

TEST(PackageWriter, RefusesPathsTheReaderCouldNotTellApart) {
    const std::vector<std::pair<const char*, std::vector<TDataEntry>>> cases = {
        {"the same name twice", {Entry("Sounds\\A.wav", {}, false), Entry("SOUNDS\\a.WAV", {}, false)}},
        {"an entry and a directory of one name", {Entry("Sounds", {}, false), Entry("Sounds\\A.wav", {}, false)}},
        {"a directory and then an entry of its name", {Entry("Sounds\\A.wav", {}, false), Entry("Sounds", {}, false)}},
        {"an empty component", {Entry("Sounds\\\\A.wav", {}, false)}},
        {"a leading backslash", {Entry("\\A.wav", {}, false)}},
        {"an empty path", {Entry("", {}, false)}},
        {"a name longer than 255 characters", {Entry(std::string(256, 'n'), {}, false)}},
    };
    for (const auto& [what, entries] : cases) EXPECT_THROW(BuildPackage(entries), std::invalid_argument) << what;
    // 255 characters is the longest name accepted; the last case above is one longer.
    EXPECT_NO_THROW(BuildPackage({Entry(std::string(255, 'n'), {}, false)}));
}

TEST(PackageWriter, PlacesEachKindInItsFolder) {
    std::vector<TDataEntry> entries = {Entry("Zorbin2.zb2", {}, true), Entry("Sounds\\Die.wav", {}, false),
                                       Entry("sounds\\Warp.wav", {}, false), Entry("SoundsX.wav", {}, false)};
    PlaceInFolder(entries, "Sounds");
    std::vector<std::string> paths;
    for (const auto& e : entries) paths.push_back(e.Path);
    // SoundsX.wav gains the prefix because no backslash follows the folder's name in it. Warp.wav
    // already sits in the folder, whatever the case, and keeps its own spelling.
    EXPECT_EQ(paths, (std::vector<std::string>{"Sounds\\Zorbin2.zb2", "Sounds\\Die.wav", "sounds\\Warp.wav",
                                                "Sounds\\SoundsX.wav"}));
}

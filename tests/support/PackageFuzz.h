#pragma once
// One fuzz input run through every reader of package bytes: the package tree (walk, name
// search, listing, every entry's data), the block-stream decoder, the block decoder and the
// Glyphet reader. Our own errors are the expected outcome of a bad input; anything else
// (a crash, a sanitizer report, a foreign exception, an entry of another length than it states,
// a decoding that passes its limit) is a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Errors.h"
#include "Glyphet.h"
#include "Lzrw1KH.h"
#include "Package.h"
#include "PackageFixture.h"

inline void RunPackageFuzzInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    TPackageBase package;
    TMemoryStream file(bytes);
    // An entry is exactly as long as it says, however far its blocks would go.
    auto read = [&](const TPackageEntry& entry) {
        if (package.ReadEntryData(file, entry).size() != static_cast<size_t>(entry.ContentSize)) std::abort();
    };
    try {
        const auto list = package.ListFiles(file);
        for (TListNode* n = list->First; n; n = n->Next) {
            try {
                read(static_cast<TPackagedObjectNode*>(n)->Entry);
            } catch (const EZorbinError&) {
            }
        }
    } catch (const EZorbinError&) {
    }
    for (const char* path : {"Fonts\\Arial8.Glyphet", "Arial8.Glyphet", "Sounds\\", "\\A", "A\\\\B", "a\\b\\c"}) {
        try {
            if (const auto e = package.FindEntry(file, path)) read(*e);
        } catch (const EZorbinError&) {
        }
    }

    TMemoryStream source(bytes);
    TMemoryStream destination;
    try {
        TStreamCompressor().Decompress(&source, &destination);
    } catch (const EZorbinError&) {
    }
    constexpr int64_t limit = 40;
    try {
        TStreamCompressor().Decompress(&source, &destination, limit);
    } catch (const EZorbinError&) {
    }
    if (destination.Size() > limit) std::abort();

    if (size >= 1 && size <= static_cast<size_t>(Lzrw1KHMaxBlock)) {
        std::vector<uint8_t> out(Lzrw1KHMaxOutput);  // exactly as large as a block may decode to
        try {
            Lzrw1KHDecompress(bytes.data(), out.data(), static_cast<uint16_t>(size));
        } catch (const EZorbinError&) {
        }
    }

    TMemoryStream glyphets(bytes);
    try {
        ReadGlyphetSet(glyphets, "Fuzz.Glyphet", 24);
    } catch (const EZorbinError&) {
    }
}

// Valid inputs to start from: packages with nested, plain and compressed entries (one of them
// shorter than its blocks), block streams of stored and compressed blocks, and a Glyphet file.
inline std::vector<std::vector<uint8_t>> PackageFuzzSeeds() {
    const std::vector<uint8_t> compressedBlock = {0x00, 0x4C, 0x00, 'a', 0x00, 0x1F, 'b', 'c', 0x00, 0x00, 0x10, 'd', 0x00, 0x31};
    const std::vector<uint8_t> packed = BlockStream(63, {StoredBlock("hello "), compressedBlock});
    std::vector<std::vector<uint8_t>> seeds;
    seeds.push_back(LayOutPackage({
                                      FixtureDir("Fonts", {TFixtureNode{"Arial8.Glyphet", 1, GlyphetFile({{'A', 2, 3}, {'0', 1, 1}}), 0, -1, {}}}),
                                      FixtureDir("Sounds", {FixtureFile("A", "sound"), FixtureDir("Deep", {FixtureFile("B", "b")})}),
                                      TFixtureNode{"Packed.txt", 1, packed, 1, 63, {}},
                                      TFixtureNode{"Cut.txt", 1, packed, 1, 5, {}},  // the stream's first 5 bytes
                                  })
                        .Bytes);
    seeds.push_back(LayOutPackage({FixtureFile("A", "x"), FixtureDir("a", {FixtureFile("b", "yy")})}).Bytes);
    seeds.push_back(packed);
    seeds.push_back(BlockStream(4111, {{0x00, 0x80, 0x00, 0x00, 0x0F, 0xFF, 0x07}}));
    seeds.push_back(compressedBlock);
    seeds.push_back(GlyphetFile({{'A', 3, 4}, {'B', 0, 0}, {'A', 1, 1}}));
    return seeds;
}

#pragma once
// One fuzz input run as a sprite sheet through the sprite loader: as each of the five sheets at
// both colour depths (headers, the colour table of the 8-bit sprite sheet, the pictures), then
// the remapping of the loaded pictures to a play surface's palette and the key colour. The
// sprite-image table is the program's own; the harness empties it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DIBSection.h"
#include "FuzzSeeds.h"
#include "Globals.h"
#include "SpriteImages.h"

namespace sprite_fuzz {
inline void EmptyTable() {
    for (TSpriteImage& img : SpriteImages) img = TSpriteImage{};
    SpritePalette.reset();
    KeyColor.clear();
}
}  // namespace sprite_fuzz

inline void RunSpriteFuzzInput(const uint8_t* data, size_t size) {
    // One loader for every input, so its stream keeps its memory: fresh large blocks for each
    // of the ten readings would cost more than the readings.
    static const uint8_t* input = nullptr;
    static size_t inputSize = 0;
    static TSpriteLoader loader(nullptr, {}, [](const std::string&, TMemoryStream& stream) {
        if (inputSize) stream.Write(input, inputSize);
    });
    input = data;
    inputSize = size;
    const int32_t savedDepth = ColorDepth;
    for (const int32_t depth : {24, 8}) {
        sprite_fuzz::EmptyTable();
        ColorDepth = depth;
        for (const TSpriteSheet& sheet : SpriteSheets) {
            try {
                loader.LoadSheet(sheet);
            } catch (const EUnableToLoadSprites&) {
            }
        }
        CaptureKeyColor();
        if (SpritePalette) {
            // Each picture is translated alike; the first stands for them all.
            const TDIBSection surface(4, 4, 8, SpritePalette.get());
            auto table = std::make_unique<TSpriteImageTable>();
            (*table)[0] = SpriteImages[0];
            RemapSpritesToPalette(surface, table.get(), SpritePalette.get());
        }
    }
    sprite_fuzz::EmptyTable();
    ColorDepth = savedDepth;
}

// The ten sheets of the data package.
inline std::vector<std::vector<uint8_t>> SpriteFuzzSeeds(const std::string& dataFile) {
    std::vector<std::string> names;
    for (const TSpriteSheet& sheet : SpriteSheets) {
        names.push_back(sheet.Name24);
        names.push_back(sheet.Name8);
    }
    return PackageEntries(dataFile, names);
}

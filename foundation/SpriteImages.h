#pragma once
// The table of every picture of the game, drawn by index, with the palette of the 8-bit images
// and the transparent key colour.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "DIBSection.h"

struct TSpriteImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;  // the colour depth at loading time: 8 or 24
    uint8_t Flag = 0;
    // Width x Height x BitsPerPixel / 8 bytes, rows bottom-up, no row padding; empty until loaded.
    std::vector<uint8_t> Pixels;
};

constexpr int32_t SpriteImageCount = 365;

extern std::array<TSpriteImage, SpriteImageCount> SpriteImages;
// The colours of the 8-bit images, and of every surface at 8 bits; null at 24 bits.
extern std::unique_ptr<TPalette> SpritePalette;
// The pixel value keyed drawing leaves out: 1 byte at 8 bits, 3 at 24; empty until captured.
extern std::vector<uint8_t> KeyColor;

#pragma once
// One glyph of a bitmap font: an ink mask of one byte per pixel, rows bottom-up, back to back;
// a non-zero byte is ink.
#include <cstdint>
#include <utility>
#include <vector>

class TGlyphet {
public:
    TGlyphet(uint32_t Width, uint32_t Height, int32_t Size, int32_t BitsPerPixel, uint8_t Flag,
             std::vector<uint8_t> Pixels)
        : Width(Width), Height(Height), Size(Size), BitsPerPixel(BitsPerPixel), Flag(Flag), Pixels(std::move(Pixels)) {}
    virtual ~TGlyphet() = default;

    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t Size = 0;          // bytes of the mask
    int32_t BitsPerPixel = 0;  // the colour depth when loaded; the mask is one byte per pixel regardless
    uint8_t Flag = 0;
    std::vector<uint8_t> Pixels;
};

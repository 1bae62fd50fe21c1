#pragma once
// Rendering the bitmap fonts and writing them in the Glyphet format.
#include <cstdint>
#include <string>
#include <vector>

struct TRenderedGlyph {
    uint8_t Code = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Mask;  // Width x Height, rows bottom-up, 0 or FF hex
};

struct TRenderedFont {
    int32_t Height = 0;                  // every glyph's height
    std::vector<TRenderedGlyph> Glyphs;  // printable ASCII, space first
};

// Renders printable ASCII from the font file at the given pixel size.
TRenderedFont RenderFont(const std::string& fontFile, int pixelSize);
std::vector<uint8_t> GlyphetFileBytes(const TRenderedFont& font);

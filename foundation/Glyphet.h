#pragma once
// Bitmap fonts of the Glyphet format: up to 256 glyphs indexed by character code, each an ink
// mask of one byte per pixel (0 background, anything else ink), rows bottom-up.
//
// File (little-endian): float32 version 1.0, 8 unused bytes, glyph count byte, 3 unused bytes;
// then per glyph a 16-byte record (int32 width, int32 height, int32 data size = width x height,
// flag byte, character code, 2 unused bytes) followed by its mask.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Errors.h"
#include "Package.h"
#include "Streams.h"

class EUnableToLoadFonts : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

class TGlyphet {
public:
    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t Size = 0;          // bytes of the mask
    int32_t BitsPerPixel = 0;  // the colour depth when loaded; the mask is one byte per pixel regardless
    uint8_t Flag = 0;          // kept from the file, never interpreted
    std::vector<uint8_t> Pixels;

    TGlyphet() = default;
    TGlyphet(uint32_t width, uint32_t height, int32_t size, int32_t bitsPerPixel, uint8_t flag,
             std::vector<uint8_t> pixels)
        : Width(width), Height(height), Size(size), BitsPerPixel(bitsPerPixel), Flag(flag), Pixels(std::move(pixels)) {}
};

class TGlyphetSet {
public:
    std::array<std::unique_ptr<TGlyphet>, 256> Glyphs;
    uint8_t Widest = 0;   // code of the widest glyph
    uint8_t Tallest = 0;  // code of the tallest glyph

    TGlyphet* GetGlyph(uint8_t code) const { return Glyphs[code].get(); }
    bool HasGlyph(uint8_t code) const { return Glyphs[code] != nullptr; }
    // Updates the marks (strictly greater wins, compared with any glyph being replaced), then
    // stores the glyph, freeing the one it replaces. Nothing for a null glyph.
    void AddGlyph(uint8_t code, std::unique_ptr<TGlyphet> glyph);
    void FreeGlyph(uint8_t code) { Glyphs[code].reset(); }

    int32_t CharWidth(uint8_t code) const;
    int32_t CharHeight(uint8_t code) const;
    int32_t TextWidth(const std::string& text) const;   // characters without a glyph add nothing
    int32_t TextHeight(const std::string& text) const;  // the tallest character of the text
    int32_t WidestWidth() const { return CharWidth(Widest); }
    int32_t TallestHeight() const { return CharHeight(Tallest); }
};

// Fonts 0 (small), 1 (medium) and 2 (large), from GlyphetFileNames.
extern std::array<std::unique_ptr<TGlyphetSet>, 3> GlyphetSets;

// The widest of the digits "0" to "9" in font 0; 0 when it has none (or is not loaded).
int32_t WidestDigitWidth();

// Reads one Glyphet file from the stream's position. A wrong version, a short file or a mask
// whose size is not width x height raises EUnableToLoadFonts with "Incorrect Glyphet File
// Format in file " + entryName; a negative width, height or size raises ERangeError.
std::unique_ptr<TGlyphetSet> ReadGlyphetSet(TStream& stream, const std::string& entryName, int32_t bitsPerPixel);

// The font step of the image loading: fills GlyphetSets from ProgramDir + "Zorbin2.data"
// through the loader's package object and stream, at ColorDepth.
void LoadGlyphets(TPackageBase& package, TMemoryStream& stream);

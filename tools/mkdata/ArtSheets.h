#pragma once
// The 8-bit palette of the sprite sheets, the mapping of pictures onto it, and the sheet files:
// uncompressed bitmaps one picture wide whose pictures follow one another, highest index first,
// bottom row first, without row padding.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Art.h"
#include "ArtSet.h"
#include "Entries.h"

// The transparent key colour at 24 bits; at 8 bits its own palette entry.
constexpr TRgb KeyRgb{255, 0, 255};

struct TPalette8 {
    std::array<TRgb, 256> Colors{};
    uint8_t Key = 0;  // index of KeyRgb
};

// Index of a colour of the 6 x 6 x 6 cube (channels multiples of 51).
constexpr uint8_t CubeIndex(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint8_t>(36 * (r / 51) + 6 * (g / 51) + b / 51);
}
constexpr int32_t CubeSize = 216;
constexpr int32_t FallbackIndex = 255;  // what the game's 8-bit mixing gives for a colour it lacks

// The cube at 0..215, extra shades the pictures need most at 216..254, white at 255.
TPalette8 BuildPalette8(const TArtSet& set);
// One byte per pixel, rows top first; transparent pixels become the key index and no visible
// pixel does.
std::vector<uint8_t> MapTo8(const TArtImage& img, const TPalette8& pal, TPaletteUse use);

struct TSheetInfo {
    const char* Name24;
    const char* Name8;
    int32_t First, Last;  // image indices; the sheet holds Last down to First
    int32_t Width, Height;
};
extern const std::array<TSheetInfo, 5> SheetInfos;

// A sheet of 24-bit pictures given in reading order; transparent pixels get KeyRgb.
std::vector<uint8_t> MakeSheet24(const std::vector<const TArtImage*>& pictures);
// A sheet of 8-bit pictures (rows top first, as MapTo8 makes them) in reading order, with the
// palette's 256 entries.
std::vector<uint8_t> MakeSheet8(const std::vector<const std::vector<uint8_t>*>& pictures, int32_t width,
                                int32_t height, const TPalette8& pal);

// The ten sheet entries of the package, from painted pictures.
std::vector<TDataEntry> MakeSpriteSheetEntries(const TArtSet& set);

// A decoded sheet picture for the preview: 24-bit colours and a key mask.
struct TDecodedPicture {
    TArtImage Image;  // transparent where the sheet has the key colour
    int32_t Index = 0;
};
// Reads back the pictures of one sheet entry (either depth); at 8 bits `palette` gives the colours
// (the palette of "Sprites8.bmp") and `key` the key index.
std::vector<TDecodedPicture> DecodeSheet(const std::vector<uint8_t>& data, const TSheetInfo& info,
                                         const std::array<TRgb, 256>* palette, int32_t key8, TRgb key24);

// Writes the labelled preview of every picture in both depths (and mock mazes of each texture).
void WriteSpritePreview(const std::vector<TDataEntry>& entries, const std::string& fileName);

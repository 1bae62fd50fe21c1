/*
 * Makes a surface's pixel memory and writes or translates bytes of it. The constructor checks the
 * size and hands over to SetColorTable, which stores the depth and colours before CreateBits
 * allocates, because the byte count is worked out from the depth. Calling SetColorTable again
 * therefore wipes the picture.
 */
#include "DIBSection.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

TDIBSection::TDIBSection(int32_t Width, int32_t Height, int32_t WantedDepth, const TPalette* Colors) {
    if (Width < 0 || Height < 0) throw EDIBError("A surface cannot have a negative size.");
    if (Width % 4 != 0) throw EDIBError("A surface must be a multiple of 4 pixels wide.");
    Info.Width = Width;
    Info.Height = Height;
    std::iota(ColorTranslation.begin(), ColorTranslation.end(), uint8_t{0});
    SetColorTable(WantedDepth == 8 ? 8 : 24, 0, Colors);
}

void TDIBSection::SetColorTable(int32_t NewDepth, int32_t Mode, const TPalette* Colors) {
    if (Mode != 0) throw EDIBError("Error create DIB Color Table.");
    if (NewDepth != 8 && NewDepth != 24) throw EDIBError("A surface has 8 or 24 bits per pixel.");
    Depth = NewDepth;
    Info.BitCount = NewDepth;
    Info.Colors = TPalette{};
    if (Depth == 8 && Colors) {
        for (size_t i = 0; i < Info.Colors.size(); ++i) {
            // The reserved byte stays zero, whatever the given palette holds there.
            Info.Colors[i].rgbBlue = (*Colors)[i].rgbBlue;
            Info.Colors[i].rgbGreen = (*Colors)[i].rgbGreen;
            Info.Colors[i].rgbRed = (*Colors)[i].rgbRed;
        }
    }
    CreateBits();
}

void TDIBSection::CreateBits() {
    const int64_t bytes = int64_t{Info.Width} * Info.Height * BytesPerPixel();
    if (bytes > std::numeric_limits<int32_t>::max()) throw EDIBError("A surface of that size cannot be made.");
    Bits.assign(static_cast<size_t>(bytes), 0);
}

void TDIBSection::Translate(int32_t Count, uint8_t* Buffer) const {
    if (Depth != 8 || !Buffer || Count <= 0) return;
    for (int32_t i = 0; i < Count; ++i) Buffer[i] = ColorTranslation[Buffer[i]];
}

bool TDIBSection::CopyToBits(int32_t A, int32_t B, int32_t Count, const uint8_t* Source, size_t SourceSize) {
    const int64_t bpp = BytesPerPixel();
    const int64_t pixels = int64_t{Info.Width} * Info.Height;
    // The start is a product, so a caller can give a row length and a row count: 600 x 10 starts
    // at pixel 6000, which is byte 18000 at 24 bits.
    const int64_t start = int64_t{A} * B;
    if (Count < 0 || start < 0 || start > pixels) return false;
    // A start exactly at the end leaves nothing to copy, which counts as success even when Source
    // is null.
    const int64_t n = std::min<int64_t>(Count, pixels - start);
    if (n == 0) return true;
    if (!Source || static_cast<uint64_t>(n * bpp) > SourceSize) return false;
    std::memcpy(Bits.data() + start * bpp, Source, static_cast<size_t>(n * bpp));
    return true;
}

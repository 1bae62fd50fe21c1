#pragma once
// The off-screen pixel buffer every picture is composed in: 8-bit palette indices or 24-bit
// blue-green-red pixels, rows bottom-up and back to back. The main window paints it straight
// into its own format (SurfacePainter.h), the dialogs through a QImage built from it
// (SurfaceImage.h); there is no system palette, so the colour translation is the identity.
#include <array>
#include <cstdint>
#include <cstddef>
#include <vector>

#include "Errors.h"

#pragma pack(push, 1)
// One colour of a palette as bitmap files store it: blue, green, red, reserved.
struct TRGBQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(TRGBQuad) == 4);

using TPalette = std::array<TRGBQuad, 256>;

class EDIBError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// The section's header: its size, its bits per pixel and its colour slots.
struct TDIBInfo {
    int32_t Width = 0;
    int32_t Height = 0;  // positive: rows bottom-up
    int32_t BitCount = 0;
    TPalette Colors{};   // 8 bits: the colours given at creation; 24 bits: unused, zero
};

class TDIBSection {
public:
    // Width must be a multiple of 4 (the rows then need no filler at either depth); a wanted
    // depth of 8 gives an 8-bit section, any other a 24-bit one. Colors may be null.
    TDIBSection(int32_t Width, int32_t Height, int32_t WantedDepth, const TPalette* Colors);
    virtual ~TDIBSection() = default;
    TDIBSection(const TDIBSection&) = delete;
    TDIBSection& operator=(const TDIBSection&) = delete;

    int32_t Depth = 0;  // 8 or 24
    TDIBInfo Info;
    std::vector<uint8_t> Bits;  // Width x Height x Depth / 8 bytes, rows bottom-up
    // Entry i is the surface's index for colour i of the colours given at creation. With no
    // system palette to fit into, that is i itself.
    std::array<uint8_t, 256> ColorTranslation{};

    int32_t Width() const { return Info.Width; }
    int32_t Height() const { return Info.Height; }
    int32_t BytesPerPixel() const { return Depth / 8; }

    // Sets the bit count and the colour slots and allocates fresh, black pixel memory. Mode 0
    // (RGB colours) is the only mode: a palette mode needs a palette display, which never
    // exists here. Any other mode raises "Error create DIB Color Table.".
    void SetColorTable(int32_t NewDepth, int32_t Mode, const TPalette* Colors);
    // Replaces each of the Count bytes by its translation entry, on an 8-bit section only.
    void Translate(int32_t Count, uint8_t* Buffer) const;
    // Copies Count pixels of Source (SourceSize bytes long) into the pixel memory from pixel
    // A x B on, never past the end of the pixels. False, with nothing written, when the start
    // lies outside the pixels, Count is negative or Source is shorter than what is to be copied.
    bool CopyToBits(int32_t A, int32_t B, int32_t Count, const uint8_t* Source, size_t SourceSize);

private:
    void CreateBits();
};

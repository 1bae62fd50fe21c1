#pragma once
// The drawing surface: a pixel buffer with a drawing origin and the program's colours, and every
// operation that draws on it, plus the two routines that copy one sprite image into another.
//
// Coordinates given to a surface operation are relative to the origin: (X, Y) is the pixel at
// column X + OriginX, row Y + OriginY counted from the top. Every operation cuts what it draws
// to the surface and what it reads to its source image, so no call touches memory outside
// either; inside those bounds the pixels are exactly those of the uncut operation. An image is
// read with the surface's bytes per pixel; an image whose pixels are fewer than its size says
// raises ERangeError.
#include <array>
#include <cstdint>
#include <string>

#include "DIBSection.h"
#include "Helpers.h"
#include "Lists.h"
#include "SpriteImages.h"

class TGlyphet;

#pragma pack(push, 1)
// A colour prepared for one surface: the palette index drawn at 8 bits (255 when the palette
// has no exact match) and the blue, green, red bytes drawn at 24.
struct TPixelValue {
    uint8_t Index = 255;
    TRGBTriple Color;
    bool operator==(const TPixelValue&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(TPixelValue) == 4);

// The 50% mix on the 8-bit colour cube, indexed by the channel difference in steps of 51 (-5 to
// 5) plus 5.
inline constexpr std::array<int32_t, 11> HalfSteps = {153, 102, 102, 51, 51, 0, -51, -51, -102, -102, -153};
// The cross-fade on the cube by fade level 0 (surface only) to 5 (sprite only), indexed as
// HalfSteps; level 2 is HalfSteps.
inline constexpr std::array<std::array<int32_t, 11>, 6> FadeSteps = {{
    {255, 204, 153, 102, 51, 0, -51, -102, -153, -204, -255},
    {204, 153, 102, 102, 51, 0, -51, -102, -102, -153, -204},
    {153, 102, 102, 51, 51, 0, -51, -51, -102, -102, -153},
    {102, 51, 51, 51, 0, 0, 0, -51, -51, -51, -102},
    {51, 51, 51, 0, 0, 0, 0, 0, -51, -51, -51},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

class TDIBSectionSE : public TDIBSection {
public:
    TDIBSectionSE(int32_t Width, int32_t Height, int32_t WantedDepth, const TPalette* Colors,
                  int32_t OriginX, int32_t OriginY);

    int32_t OriginX = 0;
    int32_t OriginY = 0;
    // The colours of the 256 indices at 8 bits (SpritePalette); not owned, may be null at 24.
    const TPalette* Colors = nullptr;

    // Opaque copy of the whole image with its top-left corner at (X, Y).
    void DrawSprite(int32_t X, int32_t Y, const TSpriteImage& Img);
    // Opaque copy of the rectangle (X, Y, W, H) of a picture of the surface (addressed in
    // surface coordinates, origin included) to the same place. W and H, compared unsigned,
    // are first cut to the image's width and height.
    void RestoreRect(int32_t X, int32_t Y, int32_t W, int32_t H, const TSpriteImage& Img);
    // Opaque copy of the W by H part of the image at (SrcX, SrcY) to (X, Y); W and H are first
    // cut at the image's right and bottom edges.
    void DrawSpritePart(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t SrcX, int32_t SrcY,
                        const TSpriteImage& Img);
    // As DrawSprite, leaving the surface's pixel wherever the image's pixel equals KeyColor.
    void DrawSpriteKeyed(int32_t X, int32_t Y, const TSpriteImage& Img);

    // Colour mixing. The palette forms work on the colours of Colors and raise EDIBError when
    // the surface has none; a mixed colour the palette lacks becomes index 255. Levels are
    // counts of steps of 51; fade levels outside 0 to 5 count as the nearer end.
    TPixelValue ColorToPixel(TRGBTriple Color) const;
    static TRGBTriple ShiftColor(TRGBTriple Color, int32_t LR, int32_t LG, int32_t LB);
    uint8_t ShiftPaletteColor(uint8_t Index, int32_t LR, int32_t LG, int32_t LB) const;
    static TRGBTriple AverageColor(TRGBTriple A, TRGBTriple B);
    uint8_t BlendPaletteColors(uint8_t I1, uint8_t I2) const;
    static TRGBTriple FadeColor(TRGBTriple S, TRGBTriple D, int32_t Level);
    uint8_t FadePaletteColors(uint8_t S, uint8_t D, int32_t Level) const;

    // Drawing. Sprite operations cover the whole image with its top-left corner at (X, Y) and
    // leave out its key-colour pixels; box operations cover W by H pixels from (X, Y). The
    // 8-bit forms mix palette colours, the 24-bit forms the pixels' bytes.
    // The glyph's ink pixels, top row at Y; nothing for a null glyph.
    void DrawGlyph(int32_t X, int32_t Y, const TGlyphet* Glyph, TPixelValue Pixel);
    // Only the pixels strictly inside Clip (given like X and Y): its left column and top row,
    // like its right column and bottom row, are never drawn.
    void DrawGlyphClipped(int32_t X, int32_t Y, const TGlyphet* Glyph, TPixelValue Pixel, const TRect& Clip);
    void DrawSpriteShaded(int32_t X, int32_t Y, const TSpriteImage& Img, int32_t LR, int32_t LG, int32_t LB);
    // Half sprite, half surface.
    void DrawSpriteTranslucent(int32_t X, int32_t Y, const TSpriteImage& Img);
    // Half Color, half surface.
    void ShadeBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color);
    // Color on the checkerboard of the box's pixels whose column plus row is odd.
    void DitherBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color);
    // Color on the box's top and bottom rows and its left and right columns.
    void FrameBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color);
    void FillBox(int32_t X, int32_t Y, int32_t W, int32_t H, TRGBTriple Color);
    // Shifts every pixel of the box by the levels.
    void TintRect(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t LR, int32_t LG, int32_t LB);
    // Cross-fade from the surface (level 0) to the sprite (level 5).
    void DrawSpriteFaded(int32_t X, int32_t Y, int32_t Level, const TSpriteImage& Img);
    // The sprite's shape in Color.
    void DrawSilhouette(int32_t X, int32_t Y, const TSpriteImage& Img, TRGBTriple Color);
    // The sprite's pixels strictly inside Clip, as for DrawGlyphClipped.
    void DrawSpriteClipped(int32_t X, int32_t Y, const TSpriteImage& Img, const TRect& Clip);

    // Writes the rectangle (X, Y, W, H) to a bitmap file (through a temporary file) and returns
    // "Saved bitmap as " and the file's name, or "Unable to save bitmap." when the rectangle
    // is not inside the surface, an 8-bit surface has no colours or the file cannot be
    // written; a failure leaves no new file, and a file it would have replaced as it was.
    std::string SaveBitmap(const std::string& FileName, int32_t X, int32_t Y, int32_t W, int32_t H) const;

private:
    const TPalette& PaletteColors() const;
};

// Opaque copy of the whole Src into Dst with its top-left corner at (X, Y); no origin. Both are
// read with Dst's bytes per pixel.
void BlitImage(TSpriteImage& Dst, int32_t X, int32_t Y, const TSpriteImage& Src);
// Opaque copy of the part (SrcX, SrcY, W, H) of Src into Dst at (X + OffX, Y + OffY); W and H
// are first cut at Src's right and bottom edges.
void BlitImagePart(TSpriteImage& Dst, int32_t X, int32_t Y, int32_t OffX, int32_t OffY, int32_t W,
                   int32_t H, int32_t SrcX, int32_t SrcY, const TSpriteImage& Src);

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
#include <cstdint>

#include "DIBSection.h"
#include "SpriteImages.h"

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
};

// Opaque copy of the whole Src into Dst with its top-left corner at (X, Y); no origin. Both are
// read with Dst's bytes per pixel.
void BlitImage(TSpriteImage& Dst, int32_t X, int32_t Y, const TSpriteImage& Src);
// Opaque copy of the part (SrcX, SrcY, W, H) of Src into Dst at (X + OffX, Y + OffY); W and H
// are first cut at Src's right and bottom edges.
void BlitImagePart(TSpriteImage& Dst, int32_t X, int32_t Y, int32_t OffX, int32_t OffY, int32_t W,
                   int32_t H, int32_t SrcX, int32_t SrcY, const TSpriteImage& Src);

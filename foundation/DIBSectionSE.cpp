#include "DIBSectionSE.h"

#include "PixelPlane.h"

using namespace pixelplane;

namespace {

// The key colour's bytes for a surface of bpp bytes per pixel.
const uint8_t* KeyBytes(int64_t bpp) {
    if (static_cast<int64_t>(KeyColor.size()) < bpp) throw ERangeError("No key colour has been taken.");
    return KeyColor.data();
}

template <int Bpp>
bool IsKey(const uint8_t* p, const uint8_t* key) {
    if constexpr (Bpp == 1)
        return p[0] == key[0];
    else
        return p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
}

template <int Bpp>
void CopyKeyed(const TPlane& dst, const TPlane& src, const TCopy& c, const uint8_t* key) {
    ForEachPixel(dst, src, c, [key](uint8_t* d, const uint8_t* s) {
        if (IsKey<Bpp>(s, key)) return;
        d[0] = s[0];
        if constexpr (Bpp == 3) {
            d[1] = s[1];
            d[2] = s[2];
        }
    });
}

// The width or height of a part that starts at src, cut at the source's far edge.
int64_t CutAtEdge(int64_t src, int64_t size, int64_t extent) {
    return src + size > extent ? extent - src : size;
}

// W or H of a restore: compared unsigned with the image's, so a negative one takes the image's.
int64_t CutUnsigned(int32_t size, int32_t extent) {
    return static_cast<uint32_t>(size) > static_cast<uint32_t>(extent) ? extent : size;
}

}  // namespace

TDIBSectionSE::TDIBSectionSE(int32_t Width, int32_t Height, int32_t WantedDepth, const TPalette* Colors,
                             int32_t OriginX, int32_t OriginY)
    : TDIBSection(Width, Height, WantedDepth, Colors), OriginX(OriginX), OriginY(OriginY), Colors(Colors) {}

void TDIBSectionSE::DrawSprite(int32_t X, int32_t Y, const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    TCopy c{int64_t{X} + OriginX, int64_t{Y} + OriginY, 0, 0, Img.Width, Img.Height};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void TDIBSectionSE::RestoreRect(int32_t X, int32_t Y, int32_t W, int32_t H, const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    const int64_t x = int64_t{X} + OriginX, y = int64_t{Y} + OriginY;
    TCopy c{x, y, x, y, CutUnsigned(W, Img.Width), CutUnsigned(H, Img.Height)};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void TDIBSectionSE::DrawSpritePart(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t SrcX, int32_t SrcY,
                                   const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    TCopy c{int64_t{X} + OriginX, int64_t{Y} + OriginY, SrcX, SrcY, CutAtEdge(SrcX, W, Img.Width),
            CutAtEdge(SrcY, H, Img.Height)};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void TDIBSectionSE::DrawSpriteKeyed(int32_t X, int32_t Y, const TSpriteImage& Img) {
    const TPlane dst = SurfacePlane(*this);
    const TPlane src = ImagePlane(Img, dst.Bpp);
    TCopy c{int64_t{X} + OriginX, int64_t{Y} + OriginY, 0, 0, Img.Width, Img.Height};
    if (!Clip(c, dst, src.Width, src.Height)) return;
    const uint8_t* key = KeyBytes(dst.Bpp);
    if (dst.Bpp == 1)
        CopyKeyed<1>(dst, src, c, key);
    else
        CopyKeyed<3>(dst, src, c, key);
}

void BlitImage(TSpriteImage& Dst, int32_t X, int32_t Y, const TSpriteImage& Src) {
    const int64_t bpp = ImageBpp(Dst);
    const TPlane dst = ImagePlane(Dst, bpp);
    const TPlane src = ImagePlane(Src, bpp);
    TCopy c{X, Y, 0, 0, Src.Width, Src.Height};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

void BlitImagePart(TSpriteImage& Dst, int32_t X, int32_t Y, int32_t OffX, int32_t OffY, int32_t W, int32_t H,
                   int32_t SrcX, int32_t SrcY, const TSpriteImage& Src) {
    const int64_t bpp = ImageBpp(Dst);
    const TPlane dst = ImagePlane(Dst, bpp);
    const TPlane src = ImagePlane(Src, bpp);
    TCopy c{int64_t{X} + OffX, int64_t{Y} + OffY, SrcX, SrcY, CutAtEdge(SrcX, W, Src.Width),
            CutAtEdge(SrcY, H, Src.Height)};
    if (Clip(c, dst, src.Width, src.Height)) CopyRows(dst, src, c);
}

/*
 * Copies the part of a rectangle that lies on the surface into a new QImage that owns its pixels,
 * so the surface may change afterwards. The image's rows run downwards while the source offset
 * goes back one stride a row.
 */
#include "SurfaceImage.h"

#include <cstring>

#include "PixelPlane.h"

using namespace pixelplane;

QImage SurfaceImage(const TDIBSection& Surface, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const TPlane src = SurfacePlane(Surface);
    TCopy c{0, 0, X, Y, W, H};
    if (!Clip(c, 0, 0, Unbounded, Unbounded, src.Width, src.Height)) return QImage();
    const bool indexed = Surface.Depth == 8;
    QImage image(static_cast<int>(c.W), static_cast<int>(c.H), indexed ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    if (image.isNull()) return image;
    if (indexed) {
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i) {
            const TRGBQuad& q = Surface.Info.Colors[static_cast<size_t>(i)];
            table[i] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        image.setColorTable(table);
    }
    const size_t bytes = static_cast<size_t>(c.W * src.Bpp);
    int64_t s = src.Offset(c.SrcX, c.SrcY);
    for (int r = 0; r < image.height(); ++r) {
        // Only pixel bytes are copied, because QImage pads its rows to four bytes: five 24-bit
        // pixels fill 15 bytes of a 16-byte row.
        std::memcpy(image.scanLine(r), src.Data + s, bytes);
        s -= src.Stride();
    }
    return image;
}

QImage SurfaceImage(const TDIBSection& Surface) {
    return SurfaceImage(Surface, 0, 0, Surface.Width(), Surface.Height());
}

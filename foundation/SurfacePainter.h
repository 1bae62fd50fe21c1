#pragma once
// How a window paints a surface: each rectangle of the dirty region is converted once, straight
// from the surface's pixels into the window's own 32-bit format, and nothing is allocated per
// paint. When the painter's target is not such an image at scale 1 (a printer, a pixmap of
// another format, a scaled screen), the rectangles are converted into an image of that format
// kept for the purpose and drawn from it.
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <array>
#include <cstdint>
#include <vector>

#include "DIBSection.h"

class QPainter;

// The rectangles a frame asks to be copied to the window, gathered until the window next paints.
// Rectangles that overlap become one, their bounding rectangle (a sprite's old and new places,
// the score bar over a sprite): the window then marks a few rectangles dirty instead of dozens,
// and paints a little more of the surface, which shows the same frame there.
class TDirtyRects {
public:
    void Add(const QRect& r);
    bool IsEmpty() const { return Rects.empty(); }
    // The region of the rectangles gathered; none are kept.
    QRegion Take();

private:
    std::vector<QRect> Rects;
};

class TSurfacePainter {
public:
    // Paints the dirty region (in the painter's logical coordinates) with the surface's pixels,
    // the painter's (0, 0) showing the surface's column SurfaceAt.x(), row SurfaceAt.y() counted
    // from its top-left corner. What lies off the surface is left as it is.
    void Paint(QPainter& canvas, const QRegion& dirty, const TDIBSection& surface, QPoint surfaceAt);

private:
    // The surface's 256 colours as 0xFFRRGGBB, for an 8-bit surface.
    std::array<uint32_t, 256> Colours{};
    QImage Spare;  // RGB32, grown to the largest area needed and kept
    void TakeColours(const TDIBSection& surface);
    // Writes the W by H rectangle at column X, row Y of the surface, which lies on it, as
    // 0xFFRRGGBB pixels from Target on, rows Stride bytes apart.
    void Convert(const TDIBSection& surface, int64_t x, int64_t y, int64_t w, int64_t h, uchar* target,
                 qsizetype stride) const;
    bool PaintDirect(QPainter& canvas, const QRegion& dirty, const TDIBSection& surface, QPoint surfaceAt);
};

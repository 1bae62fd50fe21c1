// The window's paint of a surface gives the pixels that drawing the surface's image of each dirty
// rectangle gives, on every kind of target, and touches nothing outside the dirty region.
#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "SurfaceImage.h"
#include "SurfacePainter.h"
#include "SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

// The rectangles of a paint in the painter's coordinates: small ones apart, a wide one (more
// than the 16 pixels converted in one step), one hanging off the surface's right and bottom
// edges.
QRegion Dirty() {
    return QRegion(1, 1, 5, 4) + QRegion(10, 2, 3, 7) + QRegion(2, 6, 37, 2) + QRegion(33, 11, 9, 9);
}

const QPoint SurfaceAt(3, 2);  // the surface's pixel shown at the painter's (0, 0)
const QRgb Untouched = qRgb(1, 2, 3);

struct TTarget {
    const char* Name;
    QImage::Format Format;
    QTransform Transform;
    QRect Clip;  // empty: none
};

// What the window showed before: each rectangle drawn from the surface's own image.
QImage Reference(const TTarget& t, const TDIBSection& s) {
    QImage image(44, 20, t.Format);
    image.fill(Untouched);
    QPainter p(&image);
    p.setTransform(t.Transform);
    if (!t.Clip.isEmpty()) p.setClipRect(t.Clip);
    for (const QRect& r : Dirty()) {
        const QImage part = SurfaceImage(s, r.x() + SurfaceAt.x(), r.y() + SurfaceAt.y(), r.width(), r.height());
        if (!part.isNull()) p.drawImage(r.topLeft(), part);
    }
    return image;
}

QImage Painted(const TTarget& t, const TDIBSection& s, TSurfacePainter& painter) {
    QImage image(44, 20, t.Format);
    image.fill(Untouched);
    QPainter p(&image);
    p.setTransform(t.Transform);
    if (!t.Clip.isEmpty()) p.setClipRect(t.Clip);
    painter.Paint(p, Dirty(), s, SurfaceAt);
    return image;
}

TEST(SurfacePainter, PaintsWhatTheSurfacesImageShowsOnEveryTarget) {
    const TTarget targets[] = {
        {"window format", QImage::Format_RGB32, {}, {}},
        {"with alpha", QImage::Format_ARGB32_Premultiplied, {}, {}},
        {"moved", QImage::Format_RGB32, QTransform::fromTranslate(2, 1), {}},
        {"clipped", QImage::Format_RGB32, {}, QRect(2, 0, 10, 6)},
        {"another format", QImage::Format_RGB888, {}, {}},
        {"scaled", QImage::Format_RGB32, QTransform::fromScale(2, 2), {}},
        {"half a pixel off", QImage::Format_RGB32, QTransform::fromTranslate(0.5, 0), {}},
    };
    const TPalette colors = CubePalette();
    for (int32_t depth : {8, 24}) {
        TDIBSection s(40, 12, depth, &colors);
        Fill(s, Pattern);
        TSurfacePainter painter;  // one for all paints, as a window keeps it
        for (const TTarget& t : targets) {
            const QImage want = Reference(t, s);
            const QImage got = Painted(t, s, painter);
            EXPECT_EQ(got, want) << t.Name << " at " << depth << " bits";
            EXPECT_EQ(got.pixel(0, 0), Untouched) << t.Name;
        }
    }
}

// A window keeps its painter across reloads, and a new 8-bit surface may have other colours.
TEST(SurfacePainter, EachPaintTakesTheColoursTheSurfaceHasThen) {
    TPalette colors{};
    colors[7] = TRGBQuad{10, 20, 30, 0};
    TSurfacePainter painter;
    QImage image(4, 4, QImage::Format_RGB32);
    for (QRgb want : {qRgb(30, 20, 10), qRgb(50, 100, 200)}) {
        TDIBSection s(4, 4, 8, &colors);
        std::fill(s.Bits.begin(), s.Bits.end(), uint8_t{7});
        QPainter p(&image);
        painter.Paint(p, QRegion(0, 0, 4, 4), s, QPoint(0, 0));
        p.end();
        EXPECT_EQ(image.pixel(1, 1), want);
        colors[7] = TRGBQuad{200, 100, 50, 0};
    }
}

// A frame's rectangles reach the window whole; those that overlap as one, those apart apart.
TEST(DirtyRects, OverlappingRectanglesBecomeOneAndOthersStayApart) {
    const struct {
        const char* Name;
        std::vector<QRect> Added;
        QRegion Expected;
    } cases[] = {
        {"apart", {{0, 0, 24, 24}, {100, 50, 24, 24}}, QRegion(0, 0, 24, 24) + QRegion(100, 50, 24, 24)},
        {"a sprite's two places", {{10, 10, 24, 24}, {14, 10, 24, 24}}, QRegion(10, 10, 28, 24)},
        {"joined by a third", {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 5, 30, 2}}, QRegion(0, 0, 40, 10)},
        {"an empty one", {{0, 0, 0, 8}, {4, 4, 2, 2}}, QRegion(4, 4, 2, 2)},
    };
    TDirtyRects rects;
    for (const auto& c : cases) {
        for (const QRect& r : c.Added) rects.Add(r);
        EXPECT_EQ(rects.Take(), c.Expected) << c.Name;
        EXPECT_TRUE(rects.IsEmpty()) << c.Name;
    }
}

}  // namespace

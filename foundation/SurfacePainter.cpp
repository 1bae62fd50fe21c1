/*
 * Puts a surface's pixels on a window as opaque 32-bit pixels. Paint first refreshes the colour
 * table that Convert looks 8-bit pixels up in, then tries to write straight into the painter's
 * image. If PaintDirect returns false it has written nothing, and the same rectangles go through
 * the spare image instead. Both ways cut each rectangle to the surface before Convert, which
 * checks no bounds itself. The dirty rectangle list works apart from this, merging overlaps as
 * they are added.
 */
#include "SurfacePainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <bit>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <cstring>

#include "PixelPlane.h"

using namespace pixelplane;

namespace {

// Sixteen 24-bit pixels a step with byte shuffles, on processors that have them; gives the
// number of pixels done.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) int64_t ConvertRowShuffled(const uint8_t* p, uint32_t* out, int64_t w) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Index -1 makes a zero byte, which leaves room for the alpha that the OR with opaque fills
    // in.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int64_t c = 0;
    // A step reads exactly the 48 bytes of its 16 pixels, so it never runs past the row; up to 15
    // pixels are left to the caller.
    for (; c + 16 <= w; c += 16, p += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        // Each entry has its four pixels in the low 12 bytes; the entries start at bytes 0, 12, 24
        // and 36 of the 48.
        const __m128i quads[4] = {a, _mm_alignr_epi8(b, a, 12), _mm_alignr_epi8(d, b, 8), _mm_srli_si128(d, 4)};
        for (int q = 0; q < 4; ++q)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c + 4 * q),
                             _mm_or_si128(_mm_shuffle_epi8(quads[q], spread), opaque));
    }
    return c;
}
bool HasShuffles() {
    // The processor is asked once and the answer kept, since Convert calls this for every 24-bit
    // row.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}
#else
// Zero pixels done leaves the whole row to the loops in Convert.
int64_t ConvertRowShuffled(const uint8_t*, uint32_t*, int64_t) { return 0; }
bool HasShuffles() { return false; }
#endif

}  // namespace

void TSurfacePainter::TakeColours(const TDIBSection& surface) {
    if (surface.Depth != 8) return;
    for (size_t i = 0; i < Colours.size(); ++i) {
        const TRGBQuad& q = surface.Info.Colors[i];
        // Red 1, green 2, blue 3 becomes 0xFF010203.
        Colours[i] = 0xFF000000u | uint32_t{q.rgbRed} << 16 | uint32_t{q.rgbGreen} << 8 | q.rgbBlue;
    }
}

void TSurfacePainter::Convert(const TDIBSection& surface, int64_t x, int64_t y, int64_t w, int64_t h, uchar* target,
                              qsizetype stride) const {
    const TPlane src = SurfacePlane(surface);
    const uint8_t* row = src.Data + src.Offset(x, y);
    for (int64_t r = 0; r < h; ++r, row -= src.Stride(), target += stride) {
        auto* out = reinterpret_cast<uint32_t*>(target);
        if (src.Bpp == 3) {
            // Four pixels from three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
            int64_t c = HasShuffles() ? ConvertRowShuffled(row, out, w) : 0;
            // The slower loops carry on where the shuffles stopped: a row of 23 pixels is done as
            // 16, then 4, then 3 on a little-endian processor with shuffles.
            const uint8_t* p = row + 3 * c;
            for (; std::endian::native == std::endian::little && c + 4 <= w; c += 4, p += 12) {
                uint32_t w0, w1, w2;
                std::memcpy(&w0, p, 4);
                std::memcpy(&w1, p + 4, 4);
                std::memcpy(&w2, p + 8, 4);
                out[c] = 0xFF000000u | w0;
                // B1 is the top byte of w0, and G1 and R1 are the low bytes of w1. The shift also
                // brings B2 into the alpha byte, where the OR with 0xFF covers it.
                out[c + 1] = 0xFF000000u | w0 >> 24 | w1 << 8;
                out[c + 2] = 0xFF000000u | w1 >> 16 | w2 << 16;
                out[c + 3] = 0xFF000000u | w2 >> 8;
            }
            for (; c < w; ++c, p += 3) out[c] = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        } else {
            for (int64_t c = 0; c < w; ++c) out[c] = Colours[row[c]];
        }
    }
}

// The raster engine paints a window into its backing store, an image of the window's own format;
// the rectangles go there directly, cut to what the painter may touch.
bool TSurfacePainter::PaintDirect(QPainter& canvas, const QRegion& dirty, const TDIBSection& surface,
                                  QPoint surfaceAt) {
    // Each test up to the region work returns before a pixel is written, so Paint can start afresh
    // with the spare image.
    QPaintEngine* engine = canvas.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: break;
        default: return false;
    }
    // A shared image would be copied by the first write, away from the painter.
    if (image->devicePixelRatio() != 1.0 || !image->isDetached()) return false;
    const QTransform t = canvas.deviceTransform();
    // Pixels are copied one to one, so only a shift by whole pixels will do; a scale, a rotation
    // or a shift of 0.5 goes the other way.
    if (t.type() > QTransform::TxTranslate) return false;
    const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
    if (dx != t.dx() || dy != t.dy()) return false;

    QRegion region = dirty;
    // The painter's clip is in logical coordinates like the dirty region, so it is applied before
    // the translation; the image's bounds and the system clip are in device pixels and come after.
    if (canvas.hasClipping()) region &= canvas.clipRegion();
    region.translate(dx, dy);
    region &= QRect(0, 0, image->width(), image->height());
    // An empty system clip means that none is set, not that nothing may be painted.
    if (const QRegion system = engine->systemClip(); !system.isEmpty()) region &= system;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect& r : region) {
        // The target is in device pixels, so the shift is taken off again to find the source:
        // device x 110, dx 100 and surfaceAt.x() 5 read surface column 15.
        TCopy c{r.x(), r.y(), int64_t{r.x()} - dx + surfaceAt.x(), int64_t{r.y()} - dy + surfaceAt.y(), r.width(),
                r.height()};
        if (!Clip(c, -Unbounded, -Unbounded, Unbounded, Unbounded, surface.Width(), surface.Height())) continue;
        Convert(surface, c.SrcX, c.SrcY, c.W, c.H, bits + c.DstY * stride + c.DstX * 4, stride);
    }
    // True even if no rectangle met the surface: the work is done and the spare image is not
    // needed.
    return true;
}

void TSurfacePainter::Paint(QPainter& canvas, const QRegion& dirty, const TDIBSection& surface, QPoint surfaceAt) {
    TakeColours(surface);
    if (PaintDirect(canvas, dirty, surface, surfaceAt)) return;
    // A spare image larger than the surface serves as it is, so repeated paints of one surface
    // allocate once.
    if (Spare.width() < surface.Width() || Spare.height() < surface.Height())
        Spare = QImage(surface.Width(), surface.Height(), QImage::Format_RGB32);
    // The image is null if it could not be allocated or the surface is empty; nothing is drawn
    // then.
    if (Spare.isNull()) return;
    uchar* bits = Spare.bits();
    const qsizetype stride = Spare.bytesPerLine();
    // The spare image is laid out as the surface, so each rectangle lands where it is read.
    for (const QRect& r : dirty) {
        TCopy c{r.x(), r.y(), int64_t{r.x()} + surfaceAt.x(), int64_t{r.y()} + surfaceAt.y(), r.width(), r.height()};
        if (!Clip(c, -Unbounded, -Unbounded, Unbounded, Unbounded, surface.Width(), surface.Height())) continue;
        Convert(surface, c.SrcX, c.SrcY, c.W, c.H, bits + c.SrcY * stride + c.SrcX * 4, stride);
        canvas.drawImage(QPoint(static_cast<int>(c.DstX), static_cast<int>(c.DstY)), Spare,
                         QRect(static_cast<int>(c.SrcX), static_cast<int>(c.SrcY), static_cast<int>(c.W),
                               static_cast<int>(c.H)));
    }
}

// Keeps the rule that no two stored rectangles overlap. For example, with (0..4, 0..4) and
// (10..14, 0..14) stored, adding (2..12, 8..12) misses the first but joins the second into (2..14,
// 0..14), which now meets the first, and one rectangle (0..14, 0..14) remains. Each merge removes
// an entry, so the restarts come to an end.
void TDirtyRects::Add(const QRect& r) {
    if (r.isEmpty()) return;
    QRect grown = r;
    // A grown rectangle may now overlap one it missed before, so look again until none does.
    for (size_t i = 0; i < Rects.size();) {
        if (Rects[i].intersects(grown)) {
            grown |= Rects[i];
            // The order of the entries does not matter, so the last one fills the hole.
            Rects[i] = Rects.back();
            Rects.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    Rects.push_back(grown);
}

QRegion TDirtyRects::Take() {
    QRegion region;
    for (const QRect& r : Rects) region += r;
    Rects.clear();
    return region;
}

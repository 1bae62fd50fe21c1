/*
 * Turns text into painter paths by walking FreeType glyph outlines, and converts pictures between
 * Qt's alpha images and the painters' visible-or-transparent ones. One face stays open for the
 * font object's lifetime. Measuring and drawing both load glyphs into that face's single slot, so
 * even the const methods change shared state and must not run concurrently on one object.
 */
#include "ArtFont.h"

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

struct TOutlineFont::TImpl {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
};

TOutlineFont::TOutlineFont(const std::string& fileName) : Impl(std::make_unique<TImpl>()) {
    if (FT_Init_FreeType(&Impl->Library) != 0) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(Impl->Library, fileName.c_str(), 0, &Impl->Face) != 0) {
        // A throwing constructor never reaches the destructor, so the library is released here by
        // hand.
        FT_Done_FreeType(Impl->Library);
        throw std::runtime_error("cannot read the font " + fileName);
    }
}

TOutlineFont::~TOutlineFont() {
    // The face belongs to the library, so it goes first.
    FT_Done_Face(Impl->Face);
    FT_Done_FreeType(Impl->Library);
}

namespace {

struct TDecompose {
    QPainterPath* Path;
    double Scale, X, Y;
    // Font units grow upwards and picture rows downwards, hence the minus on y.
    QPointF P(const FT_Vector* v) const { return {X + v->x * Scale, Y - v->y * Scale}; }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    // FreeType reports no end of contour, so each new one closes its predecessor; on an empty path
    // this does nothing.
    d->Path->closeSubpath();
    d->Path->moveTo(d->P(to));
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    d->Path->lineTo(d->P(to));
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    d->Path->quadTo(d->P(control), d->P(to));
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<TDecompose*>(user);
    d->Path->cubicTo(d->P(c1), d->P(c2), d->P(to));
    return 0;
}

}  // namespace

QPainterPath TOutlineFont::Text(const std::string& text, double pixels, double x, double y, double tracking) const {
    QPainterPath path;
    // With winding fill, overlapping contours stay solid instead of cutting holes in each other.
    path.setFillRule(Qt::WindingFill);
    const double scale = pixels / Impl->Face->units_per_EM;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    double pen = x;
    // Each byte is looked up as one character code, so multi-byte UTF-8 would come out as several
    // glyphs.
    for (unsigned char ch : text) {
        const FT_UInt glyph = FT_Get_Char_Index(Impl->Face, ch);
        // Unscaled loading keeps coordinates in font units, so no pixel size need be set. A glyph
        // that fails adds neither outline nor advance, here and in Width alike, which keeps
        // centring consistent.
        if (FT_Load_Glyph(Impl->Face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
        TDecompose d{&path, scale, pen, y};
        FT_Outline_Decompose(&Impl->Face->glyph->outline, &funcs, &d);
        // Closes the glyph's last contour, which no later MoveTo of this glyph would do.
        path.closeSubpath();
        pen += Impl->Face->glyph->advance.x * scale + tracking;
    }
    return path;
}

double TOutlineFont::Width(const std::string& text, double pixels, double tracking) const {
    const double scale = pixels / Impl->Face->units_per_EM;
    double w = 0;
    for (unsigned char ch : text) {
        const FT_UInt glyph = FT_Get_Char_Index(Impl->Face, ch);
        if (FT_Load_Glyph(Impl->Face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
        w += Impl->Face->glyph->advance.x * scale + tracking;
    }
    // Tracking counts only between letters: six letters at tracking 3 gain 15, not 18.
    return text.empty() ? 0 : w - tracking;
}

TArtImage FromQImage(const QImage& image, int threshold) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    TArtImage out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = src.pixel(x, y);
            if (qAlpha(c) >= threshold)
                out.Set(x, y, TRgb{static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)),
                                   static_cast<uint8_t>(qBlue(c))});
        }
    return out;
}

QImage ToQImage(const TArtImage& img) {
    QImage out(img.Width(), img.Height(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Visible(x, y)) {
                const TRgb c = img.At(x, y);
                // Full opacity lets FromQImage restore the same picture at any threshold from 1 to
                // 255.
                out.setPixel(x, y, qRgba(c.r, c.g, c.b, 255));
            }
    return out;
}

// The pause banner and the signature picture of the closing credits.
#include <QLinearGradient>
#include <QPainter>

#include "ArtFont.h"
#include "ArtSet.h"

namespace {

// Text with a dark outline and a shadow, filled with a vertical gradient.
void DrawTitleText(QPainter& p, const QPainterPath& text, double outline, const QColor& top, const QColor& bottom,
                   const QColor& edge, double shadow) {
    const QRectF r = text.boundingRect();
    p.setBrush(Qt::NoBrush);
    if (shadow > 0) {
        p.setPen(QPen(QColor(0, 0, 0), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(text.translated(shadow, shadow));
        p.fillPath(text.translated(shadow, shadow), QColor(0, 0, 0));
    }
    p.setPen(QPen(edge, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(0.48, top.lighter(104));
    g.setColorAt(0.52, bottom.lighter(115));
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.fillPath(text, g);
}

// The pause banner is drawn keyed over its whole rectangle, which the game darkens first at 24
// bits and not at all at 8 bits. So its outline is that rectangle (a gold plaque with square
// outer corners, nothing of the darkened box shows beside it), and the 8-bit picture carries the
// darkening itself: the opening's transparent pixels become a black checkerboard, the pattern
// the game darkens with at 8 bits.
constexpr int32_t PauseWidth = 211, PauseHeight = 72;
const QRectF PauseOpening(7, 7, PauseWidth - 14, PauseHeight - 14);
constexpr double PauseOpeningRadius = 9;

TArtImage PaintPause() {
    QImage img(PauseWidth, PauseHeight, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    outer.addRect(0, 0, PauseWidth, PauseHeight);
    QPainterPath opening;
    opening.addRoundedRect(PauseOpening, PauseOpeningRadius, PauseOpeningRadius);
    const QPainterPath frame = outer.subtracted(opening);
    // gold, lit from the top left
    QLinearGradient gold(0, 0, 40, PauseHeight + 40);
    gold.setColorAt(0, QColor(255, 236, 140));
    gold.setColorAt(0.45, QColor(232, 164, 30));
    gold.setColorAt(1, QColor(150, 84, 8));
    p.fillPath(frame, gold);
    // a raised rim: a light line inside the top and left edges, a dark one inside the others
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 250, 210), 1));
    p.drawPolyline(QPolygonF({QPointF(1.5, PauseHeight - 2.5), QPointF(1.5, 1.5), QPointF(PauseWidth - 2.5, 1.5)}));
    p.setPen(QPen(QColor(110, 58, 4), 1));
    p.drawPolyline(QPolygonF({QPointF(2.5, PauseHeight - 1.5), QPointF(PauseWidth - 1.5, PauseHeight - 1.5),
                              QPointF(PauseWidth - 1.5, 2.5)}));
    // the opening's edge sunk into the gold
    p.setPen(QPen(QColor(120, 66, 6), 2));
    p.drawRoundedRect(PauseOpening.adjusted(-1, -1, 1, 1), PauseOpeningRadius + 1, PauseOpeningRadius + 1);
    p.setPen(QPen(QColor(28, 14, 0), 1.2));
    p.drawRoundedRect(PauseOpening, PauseOpeningRadius, PauseOpeningRadius);
    p.setPen(QPen(QColor(24, 12, 0), 1));
    p.drawRect(QRectF(0.5, 0.5, PauseWidth - 1, PauseHeight - 1));
    // small rivets in the corners of the plaque
    for (const QPointF c : {QPointF(4, 4), QPointF(PauseWidth - 4, 4), QPointF(4, PauseHeight - 4),
                            QPointF(PauseWidth - 4, PauseHeight - 4)}) {
        QRadialGradient r(c - QPointF(0.8, 0.8), 2.6);
        r.setColorAt(0, QColor(255, 255, 230));
        r.setColorAt(1, QColor(140, 80, 10));
        p.setPen(QPen(QColor(60, 30, 0), 0.8));
        p.setBrush(r);
        p.drawEllipse(c, 2.0, 2.0);
    }

    const TOutlineFont font(FontPath("LiberationSans-Bold.ttf"));
    const double size = 40, tracking = 3;
    const double w = font.Width("PAUSED", size, tracking);
    const QPainterPath text = font.Text("PAUSED", size, (PauseWidth - w) / 2, 36 + size * 0.36, tracking);
    DrawTitleText(p, text, 2.5, QColor(255, 255, 235), QColor(255, 150, 20), QColor(40, 16, 0), 2);
    p.end();
    TArtImage out = FromQImage(img, 110);
    // Whatever the antialiasing left half-covered on the outline is part of the plaque.
    for (int32_t y = 0; y < PauseHeight; ++y)
        for (int32_t x = 0; x < PauseWidth; ++x)
            if ((x == 0 || y == 0 || x == PauseWidth - 1 || y == PauseHeight - 1) && !out.Visible(x, y))
                out.Set(x, y, TRgb{24, 12, 0});
    return out;
}

TArtImage PausePicture8(const TArtImage& pause) {
    TArtImage out = pause;
    for (int32_t y = 0; y < out.Height(); ++y)
        for (int32_t x = 0; x < out.Width(); ++x)
            if (!out.Visible(x, y) && (x + y) % 2 == 1) out.Set(x, y, TRgb{0, 0, 0});
    return out;
}

TArtImage PaintSignature() {
    QImage img(126, 43, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a flourish under the words, with dots along it for the little Gubman to eat
    QPainterPath swoosh;
    swoosh.moveTo(22, 36);
    swoosh.cubicTo(50, 42, 90, 41, 122, 30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 16, 0), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(swoosh);
    p.setPen(QPen(QColor(255, 196, 40), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(swoosh);

    const TOutlineFont font(FontPath("LiberationSerif-BoldItalic.ttf"));
    const double size = 19.5;
    const QPainterPath text = font.Text("Zorbin Crew", size, 122 - font.Width("Zorbin Crew", size), 27);
    DrawTitleText(p, text, 1.6, QColor(255, 255, 240), QColor(255, 190, 60), QColor(30, 16, 0), 0);
    p.end();
    TArtImage sig = FromQImage(img, 110);
    sig.Paste(PaintGubman(18, 0, false, 1, 2), 2, 14);
    return sig;
}

}  // namespace

void PaintBanners(TArtSet& set) {
    set.Images[PauseImage] = PaintPause();
    set.Images8[PauseImage] = PausePicture8(set.Images[PauseImage]);
    set.Images[SignatureImage] = PaintSignature();
}

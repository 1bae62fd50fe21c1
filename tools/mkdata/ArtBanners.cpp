// The pause banner (drawn keyed over a darkened play area) and the signature picture of the
// closing credits.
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

TArtImage PaintPause() {
    QImage img(211, 72, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a rounded gold frame
    const QRectF frame(3.5, 3.5, 204, 65);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 12, 0), 6));
    p.drawRoundedRect(frame, 13, 13);
    QLinearGradient gold(0, 0, 0, 72);
    gold.setColorAt(0, QColor(255, 240, 150));
    gold.setColorAt(0.5, QColor(240, 170, 30));
    gold.setColorAt(1, QColor(190, 110, 10));
    p.setPen(QPen(QBrush(gold), 3));
    p.drawRoundedRect(frame, 13, 13);

    const TOutlineFont font(FontPath("LiberationSans-Bold.ttf"));
    const double size = 40, tracking = 3;
    const double w = font.Width("PAUSED", size, tracking);
    const QPainterPath text = font.Text("PAUSED", size, (211 - w) / 2, 36 + size * 0.36, tracking);
    DrawTitleText(p, text, 2.5, QColor(255, 255, 235), QColor(255, 150, 20), QColor(40, 16, 0), 2);
    p.end();
    return FromQImage(img, 110);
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
    const QPainterPath text = font.Text("Zorbin Crew", 21, 24, 27);
    DrawTitleText(p, text, 1.6, QColor(255, 255, 240), QColor(255, 190, 60), QColor(30, 16, 0), 0);
    p.end();
    TArtImage sig = FromQImage(img, 110);
    sig.Paste(PaintGubman(18, 0, false, 1, 2), 2, 14);
    return sig;
}

}  // namespace

void PaintBanners(TArtSet& set) {
    set.Images[PauseImage] = PaintPause();
    set.Images[SignatureImage] = PaintSignature();
}

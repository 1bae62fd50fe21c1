/*
 * Paints a 72 by 72 face with QPainter and turns it into an icon picture with colours on the left
 * and a black-and-white mask on the right. ComposeIcon asks IconPicture for that pair, IconPicture
 * asks DrawGubman for the art, and the halves are then merged with a background pixel by pixel.
 * Nothing is kept between calls, so the art is painted anew for each picture. The version text is
 * built separately.
 */
#include "Presentation.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "Helpers.h"

namespace {

constexpr int IconSize = 72;

// The Gubman in profile, facing right, on a transparent ground.
QImage DrawGubman() {
    // QImage leaves new pixels uninitialised, so the fill has to come before any painting.
    QImage art(IconSize, IconSize, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(34, 38);
    const double radius = 29;
    const QRectF body(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // The body, lit from the upper left.
    QRadialGradient shade(QPointF(24, 24), 46);
    shade.setColorAt(0.0, QColor(255, 246, 150));
    shade.setColorAt(0.45, QColor(255, 214, 0));
    shade.setColorAt(1.0, QColor(196, 128, 0));
    p.setPen(QPen(QColor(110, 64, 0), 2));
    p.setBrush(shade);
    p.drawEllipse(body);

    // The mouth: a wedge opening to the right, dark inside.
    const double open = 34.0;  // half the opening, in degrees
    QPainterPath mouth;
    const QPointF hinge(centre.x() + 2, centre.y() + 4);
    mouth.moveTo(hinge);
    // Angles run counter-clockwise from three o'clock: starting at -34 and sweeping 68 ends at
    // +34. arcTo joins the hinge to the arc's start by a line, and closing the path draws the
    // other jaw.
    mouth.arcTo(body, -open, 2 * open);
    mouth.closeSubpath();
    p.setPen(QPen(QColor(110, 64, 0), 2));
    p.setBrush(QColor(120, 0, 24));
    p.drawPath(mouth);

    // Teeth along both jaws, pointing into the mouth.
    auto jawPoint = [&](double degrees, double t) {
        const double a = degrees * M_PI / 180.0;
        // The sine is subtracted because y grows downwards in the image. In the result, t = 0 is
        // the hinge and t = 1 the rim.
        const QPointF rim(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
        return hinge + (rim - hinge) * t;
    };
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    for (int jaw = -1; jaw <= 1; jaw += 2) {
        const double edge = jaw * open;
        for (int k = 0; k < 3; ++k) {
            // Three adjoining teeth cover t from 0.35 to 0.95, stopping short of the rim.
            const double t0 = 0.35 + 0.2 * k, t1 = t0 + 0.2;
            const QPointF a = jawPoint(edge, t0), b = jawPoint(edge, t1);
            // Jaw -1 is the lower edge, so its tips move up by 7; the upper jaw's move down by 7.
            const QPointF tip = (a + b) / 2 + QPointF(0, jaw * 7.0);
            QPolygonF tooth;
            tooth << a << b << tip;
            p.drawPolygon(tooth);
        }
    }

    // One eye, with a brow that means business.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(40, 21), 6.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 60));
    p.drawEllipse(QPointF(43, 22), 3.2, 3.8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(44.2, 20.5), 1.1, 1.1);
    p.setPen(QPen(QColor(110, 64, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 11), QPointF(47, 14));
    p.end();
    return art;
}

// Rounds a channel of 0..255 to the nearest multiple of 51: 214 gives 239 / 51 = 4, so 204.
int ToCube(int channel) { return (channel + 25) / 51 * 51; }

}  // namespace

std::string FormatVersion(int32_t major, int32_t minor) { return IntToStr(major) + "." + IntToStrPad(minor, 2, '0'); }

std::string VersionText() { return "Version " + FormatVersion(1, 1); }

QImage IconPicture(int32_t bitsPerPixel) {
    const QImage art = DrawGubman();
    QImage picture(2 * IconSize, IconSize, QImage::Format_RGB32);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            const QRgb px = art.pixel(x, y);
            // The mask knows no half-tones, so the smoothed edge is cut at alpha 128. Outside
            // pixels must be black, or the OR in ComposeIcon would tint the background.
            const bool inside = qAlpha(px) >= 128;
            QColor c = inside ? QColor::fromRgba(px) : QColor(Qt::black);
            if (bitsPerPixel == 8) c = QColor(ToCube(c.red()), ToCube(c.green()), ToCube(c.blue()));
            picture.setPixel(x, y, c.rgb());
            picture.setPixel(IconSize + x, y, inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return picture;
}

QImage ComposeIcon(int32_t screenBitsPerPixel, const QColor& background) {
    const QImage picture = IconPicture(screenBitsPerPixel < 16 ? 8 : 24);
    QImage icon(IconSize, IconSize, QImage::Format_RGB32);
    const QRgb ground = background.rgb();
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            // A white mask keeps the ground and ORs it with black; a black mask leaves zero, which
            // the icon's colour fills.
            const QRgb masked = ground & picture.pixel(IconSize + x, y);
            icon.setPixel(x, y, (masked | picture.pixel(x, y)) | 0xFF000000u);
        }
    }
    return icon;
}

/*
 * Paints a bevel frame as four nested rings of single pixels. The eight colours lie in one array
 * as highlight and shadow pairs, outer ring first, so ring i uses entries 2i and 2i + 1.
 */
#include "SuperBevel.h"

#include <QPainter>
#include <QPalette>

namespace {

// A line from (x0, y0) towards (x1, y1), horizontal or vertical, without its end point, as
// the system's lines are drawn; only the pixels inside (0, 0, w, h).
void Line(QPainter& canvas, int w, int h, int x0, int y0, int x1, int y1, const QColor& c) {
    // Each step is -1, 0 or 1; a slanted line with unequal sides would never meet its end point.
    const int dx = (x1 > x0) - (x1 < x0);
    const int dy = (y1 > y0) - (y1 < y0);
    for (int x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy) {
        if (x >= 0 && x < w && y >= 0 && y < h) canvas.fillRect(x, y, 1, 1, c);
    }
}

}  // namespace

TSuperBevel::TSuperBevel(QWidget* parent) : QWidget(parent) {
    resize(40, 40);
    const QPalette p = palette();
    const QColor face = p.color(QPalette::Button);
    Colors = {face, QColor(Qt::black), p.color(QPalette::Light), p.color(QPalette::Dark), face, face, face, face};
}

void TSuperBevel::SetColor(int index, const QColor& c) {
    Colors.at(static_cast<size_t>(index)) = c;
    update();
}

// In a 40 by 40 control, ring 0 starts its sides at (0,39), (0,0), (39,0) and (39,39). Each side
// omits its end, so no corner is painted twice.
void TSuperBevel::PaintRings(QPainter& canvas, int w, int h) const {
    for (int i = 0; i < 4; ++i) {
        const QColor& highlight = Colors.at(static_cast<size_t>(2 * i));
        const QColor& shadow = Colors.at(static_cast<size_t>(2 * i + 1));
        Line(canvas, w, h, i, h - 1 - i, i, i, highlight);
        Line(canvas, w, h, i, i, w - 1 - i, i, highlight);
        Line(canvas, w, h, w - 1 - i, i, w - 1 - i, h - 1 - i, shadow);
        Line(canvas, w, h, w - 1 - i, h - 1 - i, i, h - 1 - i, shadow);
    }
}

void TSuperBevel::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    PaintRings(canvas, width(), height());
}

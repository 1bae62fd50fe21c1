/*
 * Draws one-pixel frame lines straight into a QImage, with DrawSunkenFrame building its two rings
 * from four calls of Polyline.
 */
#include "DialogDrawing.h"

#include <vector>

void Polyline(QImage& image, std::initializer_list<QPoint> points, const QColor& colour) {
    const std::vector<QPoint> p(points);
    const QRgb rgb = colour.rgb();
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        QPoint at = p[i];
        const QPoint to = p[i + 1];
        // Each part is -1, 0 or 1: from (0, 5) to (0, 0) the step is (0, -1) and rows 5 to 1 are
        // drawn.
        const QPoint step((to.x() > at.x()) - (to.x() < at.x()), (to.y() > at.y()) - (to.y() < at.y()));
        while (at != to) {
            if (image.rect().contains(at)) image.setPixel(at, rgb);
            at += step;
        }
    }
}

void DrawSunkenFrame(QImage& image, int size, const QPalette& palette) {
    const int n = size;
    Polyline(image, {{0, n}, {0, 0}, {n, 0}}, palette.color(QPalette::Dark));
    Polyline(image, {{1, n - 1}, {1, 1}, {n - 1, 1}}, Qt::black);
    Polyline(image, {{1, n - 1}, {n - 1, n - 1}, {n - 1, 1}}, palette.color(QPalette::Base));
    Polyline(image, {{2, n - 2}, {n - 2, n - 2}, {n - 2, 2}}, palette.color(QPalette::Button));
}

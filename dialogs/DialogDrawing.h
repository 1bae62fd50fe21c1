#pragma once
// Drawing the dialogs share: the sunken frame around their picture boxes, drawn as the old
// control frames were, one-pixel lines whose last point is left out.
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <initializer_list>

// Horizontal and vertical segments from the first point through the others; the last point
// itself is not drawn. Pixels outside the image are skipped.
void Polyline(QImage& image, std::initializer_list<QPoint> points, const QColor& colour);

// The sunken frame of a Size by Size box: button shadow and black along the left and top,
// window colour and button face along the right and bottom.
void DrawSunkenFrame(QImage& image, int size, const QPalette& palette);

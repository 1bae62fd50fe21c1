/*
 * Both controls turn Qt's events into plain callbacks that their owner sets and may leave empty.
 * Each callback runs inside Guarded.
 */
#include "EditorWidgets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ExceptionHandler.h"

TMousePaintBox::TMousePaintBox(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the background before a paint, so OnPaint has to cover the whole dirty
    // area itself; pixels it skips are undefined.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMousePaintBox::paintEvent(QPaintEvent* event) {
    if (!OnPaint) return;
    const QRect dirty = event->rect();
    Guarded([this, &dirty] {
        QPainter canvas(this);
        OnPaint(canvas, dirty);
    });
}

void TMousePaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseDown) Guarded([&] { OnMouseDown(event->button(), p.x(), p.y()); });
    event->accept();
}

void TMousePaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseMove) Guarded([&] { OnMouseMove(p.x(), p.y()); });
    event->accept();
}

void TMousePaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseUp) Guarded([&] { OnMouseUp(event->button(), p.x(), p.y()); });
    event->accept();
}

TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent) {}

// QSpinBox emits valueChanged within its own stepBy, so handlers of that signal run before
// OnChanging, and value() already holds the new number there.
void TUpDown::stepBy(int steps) {
    const int before = value();
    QSpinBox::stepBy(steps);
    // A step at the end of the range changes nothing and marks nothing.
    if (value() != before && OnChanging) Guarded([this] { OnChanging(); });
}

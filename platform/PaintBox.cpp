/*
 * Passes each paint event to the owner's callback, with a painter that lives only for that call;
 * when neither callback is set, nothing is drawn.
 */
#include "PaintBox.h"

#include <QPaintEvent>
#include <QPainter>

#include "ExceptionHandler.h"

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (OnPaintRegion) {
        const QRegion& dirty = event->region();
        Guarded([this, &dirty] {
            QPainter canvas(this);
            OnPaintRegion(canvas, dirty);
        });
        return;
    }
    if (!OnPaint) return;
    const QRect dirty = event->rect();
    Guarded([this, &dirty] {
        QPainter canvas(this);
        OnPaint(canvas, dirty);
    });
}

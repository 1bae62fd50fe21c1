#include "PaintBox.h"

#include <QPainter>

#include "ExceptionHandler.h"

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    Guarded([this] {
        QPainter canvas(this);
        OnPaint(canvas);
    });
}

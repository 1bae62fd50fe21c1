#pragma once
// Two small controls of the level editor: a paint box that reports the mouse, and an up-down
// with its edit box that tells a step of its own (arrow buttons, arrow keys) from typing.
#include <QSpinBox>
#include <QWidget>
#include <functional>

class QPainter;

class TMousePaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TMousePaintBox(QWidget* parent = nullptr);

    std::function<void(QPainter& canvas, const QRect& dirty)> OnPaint;
    // The button and the position in the box's pixels. While a button is held the box keeps
    // receiving the mouse outside its area.
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TUpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    // Before a step of the control itself; the step goes ahead.
    std::function<void()> OnChanging;

    void stepBy(int steps) override;
};

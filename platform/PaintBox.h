#pragma once
// A plain area of a window that its owner paints in OnPaint, as the game's paint boxes are.
#include <QWidget>
#include <functional>

class QPainter;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    // The canvas and the part of the box that needs painting.
    std::function<void(QPainter& canvas, const QRect& dirty)> OnPaint;
    // Taken instead of OnPaint when set: the dirty region itself, for owners that paint each of
    // its rectangles rather than their bounding rectangle.
    std::function<void(QPainter& canvas, const QRegion& dirty)> OnPaintRegion;

protected:
    void paintEvent(QPaintEvent* event) override;
};

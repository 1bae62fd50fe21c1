#pragma once
// A frame of four nested one-pixel bevel rings, ring 1 outermost, each with a highlight
// colour (left and top) and a shadow colour (right and bottom). The inside shows what is
// behind the control.
#include <QColor>
#include <QWidget>
#include <array>

class QPainter;

class TSuperBevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor Highlight1 READ Highlight1 WRITE setHighlight1)
    Q_PROPERTY(QColor Shadow1 READ Shadow1 WRITE setShadow1)
    Q_PROPERTY(QColor Highlight2 READ Highlight2 WRITE setHighlight2)
    Q_PROPERTY(QColor Shadow2 READ Shadow2 WRITE setShadow2)
    Q_PROPERTY(QColor Highlight3 READ Highlight3 WRITE setHighlight3)
    Q_PROPERTY(QColor Shadow3 READ Shadow3 WRITE setShadow3)
    Q_PROPERTY(QColor Highlight4 READ Highlight4 WRITE setHighlight4)
    Q_PROPERTY(QColor Shadow4 READ Shadow4 WRITE setShadow4)
public:
    // 40 by 40; ring 1 button face and black, ring 2 button highlight and shadow, rings 3 and
    // 4 button face.
    explicit TSuperBevel(QWidget* parent = nullptr);

    QColor Highlight1() const { return Colors[0]; }
    QColor Shadow1() const { return Colors[1]; }
    QColor Highlight2() const { return Colors[2]; }
    QColor Shadow2() const { return Colors[3]; }
    QColor Highlight3() const { return Colors[4]; }
    QColor Shadow3() const { return Colors[5]; }
    QColor Highlight4() const { return Colors[6]; }
    QColor Shadow4() const { return Colors[7]; }
    void setHighlight1(const QColor& c) { SetColor(0, c); }
    void setShadow1(const QColor& c) { SetColor(1, c); }
    void setHighlight2(const QColor& c) { SetColor(2, c); }
    void setShadow2(const QColor& c) { SetColor(3, c); }
    void setHighlight3(const QColor& c) { SetColor(4, c); }
    void setShadow3(const QColor& c) { SetColor(5, c); }
    void setHighlight4(const QColor& c) { SetColor(6, c); }
    void setShadow4(const QColor& c) { SetColor(7, c); }

    // Draws the rings for a control of width w and height h, outer ring first; nothing
    // outside (0, 0, w, h).
    void PaintRings(QPainter& canvas, int w, int h) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetColor(int index, const QColor& c);
    std::array<QColor, 8> Colors;
};

// The floor that bench/play_cpu.sh measures the game against: a bare Qt widget the size of the
// play area that repaints six 28 by 28 rectangles from a persistent RGB32 image every 30 ms,
// the rectangles moving as sprites do. It runs until it is closed or killed.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>

namespace {

class TAnchor : public QWidget {
public:
    TAnchor() : Picture(552, 408, QImage::Format_RGB32) {
        setWindowTitle("Zorbin 2 paint anchor");
        setFixedSize(552, 408);
        for (int y = 0; y < Picture.height(); ++y)
            for (int x = 0; x < Picture.width(); ++x) Picture.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
        Tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&Tick, &QTimer::timeout, this, [this] { Step(); });
        Tick.start(30);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        for (const QRect& r : event->region()) p.drawImage(r.topLeft(), Picture, r);
    }

private:
    QImage Picture;
    QTimer Tick;
    int Frame = 0;

    void Step() {
        ++Frame;
        for (int i = 0; i < 6; ++i) {
            // Each rectangle covers where a sprite was and where it is now.
            const int x = (40 + i * 83 + Frame * 2) % (552 - 28);
            const int y = 30 + i * 60;
            update(x, y, 28, 28);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TAnchor anchor;
    anchor.show();
    return app.exec();
}

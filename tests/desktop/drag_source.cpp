// A window for the desktop cases to drag files from: a press on it starts dragging the files
// named on the command line (as a file manager does), and the drag follows the real pointer
// until the button comes up over the window it is dropped on. The window's title is the first
// argument.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

class TDragSource : public QLabel {
public:
    explicit TDragSource(QList<QUrl> files) : Files(std::move(files)) {
        setText(QStringLiteral("Drag from here"));
        setAlignment(Qt::AlignCenter);
        resize(200, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(Files);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    QList<QUrl> Files;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QList<QUrl> files;
    for (int i = 2; i < argc; ++i) files << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    TDragSource source(files);
    source.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    source.move(760, 20);
    source.show();
    return app.exec();
}

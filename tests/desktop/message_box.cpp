// A message box of another program, made as the game makes its error boxes (its font, the
// error icon, an OK button), for the desktop cases to hold the game's box against: the same
// text gives the same pixels. The window's title is the first argument, the text the second
// (UTF-8).
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(argv[1]));
    box.setText(QString::fromUtf8(argv[2]));
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    // Clear of the game's boxes, which stand in the middle of the screen.
    box.move(10, 10);
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}

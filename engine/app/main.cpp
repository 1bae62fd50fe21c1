#include <QApplication>

#include "Globals.h"
#include "ScreenDepth.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zorbin 2");
    // Until the main window exists, the program checks its folder and ends.
    InitGlobals(ScreenColorDepth());
    return 0;
}

#include "ScreenDepth.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int32_t ScreenBitsPerPixel(const QWidget* window) {
    if (qgetenv("ZORBIN2_COLOR_DEPTH").trimmed() == "8") return 8;
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

/*
 * The variable counts only when it is exactly "8"; without a primary screen the depth is 24.
 */
#include "ScreenDepth.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>

int32_t ScreenColorDepth() {
    const char* forced = std::getenv("ZORBIN2_COLOR_DEPTH");
    if (forced && std::strcmp(forced, "8") == 0) return 8;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() < 16) return 8;
    return 24;
}

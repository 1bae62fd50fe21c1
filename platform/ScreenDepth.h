#pragma once
// The screen's bits per pixel. ZORBIN2_COLOR_DEPTH=8 makes it 8, the only way to see the
// palette mode on a modern display.
#include <cstdint>

class QWidget;

// The depth of the screen the window is on (the primary screen without a window); 24 when
// there is no screen at all.
int32_t ScreenBitsPerPixel(const QWidget* window = nullptr);

#pragma once
// The colour depth the game draws in: 8 when ZORBIN2_COLOR_DEPTH=8 or when the screen has
// fewer than 16 bits per pixel, 24 otherwise. Needs the application object.
#include <cstdint>

int32_t ScreenColorDepth();

#pragma once
// The four directions of the maze, shared by keys, joysticks, sprites and the distance search.
#include <cstdint>

enum TMoveDirection : int32_t {
    mdUp = 0,
    mdRight = 1,
    mdDown = 2,
    mdLeft = 3,
    mdNone = 4,  // only as a wish: a joystick in its centre
};

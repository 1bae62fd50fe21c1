#pragma once
// Which of a texture's five wall tiles each 12 x 12 quarter of a wall cell is drawn from, so
// that walls join up into shapes with straight edges and inner and outer corners.
#include <cstdint>

#include "LevelGrid.h"

// Also the number of the tile within a maze texture.
enum TWallPiece : uint8_t {
    wpSolid = 0,
    wpVertical = 1,
    wpHorizontal = 2,
    wpInnerCorner = 3,
    wpOuterCorner = 4,
    wpNone = 5,
};

struct TQuadrantOffset {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TQuadrantOffset&) const = default;
};

// Quadrants run clockwise from the top right: 0 top right, 1 bottom right, 2 bottom left,
// 3 top left. Col 0..22 and Row 0..16, else ERangeError. A cell is wall when its byte is 0 or no
// kind at all (15 or more).
TWallPiece WallPiece(int32_t quadrant, int32_t col, int32_t row, const TLevelGrid& grid);

// The quadrant's top-left corner inside its cell, in pixels; (0, 0) for any other number.
TQuadrantOffset QuadrantOffset(int32_t quadrant);

#include "WallPieces.h"

namespace {

bool OpenAt(const TLevelGrid& g, int32_t c, int32_t r) { return !IsWallByte(g.At(c, r)); }

// A neighbour of (col, row) that may lie beyond the board. Outside counts as open, so border
// walls get an outer edge, except right beside an opening in the border (a tunnel mouth), where
// it counts as wall so the walls on both sides run on to the picture's edge.
bool NeighbourIsWall(const TLevelGrid& g, int32_t c, int32_t r) {
    const bool colIn = c >= 0 && c < LevelCols;
    const bool rowIn = r >= 0 && r < LevelRows;
    if (colIn && rowIn) return !OpenAt(g, c, r);
    if (!colIn && !rowIn) return false;
    if (!colIn) {
        const int32_t e = c < 0 ? 0 : LevelCols - 1;
        return (r >= 1 && OpenAt(g, e, r - 1)) || (r <= LevelRows - 2 && OpenAt(g, e, r + 1));
    }
    const int32_t e = r < 0 ? 0 : LevelRows - 1;
    return (c >= 1 && OpenAt(g, c - 1, e)) || (c <= LevelCols - 2 && OpenAt(g, c + 1, e));
}

}  // namespace

TWallPiece WallPiece(int32_t quadrant, int32_t col, int32_t row, const TLevelGrid& grid) {
    if (OpenAt(grid, col, row)) return wpNone;  // also the range check of col and row
    int32_t dv, dh;
    switch (quadrant) {
        case 0: dv = -1; dh = 1; break;
        case 1: dv = 1; dh = 1; break;
        case 2: dv = 1; dh = -1; break;
        case 3: dv = -1; dh = -1; break;
        default: return wpOuterCorner;
    }
    const bool vertical = NeighbourIsWall(grid, col, row + dv);
    const bool horizontal = NeighbourIsWall(grid, col + dh, row);
    if (vertical && horizontal) return NeighbourIsWall(grid, col + dh, row + dv) ? wpSolid : wpInnerCorner;
    if (vertical) return wpVertical;
    if (horizontal) return wpHorizontal;
    return wpOuterCorner;
}

TQuadrantOffset QuadrantOffset(int32_t quadrant) {
    switch (quadrant) {
        case 0: return {12, 0};
        case 1: return {12, 12};
        case 2: return {0, 12};
        default: return {0, 0};
    }
}

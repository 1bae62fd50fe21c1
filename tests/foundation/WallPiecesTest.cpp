/*
 * Checks which wall piece WallPiece picks for each quarter of a level cell. A quadrant looks at
 * the two side neighbours it touches and, only when both are wall, at the diagonal between them.
 * Each test starts from a blank grid, sets a few cells and compares the result with pieces worked
 * out by hand. Quadrants run clockwise from the top right: 0 top right, 1 bottom right, 2 bottom
 * left, 3 top left.
 */
#include <gtest/gtest.h>

#include <array>

#include "WallPieces.h"

namespace {

TLevelGrid OpenGrid() {
    TLevelGrid g;
    g.Cells.fill(ckBlank);
    return g;
}

std::array<TWallPiece, 4> Pieces(const TLevelGrid& g, int32_t c, int32_t r) {
    return {WallPiece(0, c, r, g), WallPiece(1, c, r, g), WallPiece(2, c, r, g), WallPiece(3, c, r, g)};
}

}  // namespace

TEST(WallPiece, EachQuadrantFollowsItsNeighbours) {
    // Three rows of the cell's neighbourhood ('#' wall) and the pieces of quadrants 0..3.
    const struct {
        const char* rows[3];
        std::array<TWallPiece, 4> expected;
    } cases[] = {
        {{"...", ".#.", "..."}, {wpOuterCorner, wpOuterCorner, wpOuterCorner, wpOuterCorner}},
        {{"###", "###", "###"}, {wpSolid, wpSolid, wpSolid, wpSolid}},
        {{"##.", "###", "###"}, {wpInnerCorner, wpSolid, wpSolid, wpSolid}},
        {{"###", "###", ".##"}, {wpSolid, wpSolid, wpInnerCorner, wpSolid}},
        {{".#.", ".#.", ".#."}, {wpVertical, wpVertical, wpVertical, wpVertical}},
        {{"...", "###", "..."}, {wpHorizontal, wpHorizontal, wpHorizontal, wpHorizontal}},
        {{".#.", "###", "..."}, {wpInnerCorner, wpHorizontal, wpHorizontal, wpInnerCorner}},
        {{"...", "##.", "..."}, {wpOuterCorner, wpOuterCorner, wpHorizontal, wpHorizontal}},
        {{"...", ".##", ".#."}, {wpHorizontal, wpInnerCorner, wpVertical, wpOuterCorner}},
        {{"#.#", "###", "#.#"}, {wpHorizontal, wpHorizontal, wpHorizontal, wpHorizontal}},
    };
    for (const auto& c : cases) {
        // A fresh grid keeps one case's walls out of the next. The pattern's centre lands on (10,
        // 6), so it covers columns 9 to 11 and rows 5 to 7, clear of the border and its special
        // rule.
        TLevelGrid g = OpenGrid();
        for (int dr = 0; dr < 3; ++dr)
            for (int dc = 0; dc < 3; ++dc)
                if (c.rows[dr][dc] == '#') g.Set(9 + dc, 5 + dr, ckBlock);
        EXPECT_EQ(Pieces(g, 10, 6), c.expected) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    }
}

TEST(WallPiece, OpenCellsAndOddQuadrants) {
    TLevelGrid g = OpenGrid();
    EXPECT_EQ(WallPiece(0, 4, 4, g), wpNone);
    EXPECT_EQ(WallPiece(7, 4, 4, g), wpNone);
    g.Set(4, 4, ckBlock);
    g.Set(4, 3, ckBlock);
    // The wall above would make quadrant 3 vertical, so an outer corner shows that 7 and -1 are
    // not wrapped round to 3.
    EXPECT_EQ(WallPiece(7, 4, 4, g), wpOuterCorner);
    EXPECT_EQ(WallPiece(-1, 4, 4, g), wpOuterCorner);
    EXPECT_EQ(QuadrantOffset(0), (TQuadrantOffset{12, 0}));
    EXPECT_EQ(QuadrantOffset(1), (TQuadrantOffset{12, 12}));
    EXPECT_EQ(QuadrantOffset(2), (TQuadrantOffset{0, 12}));
    EXPECT_EQ(QuadrantOffset(3), (TQuadrantOffset{0, 0}));
    EXPECT_EQ(QuadrantOffset(7), (TQuadrantOffset{0, 0}));
    // The cell asked for must lie in the grid, although its neighbours may lie outside it.
    EXPECT_THROW(WallPiece(0, 23, 0, g), ERangeError);
    EXPECT_THROW(WallPiece(0, 0, -1, g), ERangeError);
}

TEST(WallPiece, ABytePastTheKindsIsWall) {
    TLevelGrid g = OpenGrid();
    g.Set(4, 4, ckBlock);
    g.Set(4, 3, 200);
    // The byte 200 counts as wall both as the neighbour above and, in the next check, as the cell
    // itself.
    EXPECT_EQ(WallPiece(0, 4, 4, g), wpVertical);
    EXPECT_EQ(WallPiece(1, 4, 3, g), wpVertical);
}

TEST(WallPiece, TheBorderHasAnOuterEdgeExceptBesideATunnelMouth) {
    TLevelGrid g = OpenGrid();
    for (int32_t c = 0; c < LevelCols; ++c) g.Set(c, 0, ckBlock), g.Set(c, LevelRows - 1, ckBlock);
    for (int32_t r = 0; r < LevelRows; ++r) g.Set(0, r, ckBlock), g.Set(LevelCols - 1, r, ckBlock);
    EXPECT_EQ(Pieces(g, 0, 5), (std::array{wpVertical, wpVertical, wpVertical, wpVertical}));
    // The top-left corner: outside on both axes counts as open.
    EXPECT_EQ(Pieces(g, 0, 0), (std::array{wpHorizontal, wpInnerCorner, wpVertical, wpOuterCorner}));

    // A tunnel mouth below (0, 5): the outside left of (0, 5) now continues the wall.
    g.Set(0, 6, ckHorizontalWarpTube);
    // Quadrant 2 has wall on its left and the open tube below, so it is horizontal. Quadrant 3 has
    // wall above and on its left but an open diagonal outside, so it is an inner corner.
    EXPECT_EQ(Pieces(g, 0, 5), (std::array{wpVertical, wpOuterCorner, wpHorizontal, wpInnerCorner}));
    // The same on the bottom border beside a vertical tube.
    g.Set(8, 16, ckVerticalWarpTube);
    EXPECT_EQ(WallPiece(1, 7, 16, g), wpVertical);
    EXPECT_EQ(WallPiece(2, 9, 16, g), wpVertical);
    // Right and below are both wall here, but the diagonal outside stays open.
    EXPECT_EQ(WallPiece(1, 9, 16, g), wpInnerCorner);
}

/*
 * Picks the texture for a level and paints its maze into the maze image, floor cells as whole
 * tiles and wall cells as four separately chosen quarters.
 */
#include "MazeDrawing.h"

#include "Random.h"
#include "DIBSectionSE.h"
#include "SpriteImages.h"
#include "WallPieces.h"

int32_t PickTexture(int32_t schemeType, int32_t presetScheme, int32_t levelIndex) {
    switch (schemeType) {
        case 0: return TextureOrder[static_cast<size_t>(Random(TextureCount))];
        case 1: {
            // The second remainder keeps a negative level index in range: -1 becomes TextureCount
            // - 1, the last place in the order.
            const int32_t m = ((levelIndex % TextureCount) + TextureCount) % TextureCount;
            return TextureOrder[static_cast<size_t>(m)];
        }
        default:
            CheckIndex(presetScheme, TextureCount);
            return TextureOrder[static_cast<size_t>(presetScheme)];
    }
}

void DrawMaze(const TLevelGrid& level, int32_t texture) {
    CheckIndex(texture, TextureCount);
    TSpriteImage& maze = SpriteImages[imgMaze];
    const int32_t first = MazeTextureImage(texture);
    for (int32_t c = 0; c < LevelCols; ++c) {
        for (int32_t r = 0; r < LevelRows; ++r) {
            const int32_t x = 24 + 24 * c, y = 24 + 24 * r;
            if (!IsWallByte(level.At(c, r))) {
                BlitImage(maze, x, y, SpriteImages[static_cast<size_t>(first + FloorTile)]);
                continue;
            }
            // Each quarter is 12 by 12, and the same offset serves for the tile and the cell, so a
            // piece keeps the corner it has in its tile.
            for (int32_t q = 0; q < 4; ++q) {
                const TQuadrantOffset o = QuadrantOffset(q);
                const TSpriteImage& tile = SpriteImages[static_cast<size_t>(first + WallPiece(q, c, r, level))];
                BlitImagePart(maze, x, y, o.X, o.Y, 12, 12, o.X, o.Y, tile);
            }
        }
    }
}

#pragma once
// The ten maze textures, which one a level gets, and the drawing of a level's walls and floor.
#include <array>
#include <cstdint>
#include <string>

#include "LevelGrid.h"

constexpr int32_t TextureCount = 10;
inline const std::array<std::string, TextureCount> TextureNames = {
    "Dirt", "Dragon Scales", "Gothic", "Green Stuff", "Lawn", "Lizard", "Red Checks", "Rock", "Studs", "Purple Stuff"};
// The order of the ordered scheme and of the options dialog's list; the preset setting is a
// position in it.
constexpr std::array<int32_t, TextureCount> TextureOrder = {1, 2, 6, 0, 3, 5, 8, 4, 7, 9};

// The texture scheme: 0 random, 1 by level number, anything else the preset.
int32_t PickTexture(int32_t schemeType, int32_t presetScheme, int32_t levelIndex);

// The first sprite image of texture t (tile k is image MazeTextureImage(t) + k).
constexpr int32_t MazeTextureImage(int32_t texture) { return 272 + 8 * texture; }
constexpr int32_t FloorTile = 5;
constexpr int32_t BallTile = 6;

// Draws the level's walls and floor in the texture into the maze image (sprite image 364,
// 600 x 456): cell (c, r) at pixel (24 + 24c, 24 + 24r). Open cells get the floor tile; each
// quarter of a wall cell (a byte of 0, or of 15 and more) the same quarter of its wall piece's
// tile. The margin, the dots and the actors are not drawn here.
void DrawMaze(const TLevelGrid& level, int32_t texture);

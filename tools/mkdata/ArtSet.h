#pragma once
// Every picture of the sprite sheets, indexed as the game's image table (0..362), and the
// painters of each family.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Art.h"

// How a picture is mapped onto the 8-bit palette.
enum class TPaletteUse : uint8_t {
    Cube,     // colour cube only: the picture is mixed and shaded at 8 bits, which works on the cube
    Nearest,  // nearest colour of the palette
    Dither    // nearest colour with an ordered dither (gradients and textures)
};

constexpr int32_t ArtImageCount = 363;  // 363 and 364 are work surfaces, not painted

struct TArtSet {
    std::vector<TArtImage> Images;       // by image index
    std::vector<TPaletteUse> Use;        // by image index
    // Pictures painted apart for the 8-bit sheets, where the game cannot mix what it mixes at 24
    // bits; an empty one means the 24-bit picture.
    std::vector<TArtImage> Images8;
    TArtSet();
    const TArtImage& Picture8(int32_t index) const;
};

// Image numbers by role.
constexpr int32_t GubmanImage(int32_t colour, int32_t powered, int32_t direction, int32_t frame) {
    return 24 * colour + 12 * powered + 3 * direction + frame;
}
constexpr int32_t GhostImage0 = 192;     // 6 colours x 3 frames, then frightened, then eyes
constexpr int32_t FrightenedImage0 = 210;
constexpr int32_t EyesImage0 = 213;
constexpr int32_t BonusImage0 = 216;     // 6 kinds x 3 frames
constexpr int32_t DoorImage0 = 234;      // 5 frames, closed to open
constexpr int32_t ShieldImage0 = 239;    // 8 frames
constexpr int32_t TeleporterImage0 = 247;  // 5 frames, dim to lit
constexpr int32_t ArrowImage0 = 252;     // 252 + 4 * frame + direction
constexpr int32_t TextureImage0 = 272;   // 272 + 8 * texture + tile
constexpr int32_t ScoreIconImage0 = 352; // one per player colour
constexpr int32_t PauseImage = 360;
constexpr int32_t SignatureImage = 361;
constexpr int32_t TitleImage = 362;

constexpr int32_t TextureCount = 10;
enum TTextureTile : int32_t { ttSolid, ttVertical, ttHorizontal, ttInnerCorner, ttOuterCorner, ttFloor, ttDot, ttPowerDot };

// The player colours, in colour order: yellow, light blue, purple, red, green, tan, grey, pink.
extern const std::array<TColorF, 8> PlayerColours;

// A Gubman picture at any size (24 for the maze, 18 for the score bar).
TArtImage PaintGubman(int32_t size, int32_t colour, bool powered, int32_t direction, int32_t frame);

void PaintGubmen(TArtSet& set);      // 0..191 and the score-bar icons 352..359
void PaintGhosts(TArtSet& set);      // 192..215
void PaintItems(TArtSet& set);       // 216..271: bonuses, door, shield, teleporter, arrows
void PaintTextures(TArtSet& set);    // 272..351
void PaintBanners(TArtSet& set);     // 360 pause, 361 signature
void PaintTitle(TArtSet& set);       // 362, from the maze tiles and sprites already painted

// All of them, in the order the title needs.
TArtSet PaintAllImages();

// The depth into the wall that tile `piece` of a texture is painted by, at a point (x, y) of the
// cell, with the direction in which it grows: where quarters of different pieces meet, the
// depths agree down to WallFlatDepth, below which the wall shows its plain face.
struct TWallDepth {
    float Depth;
    TVec Grad;
};
TWallDepth WallDepthAt(int32_t texture, int32_t piece, float x, float y);
float WallFlatDepth(int32_t texture);

// Which piece of a wall tile a quarter of a wall cell takes, from the quarter's vertical,
// horizontal and diagonal neighbours (true = wall), for mazes of any size.
int32_t WallQuarterPiece(int32_t quarter, bool vertical, bool horizontal, bool diagonal);
// Draws a maze given as rows of text ('#' wall, '.' dot, 'o' power dot, anything else floor) in
// texture t into img with its top-left cell at (ox, oy), with the dots half-way between dot
// cells. A maze of the play area's 23 x 17 cells takes its wall pieces by the game's own rule;
// around a smaller one the outside counts as open.
void DrawMockMaze(TArtImage& img, int32_t ox, int32_t oy, const TArtSet& set, int32_t texture,
                  const std::vector<std::string>& rows);

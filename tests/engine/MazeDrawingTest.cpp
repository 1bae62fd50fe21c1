#include <gtest/gtest.h>

#include "MazeDrawing.h"
#include "../foundation/SurfaceTestSupport.h"
#include "WallPieces.h"
#include "Random.h"

TEST(LevelTexture, OrderedSchemeCyclesThroughTheOrder) {
    const int32_t expected[11] = {1, 2, 6, 0, 3, 5, 8, 4, 7, 9, 1};
    for (int32_t level = 0; level < 11; ++level)
        EXPECT_EQ(PickTexture(1, 0, level), expected[level]) << "level " << level + 1;
    EXPECT_EQ(TextureNames[static_cast<size_t>(PickTexture(1, 0, 0))], "Dragon Scales");
    EXPECT_EQ(TextureNames[static_cast<size_t>(PickTexture(1, 0, 3))], "Dirt");
}

TEST(LevelTexture, PresetAndRandomSchemes) {
    EXPECT_EQ(PickTexture(2, 3, 17), 0);  // the fourth entry of the list is "Dirt"
    EXPECT_EQ(PickTexture(7, 9, 0), 9);
    EXPECT_THROW(PickTexture(2, 10, 0), ERangeError);
    RandSeed(1234);
    bool seen[TextureCount] = {};
    for (int i = 0; i < 500; ++i) seen[PickTexture(0, 0, 5)] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

namespace {

// Tile k of texture 3 is a 24 x 24 picture of the single value 10 * (k + 1) at 24 bits; the
// maze image starts out as value 1.
struct MazeImages {
    std::array<TSpriteImage, 9> Saved;
    MazeImages() {
        for (int32_t k = 0; k < 8; ++k) {
            Saved[static_cast<size_t>(k)] = SpriteImages[static_cast<size_t>(MazeTextureImage(3) + k)];
            SpriteImages[static_cast<size_t>(MazeTextureImage(3) + k)] =
                surfacetest::MakeImage(24, 24, 24, [k](int32_t, int32_t) { return static_cast<uint8_t>(10 * (k + 1)); });
        }
        Saved[8] = SpriteImages[364];
        SpriteImages[364] = surfacetest::MakeImage(24, 600, 456, [](int32_t, int32_t) { return uint8_t{1}; });
    }
    ~MazeImages() {
        for (int32_t k = 0; k < 8; ++k) SpriteImages[static_cast<size_t>(MazeTextureImage(3) + k)] = Saved[static_cast<size_t>(k)];
        SpriteImages[364] = Saved[8];
    }
    static uint32_t At(int32_t x, int32_t y) {
        const TSpriteImage& m = SpriteImages[364];
        const size_t at = (static_cast<size_t>(m.Height - 1 - y) * m.Width + x) * 3;
        return surfacetest::Packed({m.Pixels[at], m.Pixels[at + 1], m.Pixels[at + 2]});
    }
    static uint32_t Tile(int32_t k) { return surfacetest::Px(24, static_cast<uint8_t>(10 * (k + 1))); }
};

}  // namespace

TEST(DrawMaze, FloorAndWallQuartersFromTheTexture) {
    MazeImages images;
    TLevelGrid level;  // all wall
    for (int32_t c = 1; c < 22; ++c) level.Set(c, 8, ckBall);
    level.Set(0, 8, ckHorizontalWarpTube);
    level.Set(22, 8, ckHorizontalWarpTube);
    level.Set(5, 9, 77);  // no kind: drawn as wall, as the grid and the maps treat it
    DrawMaze(level, 3);
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r)
            for (int32_t q = 0; q < 4; ++q) {
                const TQuadrantOffset o = QuadrantOffset(q);
                const int32_t piece = IsWallByte(level.At(c, r)) ? WallPiece(q, c, r, level) : FloorTile;
                // Both corners of the quarter show the tile the piece names.
                ASSERT_EQ(MazeImages::At(24 + 24 * c + o.X, 24 + 24 * r + o.Y), MazeImages::Tile(piece)) << c << "," << r << " q" << q;
                ASSERT_EQ(MazeImages::At(24 + 24 * c + o.X + 11, 24 + 24 * r + o.Y + 11), MazeImages::Tile(piece));
            }
    EXPECT_EQ(MazeImages::At(24 + 24 * 5 + 12, 24 + 24 * 9), MazeImages::Tile(wpHorizontal));  // under the corridor
    EXPECT_EQ(MazeImages::At(24, 24 + 24 * 8), MazeImages::Tile(FloorTile));  // the tunnel mouth is floor
    EXPECT_EQ(MazeImages::At(23, 23), surfacetest::Px(24, 1));               // the margin is left alone
    EXPECT_EQ(MazeImages::At(599, 455), surfacetest::Px(24, 1));
}

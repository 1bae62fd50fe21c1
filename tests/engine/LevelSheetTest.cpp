// Draws every built-in level as the game would show it at its start (maze in the texture of the
// ordered scheme, dots, and the actors on their cells) into one contact sheet, build/levels.png,
// so the whole set can be looked at in one picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Globals.h"
#include "LevelSet.h"
#include "LevelSetup.h"
#include "MazeDrawing.h"
#include "Package.h"
#include "DIBSectionSE.h"
#include "SpriteImages.h"
#include "TestApp.h"

namespace {

// One tile is 24 x 24 pixels of three bytes, 1728 in all. A row takes 72 bytes, already a multiple
// of four, so the bitmap has no row padding to skip.
constexpr int32_t TileBytes = 24 * 24 * 3;

// The 24-bit sprite sheet holds images 351 down to 0 right after its two headers.
bool LoadTiles(const std::vector<uint8_t>& sheet) {
    // The sheet needs 54 + 352 * 1728 = 608310 bytes. A shorter one is refused before an image is
    // touched, so the caller can skip without restoring anything.
    if (sheet.size() < 54u + 352u * TileBytes) return false;
    for (int32_t index = 0; index < 352; ++index) {
        TSpriteImage& img = SpriteImages[static_cast<size_t>(index)];
        // The order is reversed: image 351 starts at byte 54, image 0 at 54 + 351 * 1728 = 606582.
        // The rows stay bottom-up, as the bitmap stores them.
        const auto from = sheet.begin() + 54 + static_cast<ptrdiff_t>(351 - index) * TileBytes;
        img.Width = img.Height = 24;
        img.BitsPerPixel = 24;
        img.Pixels.assign(from, from + TileBytes);
    }
    // Image 364 is the maze picture: 23 columns and 17 rows of 24 pixels, with a margin of 24 on
    // each side, make 600 x 456.
    TSpriteImage& maze = SpriteImages[364];
    maze.Width = 600;
    maze.Height = 456;
    maze.BitsPerPixel = 24;
    maze.Pixels.assign(600u * 456u * 3u, 0);
    return true;
}

// A sprite over the maze image at (x, y), leaving out the key colour (image 0's first pixel).
void DrawKeyed(int32_t image, int32_t x, int32_t y) {
    const TSpriteImage& src = SpriteImages[static_cast<size_t>(image)];
    TSpriteImage& dst = SpriteImages[364];
    const uint8_t* key = SpriteImages[0].Pixels.data();
    for (int32_t r = 0; r < 24; ++r)
        for (int32_t c = 0; c < 24; ++c) {
            const uint8_t* p = src.Pixels.data() + (static_cast<size_t>(23 - r) * 24 + c) * 3;
            if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) continue;
            // Rows are stored bottom-up, so y counts from the end: (24, 24) lies in stored row
            // 431. There is no clipping; the sprite must fit inside the picture.
            uint8_t* q = dst.Pixels.data() + (static_cast<size_t>(dst.Height - 1 - (y + r)) * dst.Width + (x + c)) * 3;
            std::copy(p, p + 3, q);
        }
}

// Collects the actors while BuildLevelGrid runs instead of drawing them, so that they can be
// painted later, on top of the dots.
struct TSheetPlacer : TLevelPlacer {
    std::vector<std::array<int32_t, 3>> Actors;  // image, column, row
    void PlaceSpawner(int32_t c, int32_t r) override { Actors.push_back({234, c, r}); }
    void PlaceTransporter(int32_t c, int32_t r) override { Actors.push_back({247, c, r}); }
    void PlaceArrow(int32_t c, int32_t r, int32_t d) override { Actors.push_back({252 + d, c, r}); }
    // Ghost kinds lie three images apart, so kind 2 is image 198.
    void PlaceGhost(int32_t c, int32_t r, int32_t kind, int32_t) override { Actors.push_back({192 + 3 * kind, c, r}); }
    void Poll() override {}
};

QImage MazePicture() {
    const TSpriteImage& m = SpriteImages[364];
    QImage out(552, 408, QImage::Format_RGB888);
    for (int32_t y = 0; y < 408; ++y)
        for (int32_t x = 0; x < 552; ++x) {
            // Cuts off the margin and turns the picture upright; the next line swaps the stored
            // blue-green-red order for Qt.
            const uint8_t* p = m.Pixels.data() + (static_cast<size_t>(m.Height - 1 - (y + 24)) * m.Width + (x + 24)) * 3;
            out.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return out;
}

}  // namespace

TEST(LevelContactSheet, EveryBuiltInLevelInItsOrderedTexture) {
    TestApp();
    const std::string savedDir = ProgramDir;
    ProgramDir = ZORBIN2_BUILD_DIR "/";
    TLevelSet set;
    int32_t lastLevel = 0, lives = 0;
    ASSERT_TRUE(LoadLevelFile("", set, lastLevel, lives));
    TPackageBase package;
    const auto sheet = package.ReadEntry(ProgramDir + "Zorbin2.data", "Sprites24.bmp");
    ProgramDir = savedDir;
    // LoadTiles overwrites the shared image table, so a full copy is kept and put back once the
    // sheet is drawn.
    const auto saved = SpriteImages;
    if (!sheet || !LoadTiles(*sheet)) GTEST_SKIP() << "the package holds no 24-bit sprite sheet";

    constexpr int32_t Cols = 5, Gap = 10, Label = 22;
    // The sheet is 5 * 562 + 10 = 2820 pixels wide. The row count is a whole division, so
    // LevelCount has to be a multiple of Cols.
    QImage contact(Cols * (552 + Gap) + Gap, (LevelCount / Cols) * (408 + Gap + Label) + Gap, QImage::Format_RGB888);
    contact.fill(QColor(32, 32, 40));
    QPainter painter(&contact);
    painter.setPen(QColor(230, 230, 230));
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    for (int32_t i = 0; i < LevelCount; ++i) {
        const TLevelGrid& level = set.Level(i);
        const int32_t texture = PickTexture(1, 0, i);
        DrawMaze(level, texture);
        TLevelDataWrapper grid;
        TStartCells starts;
        TSheetPlacer placer;
        BuildLevelGrid(level, grid, 0, starts, placer);
        // This belongs between BuildLevelGrid, which fills in the start cells, and AddLevelDots,
        // which reads the grid.
        grid.SetCell(0, starts.X[0], starts.Y[0], gcOpen);  // player 1 plays: no dot under it
        TBallManager balls;
        AddLevelDots(grid, 0, balls, placer);
        const int32_t tile = MazeTextureImage(texture) + BallTile;
        for (int32_t d = 0; d < balls.Count(); ++d) {
            const TBall& b = balls.Item(d);
            // Dots are placed in half cells: X = 2 gives 54, so the middle 12 x 12 pixels of the
            // tile, taken from (6, 6), are centred at 60, the middle of column 1.
            BlitImagePart(SpriteImages[364], 12 * b.X + 6 + 24, 12 * b.Y + 6 + 24, 0, 0, 12, 12, 6, 6,
                          SpriteImages[static_cast<size_t>(tile + (b.Power ? 1 : 0))]);
        }
        for (const auto& [image, c, r] : placer.Actors) DrawKeyed(image, 24 + 24 * c, 24 + 24 * r);
        DrawKeyed(3, 24 + 24 * starts.X[0], 24 + 24 * starts.Y[0]);       // player 1, facing right
        DrawKeyed(24 + 3, 24 + 24 * starts.X[1], 24 + 24 * starts.Y[1]);  // player 2
        // Level index 7 falls in column 2 of row 1: x = 10 + 2 * 562 = 1134, y = 10 + 440 = 450.
        const int32_t x = Gap + (i % Cols) * (552 + Gap), y = Gap + (i / Cols) * (408 + Gap + Label);
        painter.drawText(x, y + 15, QString::fromLatin1("Level %1   %2").arg(i + 1).arg(
                                        QString::fromLatin1(TextureNames[static_cast<size_t>(texture)].c_str())));
        painter.drawImage(x, y + Label, MazePicture());
    }
    painter.end();
    SpriteImages = saved;
    EXPECT_TRUE(contact.save(ZORBIN2_BUILD_DIR "/levels.png"));
}

// The preview of the sheets as the package holds them: every picture of both depths on a
// labelled grid, transparency as a checkerboard, and a mock maze of each texture with sprites.
#include <QImage>
#include <QPainter>
#include <stdexcept>

#include "ArtFont.h"
#include "ArtSheets.h"

namespace {

// Indexed by texture number, so the order must follow the texture blocks of the sprite sheet. Each
// of the TextureCount slots needs a name, because a null one would be added to a std::string
// below.
const char* const TextureNames[TextureCount] = {"Dirt", "Dragon Scales", "Gothic", "Green Stuff", "Lawn",
                                                "Lizard", "Red Checks", "Rock", "Studs", "Purple Stuff"};

// Ten rows of 15 characters, matching the 15 x 10 cell image it is drawn into. As that is not the
// play area's size, DrawMockMaze picks its wall pieces from the neighbouring cells. The blanks at
// both ends of the seventh row become floor, and the two arrows are pasted there.
const std::vector<std::string> MockMaze = {
    "###############",
    "#o....#.......#",
    "#.###.#.#####.#",
    "#.#.........#.#",
    "#...##.#.##...#",
    "###.#..#..#.###",
    "  #.#.###.#.#  ",
    "###.........###",
    "#.....#.#.....#",
    "###############",
};

// Walks the enlarged pixels and divides back to the source, so at scale 2 the output pixels 6 and
// 7 both show source pixel 3. Pixels outside out are dropped; an empty picture or a scale below 1
// draws nothing.
void DrawPicture(QImage& out, const TArtImage& img, int32_t ox, int32_t oy, int32_t scale, bool checker) {
    for (int32_t y = 0; y < img.Height() * scale; ++y)
        for (int32_t x = 0; x < img.Width() * scale; ++x) {
            const int32_t px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= out.width() || py >= out.height()) continue;
            const int32_t sx = x / scale, sy = y / scale;
            if (img.Visible(sx, sy)) {
                const TRgb c = img.At(sx, sy);
                out.setPixel(px, py, qRgb(c.r, c.g, c.b));
            } else if (checker) {
                // Squares of 4 output pixels counted from the picture's own corner, whatever the
                // scale: at (5, 3) the sum is 1 + 0, odd, so the light shade.
                const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
                out.setPixel(px, py, dark ? qRgb(52, 52, 62) : qRgb(76, 76, 88));
            }
        }
}

// Keeps one painter open on the image from construction until End and fills glyph outlines with a
// brush; without NoPen each outline would also be stroked and come out thicker. The image must
// outlive it.
class TLabeller {
public:
    TLabeller(QImage& img) : Font(FontPath("LiberationSans-Regular.ttf")), Bold(FontPath("LiberationSans-Bold.ttf")), P(&img) {
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(Qt::NoPen);
    }
    void Label(const std::string& s, double x, double y, double size, QColor c, bool bold = false) {
        P.setBrush(c);
        P.drawPath((bold ? Bold : Font).Text(s, size, x, y));
    }
    void End() { P.end(); }
    TOutlineFont Font, Bold;
    QPainter P;
};

struct TDepthSet {
    TArtSet Set;       // the decoded pictures
    std::string Name;  // "24-bit" or "8-bit"
};

}  // namespace

void WriteSpritePreview(const std::vector<TDataEntry>& entries, const std::string& fileName) {
    auto find = [&](const char* name) -> const std::vector<uint8_t>& {
        for (const TDataEntry& e : entries)
            if (e.Path == name) return e.Data;
        throw std::runtime_error(std::string("no entry ") + name);
    };
    // The 8-bit palette and key come from the sprite sheet, as the game takes them.
    const std::vector<uint8_t>& s8 = find("Sprites8.bmp");
    std::array<TRgb, 256> palette{};
    // Palette entries start after the 54 header bytes, four bytes each in blue, green, red order:
    // entry 1 has its red at byte 60.
    for (int32_t i = 0; i < 256; ++i) palette[i] = {s8[54 + 4 * i + 2], s8[54 + 4 * i + 1], s8[54 + 4 * i]};
    const size_t image0 = 54 + 1024 + static_cast<size_t>(351) * 576;  // image 0 is the last one
    // Pictures are stored bottom row first, so this is the lower left pixel of image 0, at 54 +
    // 1024 + 202176 = 203254. It has to be transparent, since its value becomes the key for the
    // whole 8-bit set.
    const int32_t key8 = s8.at(image0);
    const std::vector<uint8_t>& s24 = find("Sprites24.bmp");
    const size_t image0_24 = 54 + static_cast<size_t>(351) * 576 * 3;
    const TRgb key24{s24.at(image0_24 + 2), s24.at(image0_24 + 1), s24.at(image0_24)};

    TDepthSet depths[2];
    depths[0].Name = "24-bit sheets";
    depths[1].Name = "8-bit sheets";
    for (int32_t d = 0; d < 2; ++d)
        for (const TSheetInfo& info : SheetInfos) {
            // One palette serves all the 8-bit sheets, which holds because MakeSpriteSheetEntries
            // writes the same one into each.
            const auto pics = DecodeSheet(find(d == 0 ? info.Name24 : info.Name8), info, d == 0 ? nullptr : &palette,
                                          key8, key24);
            for (const auto& p : pics) depths[d].Set.Images[p.Index] = p.Image;
        }

    const int32_t margin = 16, cell = 52, perRow = 24;
    // Images 0 to 271 at 24 a row need 12 rows, each with 14 pixels for the number, 48 for the
    // doubled picture and 4 spare. These heights must be kept in step with the drawing below,
    // which steps down by the same amounts.
    const int32_t gridH = 12 * 66;
    const int32_t texH = TextureCount * 262;
    const int32_t bigH = 60 + 2 * 72 + 30 + 408 + 40;
    const int32_t sectionH = 40 + gridH + texH + bigH;
    const int32_t width = 2 * margin + perRow * cell;
    QImage out(width, 50 + 2 * sectionH, QImage::Format_RGB32);
    out.fill(qRgb(28, 28, 34));
    TLabeller L(out);
    L.Label("Zorbin 2 sprite sheets", margin, 34, 24, QColor(255, 214, 0), true);

    int32_t top = 50;
    for (const TDepthSet& ds : depths) {
        const TArtSet& set = ds.Set;
        L.Label(ds.Name, margin, top + 26, 20, QColor(240, 240, 250), true);
        int32_t y0 = top + 40;
        for (int32_t i = 0; i < TextureImage0; ++i) {
            const int32_t col = i % perRow, row = i / perRow;
            const int32_t x = margin + col * cell, y = y0 + row * 66;
            L.Label(std::to_string(i), x, y + 11, 10, QColor(170, 170, 190));
            DrawPicture(out, set.Images[i], x, y + 14, 2, true);
        }
        y0 += gridH;
        for (int32_t t = 0; t < TextureCount; ++t) {
            const int32_t y = y0 + t * 262;
            L.Label(std::to_string(t) + " " + TextureNames[t], margin, y + 16, 14, QColor(240, 240, 250), true);
            for (int32_t k = 0; k < 8; ++k) {
                const int32_t idx = TextureImage0 + 8 * t + k;
                const int32_t x = margin + k * cell;
                L.Label(std::to_string(idx), x, y + 34, 10, QColor(170, 170, 190));
                DrawPicture(out, set.Images[idx], x, y + 38, 2, true);
            }
            // a mock maze with a few actors, as the game composes them
            TArtImage maze(15 * 24, 10 * 24);
            DrawMockMaze(maze, 0, 0, set, t, MockMaze);
            maze.Paste(set.Images[GubmanImage(0, 0, 1, 2)], 2 * 24, 3 * 24);
            maze.Paste(set.Images[GubmanImage(3, 1, 3, 1)], 10 * 24 + 12, 7 * 24);
            maze.Paste(set.Images[GhostImage0 + 9], 7 * 24, 3 * 24);
            maze.Paste(set.Images[FrightenedImage0 + 1], 12 * 24, 8 * 24);
            maze.Paste(set.Images[EyesImage0], 5 * 24, 7 * 24);
            // The textures step through the six bonus kinds, showing the first frame of each:
            // texture 7 gives 7 % 6 = 1, picture 219.
            maze.Paste(set.Images[BonusImage0 + 3 * (t % 6)], 1 * 24, 8 * 24);
            maze.Paste(set.Images[TeleporterImage0 + 4], 6 * 24, 5 * 24);
            maze.Paste(set.Images[ArrowImage0 + 4 * 2 + 3], 0, 6 * 24);
            maze.Paste(set.Images[ArrowImage0 + 4 * 2 + 1], 14 * 24, 6 * 24);
            DrawPicture(out, maze, margin + 8 * cell + 12, y + 20, 1, false);
            // and a close-up of its corner
            TArtImage corner(6 * 24, 5 * 24);
            DrawMockMaze(corner, 0, 0, set, t, {"######", "#o...#", "#.##.#", "#.#...", "#....#"});
            DrawPicture(out, corner, margin + 8 * cell + 12 + 15 * 24 + 12, y + 20, 2, false);
        }
        y0 += texH;
        L.Label("352-359 score-bar icons, 360 pause banner, 361 signature, 362 title screen", margin, y0 + 24, 14,
                QColor(240, 240, 250), true);
        for (int32_t c = 0; c < 8; ++c) DrawPicture(out, set.Images[ScoreIconImage0 + c], margin + c * 44, y0 + 40, 2, true);
        DrawPicture(out, set.Images[PauseImage], margin + 8 * 44 + 10, y0 + 40, 2, true);
        DrawPicture(out, set.Images[SignatureImage], margin + 8 * 44 + 10 + 2 * 211 + 20, y0 + 40, 2, true);
        DrawPicture(out, set.Images[TitleImage], margin, y0 + 40 + 2 * 72 + 30, 1, true);
        top += sectionH;
    }
    // Painting has to be finished before the image is read for saving.
    L.End();
    if (!out.save(QString::fromStdString(fileName), "PNG")) throw std::runtime_error("cannot write " + fileName);
}

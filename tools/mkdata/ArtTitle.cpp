// The title screen: the game's name over a maze built from the game's own tiles, the Gubman
// chased by ghosts down a lane of dots, the bonus items with their points, and how to start.
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

#include "ArtFont.h"
#include "ArtSet.h"

namespace {

// 23 x 17 cells, the size of the play area. ' ' is bare floor.
const std::vector<std::string> TitleMaze = {
    "#######################",
    "#o...................o#",
    "#.#                 #.#",
    "#.#                 #.#",
    "#.#                 #.#",
    "#.#                 #.#",
    "#.#                 #.#",
    "#....######.######....#",
    "####.#...........#.####",
    "                       ",
    "                       ",
    "####.#...........#.####",
    "#....######.######....#",
    "#.#                 #.#",
    "#.#                 #.#",
    "#o...................o#",
    "#######################",
};
constexpr int32_t TitleTexture = 1;  // Dragon Scales, the first level's

void Logo(QPainter& p, const TOutlineFont& font) {
    const double size = 86;
    const std::string word = "Zorbin", number = "2";
    const double gap = 22;
    const double ww = font.Width(word, size), nw = font.Width(number, size);
    const double x0 = (552 - (ww + gap + nw)) / 2, base = 128;
    const QPainterPath zorbin = font.Text(word, size, x0, base);
    const QPainterPath two = font.Text(number, size, x0 + ww + gap, base);

    auto layer = [&](const QPainterPath& path, QColor top, QColor bottom, QColor deep) {
        // a soft dark halo so the name stands off the maze
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(0, 0, 0, 70), 18 - 4 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path.translated(3, 4));
        }
        // the extruded depth
        for (int d = 7; d >= 1; --d) {
            p.setPen(QPen(QColor(20, 8, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path.translated(d * 0.6, d));
            p.fillPath(path.translated(d * 0.6, d), deep.darker(100 + d * 12));
        }
        p.setPen(QPen(QColor(24, 10, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        const QRectF r = path.boundingRect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top.lighter(125));
        g.setColorAt(0.45, top);
        g.setColorAt(0.55, bottom.lighter(110));
        g.setColorAt(1, bottom);
        p.setPen(Qt::NoPen);
        p.fillPath(path, g);
        // a gloss over the upper half
        p.save();
        p.setClipPath(path);
        QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
        gloss.setColorAt(0, QColor(255, 255, 255, 150));
        gloss.setColorAt(1, QColor(255, 255, 255, 20));
        p.fillRect(QRectF(r.left() - 4, r.top() - 4, r.width() + 8, r.height() * 0.46 + 4), gloss);
        p.restore();
    };
    layer(zorbin, QColor(255, 224, 40), QColor(255, 120, 0), QColor(200, 80, 0));
    layer(two, QColor(120, 230, 255), QColor(20, 120, 255), QColor(10, 60, 170));
}

void Caption(QPainter& p, const TOutlineFont& font, const std::string& text, double size, double cx, double base,
             const QColor& colour) {
    const double w = font.Width(text, size);
    const QPainterPath path = font.Text(text, size, cx - w / 2, base);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.fillPath(path, colour);
}

}  // namespace

void PaintTitle(TArtSet& set) {
    TArtImage title(552, 408);
    title.Fill(TRgb{0, 0, 0});
    DrawMockMaze(title, 0, 0, set, TitleTexture, TitleMaze);

    // The lane: dots from the power dot up to the Gubman, eaten behind him.
    // Only the dots themselves: the lane lies half a dot off the game's places, where the
    // floor around a dot tile's dot would not match the floor beneath.
    const TArtImage& floorTile = set.Images[TextureImage0 + 8 * TitleTexture + ttFloor];
    const TArtImage& dotTile = set.Images[TextureImage0 + 8 * TitleTexture + ttDot];
    const TArtImage& powerTile = set.Images[TextureImage0 + 8 * TitleTexture + ttPowerDot];
    for (int32_t hx = 0; hx < 16; ++hx) {
        const TArtImage& tile = hx == 1 ? powerTile : dotTile;
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x) {
                const TRgb c = tile.At(6 + x, 6 + y), f = floorTile.At(6 + x, 6 + y);
                if (c == f) continue;
                // a halo mixed over the tile's floor goes over the floor that is here
                const TRgb here = title.At(12 * hx + x, 234 + y);
                auto ch = [](int32_t v, int32_t from, int32_t to) {
                    return static_cast<uint8_t>(std::clamp(v - from + to, 0, 255));
                };
                title.Set(12 * hx + x, 234 + y, TRgb{ch(c.r, f.r, here.r), ch(c.g, f.g, here.g), ch(c.b, f.b, here.b)});
            }
    }
    for (int32_t d : {0, 22}) {
        // the lane runs out through warp tunnels on both sides
        const int32_t dir = d == 0 ? 3 : 1;
        title.Paste(set.Images[ArrowImage0 + 4 * 4 + dir], 24 * d, 216);
        title.Paste(set.Images[ArrowImage0 + 4 * 2 + dir], 24 * d, 240);
    }
    title.Paste(set.Images[GubmanImage(0, 0, 3, 2)].Scaled(2), 206, 216);
    const int32_t ghosts[4] = {GhostImage0 + 9, GhostImage0 + 3, GhostImage0 + 0, GhostImage0 + 15};
    for (int32_t i = 0; i < 4; ++i) title.Paste(set.Images[ghosts[i] + i % 3].Scaled(2), 290 + 58 * i, 216);

    // The bonus items and what they are worth.
    const int32_t order[6] = {5, 0, 1, 3, 4, 2};  // by value: 500 .. 5000
    const char* const worth[6] = {"500", "1000", "2000", "3000", "4000", "5000"};
    for (int32_t i = 0; i < 6; ++i) title.Paste(set.Images[BonusImage0 + 3 * order[i]], 72 + 68 * i + 22, 312);

    QImage img = ToQImage(title);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a dim glow behind the name
    p.save();
    p.translate(276, 100);
    p.scale(1.0, 0.3);
    QRadialGradient glow(QPointF(0, 0), 200);
    glow.setColorAt(0, QColor(50, 80, 200, 120));
    glow.setColorAt(0.7, QColor(30, 50, 140, 40));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(-204, -200, 408, 400), glow);
    p.restore();
    const TOutlineFont bold(FontPath("LiberationSans-Bold.ttf"));
    Logo(p, bold);
    Caption(p, bold, "Choose  Game > New...  to play", 17, 276, 160, QColor(255, 255, 255));
    for (int32_t i = 0; i < 6; ++i)
        Caption(p, bold, worth[i], 12, 72 + 68 * i + 34, 352, QColor(255, 232, 120));
    p.end();
    set.Images[TitleImage] = FromQImage(img, 0);
    set.Use[TitleImage] = TPaletteUse::Dither;
}

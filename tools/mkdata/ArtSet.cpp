/*
 * Gathers the pictures of the sheets in one set and composes small mazes from its tiles.
 * PaintAllImages runs the painters over one shared TArtSet, the title last because it draws on
 * tiles and sprites already there, then checks each picture's size at both depths against
 * SheetInfos. DrawMockMaze only reads the set: it builds wall cells from four quarters chosen by
 * their neighbours and adds the half-way dots in a second pass.
 */
#include "ArtSet.h"

#include <algorithm>
#include <stdexcept>

#include "ArtSheets.h"
#include "LevelGrid.h"
#include "WallPieces.h"

// All slots exist from the start, so pictures can be assigned by index. An Images8 slot stays
// empty unless filled, which Picture8 takes as no separate picture.
TArtSet::TArtSet() : Images(ArtImageCount), Use(ArtImageCount, TPaletteUse::Nearest), Images8(ArtImageCount) {}

const TArtImage& TArtSet::Picture8(int32_t index) const {
    const TArtImage& own = Images8.at(static_cast<size_t>(index));
    return own.Width() > 0 ? own : Images.at(static_cast<size_t>(index));
}

TArtSet PaintAllImages() {
    TArtSet set;
    PaintGubmen(set);
    PaintGhosts(set);
    PaintItems(set);
    PaintTextures(set);
    PaintBanners(set);
    PaintTitle(set);
    for (int32_t i = 0; i < ArtImageCount; ++i) {
        const TArtImage& img = set.Images[i];
        const TArtImage& img8 = set.Picture8(i);
        // SheetInfos covers 0 to 362, so this start value is replaced for each index; 355 falls in
        // 352..359 and must be 18 x 18.
        int32_t w = 24, h = 24;
        for (const TSheetInfo& s : SheetInfos)
            if (i >= s.First && i <= s.Last) {
                w = s.Width;
                h = s.Height;
            }
        if (img.Width() != w || img.Height() != h || img8.Width() != w || img8.Height() != h)
            throw std::logic_error("picture " + std::to_string(i) + " has the wrong size");
    }
    return set;
}

int32_t WallQuarterPiece(int32_t quarter, bool vertical, bool horizontal, bool diagonal) {
    if (quarter < 0 || quarter > 3) return ttOuterCorner;
    // The diagonal matters only when both sides are wall: wall there makes the quarter solid, an
    // opening makes it an inner corner.
    if (vertical && horizontal) return diagonal ? ttSolid : ttInnerCorner;
    if (vertical) return ttVertical;
    if (horizontal) return ttHorizontal;
    return ttOuterCorner;
}

void DrawMockMaze(TArtImage& img, int32_t ox, int32_t oy, const TArtSet& set, int32_t texture,
                  const std::vector<std::string>& rows) {
    const int32_t h = static_cast<int32_t>(rows.size());
    auto kind = [&](int32_t c, int32_t r) -> char {
        // Cells outside and past the end of a short row read as floor, so neighbours can be asked
        // for at the edge. The row test has to come before rows[r].
        if (r < 0 || r >= h || c < 0 || c >= static_cast<int32_t>(rows[r].size())) return ' ';
        return rows[r][c];
    };
    auto wall = [&](int32_t c, int32_t r) { return kind(c, r) == '#'; };
    auto dotCell = [&](int32_t c, int32_t r) { return kind(c, r) == '.' || kind(c, r) == 'o'; };
    // quarter: 0 top right, 1 bottom right, 2 bottom left, 3 top left
    const int32_t qdx[4] = {1, 1, -1, -1}, qdy[4] = {-1, 1, 1, -1};
    const int32_t qox[4] = {12, 12, 0, 0}, qoy[4] = {0, 12, 12, 0};
    const int32_t base = TextureImage0 + 8 * texture;
    // A maze of the play area's size goes by the game's own rule, openings in the border included.
    const bool fullSize = h == LevelRows && std::all_of(rows.begin(), rows.end(), [](const std::string& row) {
        return static_cast<int32_t>(row.size()) == LevelCols;
    });
    TLevelGrid grid;
    if (fullSize)
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < LevelCols; ++c) grid.Set(c, r, wall(c, r) ? ckBlock : ckBlank);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < static_cast<int32_t>(rows[r].size()); ++c) {
            const int32_t px = ox + 24 * c, py = oy + 24 * r;
            if (!wall(c, r)) {
                const char k = kind(c, r);
                const int32_t tile = k == '.' ? ttDot : (k == 'o' ? ttPowerDot : ttFloor);
                img.Paste(set.Images[base + tile], px, py);
                continue;
            }
            // Each quarter is cut from the same place in its own tile, so quarter 1 copies pixels
            // 12..23 both ways. Transparent pixels leave img as it was.
            for (int32_t q = 0; q < 4; ++q) {
                const int32_t piece = fullSize ? WallPiece(q, c, r, grid)
                                               : WallQuarterPiece(q, wall(c, r + qdy[q]), wall(c + qdx[q], r),
                                                                  wall(c + qdx[q], r + qdy[q]));
                const TArtImage& tile = set.Images[base + piece];
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 12; ++x)
                        if (tile.Visible(qox[q] + x, qoy[q] + y))
                            img.Set(px + qox[q] + x, py + qoy[q] + y, tile.At(qox[q] + x, qoy[q] + y));
            }
        }
    // The dots half-way between two dot cells, as the game adds them: the centre of the dot tile.
    const TArtImage& dot = set.Images[base + ttDot];
    // Runs after all cells are drawn, or the next floor tile would cover half of the dot. Looking
    // only right and down gives each pair one dot; for a cell at (0, 0) the right one fills x
    // 18..29, centred on the border at 24.
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < static_cast<int32_t>(rows[r].size()); ++c) {
            if (!dotCell(c, r)) continue;
            for (int32_t step = 0; step < 2; ++step) {
                if (!dotCell(c + (step == 0), r + (step == 1))) continue;
                const int32_t px = ox + 24 * c + 6 + 12 * (step == 0), py = oy + 24 * r + 6 + 12 * (step == 1);
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 12; ++x) img.Set(px + x, py + y, dot.At(6 + x, 6 + y));
            }
        }
}

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "ArtSet.h"
#include "ArtSheets.h"
#include "Globals.h"
#include "Glyphet.h"
#include "Halt.h"
#include "MessageBox.h"
#include "Random.h"
#include "RealPackage.h"
#include "SpriteImages.h"

namespace {

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return d.at(at) | d.at(at + 1) << 8 | d.at(at + 2) << 16 | static_cast<uint32_t>(d.at(at + 3)) << 24;
}

// Painting every picture takes a moment: once for the whole program.
struct TPainted {
    TArtSet Set = PaintAllImages();
    std::vector<TDataEntry> Entries = MakeSpriteSheetEntries(Set);
    const TDataEntry& Entry(const std::string& name) const {
        for (const TDataEntry& e : Entries)
            if (e.Path == "Sprites\\" + name) return e;
        throw std::runtime_error("no entry " + name);
    }
};
const TPainted& Painted() {
    static const TPainted p;
    return p;
}

// The pictures of one sheet as the game reads them: a pixel value per pixel, rows top first.
struct TReadPicture {
    int32_t Index;
    std::vector<uint32_t> Values;  // 24 bits: blue | green << 8 | red << 16; 8 bits: the index
};
std::vector<TReadPicture> ReadSheet(const std::vector<uint8_t>& data, const TSheetInfo& info, int32_t bits) {
    size_t at = 54 + (bits == 8 ? 4 * Le32(data, 46) : 0);
    std::vector<TReadPicture> out;
    for (int32_t i = info.Last; i >= info.First; --i) {
        TReadPicture p{i, std::vector<uint32_t>(static_cast<size_t>(info.Width) * info.Height)};
        for (int32_t y = info.Height - 1; y >= 0; --y)
            for (int32_t x = 0; x < info.Width; ++x) {
                uint32_t v = data.at(at++);
                if (bits == 24) {
                    v |= data.at(at++) << 8;
                    v |= data.at(at++) << 16;
                }
                p.Values[static_cast<size_t>(y) * info.Width + x] = v;
            }
        out.push_back(std::move(p));
    }
    return out;
}

bool IsCube(const TRgb& c) { return c.r % 51 == 0 && c.g % 51 == 0 && c.b % 51 == 0; }

}  // namespace

TEST(SpriteSheets, LaidOutAsTheGameReadsThem) {
    const TPainted& p = Painted();
    ASSERT_EQ(p.Entries.size(), 10u);
    for (const TSheetInfo& info : SheetInfos)
        for (int32_t bits : {24, 8}) {
            const TDataEntry& e = p.Entry(bits == 24 ? info.Name24 : info.Name8);
            const std::vector<uint8_t>& d = e.Data;
            const uint32_t count = static_cast<uint32_t>(info.Last - info.First + 1);
            const uint32_t colours = bits == 8 ? 256 : 0;
            const uint32_t pixels = static_cast<uint32_t>(info.Width * info.Height) * count * (bits / 8);
            SCOPED_TRACE(e.Path);
            EXPECT_FALSE(e.Compress);
            ASSERT_EQ(d.size(), 54 + 4 * colours + pixels);
            EXPECT_EQ(d[0], 'B');
            EXPECT_EQ(d[1], 'M');
            EXPECT_EQ(Le32(d, 2), d.size());
            EXPECT_EQ(Le32(d, 10), 54 + 4 * colours);
            EXPECT_EQ(Le32(d, 14), 40u);
            EXPECT_EQ(Le32(d, 18), static_cast<uint32_t>(info.Width));
            EXPECT_EQ(Le32(d, 22), static_cast<uint32_t>(info.Height) * count);
            EXPECT_EQ(d[28], bits);
            EXPECT_EQ(Le32(d, 30), 0u);  // BI_RGB
            EXPECT_EQ(Le32(d, 34), pixels);
            EXPECT_EQ(Le32(d, 46), colours);
        }
    // Every 8-bit sheet carries the sprite sheet's palette.
    const std::vector<uint8_t>& s8 = p.Entry("Sprites8.bmp").Data;
    for (const TSheetInfo& info : SheetInfos) {
        const std::vector<uint8_t>& d = p.Entry(info.Name8).Data;
        EXPECT_TRUE(std::equal(s8.begin() + 54, s8.begin() + 54 + 1024, d.begin() + 54)) << info.Name8;
    }
}

TEST(SpriteSheets, TheKeyColourMarksExactlyTheTransparentPixels) {
    const TPainted& p = Painted();
    // Image 0 is the last picture of the sprite sheet; its first pixel is the key.
    const std::vector<uint8_t>& s24 = p.Entry("Sprites24.bmp").Data;
    const std::vector<uint8_t>& s8 = p.Entry("Sprites8.bmp").Data;
    const size_t image0 = 351 * 576;
    const uint32_t key24 = s24.at(54 + 3 * image0) | s24.at(55 + 3 * image0) << 8 | s24.at(56 + 3 * image0) << 16;
    const uint32_t key8 = s8.at(54 + 1024 + image0);
    EXPECT_EQ(key24, 0xFF00FFu);
    // The key's palette entry is the only one of its colour.
    std::map<uint32_t, int> colours;
    for (int i = 0; i < 256; ++i) colours[Le32(s8, 54 + 4 * i) & 0xFFFFFF] += 1;
    EXPECT_EQ(colours[Le32(s8, 54 + 4 * key8) & 0xFFFFFF], 1);
    EXPECT_EQ(Le32(s8, 54 + 4 * key8) & 0xFFFFFF, 0xFF00FFu);

    int32_t keyed = 0;
    for (const TSheetInfo& info : SheetInfos)
        for (int32_t bits : {24, 8}) {
            const auto pictures = ReadSheet(p.Entry(bits == 24 ? info.Name24 : info.Name8).Data, info, bits);
            for (const TReadPicture& pic : pictures) {
                const TArtImage& art = bits == 24 ? p.Set.Images[pic.Index] : p.Set.Picture8(pic.Index);
                bool anyKey = false;
                for (int32_t y = 0; y < info.Height; ++y)
                    for (int32_t x = 0; x < info.Width; ++x) {
                        const bool isKey = pic.Values[static_cast<size_t>(y) * info.Width + x] == (bits == 24 ? key24 : key8);
                        ASSERT_EQ(isKey, !art.Visible(x, y)) << bits << "-bit picture " << pic.Index << " at " << x << "," << y;
                        anyKey = anyKey || isKey;
                    }
                keyed += anyKey;
            }
        }
    // Sprites, icons, banners are keyed; tiles drawn opaque (maze, teleporter, arrows, the closed
    // door the editor shows, the title) have no key pixel at all.
    auto opaque = [&](int32_t i) {
        const TArtImage& a = p.Set.Images[i];
        for (int32_t y = 0; y < a.Height(); ++y)
            for (int32_t x = 0; x < a.Width(); ++x)
                if (!a.Visible(x, y)) return false;
        return true;
    };
    for (int32_t i = TeleporterImage0; i < ScoreIconImage0; ++i) EXPECT_TRUE(opaque(i)) << i;
    EXPECT_TRUE(opaque(DoorImage0));
    EXPECT_TRUE(opaque(TitleImage));
    for (int32_t i = DoorImage0 + 1; i < DoorImage0 + 5; ++i) EXPECT_FALSE(opaque(i)) << "the door opens at " << i;
    for (int32_t i = 0; i < DoorImage0; ++i) EXPECT_FALSE(opaque(i)) << i;
    EXPECT_GT(keyed, 0);
}

TEST(SpriteSheets, ThePaletteHoldsTheCubeAndTheGubmanStaysOnIt) {
    const TPainted& p = Painted();
    const std::vector<uint8_t>& s8 = p.Entry("Sprites8.bmp").Data;
    std::set<uint32_t> palette;
    std::array<TRgb, 256> entries{};
    for (int i = 0; i < 256; ++i) {
        entries[i] = {s8[54 + 4 * i + 2], s8[54 + 4 * i + 1], s8[54 + 4 * i]};
        palette.insert(Le32(s8, 54 + 4 * i) & 0xFFFFFF);
    }
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                EXPECT_TRUE(palette.count(static_cast<uint32_t>(b | g << 8 | r << 16))) << r << " " << g << " " << b;
    // The Gubman is shaded, mixed and faded at 8 bits, which the game does on the cube only.
    const auto pictures = ReadSheet(s8, SheetInfos[0], 8);
    const int32_t key = s8.at(54 + 1024 + 351 * 576);
    for (const TReadPicture& pic : pictures) {
        if (pic.Index >= GhostImage0) continue;
        for (uint32_t v : pic.Values)
            if (static_cast<int32_t>(v) != key) {
                ASSERT_TRUE(IsCube(entries[v])) << "picture " << pic.Index;
            }
    }
}

TEST(SpriteSheets, EveryTileOfATextureShowsItsOwnFloorWhereverItIsUncovered) {
    // The game pastes the dot tiles' 12 by 12 centres, and the floor's centre over an eaten dot,
    // at half-cell places: a floor must repeat every 12 pixels, and every tile of its texture must
    // show exactly that floor where its dot or wall leaves the floor uncovered, in both sheets.
    const TPainted& p = Painted();
    for (int32_t bits : {24, 8}) {
        const auto tiles = ReadSheet(p.Entry(bits == 24 ? "Sprites24.bmp" : "Sprites8.bmp").Data, SheetInfos[0], bits);
        auto tile = [&](int32_t t, int32_t k) -> const std::vector<uint32_t>& {
            return tiles.at(static_cast<size_t>(351 - (TextureImage0 + 8 * t + k))).Values;
        };
        std::set<std::vector<uint32_t>> floors;
        for (int32_t t = 0; t < TextureCount; ++t) {
            SCOPED_TRACE(std::to_string(bits) + "-bit texture " + std::to_string(t));
            const std::vector<uint32_t>& floor = tile(t, ttFloor);
            floors.insert(floor);
            auto at = [](const std::vector<uint32_t>& v, int32_t x, int32_t y) { return v[static_cast<size_t>(y) * 24 + x]; };
            for (int32_t y = 0; y < 24; ++y)
                for (int32_t x = 0; x < 24; ++x) {
                    ASSERT_EQ(at(floor, x, y), at(floor, (x + 12) % 24, y)) << x << "," << y;
                    ASSERT_EQ(at(floor, x, y), at(floor, x, (y + 12) % 24)) << x << "," << y;
                }
            for (int32_t k = ttDot; k <= ttPowerDot; ++k) {
                bool dot = false;
                for (int32_t y = 0; y < 24; ++y)
                    for (int32_t x = 0; x < 24; ++x) {
                        const bool centre = x >= 6 && x < 18 && y >= 6 && y < 18;
                        if (!centre) {
                            ASSERT_EQ(at(tile(t, k), x, y), at(floor, x, y)) << "tile " << k << " at " << x << "," << y;
                        }
                        dot = dot || at(tile(t, k), x, y) != at(floor, x, y);
                    }
                EXPECT_TRUE(dot) << "tile " << k;
            }
            for (int32_t k = ttSolid; k <= ttOuterCorner; ++k)
                for (int32_t y = 0; y < 24; ++y)
                    for (int32_t x = 0; x < 24; ++x) {
                        // a pixel the wall keeps well away from
                        bool clear = true;
                        for (float v : {0.05f, 0.5f, 0.95f})
                            for (float u : {0.05f, 0.5f, 0.95f})
                                clear = clear && WallDepthAt(t, k, x + u, y + v).Depth < 0;
                        if (clear) {
                            ASSERT_EQ(at(tile(t, k), x, y), at(floor, x, y)) << "wall tile " << k << " at " << x << "," << y;
                        }
                    }
        }
        EXPECT_EQ(floors.size(), static_cast<size_t>(TextureCount)) << "every texture has a floor of its own";
    }
}

TEST(SpriteSheets, ThePauseBannerCoversTheBoxItIsDarkenedWith) {
    // At 24 bits the game darkens the banner's whole rectangle before drawing it keyed, so no
    // pixel of its outline may be see-through; at 8 bits nothing is darkened, so the picture
    // darkens itself: no two see-through pixels side by side.
    const TPainted& p = Painted();
    for (int32_t bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const TSheetInfo& info = SheetInfos[2];
        const std::vector<uint8_t>& d = p.Entry(bits == 24 ? info.Name24 : info.Name8).Data;
        const std::vector<uint32_t> v = ReadSheet(d, info, bits).at(0).Values;
        const uint32_t key = bits == 24 ? 0xFF00FFu : CubeIndex(255, 0, 255);
        auto seeThrough = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < info.Width && y < info.Height && v[static_cast<size_t>(y) * info.Width + x] == key;
        };
        int32_t holes = 0;
        for (int32_t y = 0; y < info.Height; ++y)
            for (int32_t x = 0; x < info.Width; ++x) {
                if (!seeThrough(x, y)) continue;
                ++holes;
                ASSERT_TRUE(x > 0 && y > 0 && x < info.Width - 1 && y < info.Height - 1) << x << "," << y;
                if (bits == 8) {
                    ASSERT_FALSE(seeThrough(x + 1, y) || seeThrough(x, y + 1)) << x << "," << y;
                }
            }
        // the play area shows through the opening: all of it at 24 bits, every other pixel at 8
        EXPECT_GT(holes, info.Width * info.Height / (bits == 24 ? 4 : 8));
    }
}

TEST(SpriteSheets, WallQuartersJoinWhateverTheirNeighbours) {
    // Wall cells are put together a quarter at a time from different pieces: along every line
    // where two quarters meet, in any maze, the depth into the wall (which the shading follows)
    // must be the same from both sides, and an open side must end in floor at the cell's edge.
    const int32_t qdx[4] = {1, 1, -1, -1}, qdy[4] = {-1, 1, 1, -1};
    auto quarterAt = [](float x, float y) { return x >= 12 ? (y >= 12 ? 1 : 0) : (y >= 12 ? 2 : 3); };
    RandSeed(12345);
    const int32_t n = 7;
    for (int32_t trial = 0; trial < 60; ++trial) {
        std::vector<uint8_t> wall(n * n);
        for (auto& w : wall) w = Random(100) < 55;
        auto isWall = [&](int32_t c, int32_t r) { return c >= 0 && r >= 0 && c < n && r < n && wall[r * n + c]; };
        auto piece = [&](int32_t c, int32_t r, int32_t q) {
            return WallQuarterPiece(q, isWall(c, r + qdy[q]), isWall(c + qdx[q], r), isWall(c + qdx[q], r + qdy[q]));
        };
        for (int32_t t = 0; t < TextureCount; ++t) {
            const float flat = WallFlatDepth(t);
            auto seen = [&](int32_t c, int32_t r, float x, float y) {
                // the depth the picture shows at a point of the cell, from the quarter it lies in
                const TWallDepth d = WallDepthAt(t, piece(c, r, quarterAt(x, y)), x, y);
                return std::clamp(d.Depth, 0.0f, flat);
            };
            for (int32_t r = 0; r < n; ++r)
                for (int32_t c = 0; c < n; ++c) {
                    if (!isWall(c, r)) continue;
                    for (float s = 0.125f; s < 24; s += 0.25f) {
                        // inside the cell, across its two middle lines
                        EXPECT_NEAR(seen(c, r, 11.999f, s), seen(c, r, 12.0f, s), 0.02f) << t << " " << c << "," << r;
                        EXPECT_NEAR(seen(c, r, s, 11.999f), seen(c, r, s, 12.0f), 0.02f) << t << " " << c << "," << r;
                        // across the right and the lower edge into a wall cell
                        if (isWall(c + 1, r)) {
                            EXPECT_NEAR(seen(c, r, 23.999f, s), seen(c + 1, r, 0.0f, s), 0.02f) << t << " " << c << "," << r;
                        } else {
                            // an edge beside an open cell is floor
                            EXPECT_LT(WallDepthAt(t, piece(c, r, quarterAt(23.9f, s)), 23.9f, s).Depth, 0) << t;
                        }
                        if (isWall(c, r + 1)) {
                            EXPECT_NEAR(seen(c, r, s, 23.999f), seen(c, r + 1, s, 0.0f), 0.02f) << t << " " << c << "," << r;
                        } else {
                            EXPECT_LT(WallDepthAt(t, piece(c, r, quarterAt(s, 23.9f)), s, 23.9f).Depth, 0) << t;
                        }
                    }
                    if (::testing::Test::HasFailure()) return;
                }
        }
    }
}

TEST(SpriteSheets, ThePreviewShowsBothDepths) {
    const auto file = std::filesystem::path(::testing::TempDir()) / ("preview_" + std::to_string(::getpid()) + ".png");
    WriteSpritePreview(Painted().Entries, file.string());
    QImage img(QString::fromStdString(file.string()));
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.height(), 2 * 408);
    std::filesystem::remove(file);
}

TEST(SpriteSheets, TheRealPackageLoadsAtBothDepths) {
    TRealPackage package;
    std::vector<std::string> messages;
    SetMessageBoxRecorder([&](const TMessageBoxCall& c) {
        messages.push_back(c.Text);
        return mrOK;
    });
    for (int32_t depth : {24, 8}) {
        ColorDepth = depth;
        ASSERT_NO_THROW(LoadSprites(nullptr)) << (messages.empty() ? "" : messages.back());
        CaptureKeyColor();
        const std::vector<uint8_t> key =
            depth == 24 ? std::vector<uint8_t>{255, 0, 255} : std::vector<uint8_t>{CubeIndex(255, 0, 255)};
        EXPECT_EQ(KeyColor, key);
        EXPECT_EQ(SpriteImages[TitleImage].Width, 552);
        EXPECT_EQ(SpriteImages[TitleImage].Pixels.size(), 552u * 408u * static_cast<size_t>(depth / 8));
        EXPECT_EQ(static_cast<bool>(SpritePalette), depth == 8);
        EXPECT_TRUE(GlyphetSets[0]);
    }
}

/*
 * Turns the painted pictures into bitmap sheets of 24 and 8 bits and reads such sheets back into
 * pictures. MakeSpriteSheetEntries drives the writing: BuildPalette8 first fits one palette to the
 * whole set, MapTo8 turns each picture into indices of it, and MakeSheet24 and MakeSheet8 pack the
 * results. DecodeSheet undoes the packing. Both directions rely on the same layout: the highest
 * image number first, rows from the bottom up and back to back, and a key colour or index for
 * transparent pixels.
 */
#include "ArtSheets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

// First and Last are inclusive, and the ranges join without gaps from 0 to 362; an image number
// left out here would be in no sheet. The sizes must match what the painters produce, as
// PaintAllImages checks.
const std::array<TSheetInfo, 5> SheetInfos = {{
    {"Sprites24.bmp", "Sprites8.bmp", 0, 351, 24, 24},
    {"ScoreBar24.bmp", "ScoreBar8.bmp", 352, 359, 18, 18},
    {"Pause24.bmp", "Pause8.bmp", 360, 360, 211, 72},
    {"Sig24.bmp", "Sig8.bmp", 361, 361, 126, 43},
    {"Screen24.bmp", "Screen8.bmp", 362, 362, 552, 408},
}};

namespace {

// Perceptual weights for the nearest-colour search.
int32_t ColourDistance(int32_t r1, int32_t g1, int32_t b1, const TRgb& c) {
    const int32_t dr = r1 - c.r, dg = g1 - c.g, db = b1 - c.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// On the coarse cube, hue matters more than brightness: a shaded ball should step through
// darker shades of its own colour, not through neighbouring hues. Luma and two colour
// differences, the differences weighted up.
int32_t HueDistance(int32_t r1, int32_t g1, int32_t b1, const TRgb& c) {
    auto luma = [](int32_t r, int32_t g, int32_t b) { return (299 * r + 587 * g + 114 * b) / 1000; };
    const int32_t y1 = luma(r1, g1, b1), y2 = luma(c.r, c.g, c.b);
    // For (100, 0, 0) the dark grey (51, 51, 51) scores 2 * 484 + 5 * 5882 = 30378 and the red
    // (153, 0, 0) only 8637, so the red wins.
    const int32_t dy = y1 - y2, db = (b1 - y1) - (c.b - y2), dr = (r1 - y1) - (c.r - y2);
    return 2 * dy * dy + 5 * (db * db + dr * dr);
}

// The key's slot is stepped over, or a visible pixel could turn transparent. On a tie the lower
// index wins.
int32_t NearestOnCube(const TPalette8& pal, int32_t r, int32_t g, int32_t b) {
    int32_t best = 0, bestD = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < CubeSize; ++i) {
        if (i == pal.Key) continue;
        const int32_t d = HueDistance(r, g, b, pal.Colors[i]);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Count sets how much of the palette takes part: CubeSize for the cube alone, FallbackIndex for
// the cube and the extra shades without the fallback slot.
int32_t Nearest(const TPalette8& pal, int32_t r, int32_t g, int32_t b, int32_t count) {
    int32_t best = 0, bestD = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < count; ++i) {
        if (i == pal.Key) continue;
        const int32_t d = ColourDistance(r, g, b, pal.Colors[i]);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

bool IsCubeColour(const TRgb& c) { return c.r % 51 == 0 && c.g % 51 == 0 && c.b % 51 == 0; }

constexpr int32_t Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xffff);
    Put16(v, x >> 16);
}

// Writes the 54 bytes of bitmap file and info header in their fixed field order; DecodeSheet looks
// for the bit count at byte 28 and the colour count at byte 46. With 256 colours the pixels start
// at 54 + 1024 = 1078. The positive height means that rows run from the bottom up.
std::vector<uint8_t> Headers(int32_t width, int32_t totalHeight, int32_t bitCount, uint32_t dataSize,
                             uint32_t colours) {
    std::vector<uint8_t> v;
    const uint32_t offBits = 54 + 4 * colours;
    v.push_back('B');
    v.push_back('M');
    Put32(v, offBits + dataSize);
    Put32(v, 0);
    Put32(v, offBits);
    Put32(v, 40);
    Put32(v, static_cast<uint32_t>(width));
    Put32(v, static_cast<uint32_t>(totalHeight));
    Put16(v, 1);
    Put16(v, static_cast<uint32_t>(bitCount));
    Put32(v, 0);  // BI_RGB
    Put32(v, dataSize);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, colours);
    Put32(v, 0);
    return v;
}

uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
    if (at + 4 > d.size()) throw std::runtime_error("sheet too short");
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

}  // namespace

// The slots are the colour cube, then extra shades fitted to the pictures, then one fallback. All
// pictures must be painted by now, as each one not bound to the cube has a say in the shades.
TPalette8 BuildPalette8(const TArtSet& set) {
    TPalette8 pal;
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t g = 0; g < 6; ++g)
            for (int32_t b = 0; b < 6; ++b)
                pal.Colors[CubeIndex(r * 51, g * 51, b * 51)] = {static_cast<uint8_t>(r * 51),
                                                                  static_cast<uint8_t>(g * 51),
                                                                  static_cast<uint8_t>(b * 51)};
    pal.Key = CubeIndex(KeyRgb.r, KeyRgb.g, KeyRgb.b);
    pal.Colors[FallbackIndex] = {255, 255, 255};

    // Histogram of the colours that the cube serves badly, on 5 bits per channel.
    struct TBin {
        double r = 0, g = 0, b = 0, n = 0;
    };
    std::map<int32_t, TBin> bins;
    for (int32_t i = 0; i < ArtImageCount; ++i) {
        if (set.Use[i] == TPaletteUse::Cube) continue;
        const TArtImage& img = set.Picture8(i);
        // Pictures above 10000 pixels count for less, or their sheer area would draw the extra
        // shades to them: the title's 552 x 408 = 225216 pixels weigh about as much as 78826.
        const double weight = (img.Width() * img.Height() > 10000) ? 0.35 : 1.0;
        for (int32_t y = 0; y < img.Height(); ++y)
            for (int32_t x = 0; x < img.Width(); ++x) {
                if (!img.Visible(x, y)) continue;
                const TRgb c = img.At(x, y);
                // The top 5 bits of each channel: (255, 128, 7) gives 31, 16 and 0, key 32256. The
                // bin still sums the full values, so its mean is finer than the bin.
                const int32_t key = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
                TBin& bin = bins[key];
                bin.r += c.r * weight;
                bin.g += c.g * weight;
                bin.b += c.b * weight;
                bin.n += weight;
            }
    }
    struct TPoint {
        int32_t r, g, b;
        double n;
        int32_t cubeError;
    };
    std::vector<TPoint> pts;
    pts.reserve(bins.size());
    // A bin exists only once a pixel was added, so n is above zero. The map's sorted order makes
    // the palette come out the same on each run.
    for (const auto& [k, bin] : bins) {
        TPoint p{static_cast<int32_t>(std::lround(bin.r / bin.n)), static_cast<int32_t>(std::lround(bin.g / bin.n)),
                 static_cast<int32_t>(std::lround(bin.b / bin.n)), bin.n, 0};
        p.cubeError = ColourDistance(p.r, p.g, p.b, pal.Colors[Nearest(pal, p.r, p.g, p.b, CubeSize)]);
        pts.push_back(p);
    }
    const int32_t extraFirst = CubeSize, extraCount = FallbackIndex - CubeSize;
    std::vector<TRgb> extras;
    std::vector<double> err(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) err[i] = pts[i].cubeError;
    // Greedy seeds: the colour that most error rides on, then refine by a few rounds of k-means
    // over the colours that end up nearest to an extra shade.
    for (int32_t e = 0; e < extraCount && !pts.empty(); ++e) {
        size_t best = 0;
        double bestScore = -1;
        for (size_t i = 0; i < pts.size(); ++i) {
            // Weight times error: 1000 pixels off by 50 (50000) go before 10 pixels off by 4000
            // (40000).
            const double score = pts[i].n * err[i];
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (bestScore <= 0) break;
        const TRgb c{static_cast<uint8_t>(pts[best].r), static_cast<uint8_t>(pts[best].g),
                     static_cast<uint8_t>(pts[best].b)};
        extras.push_back(c);
        for (size_t i = 0; i < pts.size(); ++i)
            err[i] = std::min(err[i], static_cast<double>(ColourDistance(pts[i].r, pts[i].g, pts[i].b, c)));
    }
    for (int32_t round = 0; round < 8; ++round) {
        std::vector<TBin> sums(extras.size());
        for (const TPoint& p : pts) {
            // Starting from the cube's error leaves out points that the cube serves as well or
            // better, so they do not pull a shade away from the colours that will use it.
            int32_t bestE = -1, bestD = p.cubeError;
            for (size_t e = 0; e < extras.size(); ++e) {
                const int32_t d = ColourDistance(p.r, p.g, p.b, extras[e]);
                if (d < bestD) {
                    bestD = d;
                    bestE = static_cast<int32_t>(e);
                }
            }
            if (bestE < 0) continue;
            TBin& s = sums[bestE];
            s.r += p.r * p.n;
            s.g += p.g * p.n;
            s.b += p.b * p.n;
            s.n += p.n;
        }
        // A shade that won no points keeps its colour, which also avoids dividing by zero.
        for (size_t e = 0; e < extras.size(); ++e)
            if (sums[e].n > 0)
                extras[e] = {static_cast<uint8_t>(std::lround(sums[e].r / sums[e].n)),
                             static_cast<uint8_t>(std::lround(sums[e].g / sums[e].n)),
                             static_cast<uint8_t>(std::lround(sums[e].b / sums[e].n))};
    }
    // Unused slots and shades that landed on the key or on the cube stay as black.
    for (int32_t e = 0; e < extraCount; ++e) {
        TRgb c{0, 0, 0};
        if (e < static_cast<int32_t>(extras.size())) c = extras[e];
        // A shade equal to the key colour gives way to (254, 0, 255), so that no extra slot
        // repeats the key.
        if (c == KeyRgb) c = {254, 0, 255};
        pal.Colors[extraFirst + e] = c;
    }
    return pal;
}

// The result starts as the key everywhere, so transparent pixels are just skipped. It holds one
// index per pixel, top row first; MakeSheet8 does the turning over.
std::vector<uint8_t> MapTo8(const TArtImage& img, const TPalette8& pal, TPaletteUse use) {
    std::vector<uint8_t> out(static_cast<size_t>(img.Width()) * img.Height(), pal.Key);
    const int32_t count = FallbackIndex;
    // Saves repeated palette searches. It is keyed by the colour after the dither and local to one
    // call, because the answer depends on use and pal.
    std::map<int32_t, uint8_t> cache;
    for (int32_t y = 0; y < img.Height(); ++y)
        for (int32_t x = 0; x < img.Width(); ++x) {
            if (!img.Visible(x, y)) continue;
            const TRgb c = img.At(x, y);
            int32_t r = c.r, g = c.g, b = c.b;
            // Colours of the cube stay exact: the 8-bit floors are painted on it, and must come
            // out the same in every tile so that tiles join.
            if (use == TPaletteUse::Dither && !IsCubeColour(c)) {
                // Matrix value 0 gives -14, 8 gives 0 and 15 gives 14. The same shift on all three
                // channels changes brightness rather than hue, and as 24 is a multiple of 4 the
                // pattern runs on across tiles.
                const int32_t o = (Bayer4[y & 3][x & 3] * 2 - 15) * 14 / 15;  // about -14..14
                r = std::clamp(r + o, 0, 255);
                g = std::clamp(g + o, 0, 255);
                b = std::clamp(b + o, 0, 255);
            }
            const int32_t key = r << 16 | g << 8 | b;
            auto it = cache.find(key);
            uint8_t idx;
            if (it != cache.end()) {
                idx = it->second;
            } else {
                idx = static_cast<uint8_t>(use == TPaletteUse::Cube ? NearestOnCube(pal, r, g, b)
                                                                     : Nearest(pal, r, g, b, count));
                cache.emplace(key, idx);
            }
            out[static_cast<size_t>(y) * img.Width() + x] = idx;
        }
    return out;
}

std::vector<uint8_t> MakeSheet24(const std::vector<const TArtImage*>& pictures) {
    if (pictures.empty()) throw std::invalid_argument("empty sheet");
    const int32_t w = pictures[0]->Width(), h = pictures[0]->Height();
    const uint32_t size = static_cast<uint32_t>(w) * h * 3 * static_cast<uint32_t>(pictures.size());
    std::vector<uint8_t> v = Headers(w, h * static_cast<int32_t>(pictures.size()), 24, size, 0);
    for (const TArtImage* p : pictures) {
        if (p->Width() != w || p->Height() != h) throw std::invalid_argument("pictures of a sheet differ in size");
        // Bottom row first, and blue, green, red within a pixel, the order that DecodeSheet reads.
        for (int32_t y = h - 1; y >= 0; --y)
            for (int32_t x = 0; x < w; ++x) {
                TRgb c = KeyRgb;
                if (p->Visible(x, y)) {
                    c = p->At(x, y);
                    if (c == KeyRgb) c.r = 254;  // a visible pixel never takes the key
                }
                v.push_back(c.b);
                v.push_back(c.g);
                v.push_back(c.r);
            }
    }
    return v;
}

// The palette has to hold 256 entries, since the header places the pixels right after that many.
// Pictures follow in the order given, each already mapped to indices of pal.
std::vector<uint8_t> MakeSheet8(const std::vector<const std::vector<uint8_t>*>& pictures, int32_t width,
                                int32_t height, const TPalette8& pal) {
    if (pictures.empty()) throw std::invalid_argument("empty sheet");
    const uint32_t size = static_cast<uint32_t>(width) * height * static_cast<uint32_t>(pictures.size());
    std::vector<uint8_t> v = Headers(width, height * static_cast<int32_t>(pictures.size()), 8, size, 256);
    for (const TRgb& c : pal.Colors) {
        v.push_back(c.b);
        v.push_back(c.g);
        v.push_back(c.r);
        v.push_back(0);
    }
    for (const auto* p : pictures) {
        if (p->size() != static_cast<size_t>(width) * height) throw std::invalid_argument("picture of the wrong size");
        for (int32_t y = height - 1; y >= 0; --y)
            v.insert(v.end(), p->begin() + static_cast<ptrdiff_t>(y) * width,
                     p->begin() + static_cast<ptrdiff_t>(y + 1) * width);
    }
    return v;
}

std::vector<TDataEntry> MakeSpriteSheetEntries(const TArtSet& set) {
    const TPalette8 pal = BuildPalette8(set);
    std::vector<std::vector<uint8_t>> mapped(ArtImageCount);
    // All pictures are mapped with the one palette, so an index means the same colour in each
    // 8-bit sheet.
    for (int32_t i = 0; i < ArtImageCount; ++i) mapped[i] = MapTo8(set.Picture8(i), pal, set.Use[i]);

    std::vector<TDataEntry> e24, e8;
    for (const TSheetInfo& info : SheetInfos) {
        std::vector<const TArtImage*> p24;
        std::vector<const std::vector<uint8_t>*> p8;
        // From Last down to First: in a bottom-up bitmap the first picture then ends up on top.
        // Image i of the sprite sheet starts (351 - i) * 576 pixels in, so image 350 starts at
        // 576.
        for (int32_t i = info.Last; i >= info.First; --i) {
            p24.push_back(&set.Images[i]);
            p8.push_back(&mapped[i]);
        }
        // Uncompressed: the game reads the pictures straight from the sheet.
        e24.push_back({std::string("Sprites\\") + info.Name24, MakeSheet24(p24), false});
        e8.push_back({std::string("Sprites\\") + info.Name8, MakeSheet8(p8, info.Width, info.Height, pal), false});
    }
    for (auto& e : e8) e24.push_back(std::move(e));
    return e24;
}

std::vector<TDecodedPicture> DecodeSheet(const std::vector<uint8_t>& data, const TSheetInfo& info,
                                         const std::array<TRgb, 256>* palette, int32_t key8, TRgb key24) {
    const uint32_t bitCount = Get32(data, 28) & 0xffff;
    const uint32_t clrUsed = Get32(data, 46);
    const size_t bpp = bitCount == 8 ? 1 : 3;
    // The pixels are located from the colour count, not from the header's offset field, so an
    // 8-bit sheet must state its count: 256 gives 1078, while 0 would give 54.
    size_t at = 54 + (bitCount == 8 ? 4 * static_cast<size_t>(clrUsed) : 0);
    std::vector<TDecodedPicture> out;
    for (int32_t i = info.Last; i >= info.First; --i) {
        TDecodedPicture pic{TArtImage(info.Width, info.Height), i};
        const size_t bytes = static_cast<size_t>(info.Width) * info.Height * bpp;
        // Checked for the whole picture at once, as the loops below index data without a test.
        if (at + bytes > data.size()) throw std::runtime_error(std::string("sheet too short: ") + info.Name24);
        for (int32_t y = info.Height - 1; y >= 0; --y)
            for (int32_t x = 0; x < info.Width; ++x) {
                if (bpp == 1) {
                    const uint8_t idx = data[at++];
                    // Key pixels are left unset and so stay transparent; without a palette the
                    // whole picture does.
                    if (idx != key8 && palette) pic.Image.Set(x, y, (*palette)[idx]);
                } else {
                    const TRgb c{data[at + 2], data[at + 1], data[at]};
                    at += 3;
                    if (!(c == key24)) pic.Image.Set(x, y, c);
                }
            }
        out.push_back(std::move(pic));
    }
    return out;
}

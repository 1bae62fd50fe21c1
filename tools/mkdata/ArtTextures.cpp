// The ten maze textures: five wall tiles, the floor, the floor with a dot and with a power dot.
//
// The game builds a wall cell from quarters of different wall tiles, each pasted at its own place
// in the cell, so every quarter must join any neighbour the rule can put beside it. The walls are
// therefore painted from a distance field: in each quarter the depth into the wall depends only on
// the quarter's piece (solid, vertical, horizontal, inner or outer corner), and every piece gives
// the same depths on the lines where quarters meet. The wall face is a pattern that repeats every
// 24 pixels, so cells join as well.
//
// Each texture has a floor of its own. The game pastes the 12 by 12 centres of the dot tiles, and
// of the floor over an eaten dot, at half-cell places, so a floor repeats every 12 pixels; it is
// painted a whole pixel at a time, so that every tile shows exactly the same floor wherever it is
// uncovered. At 8 bits the floor is painted apart, on colours of the cube only: the sheet keeps
// those exact, so the 8-bit tiles join as well.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "ArtSet.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
const TVec ToLight = Normalized({-0.6f, -0.8f});

struct TWallLook {
    float Margin = 2;        // floor between the wall's edge and the cell's edge
    float OuterRadius = 5;   // rounding of outer corners (at most 12 - Margin)
    float InnerRadius = 2;   // rounding of inner corners (at most Margin)
    float Bevel = 3.5f;      // width of the lit rim
    float BevelLight = 0.45f;
    float Gloss = 0.0f;      // a bright line along lit edges
    float OutlineWidth = 1.0f;
    TColorF Outline = Rgb(0, 0, 0);
    float EdgeNoise = 0;     // roughness of the edge, in pixels
    int32_t EdgeCells = 6;
    int32_t Seed = 1;
    std::function<TColorF(float x, float y)> Face;  // the wall's face, repeating every 24 pixels
    // The floor by pixel, repeating every 12 pixels: at 24 bits, and on the colour cube for 8 bits.
    std::function<TColorF(int32_t x, int32_t y)> Floor;
    std::function<TRgb(int32_t x, int32_t y)> Floor8;
    TColorF Dot = Rgb(255, 230, 180);
    TColorF Power = Rgb(255, 180, 60);
};

struct TDepth {
    float D;   // depth into the wall; negative on the floor
    TVec Grad; // direction of growing depth
};

// Depth in the frame of quarter 0 (top right): the horizontal neighbour lies right, the vertical
// one above. u, v are pixel coordinates in the cell.
TDepth QuarterDepth(int32_t piece, float u, float v, const TWallLook& w) {
    const float px = 24 - w.Margin, py = w.Margin;
    switch (piece) {
    case ttSolid:
        return {1000, {0, 0}};
    case ttVertical:
        return {px - u, {-1, 0}};
    case ttHorizontal:
        return {v - py, {0, 1}};
    case ttInnerCorner: {
        const float rf = w.InnerRadius;
        const float a = std::max(0.0f, px + rf - u), b = std::max(0.0f, v - (py - rf));
        const float dist = std::sqrt(a * a + b * b);
        if (dist < 1e-5f) return {-rf, {0, 0}};
        return {dist - rf, {-a / dist, b / dist}};
    }
    default: {  // outer corner
        const float r = w.OuterRadius;
        const float cx = px - r, cy = py + r;
        if (u > cx && v < cy) {
            const TVec out{u - cx, v - cy};
            const float dist = Len(out);
            if (dist < 1e-5f) return {r, {0, 0}};
            return {r - dist, out * (-1.0f / dist)};
        }
        if (u > cx) return {px - u, {-1, 0}};
        if (v < cy) return {v - py, {0, 1}};
        const float du = px - u, dv = v - py;
        return du < dv ? TDepth{du, {-1, 0}} : TDepth{dv, {0, 1}};
    }
    }
}

// Depth at a point of the cell for a tile whose four quarters are all `piece`.
TDepth CellDepth(int32_t piece, float x, float y, const TWallLook& w) {
    const bool right = x >= 12, bottom = y >= 12;
    const float u = right ? x : 24 - x, v = bottom ? 24 - y : y;
    TDepth d = QuarterDepth(piece, u, v, w);
    if (!right) d.Grad.x = -d.Grad.x;
    if (bottom) d.Grad.y = -d.Grad.y;
    return d;
}

// The depth with the edge's roughness, as the wall is painted by.
TDepth RoughDepth(int32_t piece, float x, float y, const TWallLook& w) {
    TDepth d = CellDepth(piece, x, y, w);
    if (w.EdgeNoise > 0 && d.D < w.Bevel + w.EdgeNoise * 2) {
        auto n = [&](float a, float b) {
            return (PeriodicFractalNoise(a, b, 24, w.EdgeCells, 2, w.Seed + 900) - 0.5f) * 2 * w.EdgeNoise;
        };
        d.D += n(x, y);
        const float gx = (n(x + 0.3f, y) - n(x - 0.3f, y)) / 0.6f, gy = (n(x, y + 0.3f) - n(x, y - 0.3f)) / 0.6f;
        d.Grad = Normalized(d.Grad + TVec{gx, gy} * 0.6f);
    }
    return d;
}

// The wall at a point of the cell; false where the point lies on the floor.
bool WallColour(int32_t piece, float x, float y, const TWallLook& w, TColorF& c) {
    const TDepth d = RoughDepth(piece, x, y, w);
    if (d.D < 0) return false;
    if (d.D < w.OutlineWidth) {
        c = w.Outline;
        return true;
    }
    c = w.Face(x, y);
    if (d.D < w.Bevel) {
        const float t = 1 - (d.D - w.OutlineWidth) / (w.Bevel - w.OutlineWidth);
        const float slope = t * t * (3 - 2 * t);
        const float lit = Dot(d.Grad * -1.0f, ToLight);
        c = c * (1 + w.BevelLight * slope * lit * 1.4f - 0.08f * slope);
        if (w.Gloss > 0 && lit > 0.2f) {
            const float g = std::exp(-std::pow((d.D - w.OutlineWidth - 0.9f) / 0.6f, 2.0f));
            c = Mix(c, TColorF(1, 1, 1), Clamp01(w.Gloss * g * lit));
        }
    }
    return true;
}

// A dot (1) or a power dot (2) over the floor colour `floor` at a point of the cell; false where
// neither reaches, which is everywhere outside the cell's 12 by 12 centre.
bool DotColour(int32_t dot, float x, float y, const TWallLook& w, const TColorF& floor, TColorF& c) {
    const TVec p{x - 12, y - 12};
    const float r = Len(p);
    if (dot == 1) {
        if (r > 2.2f) return false;
        c = w.Dot * (0.8f + 0.25f * Clamp01(1 - Len(p - TVec{-0.7f, -0.7f}) / 2.2f));
        if (Len(p - TVec{-0.6f, -0.6f}) < 0.7f) c = Lighten(c, 0.6f);
        return true;
    }
    const float R = 4.4f;
    if (r > R) {
        // a soft halo that fades out well inside the 12 x 12 centre square
        const float h = Clamp01(1 - (r - R) / 1.6f);
        if (h <= 0) return false;
        c = floor + w.Power * (0.35f * h * h);
        return true;
    }
    const TVec n = p * (1.0f / R);
    const float nz = std::sqrt(std::max(0.0f, 1 - Dot(n, n)));
    const float diffuse = std::max(0.0f, -0.45f * n.x - 0.6f * n.y + 0.66f * nz);
    c = Mix(w.Power * (0.45f + 0.75f * diffuse), TColorF(1, 1, 1),
            Clamp01(std::pow(std::max(0.0f, -0.3f * n.x - 0.4f * n.y + 0.87f * nz), 24.0f)));
    return true;
}

// Helpers for the faces.
int32_t Wrap24(float v) {
    int32_t i = static_cast<int32_t>(std::floor(v)) % 24;
    return i < 0 ? i + 24 : i;
}
float PixelHash(float x, float y, int32_t seed) { return Hash01(Wrap24(x), Wrap24(y), seed); }

// Lizard scales: centres on rows 6 apart, 8 apart along a row, every other row shifted by 4, so
// that the pattern repeats every 24 pixels; distances are measured a little flattened.
struct TLizardScale {
    TVec Centre;
    float F1 = 1e9f, F2 = 1e9f;
};
TLizardScale NearestLizardScale(float x, float y) {
    TLizardScale s;
    const int32_t row0 = static_cast<int32_t>(std::floor((y - 3) / 6));
    for (int32_t row = row0 - 1; row <= row0 + 2; ++row) {
        const float cy = 6.0f * row + 3;
        const float off = (((row % 2) + 2) % 2) * 4.0f;
        const int32_t k0 = static_cast<int32_t>(std::floor((x - off - 4) / 8));
        for (int32_t k = k0 - 1; k <= k0 + 2; ++k) {
            const float cx = 8.0f * k + 4 + off;
            const float d = Len(TVec{(x - cx) * 0.8f, y - cy});
            if (d < s.F1) {
                s.F2 = s.F1;
                s.F1 = d;
                s.Centre = {cx, cy};
            } else if (d < s.F2) {
                s.F2 = d;
            }
        }
    }
    return s;
}

// Floors: x and y are pixels of the cell, the floor repeats every 12.
int32_t Wrap12(int32_t v) { return ((v % 12) + 12) % 12; }
float FloorHash(int32_t x, int32_t y, int32_t seed) { return Hash01(Wrap12(x), Wrap12(y), seed); }
// Smooth noise that repeats every 12 pixels, sampled at the pixel's centre.
float FloorNoise(int32_t x, int32_t y, int32_t cells, int32_t seed) {
    return PeriodicFractalNoise(Wrap12(x) + 0.5f, Wrap12(y) + 0.5f, 12, cells, 2, seed);
}
constexpr TRgb Black8{0, 0, 0};
// An ordered pattern for the 8-bit floors: true on `share` of the pixels (0..1), spread evenly.
bool Ordered8(int32_t x, int32_t y, float share) {
    static constexpr int32_t Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (Bayer[Wrap12(y) & 3][Wrap12(x) & 3] + 0.5f) / 16.0f < share;
}
// Earth, sand, gravel: a mottle between two colours, with darker and lighter grains on the given
// shares of the pixels.
TColorF GrainyFloor(int32_t x, int32_t y, const TColorF& a, const TColorF& b, int32_t cells, int32_t seed,
                    float darkGrains, float lightGrains) {
    const TColorF c = Mix(a, b, FloorNoise(x, y, cells, seed));
    const float h = FloorHash(x, y, seed + 1);
    if (h < darkGrains) return c * 0.6f;
    if (h > 1 - lightGrains) return Lighten(c, 0.1f);
    return c;
}
// The same on the cube: black with the mottle's share (`share` and up) of pixels in `c1`, or in
// `c2` for `second` of them; the dark grains stay black.
TRgb GrainyFloor8(int32_t x, int32_t y, int32_t cells, int32_t seed, float darkGrains, float share, TRgb c1,
                  TRgb c2, float second) {
    if (FloorHash(x, y, seed + 1) < darkGrains || !Ordered8(x, y, share + 0.35f * FloorNoise(x, y, cells, seed)))
        return Black8;
    return FloorHash(x, y, seed + 2) < second ? c2 : c1;
}
// Tread plate: a short bar across each 6 by 6 square, turned the other way in the next square;
// 1 its lit side, 2 its shadow, 0 the plate.
int32_t TreadPlate(int32_t x, int32_t y) {
    const int32_t u = Wrap12(x) % 6, v = Wrap12(y) % 6;
    const bool turned = ((Wrap12(x) / 6 + Wrap12(y) / 6) & 1) != 0;
    const int32_t a = turned ? 5 - u : u;  // along the bar's diagonal
    const int32_t d = a - v;                // across it
    if (u == 0 || u == 5 || v == 0 || v == 5) return 0;
    if (d == 0) return 1;
    if (d == -1) return 2;
    return 0;
}

TWallLook Dirt() {
    TWallLook w;
    w.Seed = 11;
    w.Margin = 2;
    w.OuterRadius = 6;
    w.Bevel = 4;
    w.BevelLight = 0.5f;
    w.EdgeNoise = 0.8f;
    w.EdgeCells = 8;
    w.Outline = Rgb(40, 24, 12);
    w.Face = [](float x, float y) {
        const float n = PeriodicFractalNoise(x, y, 24, 3, 3, 12);
        TColorF c = Mix(Rgb(86, 54, 28), Rgb(152, 102, 56), n);
        const TCellular cell = PeriodicCellular(x, y, 24, 4, 0.9f, 13);
        if (Hash01(cell.CellId, 0, 14) < 0.4f && cell.F1 < 1.45f) {
            const TVec d = TVec{x, y} - cell.Nearest;
            const float lit = Clamp01(0.5f - 0.45f * (d.x + d.y));
            c = Mix(Rgb(120, 104, 84), Rgb(196, 178, 150), lit);
        }
        const float h = PixelHash(x, y, 15);
        if (h < 0.07f) c = c * 0.7f;
        else if (h > 0.96f) c = Lighten(c, 0.18f);
        return c;
    };
    w.Dot = Rgb(250, 226, 170);
    w.Power = Rgb(255, 168, 48);
    // packed earth with grit
    w.Floor = [](int32_t x, int32_t y) { return GrainyFloor(x, y, Rgb(24, 15, 8), Rgb(42, 28, 15), 3, 16, 0.1f, 0.07f); };
    w.Floor8 = [](int32_t x, int32_t y) {
        return GrainyFloor8(x, y, 3, 16, 0.1f, 0.3f, TRgb{51, 0, 0}, TRgb{51, 51, 0}, 0.4f);
    };
    return w;
}

TWallLook DragonScales() {
    TWallLook w;
    w.Seed = 21;
    w.Margin = 2;
    w.OuterRadius = 5;
    w.Bevel = 3;
    w.BevelLight = 0.5f;
    w.Gloss = 0.35f;
    w.Outline = Rgb(6, 14, 34);
    w.Face = [](float x, float y) {
        // Rows of overlapping round scales pointing down: each point shows the scale of the
        // highest row that covers it.
        const float rs = 4.8f;
        const int32_t row0 = static_cast<int32_t>(std::floor(y / 6.0f));
        for (int32_t row = row0 - 1; row <= row0 + 1; ++row) {
            const float cy = row * 6.0f;
            const float off = ((row % 2) + 2) % 2 * 4.0f;
            const int32_t k0 = static_cast<int32_t>(std::floor((x - off) / 8.0f));
            for (int32_t k = k0 - 1; k <= k0 + 1; ++k) {
                const float cx = k * 8.0f + off + 4.0f;
                const TVec d{x - cx, y - cy};
                const float dist = Len(d);
                if (dist >= rs || d.y < -2.5f) continue;
                if (rs - dist < 0.9f) return Rgb(8, 22, 48);
                const float t = Clamp01((d.y + 2.5f) / (rs + 2.5f));
                TColorF c = Mix(Rgb(16, 48, 96), Rgb(64, 168, 196), t);
                if (rs - dist < 1.8f) c = Mix(c, Rgb(150, 226, 214), 0.5f);
                if (std::fabs(d.x) < 0.7f && d.y > -1) c = Lighten(c, 0.12f);
                return c;
            }
        }
        return Rgb(8, 22, 48);
    };
    w.Dot = Rgb(206, 244, 255);
    w.Power = Rgb(96, 220, 255);
    // the dragon's deep blue lair
    w.Floor = [](int32_t x, int32_t y) {
        TColorF c = Mix(Rgb(4, 8, 22), Rgb(10, 20, 44), FloorNoise(x, y, 2, 24));
        if (FloorHash(x, y, 25) > 0.96f) c = Mix(c, Rgb(40, 90, 110), 0.5f);
        return c;
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        if (FloorHash(x, y, 25) > 0.96f) return TRgb{0, 51, 51};
        return Ordered8(x, y, 0.3f + 0.4f * FloorNoise(x, y, 2, 24)) ? TRgb{0, 0, 51} : Black8;
    };
    return w;
}

TWallLook Gothic() {
    TWallLook w;
    w.Seed = 31;
    w.Margin = 2;
    w.OuterRadius = 3;
    w.InnerRadius = 1;
    w.Bevel = 3;
    w.BevelLight = 0.55f;
    w.Outline = Rgb(16, 14, 22);
    w.Face = [](float x, float y) {
        // A blind arcade: a pointed arch in each cell, carved into smooth ashlar, with a dim
        // glow of glass deep inside. Few, large shapes: the maze stays calm at play scale.
        const float cx = 12, sy = 11, hw = 4;  // springing line and half width of the arch
        const float lx = x - cx;
        auto arch = [&](float grow) {  // inside the arch's outline grown by `grow`
            const float h = hw + grow;
            if (std::fabs(lx) > h || y > 20.0f + grow) return false;
            if (y >= sy) return true;
            const float r = 2 * h;
            return Len(TVec{x - (cx + h), y - sy}) <= r && Len(TVec{x - (cx - h), y - sy}) <= r;
        };
        if (arch(-1.0f)) {
            // the recess, darker towards its top, with a faint glow of coloured glass
            const float t = Clamp01((y - 5) / 15);
            TColorF c = Mix(Rgb(20, 16, 34), Rgb(58, 30, 72), t);
            if (std::fabs(lx) < 1.5f && y > 8 && y < 18) c = Mix(c, Rgb(120, 40, 70), 0.35f);
            return c;
        }
        if (arch(0)) return lx < 0 || y < sy - 2 ? Rgb(40, 36, 54) : Rgb(28, 25, 38);  // the reveal
        if (arch(1.0f)) return lx < 0 ? Rgb(168, 162, 186) : Rgb(118, 112, 134);   // the moulding
        // Ashlar: courses 8 high, stones 12 long, every other course shifted by 6.
        const int32_t course = static_cast<int32_t>(std::floor(y / 8.0f));
        const float off = (((course % 2) + 2) % 2) * 6.0f;
        const float sx = x - off;
        const int32_t stone = static_cast<int32_t>(std::floor(sx / 12.0f));
        const float fx = sx - stone * 12.0f, fy = y - course * 8.0f;
        if (fy < 1.0f || fx < 1.0f) return Rgb(62, 58, 76);
        const float v = Hash01(((stone % 2) + 2) % 2, ((course % 3) + 3) % 3, 32);
        TColorF c = Mix(Rgb(96, 92, 114), Rgb(112, 106, 130), v);
        if (fy < 2.0f || fx < 2.0f) c = Lighten(c, 0.1f);
        return c;
    };
    w.Dot = Rgb(236, 232, 255);
    w.Power = Rgb(255, 90, 110);
    // a harlequin floor of dark slate
    w.Floor = [](int32_t x, int32_t y) {
        const float d = std::fabs(Wrap12(x) - 5.5f) + std::fabs(Wrap12(y) - 5.5f);
        if (std::fabs(d - 6) < 0.6f) return Rgb(15, 14, 21);
        return d < 6 ? Rgb(31, 29, 42) : Rgb(22, 20, 30);
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        const float d = std::fabs(Wrap12(x) - 5.5f) + std::fabs(Wrap12(y) - 5.5f);
        if (std::fabs(d - 6) < 0.6f) return Black8;
        if (d < 6) return Ordered8(x, y, 0.5f) ? TRgb{0, 0, 51} : Black8;
        return Black8;
    };
    return w;
}

// A face lit by its own relief: h gives the height, repeating every 24 pixels.
struct TRelief {
    float Diffuse;   // 0..1
    float Specular;  // 0..1
};
TRelief Relief(const std::function<float(float, float)>& h, float x, float y, float strength, float shininess) {
    const float e = 0.35f;
    const float hx = (h(x + e, y) - h(x - e, y)) / (2 * e), hy = (h(x, y + e) - h(x, y - e)) / (2 * e);
    float nx = -hx * strength, ny = -hy * strength, nz = 1;
    const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= l, ny /= l, nz /= l;
    const float diffuse = std::max(0.0f, -0.45f * nx - 0.6f * ny + 0.66f * nz);
    const float spec = std::pow(std::max(0.0f, -0.26f * nx - 0.36f * ny + 0.9f * nz), shininess);
    return {diffuse, spec};
}

TWallLook GreenStuff() {
    TWallLook w;
    w.Seed = 41;
    w.Margin = 2;
    w.OuterRadius = 8;
    w.InnerRadius = 2;
    w.Bevel = 4;
    w.BevelLight = 0.6f;
    w.Gloss = 0.9f;
    w.EdgeNoise = 0.7f;
    w.EdgeCells = 4;
    w.Outline = Rgb(6, 40, 4);
    w.Face = [](float x, float y) {
        // wet slime: smooth lumps that catch the light, and bubbles rising through it
        auto h = [](float a, float b) { return PeriodicFractalNoise(a, b, 24, 2, 2, 42) * 6.0f; };
        const TRelief r = Relief(h, x, y, 1.6f, 40.0f);
        const float depth = PeriodicFractalNoise(x, y, 24, 3, 2, 45);
        TColorF c = Mix(Rgb(18, 92, 8), Rgb(126, 232, 30), Clamp01(0.25f + 0.8f * r.Diffuse * (0.6f + 0.5f * depth)));
        const TCellular b = PeriodicCellular(x, y, 24, 3, 0.8f, 43);
        const float br = 1.4f + 1.1f * Hash01(b.CellId, 1, 44);
        if (Hash01(b.CellId, 0, 44) < 0.5f && b.F1 < br) {
            const TVec d = TVec{x, y} - b.Nearest;
            c = Mix(c, Rgb(190, 255, 120), 0.3f);
            if (b.F1 > br - 0.55f) c = Mix(c, Rgb(220, 255, 170), 0.6f);  // the bubble's skin
            if (Len(d - TVec{-0.5f, -0.5f}) < 0.55f) c = Rgb(250, 255, 235);
        }
        return Mix(c, TColorF(1, 1, 1), Clamp01(r.Specular * 0.9f));
    };
    w.Dot = Rgb(228, 255, 170);
    w.Power = Rgb(150, 255, 60);
    // dark ground flecked with ooze
    w.Floor = [](int32_t x, int32_t y) {
        const float h = FloorHash(x, y, 46);
        if (h > 0.97f) return Rgb(34, 80, 12);
        if (h > 0.87f) return Rgb(14, 34, 8);
        return h < 0.25f ? Rgb(4, 9, 3) : Rgb(7, 15, 5);
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        const float h = FloorHash(x, y, 46);
        return h > 0.87f || (h > 0.25f && Ordered8(x, y, 0.2f)) ? TRgb{0, 51, 0} : Black8;
    };
    return w;
}

TWallLook Lawn() {
    TWallLook w;
    w.Seed = 51;
    w.Margin = 1.5f;
    w.OuterRadius = 6;
    w.InnerRadius = 1.5f;
    w.Bevel = 3;
    w.BevelLight = 0.45f;
    w.EdgeNoise = 0.9f;
    w.EdgeCells = 12;  // tufts every two pixels
    w.Outline = Rgb(16, 60, 10);
    w.Face = [](float x, float y) {
        // a mown lawn: diagonal stripes, short blades with light tips, a few daisies
        const bool stripe = Wrap24(x + y) < 12;
        const int32_t col = Wrap24(x);
        const float phase = Hash01(col, 0, 52) * 24;
        const float len = Hash01(col, 1, 52) > 0.5f ? 4.0f : 6.0f;  // both divide 24
        const float t = std::fmod(y + phase + 240.0f, len) / len;
        const TColorF dark = stripe ? Rgb(52, 132, 30) : Rgb(36, 104, 24);
        const TColorF light = stripe ? Rgb(136, 210, 70) : Rgb(96, 172, 50);
        TColorF c = Mix(dark, light, t * t);
        const TCellular f = PeriodicCellular(x, y, 24, 4, 0.8f, 53);
        if (Hash01(f.CellId, 0, 54) < 0.1f) {
            if (f.F1 < 0.7f) c = Rgb(255, 214, 40);
            else if (f.F1 < 1.6f) c = Rgb(252, 252, 244);
        }
        return c;
    };
    w.Dot = Rgb(255, 255, 224);
    w.Power = Rgb(255, 92, 140);
    // mown grass in diagonal stripes, in the shade of the hedges
    w.Floor = [](int32_t x, int32_t y) {
        const bool stripe = Wrap12(x + y) < 6;
        TColorF c = stripe ? Rgb(14, 40, 10) : Rgb(8, 27, 7);
        const float h = FloorHash(x, y, 55);
        if (h < 0.15f) c = c * 0.7f;
        else if (h > 0.9f) c = Lighten(c, 0.06f);
        return c;
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        const bool stripe = Wrap12(x + y) < 6;
        return Ordered8(x, y, stripe ? 0.62f : 0.3f) ? TRgb{0, 51, 0} : Black8;
    };
    return w;
}

TWallLook Lizard() {
    TWallLook w;
    w.Seed = 61;
    w.Margin = 2;
    w.OuterRadius = 6;
    w.Bevel = 3;
    w.BevelLight = 0.45f;
    w.Outline = Rgb(44, 34, 12);
    w.Face = [](float x, float y) {
        // A desert lizard's hide: domed scales packed in offset rows, each scale one tone, the
        // darker ones making chevron bands along the body.
        const TLizardScale s = NearestLizardScale(x, y);
        if (s.F2 - s.F1 < 0.7f) return Rgb(60, 34, 14);  // the seams between scales
        // the band a scale belongs to, by its centre: chevrons pointing up the wall
        const float cx = std::fmod(s.Centre.x + 240.0f, 24.0f);
        const float chevron = std::fmod(s.Centre.y + std::fabs(cx - 12) + 240.0f, 24.0f);
        const float tone = Hash01(Wrap24(s.Centre.x), Wrap24(s.Centre.y), 62);
        TColorF c;
        if (chevron < 8) c = Mix(Rgb(128, 72, 34), Rgb(150, 88, 40), tone);        // the dark band
        else if (chevron < 14) c = Mix(Rgb(238, 196, 120), Rgb(248, 212, 140), tone);  // its pale edge
        else c = Mix(Rgb(206, 146, 70), Rgb(222, 162, 84), tone);
        // the dome of the scale, lit from the top left
        const TVec d{(x - s.Centre.x) / 4.0f, (y - s.Centre.y) / 3.0f};
        const float lit = -Dot(d, ToLight);
        c = c * (0.9f + 0.32f * lit - 0.18f * Dot(d, d));
        if (Len(d - TVec{-0.35f, -0.4f}) < 0.22f) c = Lighten(c, 0.45f);  // the glint
        return c;
    };
    w.Dot = Rgb(255, 250, 220);
    w.Power = Rgb(120, 255, 90);
    // warm sand in the dusk
    w.Floor = [](int32_t x, int32_t y) { return GrainyFloor(x, y, Rgb(30, 24, 12), Rgb(44, 34, 18), 4, 68, 0.12f, 0.08f); };
    w.Floor8 = [](int32_t x, int32_t y) {
        return GrainyFloor8(x, y, 4, 68, 0.12f, 0.35f, TRgb{51, 51, 0}, TRgb{51, 0, 0}, 0.2f);
    };
    return w;
}

TWallLook RedChecks() {
    TWallLook w;
    w.Seed = 71;
    w.Margin = 2;
    w.OuterRadius = 4;
    w.Bevel = 3;
    w.BevelLight = 0.5f;
    w.Gloss = 0.6f;
    w.Outline = Rgb(56, 4, 10);
    w.Face = [](float x, float y) {
        const int32_t cx = Wrap24(x) / 6, cy = Wrap24(y) / 6;
        const float fx = x - std::floor(x / 6) * 6, fy = y - std::floor(y / 6) * 6;
        const bool red = ((cx + cy) & 1) == 0;
        TColorF c = red ? Rgb(222, 40, 40) : Rgb(122, 14, 24);
        c = c * (1.08f - 0.03f * (fx + fy));
        return c;
    };
    w.Dot = Rgb(255, 250, 240);
    w.Power = Rgb(255, 232, 96);
    // the checks again, dark
    w.Floor = [](int32_t x, int32_t y) {
        const bool dark = ((Wrap12(x) / 6 + Wrap12(y) / 6) & 1) != 0;
        return dark ? Rgb(16, 3, 5) : Rgb(32, 7, 9);
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        const bool dark = ((Wrap12(x) / 6 + Wrap12(y) / 6) & 1) != 0;
        return Ordered8(x, y, dark ? 0.2f : 0.5f) ? TRgb{51, 0, 0} : Black8;
    };
    return w;
}

TWallLook Rock() {
    TWallLook w;
    w.Seed = 81;
    w.Margin = 2;
    w.OuterRadius = 5;
    w.InnerRadius = 2;
    w.Bevel = 3.5f;
    w.BevelLight = 0.5f;
    w.EdgeNoise = 1.2f;
    w.EdgeCells = 6;
    w.Outline = Rgb(30, 28, 26);
    w.Face = [](float x, float y) {
        const TCellular f = PeriodicCellular(x, y, 24, 3, 0.9f, 82);
        if (f.F2 - f.F1 < 0.6f) return Rgb(44, 40, 36);
        // each stone a facet tilted its own way
        const float a = Hash01(f.CellId, 0, 83) * 2 * Pi;
        const TVec tilt{std::cos(a), std::sin(a)};
        const TVec d = TVec{x, y} - f.Nearest;
        const float shade = 0.9f + 0.05f * Dot(d, tilt) + 0.1f * Dot(Normalized(d), ToLight) * Clamp01(Len(d) / 3);
        const float tone = Hash01(f.CellId, 1, 83);
        TColorF c = Mix(Rgb(104, 100, 94), Rgb(150, 142, 128), tone);
        c = c * (shade * (0.86f + 0.28f * PeriodicFractalNoise(x, y, 24, 6, 2, 84)));
        return c;
    };
    w.Dot = Rgb(236, 232, 220);
    w.Power = Rgb(255, 196, 96);
    // gravel
    w.Floor = [](int32_t x, int32_t y) { return GrainyFloor(x, y, Rgb(20, 19, 18), Rgb(32, 30, 28), 4, 85, 0.18f, 0.14f); };
    w.Floor8 = [](int32_t x, int32_t y) {
        return GrainyFloor8(x, y, 4, 85, 0.18f, 0.05f, TRgb{51, 51, 51}, TRgb{51, 51, 51}, 0);
    };
    return w;
}

TWallLook Studs() {
    TWallLook w;
    w.Seed = 91;
    w.Margin = 2;
    w.OuterRadius = 4;
    w.Bevel = 3;
    w.BevelLight = 0.65f;
    w.Gloss = 0.7f;
    w.Outline = Rgb(20, 24, 30);
    w.Face = [](float x, float y) {
        // brushed steel with brass studs every 8 pixels
        const float brush = Hash01(Wrap24(y), 0, 92);
        TColorF c = Mix(Rgb(84, 94, 110), Rgb(112, 122, 138), 0.5f * brush + 0.5f * PeriodicValueNoise(x, y, 24, 6, 93));
        const float sx = std::floor(x / 8) * 8 + 4, sy = std::floor(y / 8) * 8 + 4;
        const TVec d{x - sx, y - sy};
        const float r = Len(d);
        if (r < 2.4f) {
            const TVec n = d * (1 / 2.4f);
            const float nz = std::sqrt(std::max(0.0f, 1 - Dot(n, n)));
            const float diffuse = std::max(0.0f, -0.45f * n.x - 0.6f * n.y + 0.66f * nz);
            TColorF s = Rgb(196, 150, 56) * (0.45f + 0.75f * diffuse);
            if (Len(d - TVec{-0.8f, -0.8f}) < 0.7f) s = Rgb(255, 246, 200);
            return s;
        }
        if (r < 3.2f && d.x + d.y > 0) return c * 0.6f;  // the stud's shadow
        return c;
    };
    w.Dot = Rgb(224, 236, 255);
    w.Power = Rgb(80, 240, 255);
    // dark tread plate: raised bars, turned every other way
    w.Floor = [](int32_t x, int32_t y) {
        switch (TreadPlate(x, y)) {
            case 1: return Rgb(46, 50, 60);
            case 2: return Rgb(10, 11, 14);
            default: return Rgb(22, 24, 30);
        }
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        switch (TreadPlate(x, y)) {
            case 1: return TRgb{51, 51, 51};
            case 2: return Black8;
            default: return Ordered8(x, y, 0.3f) ? TRgb{0, 0, 51} : Black8;
        }
    };
    return w;
}

TWallLook PurpleStuff() {
    TWallLook w;
    w.Seed = 101;
    w.Margin = 2;
    w.OuterRadius = 7;
    w.InnerRadius = 2;
    w.Bevel = 3.5f;
    w.BevelLight = 0.55f;
    w.Gloss = 0.6f;
    w.Outline = Rgb(28, 4, 44);
    w.Face = [](float x, float y) {
        // glossy marbled goo: swirling ridges that catch the light, flecked with glitter
        auto ridge = [](float a, float b) {
            const float t = PeriodicFractalNoise(a, b, 24, 2, 3, 102);
            return std::fabs(std::sin((a + b + 14 * t) * 2 * Pi / 12));
        };
        const float v = ridge(x, y);
        const TRelief r = Relief([&](float a, float b) { return ridge(a, b) * 2.2f; }, x, y, 1.0f, 30.0f);
        TColorF c = Mix(Rgb(54, 10, 88), Rgb(182, 88, 226), std::pow(v, 0.7f));
        c = c * (0.7f + 0.5f * r.Diffuse);
        c = Mix(c, Rgb(255, 220, 255), Clamp01(r.Specular * 0.8f));
        if (PixelHash(x, y, 103) < 0.02f) c = Rgb(255, 226, 250);
        return c;
    };
    w.Dot = Rgb(255, 226, 255);
    w.Power = Rgb(255, 150, 230);
    // dark violet goo underfoot
    w.Floor = [](int32_t x, int32_t y) {
        return Mix(Rgb(12, 3, 20), Rgb(30, 8, 44), SmoothStep(0.3f, 0.8f, FloorNoise(x, y, 3, 104)));
    };
    w.Floor8 = [](int32_t x, int32_t y) {
        return Ordered8(x, y, 0.2f + 0.45f * SmoothStep(0.3f, 0.8f, FloorNoise(x, y, 3, 104))) ? TRgb{51, 0, 51}
                                                                                                : Black8;
    };
    return w;
}

const std::array<TWallLook, TextureCount>& Looks() {
    static const std::array<TWallLook, TextureCount> looks = {Dirt(),  DragonScales(), Gothic(), GreenStuff(), Lawn(),
                                                              Lizard(), RedChecks(),  Rock(),   Studs(),      PurpleStuff()};
    return looks;
}

}  // namespace

TWallDepth WallDepthAt(int32_t texture, int32_t piece, float x, float y) {
    const TDepth d = RoughDepth(piece, x, y, Looks().at(static_cast<size_t>(texture)));
    return {d.D, d.Grad};
}

float WallFlatDepth(int32_t texture) {
    const TWallLook& w = Looks().at(static_cast<size_t>(texture));
    return std::max(w.Bevel, w.OutlineWidth);
}

void PaintTextures(TArtSet& set) {
    const auto& looks = Looks();
    constexpr int32_t ss = 4;  // samples per pixel along each axis
    for (int32_t t = 0; t < TextureCount; ++t) {
        const TWallLook& w = looks[static_cast<size_t>(t)];
        for (int32_t k = 0; k < 8; ++k) {
            TArtImage img(24, 24), img8(24, 24);
            for (int32_t y = 0; y < 24; ++y)
                for (int32_t x = 0; x < 24; ++x) {
                    const TColorF floor = w.Floor(x, y);
                    const TRgb f8 = w.Floor8(x, y);
                    const TColorF floor8 = Rgb(f8.r, f8.g, f8.b);
                    // The samples on the floor are counted and take the pixel's floor colour
                    // whole, so that an uncovered pixel is exactly the floor.
                    TColorF sum, sum8;
                    int32_t floorSamples = 0;
                    for (int32_t sy = 0; sy < ss; ++sy)
                        for (int32_t sx = 0; sx < ss; ++sx) {
                            const float fx = x + (sx + 0.5f) / ss, fy = y + (sy + 0.5f) / ss;
                            TColorF c, c8;
                            const bool covered = k <= ttOuterCorner ? WallColour(k, fx, fy, w, c)
                                                 : k == ttFloor ? false
                                                                : DotColour(k - ttFloor, fx, fy, w, floor, c);
                            if (!covered) {
                                ++floorSamples;
                                continue;
                            }
                            if (k > ttFloor) DotColour(k - ttFloor, fx, fy, w, floor8, c8);
                            else c8 = c;
                            sum += c;
                            sum8 += c8;
                        }
                    constexpr int32_t n = ss * ss;
                    if (floorSamples == n) {
                        img.Set(x, y, floor);
                        img8.Set(x, y, f8);
                    } else {
                        const float k0 = static_cast<float>(floorSamples);
                        img.Set(x, y, (sum + floor * k0) * (1.0f / n));
                        img8.Set(x, y, (sum8 + floor8 * k0) * (1.0f / n));
                    }
                }
            const int32_t i = TextureImage0 + 8 * t + k;
            set.Images[i] = img;
            set.Images8[i] = img8;
            set.Use[i] = k <= ttOuterCorner ? TPaletteUse::Dither : TPaletteUse::Nearest;
        }
    }
}

// The ten maze textures: five wall tiles, the floor, the floor with a dot and with a power dot.
//
// The game builds a wall cell from quarters of different wall tiles, each pasted at its own place
// in the cell, so every quarter must join any neighbour the rule can put beside it. The walls are
// therefore painted from a distance field: in each quarter the depth into the wall depends only on
// the quarter's piece (solid, vertical, horizontal, inner or outer corner), and every piece gives
// the same depths on the lines where quarters meet. The wall face is a pattern that repeats every
// 24 pixels, and the floor is one colour, so cells join as well.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "ArtSet.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
const TColorF Floor = Rgb(0, 0, 0);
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

TColorF WallColour(int32_t piece, float x, float y, const TWallLook& w) {
    TDepth d = CellDepth(piece, x, y, w);
    if (w.EdgeNoise > 0 && d.D < w.Bevel + w.EdgeNoise * 2) {
        auto n = [&](float a, float b) {
            return (PeriodicFractalNoise(a, b, 24, w.EdgeCells, 2, w.Seed + 900) - 0.5f) * 2 * w.EdgeNoise;
        };
        const float n0 = n(x, y);
        d.D += n0;
        const float gx = (n(x + 0.3f, y) - n(x - 0.3f, y)) / 0.6f, gy = (n(x, y + 0.3f) - n(x, y - 0.3f)) / 0.6f;
        d.Grad = Normalized(d.Grad + TVec{gx, gy} * 0.6f);
    }
    if (d.D < 0) return Floor;
    if (d.D < w.OutlineWidth) return w.Outline;
    TColorF c = w.Face(x, y);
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
    return c;
}

// The floor with a dot (0 none, 1 dot, 2 power dot) at a point of the cell.
TColorF FloorColour(int32_t dot, float x, float y, const TWallLook& w) {
    if (dot == 0) return Floor;
    const TVec p{x - 12, y - 12};
    const float r = Len(p);
    if (dot == 1) {
        if (r > 2.2f) return Floor;
        TColorF c = w.Dot * (0.8f + 0.25f * Clamp01(1 - Len(p - TVec{-0.7f, -0.7f}) / 2.2f));
        if (Len(p - TVec{-0.6f, -0.6f}) < 0.7f) c = Lighten(c, 0.6f);
        return c;
    }
    const float R = 4.4f;
    if (r > R) {
        // a soft halo that fades out well inside the 12 x 12 centre square
        const float h = Clamp01(1 - (r - R) / 1.6f);
        return w.Power * (0.35f * h * h);
    }
    const TVec n = p * (1.0f / R);
    const float nz = std::sqrt(std::max(0.0f, 1 - Dot(n, n)));
    const float diffuse = std::max(0.0f, -0.45f * n.x - 0.6f * n.y + 0.66f * nz);
    TColorF c = w.Power * (0.45f + 0.75f * diffuse);
    const float spec = std::pow(std::max(0.0f, -0.3f * n.x - 0.4f * n.y + 0.87f * nz), 24.0f);
    return Mix(c, TColorF(1, 1, 1), Clamp01(spec));
}

// Helpers for the faces.
int32_t Wrap24(float v) {
    int32_t i = static_cast<int32_t>(std::floor(v)) % 24;
    return i < 0 ? i + 24 : i;
}
float PixelHash(float x, float y, int32_t seed) { return Hash01(Wrap24(x), Wrap24(y), seed); }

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
        const float cx = 12, sy = 10;  // the lancet window: springing line at sy, half width 3
        const float lx = x - cx;
        auto inWindow = [&](float grow) {
            const float hw = 3.0f + grow;
            if (std::fabs(lx) > hw || y > 19.5f + grow) return false;
            if (y >= sy) return true;
            const float r = 2 * hw;
            return Len(TVec{x - (cx + hw), y - sy}) <= r && Len(TVec{x - (cx - hw), y - sy}) <= r;
        };
        if (inWindow(0)) {
            // stained glass with lead cames
            if (std::fabs(lx) < 0.5f || std::fabs(y - 15.0f) < 0.5f) return Rgb(30, 24, 30);
            const int32_t pane = (lx < 0 ? 0 : 1) + (y < 15 ? 0 : 2);
            const TColorF glass[4] = {Rgb(200, 40, 56), Rgb(52, 84, 210), Rgb(56, 96, 220), Rgb(220, 170, 40)};
            const float glow = Clamp01(1.0f - std::fabs(lx) / 4.0f);
            return glass[pane] * (0.6f + 0.5f * glow);
        }
        if (inWindow(1.0f)) return Rgb(172, 166, 184);  // the carved frame
        // Ashlar: courses 6 high, stones 12 long, every other course shifted by 6.
        const int32_t course = static_cast<int32_t>(std::floor(y / 6.0f));
        const float off = (course % 2) * 6.0f;
        const float sx = x - off;
        const int32_t stone = static_cast<int32_t>(std::floor(sx / 12.0f));
        const float fx = sx - stone * 12.0f, fy = y - course * 6.0f;
        if (fy < 1.0f || fx < 1.0f) return Rgb(34, 30, 42);
        const float v = Hash01(((stone % 2) + 2) % 2, ((course % 4) + 4) % 4, 32);
        TColorF c = Mix(Rgb(88, 84, 104), Rgb(122, 116, 138), v);
        c = c * (0.9f + 0.2f * PeriodicFractalNoise(x, y, 24, 6, 2, 33));
        if (fy < 2.0f || fx < 2.0f) c = Lighten(c, 0.18f);
        else if (fy > 5.0f || fx > 11.0f) c = c * 0.78f;
        return c;
    };
    w.Dot = Rgb(236, 232, 255);
    w.Power = Rgb(255, 80, 96);
    return w;
}

TWallLook GreenStuff() {
    TWallLook w;
    w.Seed = 41;
    w.Margin = 2;
    w.OuterRadius = 8;
    w.InnerRadius = 2;
    w.Bevel = 4;
    w.BevelLight = 0.6f;
    w.Gloss = 0.75f;
    w.EdgeNoise = 0.6f;
    w.EdgeCells = 4;
    w.Outline = Rgb(8, 46, 8);
    w.Face = [](float x, float y) {
        const float n = PeriodicFractalNoise(x, y, 24, 2, 3, 42);
        TColorF c = Mix(Rgb(24, 112, 20), Rgb(110, 214, 44), SmoothStep(0.3f, 0.75f, n));
        const TCellular b = PeriodicCellular(x, y, 24, 3, 0.8f, 43);
        const float br = 1.2f + 1.2f * Hash01(b.CellId, 1, 44);
        if (Hash01(b.CellId, 0, 44) < 0.55f && b.F1 < br) {
            const TVec d = TVec{x, y} - b.Nearest;
            c = Mix(c, Rgb(170, 250, 110), 0.35f);
            if (b.F1 > br - 0.6f) c = Rgb(30, 120, 24);
            if (Len(d - TVec{-0.5f, -0.5f}) < 0.6f) c = Rgb(240, 255, 220);
        }
        return c;
    };
    w.Dot = Rgb(228, 255, 170);
    w.Power = Rgb(150, 255, 60);
    return w;
}

TWallLook Lawn() {
    TWallLook w;
    w.Seed = 51;
    w.Margin = 1.5f;
    w.OuterRadius = 6;
    w.InnerRadius = 1.5f;
    w.Bevel = 3;
    w.BevelLight = 0.5f;
    w.EdgeNoise = 1.0f;
    w.EdgeCells = 8;
    w.Outline = Rgb(14, 56, 12);
    w.Face = [](float x, float y) {
        // mown stripes 12 pixels wide, and blades: short strokes of light and dark per column
        const bool stripe = Wrap24(x) < 12;
        const int32_t col = Wrap24(x);
        const float phase = Hash01(col, 0, 52) * 24;
        const float len = 4.0f + 2.0f * (Hash01(col, 1, 52) > 0.5f);  // 4 or 6, both divide 24
        const float t = std::fmod(y + phase + 240.0f, len) / len;
        TColorF dark = stripe ? Rgb(40, 118, 32) : Rgb(30, 96, 26);
        TColorF light = stripe ? Rgb(104, 196, 64) : Rgb(80, 166, 50);
        TColorF c = Mix(dark, light, t * t);
        // a few daisies
        const int32_t fx = Wrap24(x) / 6, fy = Wrap24(y) / 6;
        if (Hash01(fx, fy, 53) < 0.18f) {
            const float cx = fx * 6 + 3, cy = fy * 6 + 3;
            const float d = Len(TVec{x - cx, y - cy});
            if (d < 0.8f) c = Rgb(255, 216, 40);
            else if (d < 1.7f) c = Rgb(250, 250, 240);
        }
        return c;
    };
    w.Dot = Rgb(255, 255, 224);
    w.Power = Rgb(255, 92, 140);
    return w;
}

TWallLook Lizard() {
    TWallLook w;
    w.Seed = 61;
    w.Margin = 2;
    w.OuterRadius = 6;
    w.Bevel = 3;
    w.BevelLight = 0.45f;
    w.Outline = Rgb(26, 32, 8);
    w.Face = [](float x, float y) {
        const TCellular b = PeriodicCellular(x, y, 24, 6, 0.75f, 62);
        const float band = PeriodicFractalNoise(x, y, 24, 2, 2, 63);
        TColorF skin = Mix(Rgb(96, 128, 34), Rgb(190, 180, 60), SmoothStep(0.35f, 0.7f, band));
        if (PeriodicFractalNoise(x, y, 24, 3, 2, 64) > 0.6f) skin = Rgb(58, 62, 20);
        const float crease = b.F2 - b.F1;
        if (crease < 0.55f) return skin * 0.45f;
        const TVec d = TVec{x, y} - b.Nearest;
        const float r = std::max(1.0f, b.F2 * 0.5f);
        const float lit = Dot(Normalized(d), ToLight) * Clamp01(Len(d) / r);
        return skin * (0.85f + 0.35f * lit);
    };
    w.Dot = Rgb(255, 240, 180);
    w.Power = Rgb(255, 120, 40);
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
        const float t = PeriodicFractalNoise(x, y, 24, 2, 3, 102);
        const float v = std::fabs(std::sin((x + y + 14 * t) * 2 * Pi / 12));
        TColorF c = Mix(Rgb(62, 14, 96), Rgb(176, 84, 220), std::pow(v, 0.6f));
        if (v > 0.97f) c = Lighten(c, 0.25f);
        if (PixelHash(x, y, 103) < 0.025f) c = Rgb(255, 210, 250);
        return c;
    };
    w.Dot = Rgb(255, 226, 255);
    w.Power = Rgb(255, 150, 230);
    return w;
}

}  // namespace

void PaintTextures(TArtSet& set) {
    const TWallLook looks[TextureCount] = {Dirt(),  DragonScales(), Gothic(), GreenStuff(), Lawn(),
                                           Lizard(), RedChecks(),  Rock(),   Studs(),      PurpleStuff()};
    constexpr int32_t ss = 4;  // samples per pixel along each axis
    for (int32_t t = 0; t < TextureCount; ++t)
        for (int32_t k = 0; k < 8; ++k) {
            TArtImage img(24, 24);
            for (int32_t y = 0; y < 24; ++y)
                for (int32_t x = 0; x < 24; ++x) {
                    TColorF sum;
                    for (int32_t sy = 0; sy < ss; ++sy)
                        for (int32_t sx = 0; sx < ss; ++sx) {
                            const float fx = x + (sx + 0.5f) / ss, fy = y + (sy + 0.5f) / ss;
                            sum += k <= ttOuterCorner ? WallColour(k, fx, fy, looks[t])
                                                      : FloorColour(k - ttFloor, fx, fy, looks[t]);
                        }
                    img.Set(x, y, sum * (1.0f / (ss * ss)));
                }
            set.Images[TextureImage0 + 8 * t + k] = img;
            set.Use[TextureImage0 + 8 * t + k] = k <= ttOuterCorner ? TPaletteUse::Dither : TPaletteUse::Nearest;
        }
}

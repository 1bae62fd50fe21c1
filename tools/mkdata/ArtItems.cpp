// The maze's items: six point bonuses and the shield bonus, the ghost spawner's door, the
// teleporter pad and the warp-tunnel arrows.
#include <cmath>
#include <functional>
#include <numbers>

#include "ArtSet.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// A ball lit from the top left.
TColorF Ball(TVec p, TVec c, float r, const TColorF& colour, float specular = 0.7f) {
    const TVec n = (p - c) * (1.0f / r);
    const float nz = std::sqrt(std::max(0.0f, 1 - Dot(n, n)));
    const float diffuse = std::max(0.0f, -0.45f * n.x - 0.6f * n.y + 0.66f * nz);
    TColorF out = colour * (0.4f + 0.75f * diffuse);
    const float spec = std::pow(std::max(0.0f, -0.28f * n.x - 0.38f * n.y + 0.88f * nz), 30.0f);
    return Mix(out, TColorF(1, 1, 1), Clamp01(spec * specular));
}

bool InEllipse(TVec p, TVec c, float rx, float ry) {
    const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1;
}

// Distance from p to the segment ab.
float SegmentDistance(TVec p, TVec a, TVec b) {
    const TVec ab = b - a;
    const float t = Clamp01(Dot(p - a, ab) / std::max(1e-6f, Dot(ab, ab)));
    return Len(p - (a + ab * t));
}

// A picture painted by a function that answers whether a point is covered, and in which colour.
using TPainter = std::function<bool(TVec p, TColorF& c)>;

TArtImage PaintSprite(const TPainter& paint, float outline = 0.55f) {
    TArtImage img(24, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            TColorF c;
            if (paint({x + 0.5f, y + 0.5f}, c)) img.Set(x, y, c);
        }
    if (outline > 0) OutlineSilhouette(img, outline);
    return img;
}

// A four-pointed glint, drawn last.
void AddGlint(TArtImage& img, int32_t cx, int32_t cy, int32_t arm) {
    const TRgb white{255, 255, 255}, pale{255, 250, 200};
    img.Set(cx, cy, white);
    for (int32_t i = 1; i <= arm; ++i) {
        const TRgb c = i == arm ? pale : white;
        img.Set(cx + i, cy, c);
        img.Set(cx - i, cy, c);
        img.Set(cx, cy + i, c);
        img.Set(cx, cy - i, c);
    }
}

// ---- the point bonuses; `lift` moves the item up (the frames bob) ----

bool Strawberry(TVec p, TColorF& c) {
    const TVec q{p.x - 12, p.y - 12};
    bool body = false;
    if (q.y <= 0) body = Len(q) <= 7.0f;
    else if (q.y < 9.5f) body = std::fabs(q.x) <= 7.0f * std::pow(1 - q.y / 9.5f, 0.75f);
    // the leafy cap: five leaves around the top and a stem
    const TVec cap{12, 5.5f};
    const TVec d = p - cap;
    const float a = std::atan2(d.y, d.x);
    const float leaf = 2.0f + 2.4f * std::pow(std::fabs(std::cos(a * 2.5f)), 2.0f);
    const bool inCap = Len(d) <= leaf && d.y > -2.0f;
    const bool stem = std::fabs(p.x - 12.5f) < 1.0f && p.y >= 1.5f && p.y <= 5.5f;
    if (inCap || stem) {
        c = Mix(Rgb(30, 120, 30), Rgb(110, 210, 70), Clamp01(0.6f - d.y * 0.2f - d.x * 0.05f));
        return true;
    }
    if (!body) return false;
    c = Ball(p, {12, 11}, 9.0f, Rgb(226, 30, 52), 0.5f);
    // seeds on a slanted lattice
    const float sx = (p.x + p.y * 0.5f) / 3.0f, sy = p.y / 3.0f;
    if (std::fabs(sx - std::round(sx)) < 0.18f && std::fabs(sy - std::round(sy)) < 0.18f && q.y > -4)
        c = Rgb(255, 226, 120);
    return true;
}

bool Orange(TVec p, TColorF& c) {
    const TVec centre{12, 13};
    const bool leaf = InEllipse(Rotated(p - TVec{15.5f, 5.0f}, -0.6f) + TVec{0, 0}, {0, 0}, 3.6f, 1.6f);
    const bool stem = std::fabs(p.x - 12) < 0.9f && p.y >= 4 && p.y <= 6.5f;
    if (leaf) {
        c = Mix(Rgb(40, 140, 40), Rgb(120, 220, 80), Clamp01((6.0f - p.y) / 3.0f));
        return true;
    }
    if (stem) {
        c = Rgb(100, 70, 30);
        return true;
    }
    if (Len(p - centre) > 7.6f) return false;
    c = Ball(p, centre, 7.6f, Rgb(255, 146, 16), 0.6f);
    if (Hash01(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 5) < 0.18f) c = c * 0.88f;
    return true;
}

bool Diamond(TVec p, TColorF& c) {
    // crown from y 6 to 10, pavilion down to a point at y 21
    const float x = p.x - 12, y = p.y;
    bool in = false;
    if (y >= 6 && y < 10) in = std::fabs(x) <= 5.0f + (y - 6) * 0.75f;
    else if (y >= 10 && y <= 21) in = std::fabs(x) <= 8.0f * (21 - y) / 11.0f;
    if (!in) return false;
    // facets: shades by the region the point lies in
    float shade;
    if (y < 10) {
        const float f = x / (5.0f + (y - 6) * 0.75f);
        shade = f < -0.33f ? 0.95f : (f < 0.33f ? 1.0f : 0.7f);
        if (y < 7) shade = 1.05f;
    } else {
        const float f = x / std::max(0.5f, 8.0f * (21 - y) / 11.0f);
        shade = f < -0.5f ? 0.85f : (f < 0.0f ? 1.0f : (f < 0.5f ? 0.75f : 0.55f));
    }
    c = Mix(Rgb(40, 140, 230), Rgb(200, 250, 255), Clamp01(shade - 0.35f)) * (0.6f + 0.45f * shade);
    if (std::fabs(y - 10) < 0.5f) c = Rgb(230, 252, 255);
    return true;
}

bool Bell(TVec p, TColorF& c) {
    const float x = p.x - 12, y = p.y;
    // a loop on top, the bell's body flaring to its rim, the clapper below
    if (y >= 2.5f && y < 5 && std::fabs(Len(TVec{x, y - 4.5f}) - 1.6f) < 0.7f) {
        c = Rgb(200, 150, 40);
        return true;
    }
    if (Len(TVec{x, y - 19.8f}) < 1.8f) {
        c = Ball(p, {12, 19.8f}, 1.8f, Rgb(150, 100, 40));
        return true;
    }
    bool in = false;
    if (y >= 5 && y < 10) in = Len(TVec{x, y - 10}) <= 5.0f;
    else if (y >= 10 && y <= 18.5f) in = std::fabs(x) <= 5.0f + std::pow((y - 10) / 8.5f, 2.0f) * 3.5f;
    if (!in) return false;
    const float half = y < 10 ? 5.0f : 5.0f + std::pow((y - 10) / 8.5f, 2.0f) * 3.5f;
    const float f = x / half;  // -1 .. 1 across the bell
    float shade = 0.55f + 0.6f * Clamp01(1 - std::fabs(f + 0.35f) * 1.2f);
    TColorF base = Rgb(255, 200, 40);
    if (y > 16.5f) base = Rgb(230, 160, 30);  // the rim band
    c = base * shade;
    if (std::fabs(f + 0.45f) < 0.12f && y > 6.5f && y < 16) c = Rgb(255, 250, 210);
    return true;
}

bool Crown(TVec p, TColorF& c) {
    const float x = p.x - 12, y = p.y;
    // balls on the three points
    const TVec tips[3] = {{5, 6.0f}, {12, 4.0f}, {19, 6.0f}};
    for (const TVec& t : tips)
        if (Len(p - t) < 1.6f) {
            c = Ball(p, t, 1.6f, Rgb(255, 240, 200));
            return true;
        }
    bool in = false;
    if (y >= 14 && y <= 19.5f) in = std::fabs(x) <= 8.0f;
    else if (y >= 6 && y < 14) {
        // three spikes: the outline dips between the points
        const float ax = std::fabs(x);
        const float top = ax < 3.5f ? 4.8f + ax * 1.6f : 6.8f + std::fabs(ax - 7.0f) * 1.7f;
        in = ax <= 8.0f && y >= top;
    }
    if (!in) return false;
    const float shade = 0.6f + 0.55f * Clamp01(0.7f - x * 0.06f - (y - 12) * 0.05f);
    c = Rgb(255, 196, 30) * shade;
    if (y >= 14 && y <= 19.5f) {
        c = Rgb(236, 170, 24) * shade;
        if (y < 15) c = Rgb(255, 236, 140);
        const TVec gems[3] = {{7, 17}, {12, 17}, {17, 17}};
        const TColorF gemColour[3] = {Rgb(60, 120, 255), Rgb(240, 30, 60), Rgb(40, 200, 90)};
        for (int32_t i = 0; i < 3; ++i)
            if (Len(p - gems[i]) < 1.8f) c = Ball(p, gems[i], 1.8f, gemColour[i]);
    }
    return true;
}

bool Cherries(TVec p, TColorF& c) {
    const TVec a{8.0f, 17.0f}, b{15.8f, 18.2f}, top{13.5f, 4.0f};
    if (Len(p - a) < 4.0f) {
        c = Ball(p, a, 4.0f, Rgb(224, 24, 40));
        return true;
    }
    if (Len(p - b) < 4.0f) {
        c = Ball(p, b, 4.0f, Rgb(204, 16, 36));
        return true;
    }
    // stems bending up to one point, and a leaf
    const float s1 = std::min(SegmentDistance(p, {8.5f, 13.2f}, {10.5f, 8.0f}), SegmentDistance(p, {10.5f, 8.0f}, top));
    const float s2 = std::min(SegmentDistance(p, {15.5f, 14.4f}, {15.0f, 9.0f}), SegmentDistance(p, {15.0f, 9.0f}, top));
    if (std::min(s1, s2) < 0.75f) {
        c = Rgb(120, 86, 30);
        return true;
    }
    if (InEllipse(Rotated(p - TVec{17.0f, 5.0f}, -0.5f), {0, 0}, 3.4f, 1.5f)) {
        c = Mix(Rgb(40, 140, 40), Rgb(120, 220, 80), Clamp01((6.0f - p.y) / 3.0f));
        return true;
    }
    return false;
}

TArtImage PaintBonus(int32_t kind, int32_t frame) {
    using TShape = bool (*)(TVec, TColorF&);
    const TShape shapes[6] = {Strawberry, Orange, Diamond, Bell, Crown, Cherries};
    const float lift = static_cast<float>(frame);  // the frames bob up by a pixel each
    TArtImage img = PaintSprite([&](TVec p, TColorF& c) { return shapes[kind](p + TVec{0, lift - 1}, c); });
    if (frame == 2) AddGlint(img, kind == 2 ? 8 : 17, kind == 2 ? 6 : 6, 2);
    if (frame == 1 && kind == 2) AddGlint(img, 15, 11, 1);
    return img;
}

// ---- the shield bonus: a shield rocking about its upright axis ----

TArtImage PaintShield(int32_t frame) {
    const float angle = (-1.0f + 2.0f * frame / 7.0f) * 1.05f;  // about -60..60 degrees
    const float sx = std::cos(angle);
    const float side = std::sin(angle);  // which edge shows its thickness
    return PaintSprite([&](TVec p, TColorF& c) {
        // the shield's outline in its own flat frame: u across (-8..8), v down (3..21)
        const float u = (p.x - 12 + side * 1.2f) / sx, v = p.y;
        auto inside = [](float uu, float vv) {
            if (vv < 3.0f + 0.02f * uu * uu || vv > 21.5f) return false;
            if (vv <= 12) return std::fabs(uu) <= 8.0f;
            const float w = 8.0f * std::sqrt(std::max(0.0f, 1 - std::pow((vv - 12) / 9.5f, 2.0f)));
            return std::fabs(uu) <= w;
        };
        if (!inside(u, v)) {
            // the rim's thickness on the far side when turned
            const float ut = (p.x - 12 + side * 1.2f - side * 1.6f) / sx;
            if (std::fabs(side) > 0.2f && inside(ut, v)) {
                c = Rgb(110, 116, 140);
                return true;
            }
            return false;
        }
        const bool rim = !inside(u * 1.22f, (v - 12) * 1.16f + 12);
        const float facing = 0.8f + 0.3f * side;
        if (rim) {
            c = Mix(Rgb(150, 160, 190), Rgb(250, 252, 255), Clamp01(0.5f - u * 0.05f - (v - 10) * 0.04f)) * facing;
        } else {
            c = Mix(Rgb(24, 60, 190), Rgb(70, 140, 255), Clamp01(0.6f - u * 0.04f - (v - 10) * 0.05f)) * facing;
            // a gold star in the middle
            const TVec q{u, v - 11.5f};
            const float a = std::atan2(q.y, q.x) + Pi / 2;
            const float r = Len(q);
            const float star = 2.0f + 2.6f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
            if (r <= star) c = Mix(Rgb(255, 200, 40), Rgb(255, 250, 190), Clamp01(0.6f - q.y * 0.15f)) * facing;
        }
        // a shine band sweeping across as it turns
        const float band = u + v * 0.5f - (angle * 9.0f + 6.0f);
        if (std::fabs(band) < 1.1f) c = Lighten(c, 0.45f);
        return true;
    });
}

// The door, the teleporter and the arrows are drawn over every texture's floor, the teleporter
// and the arrows opaque: each covers its whole square with a design of its own (a surround, a
// plate, a tube), so that no floor of theirs meets a floor of the maze.

// ---- the ghost spawner's door: two panels sliding apart in a square surround; the opening is
// transparent ----

TArtImage PaintDoor(int32_t frame) {
    TArtImage img(24, 24);
    const float open = frame * 9.0f / 4.0f;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const bool aperture = px >= 3 && px < 21 && py >= 3 && py < 21;
            if (!aperture) {
                // the surround, lit from the top left, with a dark edge outside and in
                const bool edge = x == 0 || y == 0 || x == 23 || y == 23 || x == 2 || y == 2 || x == 21 || y == 21;
                const bool lit = y < 3 ? x < 23 - y : x < 3 && y < 23 - x;
                TColorF c = edge ? Rgb(36, 38, 52) : (lit ? Rgb(150, 156, 182) : Rgb(92, 96, 118));
                // a pink lamp over the door
                if (Len(TVec{px - 12, py - 1.5f}) < 1.4f) c = Rgb(255, 150, 200);
                img.Set(x, y, c);
                continue;
            }
            // the panels
            const bool left = px < 12;
            const float local = left ? px - 3 + open : 21 - px + open;  // 0 at the jamb, 9 at the seam
            if (local >= 9) {
                img.Clear(x, y);  // the opening
                continue;
            }
            TColorF c = Mix(Rgb(70, 44, 110), Rgb(120, 84, 170), Clamp01(1 - (py - 3) / 18));
            if (static_cast<int32_t>(py - 3) % 4 == 0) c = c * 0.7f;  // ribs
            if (local > 8) c = Rgb(255, 150, 200);                     // the glowing edge at the seam
            else if (local < 1) c = c * 0.6f;
            img.Set(x, y, c);
        }
    return img;
}

// ---- the teleporter pad on its steel plate, dim to lit ----

TArtImage PaintTeleporter(int32_t frame) {
    TArtImage img(24, 24);
    const float g = frame / 4.0f;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const TVec p{x + 0.5f, y + 0.5f};
            const float r = Len(p - TVec{12, 12});
            // the plate: a raised rim, bolts in its corners
            TColorF c = Rgb(40, 44, 58);
            if (x == 0 || y == 0) c = Rgb(96, 102, 124);
            else if (x == 23 || y == 23) c = Rgb(16, 17, 24);
            for (const TVec bolt : {TVec{3, 3}, TVec{21, 3}, TVec{3, 21}, TVec{21, 21}}) {
                const float b = Len(p - bolt);
                if (b < 1.5f) c = b < 0.8f && p.x < bolt.x + 0.3f ? Rgb(170, 176, 196) : Rgb(92, 98, 118);
            }
            if (r <= 11.0f && r > 8.6f) {
                const float lit = Clamp01(0.55f - (p.x - 12 + p.y - 12) * 0.05f);
                c = Mix(Rgb(70, 76, 96), Rgb(200, 206, 224), lit);
                if (r > 10.3f || r < 9.1f) c = c * 0.55f;
            } else if (r <= 8.6f) {
                const TColorF glowing = Rgb(90, 230, 255);
                c = Mix(Rgb(18, 34, 64), Rgb(30, 90, 150), g);
                // three rings that light up from the middle out
                const float rings[3] = {2.2f, 4.8f, 7.2f};
                for (int32_t i = 0; i < 3; ++i) {
                    const float on = Clamp01(g * 3 - i * 0.6f);
                    const float w = std::exp(-std::pow((r - rings[i]) / 0.8f, 2.0f));
                    c = Mix(c, Mix(Rgb(40, 80, 130), glowing, on), w);
                }
                if (r < 1.5f) c = Mix(Rgb(60, 110, 160), Rgb(255, 255, 255), g);
            }
            if (frame == 4 && r <= 8.6f) {
                // rays of light across the lit pad
                const float a = std::atan2(p.y - 12, p.x - 12);
                const float ray = std::pow(std::fabs(std::cos(a * 4)), 12.0f) * Clamp01(1 - r / 8.6f);
                c = Mix(c, Rgb(230, 255, 255), ray * 0.8f);
            }
            img.Set(x, y, c);
        }
    return img;
}

// ---- the warp-tunnel arrows: a double chevron in the mouth of the tube, pointing out ----

TArtImage PaintArrow(int32_t frame, int32_t direction) {
    TArtImage img(24, 24);
    const float g = frame / 4.0f;
    const TColorF dim = Rgb(110, 64, 8), bright = Rgb(255, 226, 64);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            // turn the point into the frame of an arrow pointing right
            const TVec p{x + 0.5f - 12, y + 0.5f - 12};
            TVec q;
            switch (direction & 3) {
            case 0: q = {-p.y, p.x}; break;   // up
            case 1: q = p; break;             // right
            case 2: q = {p.y, -p.x}; break;   // down
            default: q = {-p.x, -p.y}; break; // left
            }
            // the tube: its two walls along the sides, its dark inside darkest towards the way out
            const float side = std::fabs(q.y);
            TColorF c = Mix(Rgb(20, 22, 34), Rgb(4, 4, 8), Clamp01((q.x + 12) / 24));
            c = c * (1.0f - 0.3f * side / 12);
            if (side > 9.5f) {
                // the wall on the top or the left is lit
                const bool litWall = ((direction & 1) == 1) ? p.y < 0 : p.x < 0;
                c = side > 11 ? Rgb(14, 14, 20) : (litWall ? Rgb(112, 116, 138) : Rgb(58, 60, 76));
            }
            float dist = 99;
            for (float tip : {-1.0f, 6.0f}) {
                const float dx = tip - q.x;  // behind the tip
                if (dx < 0 || dx > 7.5f) continue;
                dist = std::min(dist, std::fabs(std::fabs(q.y) - dx) * 0.7071f);
            }
            if (dist < 1.6f) {
                c = Mix(dim, bright, g);
                if (dist < 0.7f && frame >= 3) c = Mix(c, Rgb(255, 255, 230), (frame - 2) * 0.35f);
            } else if (dist < 2.8f && frame > 0) {
                c = Mix(c, Mix(dim, bright, g), 0.35f * g);  // glow
            }
            img.Set(x, y, c);
        }
    return img;
}

}  // namespace

void PaintItems(TArtSet& set) {
    for (int32_t k = 0; k < 6; ++k)
        for (int32_t f = 0; f < 3; ++f) set.Images[BonusImage0 + 3 * k + f] = PaintBonus(k, f);
    for (int32_t f = 0; f < 5; ++f) set.Images[DoorImage0 + f] = PaintDoor(f);
    for (int32_t f = 0; f < 8; ++f) set.Images[ShieldImage0 + f] = PaintShield(f);
    for (int32_t f = 0; f < 5; ++f) set.Images[TeleporterImage0 + f] = PaintTeleporter(f);
    for (int32_t f = 0; f < 5; ++f)
        for (int32_t d = 0; d < 4; ++d) set.Images[ArrowImage0 + 4 * f + d] = PaintArrow(f, d);
}

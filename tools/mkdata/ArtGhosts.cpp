// The ghosts: five colours of the level's own ghosts and the spawner's ghost, the frightened
// ghost and the eyes going home, three frames each with a rippling hem.
#include <cmath>

#include "ArtSet.h"

namespace {

const TColorF GhostColours[6] = {
    Rgb(52, 112, 255),   // blue
    Rgb(40, 200, 84),    // green
    Rgb(192, 174, 104),  // khaki
    Rgb(238, 40, 44),    // red
    Rgb(255, 216, 40),   // yellow
    Rgb(255, 132, 28),   // the spawner's own: orange
};

// The hem: three rounded feet whose crests move along by a third of a foot each frame.
float Hem(float x, int32_t frame) {
    const float t = (x - 3.0f) / 6.0f + frame / 3.0f;
    const float f = t - std::floor(t);
    const float tri = std::fabs(2 * f - 1);  // 0 at a foot's tip, 1 between feet
    return 22.4f - 3.2f * std::pow(tri, 1.4f);
}

bool InGhost(float x, float y, int32_t frame) {
    if (y <= 10.5f) return Len(TVec{x - 12, y - 10.5f}) <= 9.0f;
    return x >= 3.0f && x <= 21.0f && y <= Hem(x, frame);
}

bool InEllipse(TVec p, TVec c, float rx, float ry) {
    const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1;
}

// Two big white eyes with dark pupils; `look` shifts the pupils sideways.
bool PaintEye(TVec p, float look, TColorF& c) {
    const TVec eyes[2] = {{8.4f, 10.0f}, {15.6f, 10.0f}};
    for (int32_t i = 0; i < 2; ++i) {
        if (!InEllipse(p, eyes[i], 2.75f, 3.4f)) continue;
        c = Rgb(250, 250, 255);
        const TVec pupil = eyes[i] + TVec{look + (i == 0 ? 0.5f : -0.5f), 1.1f};
        if (InEllipse(p, pupil, 1.45f, 1.75f)) c = Rgb(20, 32, 128);
        return true;
    }
    return false;
}

TArtImage PaintGhost(const TColorF& body, int32_t frame) {
    TArtImage img(24, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const TVec p{x + 0.5f, y + 0.5f};
            if (!InGhost(p.x, p.y, frame)) continue;
            // rounded shading: light from the top left
            const float nx = (p.x - 12) / 10.0f, ny = (p.y - 10) / 12.0f;
            const float lit = Clamp01(0.62f - 0.5f * nx - 0.55f * ny);
            TColorF c = body * (0.55f + 0.62f * lit);
            c = Mix(c, TColorF(1, 1, 1), 0.45f * Clamp01(1 - Len(TVec{(p.x - 8.0f) / 3.2f, (p.y - 4.5f) / 1.8f})));
            PaintEye(p, 0, c);
            img.Set(x, y, c);
        }
    OutlineSilhouette(img, 0.6f);
    return img;
}

TArtImage PaintFrightened(int32_t frame) {
    TArtImage img(24, 24);
    const TColorF body = Rgb(40, 52, 216), face = Rgb(255, 204, 170);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const TVec p{x + 0.5f, y + 0.5f};
            if (!InGhost(p.x, p.y, frame)) continue;
            const float nx = (p.x - 12) / 10.0f, ny = (p.y - 10) / 12.0f;
            const float lit = Clamp01(0.62f - 0.5f * nx - 0.55f * ny);
            TColorF c = body * (0.6f + 0.55f * lit);
            // small worried eyes and a wobbly mouth
            if ((x == 8 || x == 9 || x == 14 || x == 15) && (y == 8 || y == 9)) c = face;
            if (x >= 5 && x <= 18) {
                const int32_t k = (x - 5) % 4;
                const int32_t my = (k == 0 || k == 3) ? 16 : 15;
                if (y == my) c = face;
            }
            img.Set(x, y, c);
        }
    OutlineSilhouette(img, 0.55f);
    return img;
}

TArtImage PaintEyes(int32_t frame) {
    TArtImage img(24, 24);
    const float look = (frame - 1) * 0.9f;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            TColorF c;
            if (PaintEye({x + 0.5f, y + 0.5f}, look, c)) img.Set(x, y, c);
        }
    // a dark rim around them keeps the eyes readable over anything
    TArtImage rimmed = img;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 24; ++x)
            if (!img.Visible(x, y) && (img.Visible(x - 1, y) || img.Visible(x + 1, y) || img.Visible(x, y - 1) ||
                                       img.Visible(x, y + 1)))
                rimmed.Set(x, y, Rgb(16, 20, 60));
    return rimmed;
}

}  // namespace

void PaintGhosts(TArtSet& set) {
    for (int32_t k = 0; k < 6; ++k)
        for (int32_t f = 0; f < 3; ++f) set.Images[GhostImage0 + 3 * k + f] = PaintGhost(GhostColours[k], f);
    for (int32_t f = 0; f < 3; ++f) {
        set.Images[FrightenedImage0 + f] = PaintFrightened(f);
        set.Images[EyesImage0 + f] = PaintEyes(f);
    }
}

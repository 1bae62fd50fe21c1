// The Gubman: a shaded ball with a mouth and an eye, in the eight player colours, plain and
// powered, four directions, three mouth frames; and its 18-pixel score-bar icons.
#include <cmath>
#include <numbers>

#include "ArtSet.h"

const std::array<TColorF, 8> PlayerColours = {
    Rgb(255, 214, 0),    // yellow
    Rgb(90, 200, 255),   // light blue
    Rgb(166, 92, 240),   // purple
    Rgb(238, 44, 44),    // red
    Rgb(64, 212, 64),    // green
    Rgb(214, 164, 104),  // tan
    Rgb(176, 176, 188),  // grey
    Rgb(255, 128, 204),  // pink
};

namespace {

const TVec Forward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The head's "up" in each facing: turned with the body for up and down, mirrored for left,
// so the eye stays on top when running left or right.
TVec HeadUp(int32_t direction) {
    if (direction == 3) return {0, -1};
    const TVec f = Forward[direction];
    return {f.y, -f.x};
}

struct TGubShape {
    float Size, Radius;
    TVec Centre;
    TVec F, U;
    float HalfMouth;  // radians; 0 is the closed mouth
    bool InBody(TVec p) const {
        const TVec d = p - Centre;
        if (Len(d) > Radius) return false;
        if (HalfMouth <= 0) return true;
        const TVec apex = Centre - F * (Size / 48.0f);
        const TVec a = p - apex;
        const float along = Dot(a, F);
        if (along <= 0) return true;
        const float side = std::fabs(a.x * F.y - a.y * F.x);
        return std::atan2(side, along) > HalfMouth;
    }
};

}  // namespace

TArtImage PaintGubman(int32_t size, int32_t colour, bool powered, int32_t direction, int32_t frame) {
    const float s = static_cast<float>(size);
    TGubShape g;
    g.Size = s;
    g.Radius = s * 0.43f;
    g.Centre = {s / 2, s / 2};
    g.F = Forward[direction & 3];
    g.U = HeadUp(direction & 3);
    const float halfMouth[3] = {0.0f, 0.34f, 0.70f};
    g.HalfMouth = halfMouth[frame % 3];

    TColorF base = PlayerColours[colour & 7];
    if (powered) base = Lighten(base, 0.18f);
    const TColorF dark = Darken(base, 0.62f);

    TArtImage img(size, size);
    const float light[3] = {-0.45f, -0.62f, 0.64f};
    const float halfVec[3] = {light[0] * 0.5f, light[1] * 0.5f, (light[2] + 1) * 0.5f};
    const float hl = std::sqrt(halfVec[0] * halfVec[0] + halfVec[1] * halfVec[1] + halfVec[2] * halfVec[2]);

    const TVec eye = g.Centre + g.F * (s * 0.07f) + g.U * (s * 0.235f);
    const float eyeAlongU = s * 0.085f, eyeAlongF = s * 0.065f;

    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const TVec p{x + 0.5f, y + 0.5f};
            if (!g.InBody(p)) continue;
            const TVec d = (p - g.Centre) * (1.0f / g.Radius);
            const float r2 = std::min(1.0f, Dot(d, d));
            const float nz = std::sqrt(1.0f - r2);
            const float diffuse = std::max(0.0f, d.x * light[0] + d.y * light[1] + nz * light[2]);
            const float nh = (d.x * halfVec[0] + d.y * halfVec[1] + nz * halfVec[2]) / hl;
            const float spec = std::pow(std::max(0.0f, nh), 28.0f);
            TColorF c = base * (0.42f + 0.72f * diffuse);
            c = Mix(c, TColorF(1, 1, 1), spec * 0.85f);
            // Closed mouth: a lip line from the centre to the front edge.
            if (g.HalfMouth <= 0) {
                const TVec a = p - g.Centre;
                const float along = Dot(a, g.F);
                const float side = std::fabs(a.x * g.F.y - a.y * g.F.x);
                if (along > s * 0.08f && side < 0.55f) c = dark;
            }
            // The eye: a dark oval with a glint.
            const TVec e = p - eye;
            const float eu = Dot(e, g.U) / eyeAlongU, ef = Dot(e, g.F) / eyeAlongF;
            if (eu * eu + ef * ef <= 1.0f) {
                c = Rgb(24, 20, 36);
                const TVec glint = eye + TVec{-0.55f, -0.75f} * (s / 24.0f);
                if (Len(p - glint) < 0.75f * (s / 24.0f)) c = Rgb(255, 255, 255);
            }
            // Powered: a fierce brow above the eye.
            if (powered) {
                const TVec b = p - (eye + g.U * (eyeAlongU + s * 0.06f));
                const float bu = Dot(b, g.U), bf = Dot(b, g.F);
                // a short bar, slanted down towards the front
                if (std::fabs(bu + bf * 0.45f) < 0.6f * (s / 24.0f) && std::fabs(bf) < s * 0.11f) c = Rgb(24, 20, 36);
            }
            img.Set(x, y, c);
        }
    OutlineSilhouette(img, 0.55f);

    if (powered) {
        // A glowing aura two pixels wide around the whole silhouette, mouth included.
        TArtImage glow = img;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                if (img.Visible(x, y)) continue;
                float best = 99;
                for (int32_t dy = -2; dy <= 2; ++dy)
                    for (int32_t dx = -2; dx <= 2; ++dx)
                        if (img.Visible(x + dx, y + dy))
                            best = std::min(best, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
                if (best <= 1.01f) glow.Set(x, y, Rgb(255, 255, 255));
                else if (best <= 2.01f) glow.Set(x, y, Lighten(base, 0.45f));
            }
        img = glow;
    }
    return img;
}

void PaintGubmen(TArtSet& set) {
    for (int32_t c = 0; c < 8; ++c)
        for (int32_t p = 0; p < 2; ++p)
            for (int32_t d = 0; d < 4; ++d)
                for (int32_t f = 0; f < 3; ++f) {
                    const int32_t i = GubmanImage(c, p, d, f);
                    set.Images[i] = PaintGubman(24, c, p != 0, d, f);
                    set.Use[i] = TPaletteUse::Cube;
                }
    for (int32_t c = 0; c < 8; ++c) {
        set.Images[ScoreIconImage0 + c] = PaintGubman(18, c, false, 1, 1);
        set.Use[ScoreIconImage0 + c] = TPaletteUse::Nearest;
    }
}

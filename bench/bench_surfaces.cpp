// Times the main surface operations on the 600 x 480 play surface (origin 24, 24) in both
// colour depths. Not a test: it prints nanoseconds per call and megapixels per second.
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "DIBSectionSE.h"
#include "Glyphet.h"
#include "SurfaceImage.h"
#include "SurfacePainter.h"

namespace {

// Builds a 6 x 6 x 6 colour cube in which index = 36 * red + 6 * green + blue, each a step from 0
// to 5, and 51 a step reaches 255. Index 100 gives steps 2, 4, 4, so (102, 204, 204). Entries 216
// to 255 stay zero from the initialiser.
TPalette CubePalette() {
    TPalette p{};
    for (int i = 0; i < 216; ++i) {
        p[i].rgbRed = static_cast<uint8_t>(51 * (i / 36));
        p[i].rgbGreen = static_cast<uint8_t>(51 * (i / 6 % 6));
        p[i].rgbBlue = static_cast<uint8_t>(51 * (i % 6));
    }
    return p;
}

// An image of cube colours with about a third of its pixels in the key colour (index 0 or black).
TSpriteImage MakeImage(int32_t depth, int32_t w, int32_t h) {
    TSpriteImage img;
    img.Width = w;
    img.Height = h;
    img.BitsPerPixel = depth;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            // Since r * 3 never changes the remainder, the key pixels are every third column: 0,
            // 3, 6 and so on.
            const bool key = (c * 5 + r * 3) % 3 == 0;
            // The other pixels get 1 to 215, never 0, so none of them can match the key colour at
            // either depth.
            const int v = key ? 0 : 1 + (c * 7 + r * 13) % 215;
            if (depth == 8) {
                img.Pixels.push_back(static_cast<uint8_t>(v));
            } else {
                // Bytes go in blue, green, red order and split v as CubePalette does, so both
                // depths show the same colours.
                img.Pixels.push_back(static_cast<uint8_t>(51 * (v % 6)));
                img.Pixels.push_back(static_cast<uint8_t>(51 * (v / 6 % 6)));
                img.Pixels.push_back(static_cast<uint8_t>(51 * (v / 36)));
            }
        }
    return img;
}

// Being volatile, this keeps the compiler from dropping the work whose results are added to it.
volatile uint32_t Sink = 0;

// Doubles the number of calls until one run passes 0.25 s. Only that last run is reported; the
// shorter ones before it serve as warm-up.
void Time(const char* name, int64_t pixels, const std::function<void(int)>& op) {
    using Clock = std::chrono::steady_clock;
    int calls = 1;
    double seconds = 0;
    for (;;) {  // grow the run until it lasts a quarter of a second
        const auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i) op(i);
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (seconds > 0.25) break;
        calls *= 2;
    }
    const double ns = seconds * 1e9 / calls;
    // Pixels per nanosecond times 1000 is megapixels per second: 576 pixels in 100 ns print as
    // 5760.
    std::printf("  %-44s %10.0f ns/call %9.1f Mpx/s\n", name, ns, pixels * 1e3 / ns);
}

void Run(int32_t depth) {
    static const TPalette cube = CubePalette();
    const TPalette* colors = depth == 8 ? &cube : nullptr;
    TDIBSectionSE s(600, 480, depth, colors, 24, 24);
    // One zero byte per colour byte, matching the key pixels MakeImage writes. The global is set
    // again on each run because its length follows the depth.
    KeyColor.assign(depth / 8, 0);
    const TSpriteImage tile = MakeImage(depth, 24, 24);
    const TSpriteImage title = MakeImage(depth, 552, 408);
    TSpriteImage background = MakeImage(depth, 600, 456);
    const TGlyphet glyph(16, 20, 320, depth, 0, std::vector<uint8_t>(320, 1));
    const TPixelValue ink = s.ColorToPixel(MakeRGBTriple(255, 255, 0));
    const TRGBTriple black{};
    // x and y walk a grid of 23 by 17 cells of 24 pixels, so a tile always lies inside the 552 x
    // 408 play area. Call 22 lands at (528, 0), call 23 at (0, 24), and call 391 starts over.
    const auto x = [](int i) { return (i * 24) % 552; };
    const auto y = [](int i) { return (i * 24 / 552 * 24) % 408; };

    std::printf("%d bits per pixel\n", depth);
    Time("DrawSprite 24x24", 576, [&](int i) { s.DrawSprite(x(i), y(i), tile); });
    Time("DrawSpriteKeyed 24x24", 576, [&](int i) { s.DrawSpriteKeyed(x(i), y(i), tile); });
    Time("RestoreRect 24x24", 576, [&](int i) { s.RestoreRect(x(i), y(i), 24, 24, background); });
    Time("DrawSpritePart 12x12", 144, [&](int i) { s.DrawSpritePart(x(i), y(i), 12, 12, 6, 6, tile); });
    // Images have no origin offset, so the 24 pixel border is added by hand here.
    Time("BlitImage 24x24 into 600x456", 576, [&](int i) { BlitImage(background, x(i) + 24, y(i) + 24, tile); });
    Time("BlitImagePart 12x12 into 600x456", 144,
         [&](int i) { BlitImagePart(background, x(i) + 24, y(i) + 24, 6, 6, 12, 12, 6, 6, tile); });
    Time("DrawSprite 600x456 at (-24,-24) (repaint)", 600 * 456, [&](int) { s.DrawSprite(-24, -24, background); });
    Time("RestoreRect 552x408 (play area)", 552 * 408, [&](int) { s.RestoreRect(0, 0, 552, 408, background); });
    Time("BlitImage 552x408 title into 600x456", 552 * 408, [&](int) { BlitImage(background, 24, 24, title); });
    Time("DrawSpriteTranslucent 24x24", 576, [&](int i) { s.DrawSpriteTranslucent(x(i), y(i), tile); });
    Time("DrawSpriteFaded 24x24 level 3", 576, [&](int i) { s.DrawSpriteFaded(x(i), y(i), 3, tile); });
    Time("DrawSpriteShaded 24x24", 576, [&](int i) { s.DrawSpriteShaded(x(i), y(i), tile, 1, 1, 1); });
    Time(depth == 8 ? "DitherBox 552x408" : "ShadeBox 552x408", 552 * 408, [&](int) {
        if (depth == 8)
            s.DitherBox(0, 0, 552, 408, black);
        else
            s.ShadeBox(0, 0, 552, 408, black);
    });
    Time("ShadeBox 552x18 (score bar)", 552 * 18, [&](int) { s.ShadeBox(0, 0, 552, 18, black); });
    Time("DrawGlyph 16x20", 320, [&](int i) { s.DrawGlyph(x(i), y(i), &glyph, ink); });
    Time("SurfaceImage 552x408 (an image of the play area)", 552 * 408, [&](int) {
        Sink = Sink + static_cast<uint32_t>(SurfaceImage(s, 24, 24, 552, 408).sizeInBytes());
    });
    // The window's paint, into an image of the window's own format as its backing store is.
    QImage window(552, 408, QImage::Format_RGB32);
    TSurfacePainter painter;
    // The painter is opened and closed inside the timed call, so that cost counts too.
    Time("TSurfacePainter 552x408 (whole window paint)", 552 * 408, [&](int) {
        QPainter p(&window);
        painter.Paint(p, QRegion(0, 0, 552, 408), s, QPoint(24, 24));
    });
    Time("TSurfacePainter 24x24 (update rectangle)", 576, [&](int i) {
        QPainter p(&window);
        painter.Paint(p, QRegion(x(i), y(i), 24, 24), s, QPoint(24, 24));
    });
    Time("SurfaceImage 24x24 (update rectangle)", 576, [&](int i) {
        Sink = Sink + static_cast<uint32_t>(SurfaceImage(s, x(i) + 24, y(i) + 24, 24, 24).sizeInBytes());
    });
    // Reading every byte back makes the drawing above count as used.
    for (uint8_t b : s.Bits) Sink = Sink + b;
}

}  // namespace

int main() {
    Run(24);
    Run(8);
    // The sum depends on how many calls the timing allowed, so it can differ from run to run.
    std::printf("(checksum %u)\n", static_cast<unsigned>(Sink));
    return 0;
}

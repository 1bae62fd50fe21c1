// The three bitmap fonts, rendered from Liberation Sans with FreeType as ink masks.
//
// Every glyph of a font is one line high with a common baseline, so text drawn from its top
// edge lines up; the digits share one width so numbers do not jitter as they change.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Entries.h"
#include "FontEntries.h"

namespace {

struct TFontSpec {
    const char* EntryName;
    const char* FontFile;
    int PixelSize;
};

// Pixel sizes that give lines 11, 16 and 23 pixels high. The large font is bold: it carries the titles ("GAME
// OVER", "THE END", the level boxes), where the regular weight looks thin at this size.
const TFontSpec FontSpecs[] = {
    {"Arial8.Glyphet", "LiberationSans-Regular.ttf", 11},
    {"Arial16.Glyphet", "LiberationSans-Regular.ttf", 16},
    {"Arial24.Glyphet", "LiberationSans-Bold.ttf", 24},
};

constexpr int FirstCode = 32;  // printable ASCII
constexpr int LastCode = 126;

struct TInk {
    int Code = 0;
    int Advance = 0;
    int Left = 0;  // from the pen position to the first ink column
    int Top = 0;   // from the baseline up to the first ink row
    int Width = 0;
    int Rows = 0;
    std::vector<uint8_t> Mask;  // top-down, Width per row, 0 or 1
};

class TFreeType {
public:
    TFreeType() {
        if (FT_Init_FreeType(&Library)) throw std::runtime_error("FreeType cannot start");
    }
    ~TFreeType() {
        if (Face) FT_Done_Face(Face);
        FT_Done_FreeType(Library);
    }
    TFreeType(const TFreeType&) = delete;
    TFreeType& operator=(const TFreeType&) = delete;

    void Open(const std::string& file, int pixelSize) {
        if (Face) FT_Done_Face(Face);
        Face = nullptr;
        if (FT_New_Face(Library, file.c_str(), 0, &Face)) throw std::runtime_error("Cannot open the font " + file);
        if (FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(pixelSize)))
            throw std::runtime_error("Cannot size the font " + file);
    }

    // Monochrome rendering with FreeType's own hinter: crisp one-pixel stems that suit a mask
    // that is either ink or not, and at the small size more even gaps between letters than
    // the font's built-in hints give.
    TInk Render(int code) {
        if (FT_Load_Char(Face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT))
            throw std::runtime_error("Cannot render character " + std::to_string(code));
        const FT_GlyphSlot g = Face->glyph;
        if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && g->bitmap.rows != 0)
            throw std::runtime_error("Unexpected FreeType bitmap mode");
        TInk ink;
        ink.Code = code;
        ink.Advance = static_cast<int>((g->advance.x + 32) >> 6);
        ink.Left = g->bitmap_left;
        ink.Top = g->bitmap_top;
        ink.Width = static_cast<int>(g->bitmap.width);
        ink.Rows = static_cast<int>(g->bitmap.rows);
        ink.Mask.assign(static_cast<size_t>(ink.Width * ink.Rows), 0);
        for (int y = 0; y < ink.Rows; ++y) {
            const uint8_t* row = g->bitmap.buffer + static_cast<ptrdiff_t>(y) * g->bitmap.pitch;
            for (int x = 0; x < ink.Width; ++x)
                ink.Mask[static_cast<size_t>(y * ink.Width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        return ink;
    }

private:
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
};

// Draws every glyph of each font and a few game texts, two times enlarged, for checking by eye.
void SavePreview(const std::vector<TRenderedFont>& fonts, const std::string& fileName) {
    const char* samples[] = {"GAME OVER", "Zorbin 2 Top 20", "Level 12    1,000,000    x20", "0123456789",
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                             "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"};
    int width = 0;
    int height = 4;
    for (const TRenderedFont& f : fonts) {
        for (const char* s : samples) {
            int w = 0;
            for (const char* p = s; *p; ++p) w += f.Glyphs.at(static_cast<size_t>(*p - FirstCode)).Width;
            width = std::max(width, w);
            height += f.Height + 2;
        }
        height += 8;
    }
    QImage img(width + 8, height, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 64));
    int y = 4;
    for (const TRenderedFont& f : fonts) {
        for (const char* s : samples) {
            int x = 4;
            for (const char* p = s; *p; ++p) {
                const TRenderedGlyph& g = f.Glyphs.at(static_cast<size_t>(*p - FirstCode));
                for (int gy = 0; gy < g.Height; ++gy)
                    for (int gx = 0; gx < g.Width; ++gx) {
                        // Rows are stored bottom-up.
                        const uint8_t v = g.Mask[static_cast<size_t>((g.Height - 1 - gy) * g.Width + gx)];
                        img.setPixel(x + gx, y + gy, v ? qRgb(255, 255, 204) : ((gx + gy) & 1 ? qRgb(0, 0, 80) : qRgb(0, 0, 64)));
                    }
                x += g.Width;
            }
            y += f.Height + 2;
        }
        y += 8;
    }
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    img.scaled(img.width() * 2, img.height() * 2).save(QString::fromStdString(fileName));
}

}  // namespace

TRenderedFont RenderFont(const std::string& fontFile, int pixelSize) {
    TFreeType ft;
    ft.Open(fontFile, pixelSize);
    std::vector<TInk> inks;
    for (int c = FirstCode; c <= LastCode; ++c) inks.push_back(ft.Render(c));

    int ascent = 0;
    int descent = 0;
    int digitWidth = 0;
    for (const TInk& ink : inks) {
        if (ink.Rows > 0) {
            ascent = std::max(ascent, ink.Top);
            descent = std::max(descent, ink.Rows - ink.Top);
        }
        if (ink.Code >= '0' && ink.Code <= '9')
            digitWidth = std::max(digitWidth, std::max(ink.Advance, ink.Left + ink.Width) - std::min(0, ink.Left));
    }

    TRenderedFont font;
    font.Height = ascent + descent;
    for (const TInk& ink : inks) {
        // The cell is the advance, widened where the ink pokes out of it.
        const int x0 = std::min(0, ink.Left);
        const int natural = std::max(ink.Advance, ink.Left + ink.Width) - x0;
        const bool digit = ink.Code >= '0' && ink.Code <= '9';
        TRenderedGlyph g;
        g.Code = static_cast<uint8_t>(ink.Code);
        g.Width = digit ? digitWidth : natural;
        g.Height = font.Height;
        const int shift = (ink.Left - x0) + (digit ? (digitWidth - natural) / 2 : 0);
        g.Mask.assign(static_cast<size_t>(g.Width * g.Height), 0);
        for (int y = 0; y < ink.Rows; ++y) {
            const int row = ascent - ink.Top + y;  // from the top of the cell
            for (int x = 0; x < ink.Width; ++x) {
                if (!ink.Mask[static_cast<size_t>(y * ink.Width + x)]) continue;
                const int cx = shift + x;
                if (row < 0 || row >= g.Height || cx < 0 || cx >= g.Width) continue;
                g.Mask[static_cast<size_t>((g.Height - 1 - row) * g.Width + cx)] = 0xFF;  // bottom-up
            }
        }
        font.Glyphs.push_back(std::move(g));
    }
    return font;
}

std::vector<uint8_t> GlyphetFileBytes(const TRenderedFont& font) {
    if (font.Glyphs.size() > 255) throw std::length_error("A Glyphet file holds at most 255 glyphs");
    size_t size = 16;
    for (const TRenderedGlyph& g : font.Glyphs) size += 16 + g.Mask.size();
    std::vector<uint8_t> out(size, 0);  // the unused bytes stay 0
    size_t at = 0;
    auto put = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) out[at++] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
    };
    put(0x3F800000);  // version: the float32 1.0
    out[12] = static_cast<uint8_t>(font.Glyphs.size());
    at = 16;
    for (const TRenderedGlyph& g : font.Glyphs) {
        put(g.Width);
        put(g.Height);
        put(g.Width * g.Height);
        out[at] = 0;  // flag
        out[at + 1] = g.Code;
        at += 4;
        std::copy(g.Mask.begin(), g.Mask.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += g.Mask.size();
    }
    return out;
}

std::vector<TDataEntry> FontEntries(const TMkdataContext& ctx) {
    std::vector<TDataEntry> entries;
    std::vector<TRenderedFont> fonts;
    for (const TFontSpec& spec : FontSpecs) {
        fonts.push_back(RenderFont(std::string(ZORBIN2_FONT_DIR) + "/" + spec.FontFile, spec.PixelSize));
        // The small font is kept plain: a few kilobytes, and it keeps the reader's plain path
        // in use on the real package.
        const bool compress = spec.PixelSize > FontSpecs[0].PixelSize;
        entries.push_back(TDataEntry{std::string("Fonts\\") + spec.EntryName, GlyphetFileBytes(fonts.back()), compress});
    }
    if (!ctx.OutDir.empty()) SavePreview(fonts, ctx.OutDir + "/previews/Fonts.png");
    return entries;
}

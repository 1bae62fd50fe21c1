/*
 * Fonts are read from the data package into one glyph set per size, and text is then measured by
 * looking up each byte of a string as a glyph index. Loading builds a whole set first and puts it
 * in the shared array afterwards, so a malformed file throws without leaving a half-filled font
 * there. The program's folder and colour depth must be set before loading. Measuring accepts bytes
 * that have no glyph and counts them as zero.
 */
#include "Glyphet.h"

#include <algorithm>

#include "Globals.h"

std::array<std::unique_ptr<TGlyphetSet>, 3> GlyphetSets;

void TGlyphetSet::AddGlyph(uint8_t code, std::unique_ptr<TGlyphet> glyph) {
    if (!glyph) return;
    // The marks are compared before the store below, while the old glyph still exists. An empty
    // slot under the mark means that no glyph has claimed it yet, so the first one added takes it.
    if (!Glyphs[Widest] || Glyphs[Widest]->Width < glyph->Width) Widest = code;
    if (!Glyphs[Tallest] || Glyphs[Tallest]->Height < glyph->Height) Tallest = code;
    Glyphs[code] = std::move(glyph);
}

int32_t TGlyphetSet::CharWidth(uint8_t code) const {
    const TGlyphet* g = Glyphs[code].get();
    return g ? CheckedInt32(g->Width) : 0;
}

int32_t TGlyphetSet::CharHeight(uint8_t code) const {
    const TGlyphet* g = Glyphs[code].get();
    return g ? CheckedInt32(g->Height) : 0;
}

int32_t TGlyphetSet::TextWidth(const std::string& text) const {
    // Summed in 64 bits, so a long text reaches the range check instead of overflowing on the way.
    int64_t sum = 0;
    for (char c : text) sum += CharWidth(static_cast<uint8_t>(c));
    return CheckedInt32(sum);
}

int32_t TGlyphetSet::TextHeight(const std::string& text) const {
    int32_t h = 0;
    for (char c : text) h = std::max(h, CharHeight(static_cast<uint8_t>(c)));
    return h;
}

int32_t WidestDigitWidth() {
    const TGlyphetSet* font = GlyphetSets[0].get();
    if (!font) return 0;
    int32_t w = 0;
    for (uint8_t c = '0'; c <= '9'; ++c) w = std::max(w, font->CharWidth(c));
    return w;
}

std::unique_ptr<TGlyphetSet> ReadGlyphetSet(TStream& stream, const std::string& entryName, int32_t bitsPerPixel) {
    const EUnableToLoadFonts formatError("Incorrect Glyphet File Format in file " + entryName);
    if (stream.Remaining() < 16) throw formatError;
    uint8_t header[16];
    stream.ReadBuffer(header, sizeof header);
    // The version is the float32 1.0, whose only bit pattern is 3F800000 hex.
    const uint32_t version = static_cast<uint32_t>(header[0]) | (static_cast<uint32_t>(header[1]) << 8) |
                             (static_cast<uint32_t>(header[2]) << 16) | (static_cast<uint32_t>(header[3]) << 24);
    if (version != 0x3F800000u) throw formatError;
    const int count = header[12];

    auto set = std::make_unique<TGlyphetSet>();
    for (int i = 0; i < count; ++i) {
        // The fields read below take 4 + 4 + 4 + 1 + 1 + 2 = 16 bytes, so this one test covers
        // them all.
        if (stream.Remaining() < 16) throw formatError;
        const int32_t width = stream.ReadInt32();
        const int32_t height = stream.ReadInt32();
        const int32_t size = stream.ReadInt32();
        const uint8_t flag = stream.ReadUInt8();
        const uint8_t code = stream.ReadUInt8();
        stream.ReadUInt16();
        // Signs are tested before the product, because two negatives would pass it: -2 by -3
        // matches a size of 6.
        if (width < 0 || height < 0 || size < 0) throw ERangeError("Glyph with a negative size in " + entryName);
        // The mask is checked before it is allocated: a false size cannot ask for more than the file holds.
        if (static_cast<int64_t>(width) * height != size || size > stream.Remaining()) throw formatError;
        std::vector<uint8_t> pixels(static_cast<size_t>(size));
        stream.ReadBuffer(pixels.data(), pixels.size());
        // A code that occurs twice in the file keeps its last glyph.
        set->AddGlyph(code, std::make_unique<TGlyphet>(static_cast<uint32_t>(width), static_cast<uint32_t>(height), size,
                                                       bitsPerPixel, flag, std::move(pixels)));
    }
    return set;
}

void LoadGlyphets(TPackageBase& package, TMemoryStream& stream) {
    for (size_t i = 0; i < GlyphetSets.size(); ++i) {
        package.ReadEntryToStream(ProgramDir + "Zorbin2.data", GlyphetFileNames[i], &stream);
        GlyphetSets[i] = ReadGlyphetSet(stream, GlyphetFileNames[i], ColorDepth);
    }
}

/*
 * Turns queued commands into pixels and sounds. A render item carries an opcode and a fixed array
 * of parameters. ExecuteRenderItem first holds these against the limits of the opcode and then
 * calls the matching drawing routine of the surface, or blits into one of the shared SpriteImages.
 * TRepeatedDrawing keeps a copy of the last list that can run twice without effect: Remember
 * belongs after a list has run, Repeats before the next one would. Sound items take a separate
 * path to the mixer, where unusable commands are dropped instead of raising.
 */
#include "RenderQueue.h"

#include <algorithm>

#include "DIBSectionSE.h"
#include "FlagObject.h"
#include "Glyphet.h"
#include "SoundBank.h"
#include "SpriteImages.h"
#include "WaveMix.h"

// ---- items and lists

TRenderItem::TRenderItem(int32_t opcode, std::span<const int32_t> params) : Opcode(opcode) {
    // Surplus parameters are dropped and Params starts zeroed, so an item given 3 values reads 0
    // in places 3 to 10. ParamCount holds the number kept and is part of the comparison in
    // TRepeatedDrawing, where {5} and {5, 0} count as different.
    const size_t n = std::min<size_t>(params.size(), MaxParams);
    std::copy_n(params.begin(), n, Params.begin());
    ParamCount = static_cast<int32_t>(n);
}

int32_t TRenderList::Add(TLinkedListItem* item) {
    // RunsIdempotently, Repeats and Remember cast list entries to TRenderItem without testing
    // them, so a foreign item has to be refused here. A null item goes on to the base list's Add.
    if (item && !dynamic_cast<TRenderItem*>(item)) throw ELinkedListError("Only render items join a render list");
    return TEntityList::Add(item);
}

int32_t TSoundList::Add(TLinkedListItem* item) {
    if (item && !dynamic_cast<TSoundItem*>(item)) throw ELinkedListError("Only sound items join a sound list");
    return TEntityList::Add(item);
}

bool TRenderList::FreeAll() {
    if (!First) return true;
    return TEntityList::FreeAll();
}

void TRenderList::SetFirst(TRenderItem* item) {
    First = item;
    // Counted by walking the chain, which must end in a null Next. The chain held before is let
    // go, not freed, so something else must still hold it.
    int32_t n = 0;
    for (TLinkedListItem* p = First; p; p = p->Next) n = CheckedInt32(int64_t{n} + 1);
    Count = n;
}

void TRenderList::TakeAll(TRenderList& source) {
    // Taking from itself would link the last item back to the first and then drop the whole ring
    // when the source is emptied.
    if (&source == this || !source.First) return;
    if (TLinkedListItem* last = Last()) last->Next = source.First;
    else First = source.First;
    Count = CheckedInt32(int64_t{Count} + source.Count);
    // The source must let go of the chain, otherwise both lists would free the same items.
    source.First = nullptr;
    source.Count = 0;
}

// ---- the render interpreter

namespace {

void CheckImage(int32_t n) { CheckIndex(n, SpriteImageCount); }
void CheckNotNegative(int32_t v) {
    if (v < 0) throw ERangeError();
}
void CheckColour(const std::array<int32_t, TRenderItem::MaxParams>& p, int first) {
    for (int i = first; i < first + 3; ++i)
        if (p[i] < 0 || p[i] > 255) throw ERangeError();
}

// Every limit an item must respect, checked before anything is drawn.
void CheckItem(const TRenderItem& item) {
    // The places checked here follow the parameter order used in ExecuteRenderItem, which differs
    // by opcode: place 0 is mostly an image number, but a character for the glyphs and a left edge
    // for the boxes. A new opcode needs its case in both switches, because Image and Colour check
    // nothing themselves.
    const auto& p = item.Params;
    switch (item.Opcode) {
        case roUpdateScreen:
            CheckNotNegative(p[2]);
            CheckNotNegative(p[3]);
            break;
        case roDrawImage:
        case roDrawImageKeyed:
        case roDrawBall:
        case roShadedImage:
        case roShieldImage:
        case roClippedImage: CheckImage(p[0]); break;
        case roRestoreRect:
            CheckImage(p[0]);
            CheckNotNegative(p[3]);
            CheckNotNegative(p[4]);
            break;
        case roCopyImage:
            CheckImage(p[0]);
            CheckImage(p[3]);
            break;
        case roCopyImageRect:
            CheckImage(p[0]);
            CheckImage(p[9]);
            // Places 5 to 8 are the size and the source offset, the 12, 12, 6, 6 of roDrawBall.
            // Places 1 to 4 may be negative.
            for (int i = 5; i <= 8; ++i) CheckNotNegative(p[i]);
            break;
        case roGlyph:
        case roGlyphClipped:
            // Only the font is checked. The character needs no limit, since Glyph keeps its low
            // byte: 321 selects glyph 65.
            CheckIndex(p[1], 3);
            CheckColour(p, 4);
            break;
        case roShadedBox:
        case roShadedBox8:
        case roFillRect:
        case roFrameRect:
            CheckNotNegative(p[2]);
            CheckNotNegative(p[3]);
            CheckColour(p, 4);
            break;
        case roShadeRect:
            CheckNotNegative(p[2]);
            CheckNotNegative(p[3]);
            break;
        case roDyingImage:
            CheckImage(p[0]);
            CheckNotNegative(p[3]);
            break;
        case roSilhouette:
            CheckImage(p[0]);
            CheckColour(p, 3);
            break;
        default: break;
    }
}

TSpriteImage& Image(int32_t n) { return SpriteImages[static_cast<size_t>(n)]; }

// The casts would wrap 256 to 0, so the components must have passed CheckColour with the same
// first place.
TRGBTriple Colour(const std::array<int32_t, TRenderItem::MaxParams>& p, int first) {
    return MakeRGBTriple(static_cast<uint8_t>(p[first]), static_cast<uint8_t>(p[first + 1]),
                         static_cast<uint8_t>(p[first + 2]));
}

// The clip rectangle given by its left, top, width and height.
TRect Clip(const std::array<int32_t, TRenderItem::MaxParams>& p, int first) {
    // Turns a size into right and bottom edges: 10, 20, 30, 40 becomes left 10, top 20, right 40,
    // bottom 60. The sums are made in 64 bits so that they cannot wrap before the range check.
    return TRect{p[first], p[first + 1], CheckedInt32(int64_t{p[first]} + p[first + 2]),
                 CheckedInt32(int64_t{p[first + 1]} + p[first + 3])};
}

// The character's glyph in the font; nullptr when the font is not loaded or has none for it.
const TGlyphet* Glyph(int32_t character, int32_t font) {
    const auto& set = GlyphetSets[static_cast<size_t>(font)];
    return set ? set->GetGlyph(static_cast<uint8_t>(character & 0xFF)) : nullptr;
}
}  // namespace

void ExecuteRenderItem(const TRenderItem& item, TDIBSectionSE& surface, const TUpdateScreen& updateScreen) {
    CheckItem(item);
    const auto& p = item.Params;
    switch (item.Opcode) {
        case roUpdateScreen:
            // Calling an empty std::function would throw, so without a callback the command is
            // skipped.
            if (updateScreen) updateScreen(p[0], p[1], p[2], p[3]);
            break;
        case roDrawImage: surface.DrawSprite(p[1], p[2], Image(p[0])); break;
        case roDrawImageKeyed: surface.DrawSpriteKeyed(p[1], p[2], Image(p[0])); break;
        case roRestoreRect: surface.RestoreRect(p[1], p[2], p[3], p[4], Image(p[0])); break;
        // This and the next command write into a picture, not the surface. RunsIdempotently
        // therefore refuses any list that holds one.
        case roCopyImage: BlitImage(Image(p[0]), p[1], p[2], Image(p[3])); break;
        case roCopyImageRect:
            BlitImagePart(Image(p[0]), p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], Image(p[9]));
            break;
        case roDrawBall: {
            // The dot's 12 by 12 centre at the half-cell point, in the background's own pixels.
            const int32_t x = CheckedInt32(int64_t{12} * p[1] + 6 + 24);
            // Cell (3, 5) gives x = 12 * 3 + 30 = 66 and y = 12 * 5 + 30 = 90. As the dot goes
            // into the background picture, later restores from that picture bring it along.
            const int32_t y = CheckedInt32(int64_t{12} * p[2] + 6 + 24);
            BlitImagePart(Image(imgBackground), x, y, 0, 0, 12, 12, 6, 6, Image(p[0]));
            break;
        }
        case roGlyph:
            surface.DrawGlyph(p[2], p[3], Glyph(p[0], p[1]), surface.ColorToPixel(Colour(p, 4)));
            break;
        case roGlyphClipped:
            surface.DrawGlyphClipped(p[2], p[3], Glyph(p[0], p[1]), surface.ColorToPixel(Colour(p, 4)), Clip(p, 7));
            break;
        case roShadedImage: surface.DrawSpriteShaded(p[1], p[2], Image(p[0]), p[3], p[4], p[5]); break;
        case roShieldImage: surface.DrawSpriteTranslucent(p[1], p[2], Image(p[0])); break;
        case roShadedBox: surface.ShadeBox(p[0], p[1], p[2], p[3], Colour(p, 4)); break;
        case roShadedBox8: surface.DitherBox(p[0], p[1], p[2], p[3], Colour(p, 4)); break;
        case roFillRect: surface.FillBox(p[0], p[1], p[2], p[3], Colour(p, 4)); break;
        case roShadeRect: surface.TintRect(p[0], p[1], p[2], p[3], p[4], p[5], p[6]); break;
        case roFrameRect: surface.FrameBox(p[0], p[1], p[2], p[3], Colour(p, 4)); break;
        case roDyingImage: surface.DrawSpriteFaded(p[1], p[2], p[3], Image(p[0])); break;
        case roSilhouette: surface.DrawSilhouette(p[1], p[2], Image(p[0]), Colour(p, 3)); break;
        case roClippedImage: surface.DrawSpriteClipped(p[1], p[2], Image(p[0]), Clip(p, 3)); break;
        default: break; // no command: nothing happens
    }
}

// ---- a frame's drawing that would change nothing

namespace {

// The rectangle lies whole inside the other.
bool Inside(const TBltRect& r, const TBltRect& o) {
    // Edges may touch: {2, 2, 4, 4} lies inside {0, 0, 6, 6} because 2 + 4 <= 6, while {3, 2, 4,
    // 4} reaches 7 and does not.
    return r.Width >= 0 && r.Height >= 0 && r.X >= o.X && r.Y >= o.Y &&
           int64_t{r.X} + r.Width <= int64_t{o.X} + o.Width && int64_t{r.Y} + r.Height <= int64_t{o.Y} + o.Height;
}

// Running the list twice leaves what running it once does: see TRepeatedDrawing.
bool RunsIdempotently(const TRenderList& list) {
    constexpr TBltRect play{0, 0, PlayAreaWidth, PlayAreaHeight};
    thread_local std::vector<TBltRect> covered;  // kept: this runs every frame
    covered.clear();
    for (const TLinkedListItem* i = list.First; i; i = i->Next) {
        const auto& item = static_cast<const TRenderItem&>(*i);
        const auto& p = item.Params;
        switch (item.Opcode) {
            case roUpdateScreen:
            case roDrawImage:
            case roDrawImageKeyed:
            case roGlyph:
            case roGlyphClipped:
            case roFrameRect:
            case roClippedImage: break;  // pixels written, none read
            case roRestoreRect:
                if (p[0] != imgBackground) return false;
                // A rectangle reaching beyond the play area does not spoil the list, but it is not
                // counted as covering anything either.
                if (const TBltRect a{p[1], p[2], p[3], p[4]}; Inside(a, play)) covered.push_back(a);
                break;
            case roFillRect:
                if (const TBltRect a{p[0], p[1], p[2], p[3]}; Inside(a, play)) covered.push_back(a);
                break;
            case roShadedBox:
            case roShadedBox8:
            case roShadeRect: {
                const TBltRect a{p[0], p[1], p[2], p[3]};
                // Shading changes what is already there, so a second run would shade twice unless
                // an earlier item reset the area. Restoring {0, 0, 100, 100} and then shading {10,
                // 10, 20, 20} passes; the reverse order fails. One single rectangle must hold the
                // shaded area: two that cover it together are not recognised, which costs only a
                // redraw.
                if (std::none_of(covered.begin(), covered.end(), [&a](const TBltRect& c) { return Inside(a, c); }))
                    return false;
                break;
            }
            default: return false;  // writes a picture, or mixes with what it does not restore
        }
    }
    return true;
}

}  // namespace

bool TRepeatedDrawing::Repeats(const TRenderList& list, const TDIBSectionSE* surface) const {
    if (!Kept || surface != Surface || Edits != SpriteImageEdits || static_cast<size_t>(list.Count) != Items.size())
        return false;
    size_t n = 0;
    for (const TLinkedListItem* i = list.First; i; i = i->Next, ++n) {
        const auto& item = static_cast<const TRenderItem&>(*i);
        // Compared by value and in order, so newly allocated items with the same commands still
        // match. The test of n keeps the index valid if the chain is longer than Count says.
        if (n >= Items.size() || !(Items[n] == TKey{item.Opcode, item.ParamCount, item.Params})) return false;
    }
    return n == Items.size();
}

void TRepeatedDrawing::Remember(const TRenderList& list, const TDIBSectionSE* surface) {
    // Forgetting first means that a refused or empty list leaves nothing remembered.
    Forget();
    if (!list.First || !RunsIdempotently(list)) return;
    for (const TLinkedListItem* i = list.First; i; i = i->Next) {
        const auto& item = static_cast<const TRenderItem&>(*i);
        Items.push_back(TKey{item.Opcode, item.ParamCount, item.Params});
    }
    Surface = surface;
    Edits = SpriteImageEdits;
    // Set last: if copying the items throws, the partial copy is not taken for a remembered frame.
    Kept = true;
}

void TRepeatedDrawing::Forget() {
    Items.clear();
    Surface = nullptr;
    Kept = false;
}

// ---- the sound executor

void ExecuteSoundItem(const TSoundItem* item, const TFlagObject& settings, TWaveMix* mixer) {
    // These tests apply to the flush commands as well as to plays.
    if (!item || !settings.Sounds || !mixer || !mixer->Activated()) return;
    try {
        switch (item->Kind) {
            case skPlay: {
                const int32_t event = item->Index;
                // The event number indexes the channel, flag and loop tables below, so its range
                // is tested before any of them is read.
                if (event < 0 || event >= SoundEventCount || !settings.GetSoundEnabled(event)) return;
                const TWaveObject* wave = Waves.GetWave(event);
                if (!wave || wave->Handle == 0) return;
                mixer->Play(WaveChannels[event], wave->Handle, WaveFlags[event], WaveLoops[event]);
                break;
            }
            case skFlushChannel:
                if (item->Index >= 0 && item->Index < MixChannelCount) mixer->FlushChannel(item->Index);
                break;
            case skFlushAll: mixer->FlushAllChannels(); break;
            default: break;
        }
    } catch (const EWaveMixError&) {
        // The sound is simply not heard.
    }
}

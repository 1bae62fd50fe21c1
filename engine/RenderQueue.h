#pragma once
// The render and sound queues: during a frame sprites queue drawing and sound commands; the
// frame loop then runs the drawing on the play surface, in order, and hands the sounds to the
// wave mixer.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "Lists.h"

class TDIBSectionSE;
class TFlagObject;
class TWaveMix;

enum TRenderOp : int32_t {
    roUpdateScreen = 0,
    roDrawImage = 1,
    roDrawImageKeyed = 2,
    roRestoreRect = 3,
    roCopyImage = 5,
    roCopyImageRect = 7,
    roDrawBall = 8,
    roGlyph = 9,
    roGlyphClipped = 10,
    roShadedImage = 11,
    roShieldImage = 12,
    roShadedBox = 13,
    roShadedBox8 = 14,
    roFillRect = 15,
    roShadeRect = 16,
    roFrameRect = 17,
    roDyingImage = 18,
    roSilhouette = 19,
    roClippedImage = 20,
};

// One drawing command: its opcode and up to 11 parameters in the order the opcode takes them.
class TRenderItem : public TEntity {
public:
    static constexpr int32_t MaxParams = 11;

    // Keeps the first 11 parameters; those not given read 0.
    TRenderItem(int32_t opcode, std::span<const int32_t> params);
    TRenderItem(int32_t opcode, std::initializer_list<int32_t> params)
        : TRenderItem(opcode, std::span<const int32_t>(params.begin(), params.size())) {}

    std::array<int32_t, MaxParams> Params{};
    int32_t ParamCount = 0;
    int32_t Opcode = 0;
};

// A list of render items; it owns them in the lists' sense (FreeAll frees them).
class TRenderList : public TEntityList {
public:
    // Only render items join the list.
    int32_t Add(TLinkedListItem* item) override;
    // An empty list is left untouched; otherwise every item is freed.
    bool FreeAll() override;
    // Makes the list start at the chain and counts it; nil empties it without freeing anything.
    void SetFirst(TRenderItem* item);
    // Moves every item of the source, in order, behind the last item of this list; the source is
    // left empty. Nothing is copied or freed.
    void TakeAll(TRenderList& source);
};

// Copies the play-area rectangle (X, Y, W, H) of the surface, that is (X + origin, Y + origin)
// of its pixels, to (X, Y) of the window.
using TUpdateScreen = std::function<void(int32_t x, int32_t y, int32_t w, int32_t h)>;

// Runs one render item on the play surface. Its parameters are checked first: an image number
// outside 0..364, a negative size, level or source offset, a colour component outside 0..255 or
// a font outside 0..2 raises ERangeError before anything is drawn. Opcodes without a command
// (4, 6, above 20, negative) do nothing.
void ExecuteRenderItem(const TRenderItem& item, TDIBSectionSE& surface, const TUpdateScreen& updateScreen);

// The last frame's drawing, kept while running it again could change no pixel: every item only
// writes pixels of pictures or colours, and each item that mixes with what the surface holds
// (the shading) works inside a rectangle of the play area that an earlier item of the list
// restored or filled whole. Run again on the same surface while no picture has been edited, such
// a list leaves the surface as it is and its updates show the window nothing new; a shown
// message box queues just that, the whole play area, every frame.
class TRepeatedDrawing {
public:
    // The list is the one remembered, on the same surface, with no picture edited since.
    bool Repeats(const TRenderList& list, const TDIBSectionSE* surface) const;
    // After the list ran in full: kept when running it again could change nothing, else forgotten.
    void Remember(const TRenderList& list, const TDIBSectionSE* surface);
    void Forget();

private:
    struct TKey {
        int32_t Opcode;
        int32_t ParamCount;
        std::array<int32_t, TRenderItem::MaxParams> Params;
        bool operator==(const TKey&) const = default;
    };
    std::vector<TKey> Items;
    const TDIBSectionSE* Surface = nullptr;
    uint64_t Edits = 0;
    bool Kept = false;
};

enum TSoundKind : int32_t {
    skPlay = 0,
    skFlushChannel = 1,
    skFlushAll = 2,
};

// One sound command: play the wave of sound event Index, or silence channel Index or all.
class TSoundItem : public TEntity {
public:
    TSoundItem(int32_t kind, int32_t index) : Index(index), Kind(kind) {}
    int32_t Index = 0;
    int32_t Kind = skPlay;
};

// The sound commands of a frame; it owns them in the lists' sense (FreeAll frees them).
class TSoundList : public TEntityList {
public:
    // Only sound items join the list.
    int32_t Add(TLinkedListItem* item) override;
};

// Hands one sound command to the mixer. Nothing happens without an item, with sounds off,
// without a mixer or while its device is released; a play of an event that is disabled or has
// no loaded wave is dropped. Mixer errors are ignored: the sound is simply not heard.
void ExecuteSoundItem(const TSoundItem* item, const TFlagObject& settings, TWaveMix* mixer);

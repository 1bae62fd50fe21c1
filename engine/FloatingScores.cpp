/*
 * Shows short texts as queued glyph items and lets them expire. In a normal frame Update queues
 * the glyphs, the window refresh and the background restore for the text's area, then Animate ages
 * the text once per tick, when Divider is 0. TScore moves the measured text to the middle of a
 * cell, and TWaveScore gives the glyphs vertical offsets from a running phase. The list updates
 * its texts and frees those whose Frame has reached FrameCount.
 */
#include "FloatingScores.h"

#include "RenderQueue.h"

// --- TFontSprite -----------------------------------------------------------------------

TFontSprite::TFontSprite(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                         TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive,
                         TFlagObject* settings, const std::string& text, int32_t font)
    : TSprite(owner, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, true, 0, grid, alive,
              settings),
      Text(text), TextX(x), TextY(y) {
    FrameCount = FontSpriteLifetime;
    // The font must be set before the text is measured, since both sizes depend on FontIndex.
    SetFont(font);
    TextW = FontTextWidth(FontIndex, Text);
    TextH = FontTextHeight(FontIndex, Text);
}

void TFontSprite::SetFont(int32_t font) {
    if (font >= 0 && font <= 2) FontIndex = font;
}

void TFontSprite::Animate() {
    if (Divider == 0) ++Frame;
}

TBltRect TFontSprite::Area() const { return TBltRect{TextX, TextY, TextW, TextH}; }

void TFontSprite::Erase() {
    const TBltRect a = Area();
    // The restore goes into the draw list, not the restore list, so that the background comes back
    // in this frame.
    DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, a.X, a.Y, a.Width, a.Height}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {a.X, a.Y, a.Width, a.Height}));
}

void TFontSprite::Update() {
    if (!Alive) return;
    AdvanceDivider();
    // Returning before Animate stops the text's ageing, so a freeze does not shorten its time on
    // screen.
    if (Frozen()) {
        Erase();
        return;
    }
    const TBltRect a = Area();
    // The last tick draws no glyphs but still refreshes the area, so the text has left the window
    // before it is freed. With a lifetime of 25, frames 0 to 23 show it, frame 24 does not, and at
    // 25 the list removes it.
    if (Frame < FrameCount - 1) {
        int32_t x = TextX;
        for (const char ch : Text) {
            // Plain char may be signed; the cast keeps codes above 127 from turning negative.
            const auto c = static_cast<uint8_t>(ch);
            // A character without a glyph is skipped and takes no room here.
            if (!FontHasGlyph(FontIndex, c)) continue;
            DrawList->Add(new TRenderItem(roGlyph, {c, FontIndex, x, TextY, 255, 255, 204}));
            x += FontCharWidth(FontIndex, c);
        }
    }
    UpdateList->Add(new TRenderItem(roUpdateScreen, {a.X, a.Y, a.Width, a.Height}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, a.X, a.Y, a.Width, a.Height}));
    Animate();
}

// --- TScore, TWaveScore ----------------------------------------------------------------

TScore::TScore(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive,
               TFlagObject* settings, const std::string& text, int32_t font)
    : TFontSprite(owner, drawList, updateList, restoreList, soundList, x, y, grid, alive, settings, text, font) {
    // The base constructor has already measured the text. In a 24-pixel cell a text 16 wide starts
    // at x + 12 - 8 = x + 4; a wider one sticks out on both sides.
    TextX = x + CellSize / 2 - TextW / 2;
    TextY = y + CellSize / 2 - TextH / 2;
}

TWaveScore::TWaveScore(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                       TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive,
                       TFlagObject* settings, const std::string& text, int32_t font)
    : TScore(owner, drawList, updateList, restoreList, soundList, x, y, grid, alive, settings, text, font) {}

// The direction is settled before the step, so a phase that starts within 0 to 2 stays there and
// can index BobOffsets. The flag is needed because phase 1 is passed both ways.
void TWaveScore::AdvancePhase(int32_t& phase, bool& up) {
    if (phase <= 0) up = true;
    if (phase >= 2) up = false;
    phase += up ? 1 : -1;
}

void TWaveScore::Animate() {
    if (Divider != 0) return;
    ++Frame;
    AdvancePhase(Phase, PhaseUp);
}

// One pixel above and below the glyphs, for the bob.
TBltRect TWaveScore::Area() const { return TBltRect{TextX, TextY - 1, TextW, TextH + 2}; }

void TWaveScore::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Frozen()) {
        Erase();
        return;
    }
    const TBltRect a = Area();
    if (Frame < FrameCount - 1) {
        int32_t x = TextX;
        // Copies are advanced along the text, so the stored phase still moves one step per tick.
        // From phase 0 rising, three glyphs get offsets -1, 0, 1; on the next tick they get 0, 1,
        // 0.
        int32_t p = Phase;
        bool up = PhaseUp;
        for (const char ch : Text) {
            const auto c = static_cast<uint8_t>(ch);
            if (!FontHasGlyph(FontIndex, c)) continue;
            DrawList->Add(new TRenderItem(roGlyph, {c, FontIndex, x, TextY + BobOffsets[static_cast<size_t>(p)], 255,
                                                    255, 255}));
            x += FontCharWidth(FontIndex, c);
            AdvancePhase(p, up);
        }
    }
    UpdateList->Add(new TRenderItem(roUpdateScreen, {a.X, a.Y, a.Width, a.Height}));
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, a.X, a.Y, a.Width, a.Height}));
    Animate();
}

// --- TFontSpriteList -------------------------------------------------------------------

void TFontSpriteList::UpdateAll() {
    TLinkedListItem* p = First;
    while (p) {
        auto* text = static_cast<TFontSprite*>(p);
        text->Update();
        // The link is read before the text may be freed, as it lies inside the freed object.
        TLinkedListItem* next = p->Next;
        if (text->Frame >= text->FrameCount) RemoveAndFree(text);
        p = next;
    }
}

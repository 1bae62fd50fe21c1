/*
 * Keeps a sprite's place as cell plus sub-step, moves it one sub-step at a time, and turns its
 * looks, sounds and text into items on the queues it was given. Step leaves in UpdateDX to
 * UpdateDH how far the window update must be widened, and QueueStandardDraw reads these, so
 * drawing belongs after that frame's Step. AdvanceDivider decides which frames are ticks, and
 * Animate changes the picture on those alone. The text methods look up glyphs in the shared font
 * sets, and the sprite lists pass Update, Reset and Draw on to their members in list order.
 */
#include "Sprites.h"

#include "FlagObject.h"
#include "Glyphet.h"
#include "RenderQueue.h"

namespace {

// The result is null for a valid font number whose set is not loaded, so callers test it before
// use; a number outside 0..2 fails in CheckIndex.
const TGlyphetSet* Font(int32_t font) {
    CheckIndex(font, 3);
    return GlyphetSets[static_cast<size_t>(font)].get();
}

}  // namespace

bool FontHasGlyph(int32_t font, uint8_t character) {
    const TGlyphetSet* set = Font(font);
    return set && set->HasGlyph(character);
}

int32_t FontCharWidth(int32_t font, uint8_t character) {
    const TGlyphetSet* set = Font(font);
    // Width 0 for a missing glyph matches QueueGlyph, which queues nothing for it, so the text
    // closes up without a gap.
    return set && set->HasGlyph(character) ? set->CharWidth(character) : 0;
}

int32_t FontTextWidth(int32_t font, const std::string& text) {
    const TGlyphetSet* set = Font(font);
    return set ? set->TextWidth(text) : 0;
}

int32_t FontTextHeight(int32_t font, const std::string& text) {
    const TGlyphetSet* set = Font(font);
    return set ? set->TextHeight(text) : 0;
}

// --- TSprite ---------------------------------------------------------------------------

TSprite::TSprite(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                 TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                 int32_t subDivisions, int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid,
                 bool alive, TFlagObject* settings)
    : Owner(owner), CellX(cellX), CellY(cellY), DrawList(drawList), RestoreList(restoreList), UpdateList(updateList),
      SoundList(soundList) {
    if (subX < 0 || subY < 0) throw ERangeError("A sprite's sub-step cannot be negative");
    SubX = subX;
    SubY = subY;
    TSprite::SetSubDivisions(subDivisions);
    SetDirection(direction);
    Moving = moving;
    Frame = frame;
    Grid = grid;
    Alive = alive;
    Settings = settings;
    // Reset returns to this copy of the position. SetPosition does not change it.
    StartCellX = CellX;
    StartCellY = CellY;
    StartSubX = SubX;
    StartSubY = SubY;
}

void TSprite::SetSubDivisions(int32_t count) {
    // A count below 1 is ignored because Step and the pixel methods divide by SubDivisions.
    if (count > 0) SubDivisions = count;
}

void TSprite::Animate() {
    if (Divider != 0) return;
    ++Frame;
    // The unsigned comparison also catches a negative Frame, which becomes a huge number and goes
    // to 0. With FrameCount 4 the frames run 0, 1, 2, 3, 0.
    if (static_cast<uint32_t>(Frame) >= static_cast<uint32_t>(FrameCount)) Frame = 0;
}

void TSprite::Draw() { throw ESpriteError("This sprite has no drawing of its own"); }

void TSprite::Erase() {
    const int32_t x = PixelX(), y = PixelY();
    // The restore goes on DrawList, so the background is back in this very frame;
    // QueueStandardDraw puts its restore on RestoreList for the next one.
    DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, x, y, CellSize, CellSize}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {x, y, CellSize, CellSize}));
}

void TSprite::Step() {
    // Cleared before the Moving test, so a sprite at rest updates just its own square and not the
    // strip of an earlier step.
    UpdateDX = UpdateDY = UpdateDW = UpdateDH = 0;
    // Pixels per sub-step: with 8 sub-steps to a cell, 24 / 8 = 3.
    const int32_t k = CellSize / SubDivisions;
    if (!Moving) return;
    // The rectangle is measured from the new position and must still cover the old square. A 3
    // pixel step right leaves the old square starting 3 to the left, so X shifts by -3 and the
    // width grows to 27. A step up or left leaves the old square below or to the right, so only
    // the size grows.
    switch (Direction) {
        case mdUp:
            --SubY;
            UpdateDH += k;
            break;
        case mdRight:
            ++SubX;
            UpdateDX -= k;
            UpdateDW += k;
            break;
        case mdDown:
            ++SubY;
            UpdateDY -= k;
            UpdateDH += k;
            break;
        case mdLeft:
            --SubX;
            UpdateDW += k;
            break;
        default: break;
    }
    // One step changes a sub-step by 1, so a single carry is enough. With 8 sub-steps, going left
    // from cell 5, sub 0 gives cell 4, sub 7: pixel 120 becomes 96 + 21 = 117.
    auto carry = [this](int32_t& sub, int32_t& cell) {
        if (sub < 0) {
            --cell;
            sub = SubDivisions - 1;
        } else if (sub >= SubDivisions) {
            ++cell;
            sub = 0;
        }
    };
    carry(SubX, CellX);
    carry(SubY, CellY);
}

// Direction, Moving, Divider and SubDivisions keep their values; a subclass that needs them fresh
// sets them itself. Frame becomes 0 and Alive true whatever the constructor was given.
void TSprite::Reset() {
    CellX = StartCellX;
    CellY = StartCellY;
    SubX = StartSubX;
    SubY = StartSubY;
    Frame = 0;
    Alive = true;
}

void TSprite::SetDirection(int32_t direction) {
    // A value out of range leaves the old direction, so Direction can index four-entry tables such
    // as Open.
    if (direction >= mdUp && direction <= mdLeft) Direction = direction;
}

void TSprite::SetPosition(int32_t cellX, int32_t subX, int32_t cellY, int32_t subY) {
    CellX = cellX;
    SubX = subX;
    CellY = cellY;
    SubY = subY;
}

void TSprite::AdvanceDivider() {
    ++Divider;
    const int32_t divisor = Settings ? Settings->FrameDivisor() : 1;
    // Divisor 3 makes the divider run 1, 2, 0, one tick in three frames; divisor 1 makes every
    // frame a tick. Testing with >= also brings the divider back to 0 when the divisor shrinks
    // below the current count.
    if (Divider >= divisor) Divider = 0;
}

bool TSprite::Frozen() const { return Settings && Settings->Freeze == 1; }

int32_t TSprite::Smoothness() const { return Settings && Settings->SubDivs == 1 ? 1 : 0; }

// Multiplying before dividing keeps the rounding to one final division. Cell 2, sub 3 of 8 is 48 +
// 72 / 8 = 57.
int32_t TSprite::PixelX() const { return CellX * CellSize + SubX * CellSize / SubDivisions; }

int32_t TSprite::PixelY() const { return CellY * CellSize + SubY * CellSize / SubDivisions; }

TRect TSprite::GetCollisionRect() const {
    const int32_t x = PixelX(), y = PixelY();
    const TInsets& in = CollisionInsets;
    // Right and bottom insets are added, so negative ones shrink the rectangle. PlayerInsets at x
    // = 48 give 54 to 67, 13 pixels wide.
    return TRect{x + in.Left, y + in.Top, x + CellSize + in.Right, y + CellSize + in.Bottom};
}

bool TSprite::CollidesWith(const TSprite& other) const {
    return RectsIntersect(GetCollisionRect(), other.GetCollisionRect());
}

void TSprite::QueueStandardDraw(int32_t image, int32_t opcode) {
    const int32_t x = PixelX(), y = PixelY();
    DrawList->Add(new TRenderItem(opcode, {image, x, y}));
    UpdateList->Add(
        new TRenderItem(roUpdateScreen, {x + UpdateDX, y + UpdateDY, CellSize + UpdateDW, CellSize + UpdateDH}));
    // Not widened like the update rectangle: the image covers only the current square, so only
    // that needs its background back.
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, x, y, CellSize, CellSize}));
}

void TSprite::QueueSound(int32_t event) { SoundList->Add(new TSoundItem(skPlay, event)); }

// --- text ------------------------------------------------------------------------------

int32_t TSprite::QueueText(int32_t x, int32_t y, const std::string& text, int32_t font, int32_t red, int32_t green,
                           int32_t blue) {
    // Checked before the loop so that a wrong font fails even for an empty text.
    CheckIndex(font, 3);
    if (x < 0 || y < 0) throw ERangeError("Text cannot start at a negative position");
    const int32_t start = x;
    for (const char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        QueueGlyph(x, y, c, font, red, green, blue);
        // The sum is made in 64 bits so that CheckedInt32 sees an overflow instead of a wrapped
        // position.
        x = CheckedInt32(int64_t{x} + FontCharWidth(font, c));
    }
    return x - start;
}

void TSprite::QueueGlyph(int32_t x, int32_t y, uint8_t character, int32_t font, int32_t red, int32_t green,
                         int32_t blue) {
    if (!FontHasGlyph(font, character)) return;
    DrawList->Add(new TRenderItem(roGlyph, {character, font, x, y, red, green, blue}));
}

int32_t TSprite::QueueTextClipped(int32_t x, int32_t y, const std::string& text, int32_t font, int32_t red,
                                  int32_t green, int32_t blue, int32_t clipX, int32_t clipY, int32_t clipW,
                                  int32_t clipH) {
    CheckIndex(font, 3);
    int64_t width = 0;
    for (const char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        // x may be negative here, so text can begin left of its clip rectangle. Glyphs wholly
        // outside the rectangle are queued too.
        QueueGlyphClipped(CheckedInt32(int64_t{x} + width), y, c, font, red, green, blue, clipX, clipY, clipW, clipH);
        width += FontCharWidth(font, c);
    }
    return CheckedInt32(width);
}

void TSprite::QueueGlyphClipped(int32_t x, int32_t y, uint8_t character, int32_t font, int32_t red, int32_t green,
                                int32_t blue, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH) {
    if (!FontHasGlyph(font, character)) return;
    DrawList->Add(
        new TRenderItem(roGlyphClipped, {character, font, x, y, red, green, blue, clipX, clipY, clipW, clipH}));
}

// --- TEnhancedSprite -------------------------------------------------------------------

TEnhancedSprite::TEnhancedSprite(void* owner, TRenderList* drawList, TRenderList* updateList,
                                 TRenderList* restoreList, TEntityList* soundList, int32_t cellX, int32_t subX,
                                 int32_t cellY, int32_t subY, int32_t subDivisions, int32_t direction, bool moving,
                                 int32_t frame, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
                                 TPathDataWrapper* pathData)
    : TSprite(owner, drawList, updateList, restoreList, soundList, cellX, subX, cellY, subY, subDivisions, direction,
              moving, frame, grid, alive, settings),
      PathData(pathData) {}

// --- the lists -------------------------------------------------------------------------

void TSpriteList::UpdateAll() {
    // The cast is unchecked, so a sprite list must hold nothing but sprites; this goes for
    // ResetAll and DrawAll as well.
    for (TLinkedListItem* p = First; p; p = p->Next) static_cast<TSprite*>(p)->Update();
}

void TSpriteList::ResetAll() {
    for (TLinkedListItem* p = First; p; p = p->Next) static_cast<TSprite*>(p)->Reset();
}

void TSpriteList::DrawAll() {
    // Alive is not tested here; leaving out a dead sprite is up to its own Draw.
    for (TLinkedListItem* p = First; p; p = p->Next) static_cast<TSprite*>(p)->Draw();
}

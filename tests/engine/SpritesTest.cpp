// The sprite model: positions and steps, the frame divider, animation, collisions, the queued
// drawing and the text operations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FlagObject.h"
#include "Glyphet.h"
#include "RenderQueue.h"
#include "Sprites.h"

namespace {

// A sprite whose Update counts its calls and then runs a hook, so a test can act in the middle of
// a list's pass.
struct TTestSprite : TSprite {
    std::function<void(TTestSprite&)> OnUpdate;
    int Updates = 0;
    TTestSprite(TRenderList* d, TRenderList* u, TRenderList* r, TEntityList* s, int32_t cx, int32_t sx, int32_t cy,
                int32_t sy, int32_t subs, int32_t dir, bool moving, TFlagObject* settings)
        : TSprite(nullptr, d, u, r, s, cx, sx, cy, sy, subs, dir, moving, 0, nullptr, true, settings) {}
    void Update() override {
        ++Updates;
        if (OnUpdate) OnUpdate(*this);
    }
};

// The queues and settings that sprites are built on. Sprites keep using them, so a TQueues has to
// be declared before its sprites and outlive them. Items still queued at the end are freed here.
struct TQueues {
    TRenderList Draw, Update, Restore;
    TEntityList Sound;
    TFlagObject Settings;
    ~TQueues() {
        Draw.FreeAll();
        Update.FreeAll();
        Restore.FreeAll();
        Sound.FreeAll();
    }
    // The caller owns the sprite. Tests that hand it to a list must release it first, since the
    // list's FreeAll deletes its items.
    std::unique_ptr<TTestSprite> Make(int32_t cx, int32_t sx, int32_t cy, int32_t sy, int32_t subs,
                                      int32_t dir = mdRight, bool moving = true) {
        return std::make_unique<TTestSprite>(&Draw, &Update, &Restore, &Sound, cx, sx, cy, sy, subs, dir, moving,
                                             &Settings);
    }
};

struct TItem {
    int32_t Op;
    std::vector<int32_t> P;
    // Memberwise equality lets a whole queue be compared with a written list in one expectation.
    bool operator==(const TItem&) const = default;
};

std::vector<TItem> Items(const TRenderList& list) {
    std::vector<TItem> out;
    for (const TLinkedListItem* p = list.First; p; p = p->Next) {
        const auto& item = static_cast<const TRenderItem&>(*p);
        // Only the first ParamCount parameters belong to the operation, so the rest of the storage
        // is kept out of the comparison.
        out.push_back({item.Opcode, std::vector<int32_t>(item.Params.begin(), item.Params.begin() + item.ParamCount)});
    }
    return out;
}

// A cell is 24 pixels, so with 4 sub-divisions a step is 6. Starting at 5 * 24 = 120, the fourth
// step reaches 144, which is stored as cell 6, sub-step 0 rather than cell 5, sub-step 4.
TEST(Sprites, StepsMoveBySubStepsAndCarryIntoTheNextCell) {
    TQueues q;
    auto s = q.Make(5, 0, 3, 0, 4);
    std::vector<int32_t> xs{s->PixelX()};
    for (int i = 0; i < 4; ++i) {
        s->Step();
        xs.push_back(s->PixelX());
        // The update rectangle starts one sub-step (6 pixels) behind and is 30 wide.
        EXPECT_EQ(s->UpdateDX, -6);
        EXPECT_EQ(s->UpdateDW, 6);
        EXPECT_EQ(s->UpdateDY, 0);
        EXPECT_EQ(s->UpdateDH, 0);
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{120, 126, 132, 138, 144}));
    EXPECT_EQ(s->CellX, 6);
    EXPECT_EQ(s->SubX, 0);

    // The expected position comes first, then the offset and growth of the update rectangle. Going
    // left or up, the new position is already the rectangle's near corner, so the offset is 0.
    // Going right or down, the place just left lies behind, so the offset is -6. The growth is 6
    // either way.
    const struct {
        int32_t Dir, CellX, SubX, CellY, SubY, DX, DY, DW, DH;
    } cases[] = {
        {mdLeft, 4, 3, 3, 0, 0, 0, 6, 0},   // from sub-step 0 into the previous cell at once
        {mdUp, 5, 0, 2, 3, 0, 0, 0, 6},
        {mdDown, 5, 0, 3, 1, 0, -6, 0, 6},
        {mdRight, 5, 1, 3, 0, -6, 0, 6, 0},
    };
    for (const auto& c : cases) {
        auto t = q.Make(5, 0, 3, 0, 4, c.Dir);
        t->Step();
        EXPECT_EQ((std::array{t->CellX, t->SubX, t->CellY, t->SubY}), (std::array{c.CellX, c.SubX, c.CellY, c.SubY}))
            << c.Dir;
        EXPECT_EQ((std::array{t->UpdateDX, t->UpdateDY, t->UpdateDW, t->UpdateDH}), (std::array{c.DX, c.DY, c.DW, c.DH}))
            << c.Dir;
    }

    // A sprite that isn't moving must still clear the rectangle in Step, or the growth of an
    // earlier step would be added to its next update.
    auto still = q.Make(5, 2, 3, 0, 4, mdRight, false);
    still->UpdateDW = 9;  // left over from an earlier step
    still->Step();
    EXPECT_EQ(still->SubX, 2);
    EXPECT_EQ((std::array{still->UpdateDX, still->UpdateDY, still->UpdateDW, still->UpdateDH}),
              (std::array{0, 0, 0, 0}));
}

TEST(Sprites, ConstructionKeepsValidValuesAndResetReturnsToTheStart) {
    TQueues q;
    auto s = q.Make(2, 1, 7, 3, 0, 9);  // no sub-steps and no direction: one per cell, right
    EXPECT_EQ(s->SubDivisions, 1);
    EXPECT_EQ(s->Direction, mdRight);
    // The setters ignore values that make no sense: 8 is taken, while -3 and mdNone leave the
    // earlier settings as they are.
    s->SetSubDivisions(8);
    s->SetSubDivisions(-3);
    s->SetDirection(mdNone);
    EXPECT_EQ(s->SubDivisions, 8);
    EXPECT_EQ(s->Direction, mdRight);
    // With 8 sub-divisions a sub-step is 3 pixels, so sub-step 1 of cell 2 lies at 51 and sub-step
    // 3 of cell 7 at 177. Changing the division keeps the sub-step numbers and so moves the sprite
    // on the screen.
    EXPECT_EQ(s->PixelX(), 2 * 24 + 3);
    EXPECT_EQ(s->PixelY(), 7 * 24 + 9);
    s->SetPosition(10, 0, 11, 0);
    s->Frame = 2;
    s->Alive = false;
    // Reset goes back to the position given at construction, not to the last one set, and also
    // restores the frame and the life.
    s->Reset();
    EXPECT_EQ((std::array{s->CellX, s->SubX, s->CellY, s->SubY}), (std::array{2, 1, 7, 3}));
    EXPECT_EQ(s->Frame, 0);
    EXPECT_TRUE(s->Alive);
    EXPECT_THROW(q.Make(0, -1, 0, 0, 4), ERangeError);
    EXPECT_THROW(s->Draw(), ESpriteError);  // only drawing classes have a drawing
}

TEST(Sprites, AnimationAdvancesOnTicksOnly) {
    // With 0 each frame is a tick, with 1 only every second one, so the same eight frames carry
    // the animation half as far.
    for (int32_t smooth : {0, 1}) {
        TQueues q;
        q.Settings.SetSubDivs(smooth);
        auto s = q.Make(0, 0, 0, 0, 4);
        s->FrameCount = 3;
        std::vector<int32_t> frames;
        for (int i = 0; i < 8; ++i) {
            // The divider has to move before Animate looks at it. The other way round, the first
            // frame would count as a tick at both settings.
            s->AdvanceDivider();
            s->Animate();
            frames.push_back(s->Frame);
        }
        // The divider starts at 0, so at High the first frame after creation is no tick.
        const std::vector<int32_t> want = smooth ? std::vector<int32_t>{0, 1, 1, 2, 2, 0, 0, 1}
                                                 : std::vector<int32_t>{1, 2, 0, 1, 2, 0, 1, 2};
        EXPECT_EQ(frames, want) << smooth;
    }
    TQueues q;
    auto s = q.Make(0, 0, 0, 0, 4);
    s->FrameCount = 3;
    // One more than -5 is -4, which a signed comparison would accept as below 3. Read as unsigned
    // it is 4294967292, past the last frame, so the animation starts over.
    s->Frame = -5;  // compared unsigned: a stray frame wraps to 0
    s->Animate();
    EXPECT_EQ(s->Frame, 0);
}

TEST(Sprites, CollisionRectanglesMustShareAPixel) {
    TQueues q;
    // A Gubman and a ghost: the range of offsets that collide on each axis.
    auto gub = q.Make(10, 0, 8, 0, 24);
    gub->CollisionInsets = PlayerInsets;
    auto ghost = q.Make(10, 0, 8, 0, 24);
    ghost->CollisionInsets = GhostInsets;
    auto collideAt = [&](int32_t dx, int32_t dy) {
        // Splits a pixel offset into cell and sub-step. An offset of -5 becomes cell 9, sub-step
        // 19, which is 235, or 240 - 5. The added 24 is needed because % keeps the sign in C++.
        // One cell of borrow is enough for offsets down to -23.
        ghost->SetPosition(10 + (dx < 0 ? -1 : 0), (dx % 24 + 24) % 24, 8 + (dy < 0 ? -1 : 0), (dy % 24 + 24) % 24);
        // Collision must not depend on which sprite asks, so an offset counts only when both
        // agree.
        return ghost->CollidesWith(*gub) && gub->CollidesWith(*ghost);
    };
    std::vector<int32_t> xs, ys;
    for (int32_t d = -23; d <= 23; ++d) {
        if (collideAt(d, 0)) xs.push_back(d);
        if (collideAt(0, d)) ys.push_back(d);
    }
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), -11);
    EXPECT_EQ(xs.back(), 11);
    // First, last and count together show that the range has no gaps: -11 to 11 is 23 offsets.
    // Vertically -14 to 13 makes 28, one more upwards than downwards because the insets are not
    // symmetrical.
    EXPECT_EQ(xs.size(), 23u);
    ASSERT_FALSE(ys.empty());
    EXPECT_EQ(ys.front(), -14);
    EXPECT_EQ(ys.back(), 13);
    EXPECT_EQ(ys.size(), 28u);
    ghost->SetPosition(11, 0, 8, 0);
    EXPECT_FALSE(ghost->CollidesWith(*gub));

    // Plain squares: sharing an edge is no collision, one pixel of overlap is.
    auto a = q.Make(3, 0, 3, 0, 24), b = q.Make(4, 0, 3, 0, 24);
    EXPECT_FALSE(a->CollidesWith(*b));
    // Sub-step 23 of cell 3 is pixel 95, the last column of the square that starts at 72, so
    // exactly one column is shared.
    b->SetPosition(3, 23, 3, 0);
    EXPECT_TRUE(a->CollidesWith(*b));
}

TEST(Sprites, StandardDrawAndEraseQueueTheirItems) {
    TQueues q;
    auto s = q.Make(5, 0, 3, 0, 4);
    s->Step();
    // After one step right the sprite is at (126, 72). The update starts at 120 and is 30 wide, so
    // it covers both the place left and the place reached, while the restore covers only the new
    // square.
    s->QueueStandardDraw(17, roDrawImageKeyed);
    EXPECT_EQ(Items(q.Draw), (std::vector<TItem>{{roDrawImageKeyed, {17, 126, 72}}}));
    EXPECT_EQ(Items(q.Update), (std::vector<TItem>{{roUpdateScreen, {120, 72, 30, 24}}}));
    EXPECT_EQ(Items(q.Restore), (std::vector<TItem>{{roRestoreRect, {363, 126, 72, 24, 24}}}));
    q.Draw.FreeAll();
    q.Update.FreeAll();
    // The background goes back through the draw queue at once instead of waiting in the restore
    // queue. The update is the plain square, without the growth of the last step.
    s->Erase();
    EXPECT_EQ(Items(q.Draw), (std::vector<TItem>{{roRestoreRect, {363, 126, 72, 24, 24}}}));
    EXPECT_EQ(Items(q.Update), (std::vector<TItem>{{roUpdateScreen, {126, 72, 24, 24}}}));
}

TEST(SpriteLists, UpdateAllReachesSpritesAddedDuringThePass) {
    TQueues q;
    TSpriteList list;
    auto* first = q.Make(0, 0, 0, 0, 1).release();
    TTestSprite* child = nullptr;
    // The guard lets the hook add its child once only, however often the sprite is updated.
    first->OnUpdate = [&](TTestSprite&) {
        if (!child) list.Add(child = q.Make(1, 0, 0, 0, 1).release());
    };
    list.Add(first);
    // The child is appended behind the sprite being updated, so the walk must read the next link
    // after the update, not before it.
    list.UpdateAll();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(first->Updates, 1);
    EXPECT_EQ(child->Updates, 1);
    child->SetPosition(9, 0, 9, 0);
    list.ResetAll();
    EXPECT_EQ(child->CellX, 1);
    list.FreeAll();
}

// A font of three glyphs: 'A' 5 wide, 'B' 7 wide and 3 tall, ' ' 2 wide.
class SpriteText : public ::testing::Test {
protected:
    // The font slot is global. The font found there is put aside and put back in TearDown, so
    // other tests are not left with this one.
    std::unique_ptr<TGlyphetSet> Saved;
    TQueues q;
    void SetUp() override {
        Saved = std::move(GlyphetSets[0]);
        auto set = std::make_unique<TGlyphetSet>();
        auto glyph = [](uint32_t w, uint32_t h) {
            return std::make_unique<TGlyphet>(w, h, static_cast<int32_t>(w * h), 24, 0,
                                              std::vector<uint8_t>(w * h, 1));
        };
        set->AddGlyph('A', glyph(5, 9));
        set->AddGlyph('B', glyph(7, 3));
        set->AddGlyph(' ', glyph(2, 1));
        GlyphetSets[0] = std::move(set);
    }
    void TearDown() override { GlyphetSets[0] = std::move(Saved); }
};

TEST_F(SpriteText, GlyphsAreQueuedOnePerCharacterTheFontHas) {
    auto s = q.Make(0, 0, 0, 0, 1);
    // The text starts at x = 10 and each glyph advances by its own width. A space is a glyph like
    // the others: it is queued and adds its 2 pixels.
    const struct {
        std::string Text;
        std::vector<int32_t> Xs;
        int32_t Width;
    } cases[] = {
        {"", {}, 0},
        {"zz", {}, 0},                         // none of them in the font
        {"AzB", {10, 15}, 12},                 // a missing character closes up
        {"AB A BBA", {10, 15, 22, 24, 29, 31, 38, 45}, 40},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty queue, or the glyphs of the one before would be counted
        // again.
        q.Draw.FreeAll();
        EXPECT_EQ(s->QueueText(10, 20, c.Text, 0, 1, 2, 3), c.Width) << c.Text;
        EXPECT_EQ(c.Width, GlyphetSets[0]->TextWidth(c.Text));
        std::vector<int32_t> xs;
        for (const TItem& item : Items(q.Draw)) {
            EXPECT_EQ(item.Op, roGlyph);
            EXPECT_EQ(item.P[1], 0);
            EXPECT_EQ(item.P[3], 20);  // every glyph's top at y
            EXPECT_EQ((std::vector<int32_t>(item.P.begin() + 4, item.P.end())), (std::vector<int32_t>{1, 2, 3}));
            xs.push_back(item.P[2]);
        }
        EXPECT_EQ(xs, c.Xs) << c.Text;
    }
    q.Draw.FreeAll();
    EXPECT_EQ(Items(q.Draw).size(), 0u);
    // Font 3 is outside the slots and throws, as do negative coordinates, whereas an empty slot
    // below just draws nothing.
    EXPECT_THROW(s->QueueText(0, 0, "A", 3, 0, 0, 0), ERangeError);
    EXPECT_THROW(s->QueueText(-1, 0, "A", 0, 0, 0, 0), ERangeError);
    EXPECT_THROW(s->QueueText(0, -1, "A", 0, 0, 0, 0), ERangeError);
    EXPECT_EQ(s->QueueText(0, 0, "A", 2, 0, 0, 0), 0);  // a font that is not loaded has no glyphs
}

TEST_F(SpriteText, ClippedTextQueuesEveryGlyphWithItsClip) {
    auto s = q.Make(0, 0, 0, 0, 1);
    // Unlike plain text, clipped text may start at negative coordinates. Both glyphs are queued
    // although the clip lies far away, so the clipping is left to the drawing; B follows A at -8 +
    // 5 = -3.
    EXPECT_EQ(s->QueueTextClipped(-8, -3, "AzB", 0, 9, 8, 7, 500, 500, 4, 4), 12);  // the clip misses the text
    EXPECT_EQ(Items(q.Draw), (std::vector<TItem>{{roGlyphClipped, {'A', 0, -8, -3, 9, 8, 7, 500, 500, 4, 4}},
                                                 {roGlyphClipped, {'B', 0, -3, -3, 9, 8, 7, 500, 500, 4, 4}}}));
    EXPECT_THROW(s->QueueTextClipped(0, 0, "A", -1, 0, 0, 0, 0, 0, 1, 1), ERangeError);
}

}  // namespace

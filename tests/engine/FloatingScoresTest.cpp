// Floating scores: where the text sits, how its glyphs bob, how long it lives and the freeze.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FlagObject.h"
#include "FloatingScores.h"
#include "Glyphet.h"
#include "RenderQueue.h"

namespace {

// Font 0 holds the digits only, each 6 wide and 8 tall.
class FloatingScores : public ::testing::Test {
protected:
    // GlyphetSets is global, so the set found in slot 0 is kept here for the duration of a test
    // and put back by TearDown.
    std::unique_ptr<TGlyphetSet> Saved;
    TRenderList Draw, Update, Restore;
    TEntityList Sound;
    TFlagObject Settings;
    TFontSpriteList List;

    void SetUp() override {
        Saved = std::move(GlyphetSets[0]);
        auto set = std::make_unique<TGlyphetSet>();
        for (char c = '0'; c <= '9'; ++c)
            set->AddGlyph(static_cast<uint8_t>(c), std::make_unique<TGlyphet>(6, 8, 48, 24, 0, std::vector<uint8_t>(48, 1)));
        GlyphetSets[0] = std::move(set);
    }
    void TearDown() override {
        // The sprites are freed while the settings they point to and the digit font they use still
        // exist.
        for (TLinkedList* l : std::initializer_list<TLinkedList*>{&List, &Draw, &Update, &Restore, &Sound}) l->FreeAll();
        GlyphetSets[0] = std::move(Saved);
    }
    TWaveScore* Wave(int32_t x, int32_t y, const std::string& text, int32_t font = 0) {
        // List owns the sprite once it is added and frees it when its time is up, so the returned
        // pointer must not be used after that.
        auto* s = new TWaveScore(&List, &Draw, &Update, &Restore, &Sound, x, y, nullptr, true, &Settings, text, font);
        List.Add(s);
        return s;
    }
    void Frame() {
        // Last frame's render items go first, so the lists hold just what the coming update asks
        // for; pointers obtained from Items die here.
        for (TLinkedList* l : std::initializer_list<TLinkedList*>{&Draw, &Update, &Restore}) l->FreeAll();
        List.UpdateAll();
    }
    std::vector<const TRenderItem*> Items(const TRenderList& list, int32_t op) const {
        std::vector<const TRenderItem*> out;
        for (const TLinkedListItem* p = list.First; p; p = p->Next) {
            const auto* item = static_cast<const TRenderItem*>(p);
            if (item->Opcode == op) out.push_back(item);
        }
        return out;
    }
    std::vector<int32_t> GlyphOffsets(int32_t textY) const {
        std::vector<int32_t> out;
        for (const TRenderItem* g : Items(Draw, roGlyph)) out.push_back(g->Params[3] - textY);
        return out;
    }
};

TEST_F(FloatingScores, TheTextIsCentredOnItsSquareAndItsAreaCoversTheBob) {
    // Four digits of 6 make the text 24 wide, which fills the 24-pixel square, so its left stays
    // at 240. The height of 8 leaves 16, half of which goes above: 120 + 8 = 128.
    TWaveScore* s = Wave(240, 120, "1000");
    EXPECT_EQ(s->TextW, 24);
    EXPECT_EQ(s->TextH, 8);
    EXPECT_EQ(s->TextX, 240);
    EXPECT_EQ(s->TextY, 128);
    Frame();
    const auto glyphs = Items(Draw, roGlyph);
    ASSERT_EQ(glyphs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(glyphs[i]->Params[0], "1000"[i]);
        EXPECT_EQ(glyphs[i]->Params[2], 240 + 6 * static_cast<int32_t>(i));
        EXPECT_EQ((std::array{glyphs[i]->Params[4], glyphs[i]->Params[5], glyphs[i]->Params[6]}),
                  (std::array{255, 255, 255}));
    }
    // The area reaches one pixel past the text above and below, 128 - 1 = 127 and 8 + 2 = 10, so
    // one rectangle covers a glyph wherever its bob puts it.
    const auto update = Items(Update, roUpdateScreen);
    const auto restore = Items(Restore, roRestoreRect);
    ASSERT_EQ(update.size(), 1u);
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ((std::array{update[0]->Params[0], update[0]->Params[1], update[0]->Params[2], update[0]->Params[3]}),
              (std::array{240, 127, 24, 10}));
    EXPECT_EQ((std::array{restore[0]->Params[0], restore[0]->Params[1], restore[0]->Params[2], restore[0]->Params[3],
                          restore[0]->Params[4]}),
              (std::array{363, 240, 127, 24, 10}));
}

TEST_F(FloatingScores, GlyphsBobInAWaveThatMovesOnePerTick) {
    TWaveScore* s = Wave(100, 100, "5x00");  // a character without a glyph takes no room and no phase
    std::vector<std::vector<int32_t>> offsets;
    for (int i = 0; i < 5; ++i) {
        Frame();
        offsets.push_back(GlyphOffsets(s->TextY));
    }
    // The bob runs through -1, 0, 1, 0 and starts again. A glyph's place in it is the tick plus
    // its index among the drawn glyphs, so on the second tick the third glyph is at step 1 + 2 =
    // 3, which is 0.
    EXPECT_EQ(offsets, (std::vector<std::vector<int32_t>>{{-1, 0, 1}, {0, 1, 0}, {1, 0, -1}, {0, -1, 0}, {-1, 0, 1}}));
    const auto glyphs = Items(Draw, roGlyph);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1]->Params[2] - glyphs[0]->Params[2], 6);
}

TEST_F(FloatingScores, AScoreShowsTwentyFourTicksAndIsFreedOnTheTwentyFifth) {
    for (int32_t smooth : {0, 1}) {
        Settings.SetSubDivs(smooth);
        Wave(48, 48, "500");
        int shown = 0, updates = 0;
        // The limit of 200 ends the loop should a score never be freed. With SubDivs 1 a tick
        // takes two updates, so 48 of the 50 updates show glyphs and the last tick draws nothing.
        while (List.Count > 0 && updates < 200) {
            Frame();
            ++updates;
            shown += !Items(Draw, roGlyph).empty();
        }
        const int per = smooth ? 2 : 1;
        EXPECT_EQ(shown, 24 * per) << smooth;
        EXPECT_EQ(updates, 25 * per) << smooth;
    }
}

TEST_F(FloatingScores, ScoresMadeApartEndApartAndAFreezeStopsTheirAge) {
    TWaveScore* first = Wave(24, 24, "500");
    for (int i = 0; i < 10; ++i) Frame();
    Wave(96, 24, "1000");
    // The first score has now had 10 + 15 = 25 updates, the one that frees it included, and the
    // second 15.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(List.Count, 1);  // the first is gone, the second lives on
    auto* second = static_cast<TWaveScore*>(List.First);
    EXPECT_NE(second, first);
    const int32_t age = second->Frame;
    // While frozen the score neither ages nor draws. Its erase rectangle goes into Draw instead of
    // Restore, and it still asks for one screen update so that the erasure shows.
    Settings.Freeze = 1;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(second->Frame, age);
    EXPECT_TRUE(Items(Draw, roGlyph).empty());
    const auto erase = Items(Draw, roRestoreRect);
    ASSERT_EQ(erase.size(), 1u);  // erased in the frame, with its own area
    EXPECT_EQ((std::array{erase[0]->Params[1], erase[0]->Params[2], erase[0]->Params[3], erase[0]->Params[4]}),
              (std::array{second->TextX, second->TextY - 1, 24, 10}));
    EXPECT_EQ(Items(Update, roUpdateScreen).size(), 1u);
    EXPECT_EQ(Restore.Count, 0);
}

TEST_F(FloatingScores, APlainFontSpriteKeepsItsPlaceAndColourAndAValidFont) {
    auto* s = new TFontSprite(&List, &Draw, &Update, &Restore, &Sound, 30, 40, nullptr, true, &Settings, "77", 5);
    List.Add(s);
    EXPECT_EQ(s->FontIndex, 0);  // a font outside 0..2 leaves font 0
    s->SetFont(2);
    EXPECT_EQ(s->FontIndex, 2);
    // The fixture fills font 0 alone, so the sprite returns to it before drawing. The width of 12
    // below is two of its digits, and the height of 8 has no margin for a bob.
    s->SetFont(0);
    Frame();
    const auto glyphs = Items(Draw, roGlyph);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ((std::array{glyphs[0]->Params[2], glyphs[0]->Params[3]}), (std::array{30, 40}));
    EXPECT_EQ((std::array{glyphs[0]->Params[4], glyphs[0]->Params[5], glyphs[0]->Params[6]}), (std::array{255, 255, 204}));
    const auto update = Items(Update, roUpdateScreen);
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ((std::array{update[0]->Params[0], update[0]->Params[1], update[0]->Params[2], update[0]->Params[3]}),
              (std::array{30, 40, 12, 8}));
}

}  // namespace

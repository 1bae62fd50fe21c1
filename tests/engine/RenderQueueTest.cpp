/*
 * Checks how a frame's drawing and sound commands are queued, executed and, for drawing,
 * recognised as repeats. Items made of an opcode or kind and integers are linked into lists, then
 * executed one by one against a surface, the shared pictures or the mixer. Numbers out of range
 * raise an error in drawing but are dropped silently in sound. The pictures, glyph sets and waves
 * are global, so the fixtures and cases replace them with known contents and must clean up
 * afterwards. The last cases remember a finished list and ask whether running it again could
 * change a pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../foundation/SurfaceTestSupport.h"
#include "FlagObject.h"
#include "Glyphet.h"
#include "RenderQueue.h"
#include "SoundBank.h"
#include "WaveFixture.h"
#include "WaveMix.h"

using namespace surfacetest;

namespace {
// One call of the screen update callback. The defaulted comparison lets whole lists of calls be
// compared.
struct TUpdate {
    int32_t X, Y, W, H;
    bool operator==(const TUpdate&) const = default;
};

// A 24-bit play surface (origin 24,24) over a patterned background, with the images the items
// name, restored afterwards.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int32_t kDot = 270, kSprite = 5, kBackground = 363;
    // Play area coordinates are shifted by the origin: (-24, -24) is surface pixel (0, 0), and
    // (39, 23) is the last pixel, (63, 47).
    TDIBSectionSE Surface{64, 48, 24, nullptr, 24, 24};
    std::vector<TUpdate> Updates;
    // Records the rectangle instead of showing anything.
    TUpdateScreen Update = [this](int32_t x, int32_t y, int32_t w, int32_t h) { Updates.push_back({x, y, w, h}); };
    // Filled when the fixture is constructed, which is before SetUp replaces the three pictures.
    std::array<TSpriteImage, 3> Saved{SpriteImages[kDot], SpriteImages[kSprite], SpriteImages[kBackground]};

    void SetUp() override {
        // The values run from 200 to 209 with column plus row, apart from the sprite's 77 and the
        // background's 3, so it is clear where a pixel came from.
        Fill(Surface, [](int32_t c, int32_t r) { return static_cast<uint8_t>(200 + (c + r) % 10); });
        SpriteImages[kDot] = MakeImage(24, 24, 24, Pattern);
        SpriteImages[kSprite] = MakeImage(24, 4, 4, [](int32_t, int32_t) { return uint8_t{77}; });
        SpriteImages[kBackground] = MakeImage(24, 600, 480, [](int32_t, int32_t) { return uint8_t{3}; });
    }
    void TearDown() override {
        SpriteImages[kDot] = Saved[0];
        SpriteImages[kSprite] = Saved[1];
        SpriteImages[kBackground] = Saved[2];
    }
    // Returns a copy, so a snapshot stays as it was while drawing goes on.
    std::vector<uint8_t> Pixels() const { return Surface.Bits; }
};
}  // namespace

TEST(RenderItem, KeepsElevenParametersAndZeroesTheRest) {
    const TRenderItem many(roGlyphClipped, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    // Thirteen values are given; the last two are cut off, and Params[10] holds the eleventh.
    EXPECT_EQ(many.ParamCount, 11);
    EXPECT_EQ(many.Params[10], 11);
    EXPECT_EQ(many.Opcode, roGlyphClipped);
    const TRenderItem few(roDrawImage, {7, 8});
    EXPECT_EQ(few.ParamCount, 2);
    EXPECT_EQ(few.Params, (std::array<int32_t, 11>{7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RenderList, TakeAllAppendsInOrderAndEmptiesTheSource) {
    TRenderList draw, restore;
    auto* a = new TRenderItem(roDrawImage, {1});
    auto* b = new TRenderItem(roDrawImage, {2});
    auto* c = new TRenderItem(roDrawImage, {3});
    draw.Add(a);
    restore.Add(b);
    restore.Add(c);
    // The nodes themselves move: b and c are linked behind a, and the source must let go of them
    // so that they have one owner.
    draw.TakeAll(restore);
    EXPECT_EQ(draw.Count, 3);
    EXPECT_EQ(restore.Count, 0);
    EXPECT_EQ(restore.First, nullptr);
    EXPECT_EQ(draw.First, a);
    EXPECT_EQ(a->Next, b);
    EXPECT_EQ(b->Next, c);

    // SetFirst counts the chain it is given; nil empties without freeing.
    TRenderList other;
    // This list now shares b and c with draw, and counts 2 because a lies before its start. It has
    // to be emptied with a null start: freeing here would leave draw with dangling items.
    other.SetFirst(b);
    EXPECT_EQ(other.Count, 2);
    other.SetFirst(nullptr);
    EXPECT_EQ(other.Count, 0);

    TLinkedListItem stranger;
    // A plain list item is not a render item and is refused. It lives on the stack, so it must not
    // get into a list that frees its items.
    EXPECT_THROW(draw.Add(&stranger), ELinkedListError);
    EXPECT_TRUE(draw.FreeAll());
    EXPECT_EQ(draw.Count, 0);
    EXPECT_TRUE(draw.FreeAll()); // an empty list is left alone
}

// The frame loop reads every item of the sound list as a sound command.
TEST(SoundList, TakesOnlySoundItems) {
    TSoundList sounds;
    EXPECT_EQ(sounds.Add(new TSoundItem(skPlay, 3)), 1);
    TRenderItem drawing(roDrawImage, {1});
    // The refused item is on the stack too; the count of 1 shows that it was not linked in before
    // the error, so FreeAll will not delete it.
    EXPECT_THROW(sounds.Add(&drawing), ELinkedListError);
    EXPECT_EQ(sounds.Count, 1);
    EXPECT_TRUE(sounds.FreeAll());
}

TEST_F(RenderFixture, ItemsOutsideTheirLimitsRaiseAndDrawNothing) {
    // Each item breaks one limit: a picture number outside 0 to 364, a negative size or source
    // position, a negative fade step, a font outside the range or a colour part outside 0 to 255.
    // The remaining parameters are valid.
    const std::vector<TRenderItem> bad = {
        {roDrawImage, {365, 0, 0}},
        {roDrawImageKeyed, {-1, 0, 0}},
        {roRestoreRect, {kBackground, 0, 0, -1, 4}},
        {roRestoreRect, {kBackground, 0, 0, 4, -1}},
        {roCopyImage, {kBackground, 0, 0, 365}},
        {roCopyImageRect, {kBackground, 0, 0, 0, 0, 4, 4, -1, 0, kDot}},
        {roCopyImageRect, {kBackground, 0, 0, 0, 0, 4, -4, 0, 0, kDot}},
        {roDrawBall, {400, 2, 4}},
        {roGlyph, {65, 3, 0, 0, 255, 255, 255}},
        {roGlyphClipped, {65, -1, 0, 0, 255, 255, 255, 0, 0, 10, 10}},
        {roGlyph, {65, 0, 0, 0, 256, 0, 0}},
        {roShadedBox, {0, 0, 4, 4, 0, -1, 0}},
        {roShadedBox8, {0, 0, -4, 4, 0, 0, 0}},
        {roFillRect, {0, 0, 4, 4, 0, 0, 300}},
        {roShadeRect, {0, 0, 4, -1, 1, 1, 1}},
        {roFrameRect, {0, 0, 4, 4, 999, 0, 0}},
        {roDyingImage, {kSprite, 0, 0, -1}},
        {roSilhouette, {kSprite, 0, 0, 0, 256, 0}},
        {roShadedImage, {365, 0, 0, 1, 1, 1}},
        {roShieldImage, {-5, 0, 0}},
        {roClippedImage, {365, 0, 0, 0, 0, 5, 5}},
        {roUpdateScreen, {0, 0, -1, 10}},
    };
    const auto before = Pixels();
    // The copying opcodes and the dot write into a picture, not the surface, so the background is
    // compared as well.
    const auto background = SpriteImages[kBackground].Pixels;
    for (const auto& item : bad) {
        EXPECT_THROW(ExecuteRenderItem(item, Surface, Update), ERangeError) << "opcode " << item.Opcode;
        // Looked at after each item, so one that draws a part before it raises is caught.
        EXPECT_EQ(Pixels(), before) << "opcode " << item.Opcode;
    }
    EXPECT_EQ(SpriteImages[kBackground].Pixels, background);
    EXPECT_TRUE(Updates.empty());
}

TEST_F(RenderFixture, OpcodesWithoutACommandDoNothing) {
    const auto before = Pixels();
    // Numbers without a command, both between the real opcodes and outside them. They are passed
    // over without looking at the parameters.
    for (int32_t op : {4, 6, 21, -1, 1000}) {
        // Parameters that any real opcode would refuse.
        EXPECT_NO_THROW(ExecuteRenderItem(TRenderItem(op, {-9, -9, -9, -9, -9, -9, -9}), Surface, Update)) << op;
    }
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Updates.empty());
}

TEST_F(RenderFixture, DrawingAndUpdateItems) {
    // A sprite at (-24, -24) of the play area lands in the surface's corner.
    ExecuteRenderItem(TRenderItem(roDrawImage, {kSprite, -24, -24}), Surface, Update);
    EXPECT_EQ(At(Surface, 0, 0), Px(24, 77));
    EXPECT_EQ(At(Surface, 3, 3), Px(24, 77));
    // The sprite is 4 x 4 and ends at (3, 3), so this pixel still has its first value, 200 + 4 +
    // 4.
    EXPECT_EQ(At(Surface, 4, 4), Px(24, 208));

    // Partly off the surface: cut, never written outside it.
    ExecuteRenderItem(TRenderItem(roDrawImage, {kSprite, 38, 22}), Surface, Update);
    // Play point (38, 22) is surface pixel (62, 46), so only 2 x 2 pixels of the sprite fit, and
    // this is the last of them.
    EXPECT_EQ(At(Surface, 63, 47), Px(24, 77));

    ExecuteRenderItem(TRenderItem(roUpdateScreen, {1, 2, 30, 40}), Surface, Update);
    // The rectangle is passed on unchanged, without the shift by the origin that drawing gets.
    EXPECT_EQ(Updates, (std::vector<TUpdate>{{1, 2, 30, 40}}));
}

TEST_F(RenderFixture, DrawBallPutsTheDotsCentreAtTheHalfCellPoint) {
    struct Case {
        int32_t HX, HY, X, Y;
    } cases[] = {{2, 4, 54, 78}, {3, 4, 66, 78}};
    for (const Case& c : cases) {
        // A fresh background, so that the dot of the previous case cannot be taken for this one.
        SpriteImages[kBackground] = MakeImage(24, 600, 480, [](int32_t, int32_t) { return uint8_t{3}; });
        ExecuteRenderItem(TRenderItem(roDrawBall, {kDot, c.HX, c.HY}), Surface, Update);
        const TSpriteImage& bg = SpriteImages[kBackground];
        // Half-cell 2 gives 12 * 2 + 6 + 24 = 54, and 3 gives 66. Only the middle of the tile is
        // copied, from (6, 6) to (17, 17), and it goes into the background picture, not onto the
        // surface.
        EXPECT_EQ(ImageAt(bg, c.X, c.Y), Px(24, Pattern(6, 6)));
        EXPECT_EQ(ImageAt(bg, c.X + 11, c.Y + 11), Px(24, Pattern(17, 17)));
        // Together with the next line, shows that the copy stops at exactly 12 x 12 pixels.
        EXPECT_EQ(ImageAt(bg, c.X - 1, c.Y), Px(24, 3));
        EXPECT_EQ(ImageAt(bg, c.X + 12, c.Y + 12), Px(24, 3));
    }
}

// ---- the sound executor

namespace {
class SoundFixture : public ::testing::Test {
public:
    // Declared before the mixer because members are made in order: SDL must find the dummy driver
    // in the environment when the mixer is created.
    wavefixture::ScopedEnv Driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<TWaveMix> Mixer = TWaveMix::CreateConfigured({10, mcChannels | mcSamplingRate, 1, 11});
    TFlagObject Settings;

    // Also called again inside a case to start afresh, so it has to undo what an earlier call
    // left. The waves are closed in the mixer first, since FreeAll drops the objects that hold
    // their handles.
    void SetUp() override {
        for (int32_t e = 0; e < SoundEventCount; ++e)
            if (const TWaveObject* w = Waves.GetWave(e)) Mixer->CloseWave(w->Handle);
        Waves.FreeAll();
        // 255 sets the bits of all eight channels.
        Mixer->SetChannels(255);
        Mixer->SetActivated(true);
        // Long waves, so what was queued is still queued when the test looks.
        const auto file = wavefixture::Wave16(std::vector<int16_t>(11025 * 5, 100));
        for (int32_t e = 0; e < SoundEventCount; ++e) {
            auto wave = std::make_unique<TWaveObject>(e, 0);
            wave->Handle = Mixer->OpenWave(file.data(), file.size());
            Waves.SetWave(e, std::move(wave));
        }
        Settings.Sounds = true;
        for (int32_t e = 0; e < SoundEventCount; ++e) Settings.SetSoundEnabled(e, true);
    }
    void TearDown() override { Waves.FreeAll(); }

    // Adds up all channels, so a sound that landed on the wrong one is noticed too.
    size_t Queued() const {
        size_t n = 0;
        for (int32_t c = 0; c < MixChannelCount; ++c) n += Mixer->QueuedWaves(c);
        return n;
    }
    // The mixer is a parameter so that a case can pass none at all.
    void Run(int32_t kind, int32_t index, TWaveMix* mixer) {
        const TSoundItem item(kind, index);
        ExecuteSoundItem(&item, Settings, mixer);
    }
};
}  // namespace

TEST_F(SoundFixture, PlayReachesTheMixerOnlyWhenSoundsOnEnabledAndLoaded) {
    Run(skPlay, seGubDying, Mixer.get());
    EXPECT_EQ(Mixer->QueuedWaves(5), 1u); // the event's own channel
    EXPECT_EQ(Queued(), 1u);
    // Empties the queues, so the counts below start from 0.
    Mixer->FlushAllChannels();

    // Each case spoils one condition after a fresh SetUp and plays the event that it concerns. The
    // result must be silence without an error, since a missing sound should not stop the game.
    struct Case {
        const char* Name;
        std::function<void(SoundFixture&)> Arrange;
        int32_t Event;
    } dropped[] = {
        {"sounds off", [](SoundFixture& f) { f.Settings.Sounds = false; }, seEatBall},
        {"event disabled", [](SoundFixture& f) { f.Settings.SetSoundEnabled(seEatGhost, false); }, seEatGhost},
        {"no wave object", [](SoundFixture&) { Waves.SetWave(seTeleport, nullptr); }, seTeleport},
        {"wave not loaded", [](SoundFixture&) { Waves.GetWave(seExtraLife)->Handle = 0; }, seExtraLife},
        {"device released", [](SoundFixture& f) { f.Mixer->SetActivated(false); }, seEatBonus},
        {"event 7", [](SoundFixture&) {}, 7},
        {"negative event", [](SoundFixture&) {}, -1},
    };
    for (const Case& c : dropped) {
        // Brings back the waves, switches and activation that the case before may have taken away.
        SetUp();
        c.Arrange(*this);
        EXPECT_NO_THROW(Run(skPlay, c.Event, Mixer.get())) << c.Name;
        EXPECT_EQ(Queued(), 0u) << c.Name;
    }
    EXPECT_NO_THROW(Run(skPlay, seEatBall, nullptr)); // no mixer: the game runs silent
    // A null item is passed over as well.
    const TSoundItem* none = nullptr;
    EXPECT_NO_THROW(ExecuteSoundItem(none, Settings, Mixer.get()));
}

TEST_F(SoundFixture, FlushesAndMixerErrors) {
    Run(skPlay, seEatBall, Mixer.get());
    Run(skPlay, seEatBall, Mixer.get());
    Run(skPlay, seEatGhost, Mixer.get());
    // Both plays of the same event wait in line on channel 0; the second does not replace the
    // first.
    EXPECT_EQ(Mixer->QueuedWaves(0), 2u);
    Run(skFlushChannel, 8, Mixer.get()); // no such channel: ignored
    Run(skFlushChannel, -1, Mixer.get());
    Run(skFlushChannel, 0, Mixer.get());
    EXPECT_EQ(Mixer->QueuedWaves(0), 0u);
    // Flushing one channel leaves the others playing: the ghost sound is still on channel 3.
    EXPECT_EQ(Mixer->QueuedWaves(3), 1u);
    Run(99, 3, Mixer.get()); // unknown kind
    EXPECT_EQ(Mixer->QueuedWaves(3), 1u);
    Run(skFlushAll, 0, Mixer.get());
    EXPECT_EQ(Queued(), 0u);

    // A closed channel or a wave the mixer no longer has is a mixer error: not heard, no raise.
    Mixer->SetChannels(0xFF & ~(1 << seEatBonus));
    // The line above clears this event's channel bit, so the mixer refuses the wave although the
    // event is enabled and loaded.
    EXPECT_NO_THROW(Run(skPlay, seEatBonus, Mixer.get()));
    // The wave object keeps its old handle, so unlike the handle 0 case this request reaches the
    // mixer and fails there.
    Mixer->CloseWave(Waves.GetWave(seTeleport)->Handle);
    EXPECT_NO_THROW(Run(skPlay, seTeleport, Mixer.get()));
    EXPECT_EQ(Queued(), 0u);
}

// Each drawing opcode reaches its primitive with its parameters in the item's order: the item
// and a direct call on a twin surface leave the same pixels, and something was drawn.
TEST_F(RenderFixture, EveryDrawingOpcodeRunsItsPrimitive) {
    // Font slot 1 is borrowed for a set with one glyph, and the real set is put back once the
    // glyph cases are done.
    auto saved = std::move(GlyphetSets[1]);
    GlyphetSets[1] = std::make_unique<TGlyphetSet>();
    GlyphetSets[1]->AddGlyph('A', std::make_unique<TGlyphet>(3, 5, 15, 24, 0, std::vector<uint8_t>(15, 0xFF)));
    TKeyColorScope key(24, 1);
    // The diagonal has the key value 1 set above, the rest 90 plus the column. Keyed drawing must
    // leave the diagonal out, and the columns show a shift sideways.
    SpriteImages[kSprite] = MakeImage(24, 8, 8, [](int32_t c, int32_t r) { return static_cast<uint8_t>(c == r ? 1 : 90 + c); });
    const TSpriteImage& img = SpriteImages[kSprite];
    const TRGBTriple colour = MakeRGBTriple(10, 200, 30);

    using TDirect = std::function<void(TDIBSectionSE&)>;
    // Pairs an item with the direct call it stands for. 'A' + 256 shows that a character is cut to
    // its low byte. Items give clip areas as position and size, the primitives take edges: 2, 3,
    // 3, 4 becomes the rectangle 2, 3, 5, 7.
    const std::vector<std::pair<TRenderItem, TDirect>> cases = {
        {{roGlyph, {'A' + 256, 1, 3, 4, 10, 200, 30}},
         [&](TDIBSectionSE& s) { s.DrawGlyph(3, 4, GlyphetSets[1]->GetGlyph('A'), s.ColorToPixel(colour)); }},
        {{roGlyphClipped, {'A', 1, 3, 4, 10, 200, 30, 2, 3, 3, 4}},
         [&](TDIBSectionSE& s) {
             s.DrawGlyphClipped(3, 4, GlyphetSets[1]->GetGlyph('A'), s.ColorToPixel(colour), TRect{2, 3, 5, 7});
         }},
        {{roShadedImage, {kSprite, 5, 6, 1, -2, 3}}, [&](TDIBSectionSE& s) { s.DrawSpriteShaded(5, 6, img, 1, -2, 3); }},
        {{roShieldImage, {kSprite, 5, 6}}, [&](TDIBSectionSE& s) { s.DrawSpriteTranslucent(5, 6, img); }},
        {{roShadedBox, {2, 3, 9, 7, 10, 200, 30}}, [&](TDIBSectionSE& s) { s.ShadeBox(2, 3, 9, 7, colour); }},
        {{roShadedBox8, {2, 3, 9, 7, 10, 200, 30}}, [&](TDIBSectionSE& s) { s.DitherBox(2, 3, 9, 7, colour); }},
        {{roFillRect, {2, 3, 9, 7, 10, 200, 30}}, [&](TDIBSectionSE& s) { s.FillBox(2, 3, 9, 7, colour); }},
        {{roShadeRect, {2, 3, 9, 7, -1, 2, 1}}, [&](TDIBSectionSE& s) { s.TintRect(2, 3, 9, 7, -1, 2, 1); }},
        {{roFrameRect, {2, 3, 9, 7, 10, 200, 30}}, [&](TDIBSectionSE& s) { s.FrameBox(2, 3, 9, 7, colour); }},
        {{roDyingImage, {kSprite, 5, 6, 3}}, [&](TDIBSectionSE& s) { s.DrawSpriteFaded(5, 6, 3, img); }},
        {{roSilhouette, {kSprite, 5, 6, 10, 200, 30}}, [&](TDIBSectionSE& s) { s.DrawSilhouette(5, 6, img, colour); }},
        {{roClippedImage, {kSprite, 5, 6, 6, 7, 4, 3}},
         [&](TDIBSectionSE& s) { s.DrawSpriteClipped(5, 6, img, TRect{6, 7, 10, 10}); }},
        {{roDrawImageKeyed, {kSprite, 5, 6}}, [&](TDIBSectionSE& s) { s.DrawSpriteKeyed(5, 6, img); }},
        {{roRestoreRect, {kBackground, 10, 10, 5, 4}},
         [&](TDIBSectionSE& s) { s.RestoreRect(10, 10, 5, 4, SpriteImages[kBackground]); }},
    };
    const auto fresh = Pixels();
    for (const auto& [item, direct] : cases) {
        SCOPED_TRACE("opcode " + std::to_string(item.Opcode));
        // Both runs start from the same pixels; shading reads what is already there, so leftovers
        // would change the result.
        Surface.Bits = fresh;
        ExecuteRenderItem(item, Surface, Update);
        const auto drawn = Pixels();
        // Without this, an item and a direct call that both draw nothing would count as equal.
        EXPECT_NE(drawn, fresh);
        Surface.Bits = fresh;
        direct(Surface);
        EXPECT_EQ(drawn, Pixels());
    }
    // A character without a glyph, and a font that is not loaded, draw nothing.
    Surface.Bits = fresh;
    ExecuteRenderItem(TRenderItem(roGlyph, {'B', 1, 3, 4, 255, 255, 255}), Surface, Update);
    ExecuteRenderItem(TRenderItem(roGlyph, {'A', 2, 3, 4, 255, 255, 255}), Surface, Update);
    // Moves the set out so that slot 2 is certainly empty for the next call, then puts it back.
    auto font2 = std::move(GlyphetSets[2]);
    ExecuteRenderItem(TRenderItem(roGlyph, {'A', 2, 3, 4, 255, 255, 255}), Surface, Update);
    GlyphetSets[2] = std::move(font2);
    EXPECT_EQ(Pixels(), fresh);
    GlyphetSets[1] = std::move(saved);

    // Image copies between pictures.
    ExecuteRenderItem(TRenderItem(roCopyImage, {kBackground, 10, 20, kSprite}), Surface, Update);
    // The sprite's top left corner went to (10, 20), so this is its column 1 in row 0: 90 + 1.
    EXPECT_EQ(ImageAt(SpriteImages[kBackground], 11, 20), Px(24, 91));
    ExecuteRenderItem(TRenderItem(roCopyImageRect, {kBackground, 100, 200, 1, 2, 3, 3, 4, 5, kDot}), Surface, Update);
    // The parameters 1, 2 are an offset inside the target, 3, 3 the size and 4, 5 the place in the
    // source. So (100 + 1, 200 + 2) shows source pixel (4, 5), and the last one copied is (103,
    // 204).
    EXPECT_EQ(ImageAt(SpriteImages[kBackground], 101, 202), Px(24, Pattern(4, 5)));
    EXPECT_EQ(ImageAt(SpriteImages[kBackground], 103, 204), Px(24, Pattern(6, 7)));
    EXPECT_EQ(ImageAt(SpriteImages[kBackground], 104, 204), Px(24, 3));
}

namespace {
// A render list that frees its items when it goes.
struct TOwnedRenderList : TRenderList {
    ~TOwnedRenderList() override { FreeAll(); }
};
}  // namespace

// A frame's drawing is kept for the next frame only when running it again could change no pixel;
// a kept list, run again, must leave the surface exactly as it was.
TEST_F(RenderFixture, OnlyADrawingThatRunningAgainCannotChangeIsKept) {
    TKeyColorScope key(24, 1);
    // A varied background, so that pixels restored from the wrong place would differ.
    SpriteImages[kBackground] = MakeImage(24, 600, 480, Pattern);
    // Copies each item to the heap, because the list deletes its items when it is freed.
    auto list = [](std::initializer_list<TRenderItem> items) {
        auto l = std::make_unique<TOwnedRenderList>();
        for (const TRenderItem& i : items) l->Add(new TRenderItem(i));
        return l;
    };
    struct Case {
        const char* Name;
        std::unique_ptr<TOwnedRenderList> List;
        bool Kept;
    };
    // Shading and tinting read the surface, so they count as repeatable only inside a rectangle
    // that the same list restored from the background or filled before. A restore 20 wide covers
    // shading 20 wide, but not 21. Items that change a picture rule out keeping the list, because
    // pictures outlive the frame.
    Case cases[] = {
        {"a shown box at 24 bits", list({{roRestoreRect, {kBackground, 2, 3, 20, 10}}, {roShadedBox, {2, 3, 20, 10, 0, 0, 0}},
                                         {roFrameRect, {2, 3, 20, 10, 255, 255, 255}}, {roDrawImageKeyed, {kSprite, 5, 6}},
                                         {roUpdateScreen, {0, 0, 552, 408}}}), true},
        {"a shown box at 8 bits", list({{roRestoreRect, {kBackground, 2, 4, 20, 10}}, {roShadedBox8, {2, 4, 20, 10, 0, 0, 0}},
                                        {roUpdateScreen, {2, 4, 20, 10}}}), true},
        {"a fill under a tint", list({{roFillRect, {0, 0, 30, 20, 9, 9, 9}}, {roShadeRect, {4, 4, 8, 8, 1, 1, 1}}}), true},
        {"sprites over the background", list({{roRestoreRect, {kBackground, 0, 0, 24, 24}}, {roDrawImage, {kSprite, 3, 3}},
                                              {roClippedImage, {kSprite, 5, 6, 6, 7, 4, 3}}}), true},
        {"shading what was not restored", list({{roShadedBox, {2, 3, 20, 10, 0, 0, 0}}}), false},
        {"shading beyond the restored rectangle", list({{roRestoreRect, {kBackground, 2, 3, 20, 10}},
                                                        {roShadedBox, {2, 3, 21, 10, 0, 0, 0}}}), false},
        {"restored from another picture", list({{roRestoreRect, {kDot, 2, 3, 20, 10}}, {roShadedBox, {2, 3, 20, 10, 0, 0, 0}}}), false},
        {"restored beyond the play area", list({{roRestoreRect, {kBackground, -2, 3, 20, 10}},
                                                {roShadedBox, {-2, 3, 20, 10, 0, 0, 0}}}), false},
        {"a see-through sprite", list({{roRestoreRect, {kBackground, 0, 0, 24, 24}}, {roShieldImage, {kSprite, 30, 30}}}), false},
        {"a dot drawn into the background", list({{roDrawBall, {kDot, 1, 1}}}), false},
        {"a picture copied", list({{roCopyImage, {kDot, 0, 0, kSprite}}}), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from pixels unlike the background, so whatever the list leaves uncovered stays
        // recognisable.
        Fill(Surface, [](int32_t x, int32_t y) { return static_cast<uint8_t>(40 + (x * 13 + y * 7) % 150); });
        for (TLinkedListItem* i = c.List->First; i; i = i->Next) ExecuteRenderItem(static_cast<TRenderItem&>(*i), Surface, Update);
        TRepeatedDrawing last;
        // Done after the list has run, as in a frame: what is remembered is a drawing already on
        // this surface.
        last.Remember(*c.List, &Surface);
        EXPECT_EQ(last.Repeats(*c.List, &Surface), c.Kept);
        // For lists that are not kept only the verdict matters, since a second run may well change
        // pixels.
        if (!c.Kept) continue;
        const auto once = Pixels();
        for (TLinkedListItem* i = c.List->First; i; i = i->Next) ExecuteRenderItem(static_cast<TRenderItem&>(*i), Surface, Update);
        // The proof behind the verdict: a second run over its own result leaves the same pixels.
        EXPECT_EQ(Pixels(), once);
    }
}

TEST_F(RenderFixture, AKeptDrawingIsForgottenWhenAnythingItDependsOnChanges) {
    // A shaded box of the given width over a restored area of the same size, which is a list that
    // can be kept.
    auto box = [](int32_t w) {
        auto l = std::make_unique<TOwnedRenderList>();
        l->Add(new TRenderItem(roRestoreRect, {kBackground, 2, 3, w, 10}));
        l->Add(new TRenderItem(roShadedBox, {2, 3, w, 10, 0, 0, 0}));
        return l;
    };
    const auto drawn = box(20);
    TRepeatedDrawing last;
    last.Remember(*drawn, &Surface);
    // A newly built list with equal items counts as a repeat, so the comparison is by contents and
    // not by address.
    ASSERT_TRUE(last.Repeats(*box(20), &Surface));
    EXPECT_FALSE(last.Repeats(*box(21), &Surface));  // another parameter
    auto longer = box(20);
    longer->Add(new TRenderItem(roUpdateScreen, {0, 0, 1, 1}));
    EXPECT_FALSE(last.Repeats(*longer, &Surface));   // one more item
    TDIBSectionSE other(64, 48, 24, nullptr, 24, 24);
    // The other surface has the same size and depth, but it does not hold the drawing, so it has
    // to be drawn there.
    EXPECT_FALSE(last.Repeats(*box(20), &other));    // another surface

    for (const char* edit : {"a picture drawn into", "the pictures remapped", "the key colour taken", "the pictures freed"}) {
        SCOPED_TRACE(edit);
        // Remembered anew for each edit, because the previous round ended with the drawing
        // forgotten.
        last.Remember(*drawn, &Surface);
        ASSERT_TRUE(last.Repeats(*drawn, &Surface));
        const std::string e = edit;
        const TSpriteImage sprite = SpriteImages[kSprite];
        // The list restores from this picture, so the same items would now give different pixels.
        if (e == "a picture drawn into") BlitImage(SpriteImages[kBackground], 0, 0, SpriteImages[kSprite]);
        if (e == "the pictures remapped") {
            TPalette palette{};
            const TDIBSection eight(4, 4, 8, &palette);
            TSpriteImageTable none;
            RemapSpritesToPalette(eight, &none, &palette);
        }
        // The key colour decides which sprite pixels are left out, so taking a new one invalidates
        // a kept drawing even though no picture changed.
        if (e == "the key colour taken") CaptureKeyColor();
        if (e == "the pictures freed") {
            const TSpriteImageTable saved = SpriteImages;
            FreeSprites();
            // The pictures are back with the same contents, yet the drawing must stay forgotten:
            // having been freed in between is enough.
            SpriteImages = saved;
        }
        EXPECT_FALSE(last.Repeats(*drawn, &Surface));
        SpriteImages[kSprite] = sprite;
    }
    last.Remember(*drawn, &Surface);
    last.Forget();
    // Forget works without a change to anything else; the same list on the same surface must be
    // drawn again.
    EXPECT_FALSE(last.Repeats(*drawn, &Surface));
}

// The score bar, the message boxes, the pause banner and the end scroller, on the fake host's
// block fonts (font f: glyphs 3 + 2f wide, 5 + 4f high) and a real 24-bit play surface.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EndScroller.h"
#include "FakeHost.h"
#include "FlagObject.h"
#include "Globals.h"
#include "Helpers.h"
#include "IsolatedSettings.h"
#include "RenderQueue.h"
#include "ScoreBar.h"
#include "ScreenSprite.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SurfaceImage.h"
#include "TickCount.h"

namespace {

using TFake = TTestSpriteImages;

// A copy of one render item's opcode and used parameters, which stays valid after the list that
// held the item has been freed or has handed it on.
struct TItem {
    int32_t Opcode;
    std::vector<int32_t> Params;
};

// Walks the list through Next and copies what it finds, so the list keeps its items and the result
// keeps their order. Params is cut at ParamCount, since leftover slots beyond it would spoil
// comparisons with the expected vectors.
std::vector<TItem> Items(const TRenderList& list) {
    std::vector<TItem> out;
    for (TLinkedListItem* p = list.First; p; p = p->Next) {
        const auto& item = *static_cast<TRenderItem*>(p);
        out.push_back({item.Opcode, std::vector<int32_t>(item.Params.begin(), item.Params.begin() + item.ParamCount)});
    }
    return out;
}

int Count(const std::vector<TItem>& items, int32_t opcode) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](const TItem& i) { return i.Opcode == opcode; }));
}

// The engine's lists, its settings and a play surface, run frame by frame as the loop runs
// them: the last frame's restore items first, then what the sprites queue, then the updates.
struct TScreenRig {
    TFake Images;
    TRenderList Draw, Update, Restore;
    TEntityList Sound;
    TFlagObject Settings;
    TEnabledCardinal FPS{0, false};
    TDIBSectionSE Surface{600, 480, 24, nullptr, 24, 24};
    std::vector<TBltRect> Updates;  // of the last frame
    // The tick count the engine sees. It moves only when a test sets it, so frames take no time
    // unless the test says so.
    uint32_t Now = 0;

    TScreenRig() {
        // The lambda captures this, so the rig must stay where it was built, and the destructor
        // has to take the source back before Now is gone.
        SetTickCountSource([this] { return Now; });
        SetPlayers(gtOne);
    }
    ~TScreenRig() {
        SetTickCountSource({});
        Draw.FreeAll();
        Update.FreeAll();
        Restore.FreeAll();
    }

    // Replaces both players. With gtOne the second slot becomes null, with the other types it is
    // filled, so a reference taken from Player() before this call must not be used after it.
    void SetPlayers(int32_t type) {
        Settings.Setup.TypeChosen = static_cast<uint8_t>(type);
        Settings.Setup.TypeInPlay = static_cast<uint8_t>(type);
        Settings.PlayerCount = type == gtOne ? 1 : 2;
        Settings.PlayerSlots->SetPlayer(0, std::make_unique<TPlayer>(0, 0, 3, 0));
        Settings.PlayerSlots->SetPlayer(1, type == gtOne ? nullptr : std::make_unique<TPlayer>(1, 0, 3, 1));
    }
    // Dereferences without a check: Player(1) needs an earlier SetPlayers with a type other than
    // gtOne.
    TPlayer& Player(int32_t i) { return *Settings.PlayerSlots->GetPlayer(i); }

    // One frame: the sprites queue in updates(); when execute is set the items run on the surface.
    void Frame(const std::function<void()>& updates, bool execute = true) {
        // Freeing comes before taking over: Draw still holds the last frame's items, and the
        // restore items must survive to stand at its head. Nothing is freed at the end of a frame,
        // which is why tests can read rig.Draw after it.
        Draw.FreeAll();
        Draw.TakeAll(Restore);
        updates();
        Updates.clear();
        // Copied before Draw takes the update items over and leaves the list without them. Each
        // item must carry at least four parameters, its x, y, width and height.
        for (const TItem& i : Items(Update))
            Updates.push_back(TBltRect{i.Params[0], i.Params[1], i.Params[2], i.Params[3]});
        Draw.TakeAll(Update);
        // Without execution the items stay queued for inspection and no pixel changes, which keeps
        // tests of geometry and counts quick.
        if (!execute) return;
        for (TLinkedListItem* p = Draw.First; p; p = p->Next)
            ExecuteRenderItem(*static_cast<TRenderItem*>(p), Surface, {});
    }
};

// Fills the play area of a work image with one colour (blue, green, red bytes).
void FillArea(int32_t image, uint8_t r, uint8_t g, uint8_t b) {
    TSpriteImage& img = SpriteImages[static_cast<size_t>(image)];
    // The buffer is walked as plain byte triples. The bound i + 2 stops before an incomplete
    // triple at the end, and an empty buffer is left alone.
    for (size_t i = 0; i + 2 < img.Pixels.size(); i += 3) {
        img.Pixels[i] = b;
        img.Pixels[i + 1] = g;
        img.Pixels[i + 2] = r;
    }
}

// Every pixel of the play area is `inside` within the rectangle and `outside` elsewhere.
::testing::AssertionResult AreaIs(const TDIBSectionSE& s, const TBltRect& box, QRgb inside, QRgb outside) {
    // Cut out at (24, 24), so x and y below count from the play area's corner, as the box
    // rectangles do.
    const QImage img = SurfaceImage(s, 24, 24, 552, 408);
    for (int y = 0; y < 408; ++y)
        for (int x = 0; x < 552; ++x) {
            // Right and bottom edges are exclusive, so an empty box such as {276, 204, 0, 0} has
            // no inside and the whole area must show the outside colour.
            const bool in = x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height;
            const QRgb want = in ? inside : outside;
            // The mask drops the alpha byte: qRgb sets it to FF, while the surface's 24 bits have
            // no alpha to compare.
            if ((img.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << img.pixel(x, y) << ", wanted " << want;
        }
    return ::testing::AssertionSuccess();
}

// The box keeps pointers into the rig's lists and settings, so it has to be destroyed before the
// rig. Declaring it after the rig in a test does that.
std::unique_ptr<TScreenSprite> MakeBox(TScreenRig& rig, const std::string& title, const std::string& subtitle,
                                       int32_t style, bool showText = true) {
    return std::make_unique<TScreenSprite>(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings, title,
                                           subtitle, style, showText);
}

}  // namespace

// --- message boxes ------------------------------------------------------------------------

TEST(ScreenSprite, ZoomsOpenAndClosedInTheStepsOfTheSmoothness) {
    // Opens and closes a box at two smoothness settings and counts both its zoom updates and the
    // frames they take. Now stays at 0 while the box opens, so no time passes before the hold.
    struct Case {
        int32_t subDivs;
        TBltRect start;
        int32_t updates;  // zoom updates to open, and to close
    };
    // Both start rectangles are centred on the play area: 263 + 26 / 2 = 270 + 12 / 2 = 276, half
    // of 552, and 194 + 20 / 2 = 199 + 10 / 2 = 204, half of 408. The closed box ends as an empty
    // rectangle at the same point.
    for (const Case& c : {Case{0, {263, 194, 26, 20}, 23}, Case{1, {270, 199, 12, 10}, 47}}) {
        SCOPED_TRACE(c.subDivs);
        TScreenRig rig;
        rig.Settings.SetSubDivs(c.subDivs);
        auto box = MakeBox(rig, "Level 1", "Player 1", 1);
        EXPECT_EQ(box->BoxRect, c.start);
        int frames = 0;
        // The cap turns a box that fails to open into a failed check instead of an endless loop.
        while (box->State == ssOpening && frames < 1000) {
            rig.Frame([&] { box->Update(); }, false);
            ++frames;
        }
        EXPECT_EQ(box->Frame, c.updates);
        // Frame counts zoom updates, frames counts calls. A zoom comes every subDivs + 1 calls: 23
        // * 1 = 23 and 47 * 2 = 94. The tolerance of 1 leaves open on which call of a group the
        // zoom falls.
        EXPECT_NEAR(frames, c.updates * (c.subDivs + 1), 1);
        EXPECT_EQ(box->BoxRect, (TBltRect{0, 0, 552, 408}));
        // The change to holding comes from outside the box. The clock then stands 2000 ms after
        // the last update, more than the second a hold lasts, so a single update starts the
        // closing.
        box->State = ssHolding;
        rig.Now = 2000;
        rig.Frame([&] { box->Update(); }, false);
        ASSERT_EQ(box->State, ssClosing);
        // Frame keeps counting through the closing, so the difference taken below holds the
        // closing updates alone.
        const int32_t opened = box->Frame;
        while (box->State == ssClosing && frames < 3000) {
            rig.Frame([&] { box->Update(); }, false);
            ++frames;
        }
        EXPECT_EQ(box->State, ssDone);
        EXPECT_EQ(box->Frame - opened, c.updates);
        EXPECT_EQ(box->BoxRect, (TBltRect{276, 204, 0, 0}));
    }
}

TEST(ScreenSprite, OpeningRevealsTheNewPictureDarkenedOnceAndClosingUncoversIt) {
    TScreenRig rig;
    FillArea(363, 10, 200, 10);   // the old picture
    FillArea(364, 200, 100, 60);  // the one to reveal
    // No frame has run yet, so the old picture is put on the surface by hand. During the opening
    // everything outside the box must still show it.
    rig.Surface.DrawSprite(-24, -24, SpriteImages[363]);
    // Without text, as glyphs inside the box would break the comparison with one flat colour.
    auto box = MakeBox(rig, "Level 1", "Player 1", 1, false);
    // Shading halves each channel: 200, 100, 60 becomes 100, 50, 30. A second shading of the same
    // pixels would give 50, 25, 15 and fail the check.
    const QRgb dark = qRgb(100, 50, 30), old = qRgb(10, 200, 10), bright = qRgb(200, 100, 60);
    for (int frame = 0; box->State == ssOpening; ++frame) {
        rig.Frame([&] { box->Update(); });
        // One comparison reads 552 * 408 = 225,216 pixels, so only every fifth frame is checked,
        // and the last, where the box has reached its final size.
        if (frame % 5 == 0 || box->State != ssOpening) {
            ASSERT_TRUE(AreaIs(rig.Surface, box->BoxRect, dark, old)) << frame;
        }
    }
    for (int i = 0; i < 3; ++i) rig.Frame([&] { box->Update(); });  // shown frames shade again, never twice
    ASSERT_TRUE(AreaIs(rig.Surface, box->BoxRect, dark, old));
    box->State = ssHolding;
    rig.Now = 5000;
    for (int frame = 0; box->State != ssDone; ++frame) {
        rig.Frame([&] { box->Update(); });
        if (frame % 5 == 0 || box->State == ssDone) {
            // While closing, the pixels outside the box must be the new picture at full
            // brightness, no longer the old one. When done, the box is empty and the bright
            // picture fills the area.
            ASSERT_TRUE(AreaIs(rig.Surface, box->BoxRect, dark, bright)) << frame;
        }
    }
}

TEST(ScreenSprite, TheHoldEndsMoreThanASecondAfterTheLastShownUpdateOrAtAWrap) {
    struct Case {
        uint32_t shownAt, firstHold, endsAt;
    };
    // Shown at 100, the hold lasts through 1100, since 1000 ms is not more than a second, and ends
    // at 1101. In the second case the time is already over at the first holding update. In the
    // third the clock has wrapped: only 266 ms have passed, yet a clock below the shown time ends
    // the hold at once.
    for (const Case& c : {Case{100, 600, 1101}, Case{100, 1500, 1500}, Case{0xFFFFFF00u, 10, 10}}) {
        SCOPED_TRACE(c.shownAt);
        TScreenRig rig;
        auto box = MakeBox(rig, "Level 1", "", 0);
        // Style 0 needs no zoom and is open as soon as it is built, unlike the style 1 boxes
        // above, which start in ssOpening.
        ASSERT_EQ(box->State, ssOpen);
        box->State = ssShown;
        rig.Now = c.shownAt;
        rig.Frame([&] { box->Update(); });
        box->State = ssHolding;
        // Now is raised after the frame that ended the hold, so the time of that frame is Now - 1
        // below. The limit of ten ticks past the expected end stops a hold that would go on.
        for (rig.Now = c.firstHold; box->State == ssHolding && rig.Now < c.endsAt + 10; ++rig.Now) {
            rig.Frame([&] { box->Update(); });
            if (box->State == ssHolding) {
                EXPECT_LT(rig.Now, c.endsAt);
            }
        }
        EXPECT_EQ(rig.Now - 1, c.endsAt);
        EXPECT_EQ(box->State, ssDone);  // a framed box vanishes at once, uncovering its rectangle
        EXPECT_EQ(Count(Items(rig.Draw), roRestoreRect), 2);
    }
}

TEST(ScreenSprite, AFramedBoxFitsItsTextsAndRefreshesTheWholeArea) {
    TScreenRig rig;
    // Title 7 glyphs of 7 by 13 in font 2, subtitle 8 glyphs of 3 by 5 in font 0.
    auto box = MakeBox(rig, "Level 1", "Player 1", 0);
    // Centred with integer division: (552 - 7 * 7) / 2 = 251 and (408 - 13) / 2 = 197. The
    // subtitle is centred on its own width, (552 - 8 * 3) / 2 = 264, and starts 3 below the title,
    // 197 + 13 + 3 = 213.
    EXPECT_EQ(box->TitleRect, (TBltRect{251, 197, 49, 13}));
    EXPECT_EQ(box->SubtitleRect, (TBltRect{264, 213, 24, 5}));
    // The box starts 35 left of the title, 251 - 35 = 216, and 13 above it, 197 - 13 = 184. Its
    // height is title, gap, subtitle and 13 at top and bottom: 13 + 3 + 5 + 26 = 47.
    EXPECT_EQ(box->BoxRect, (TBltRect{216, 184, 116, 47}));
    // Eight glyphs are 56 wide and start at 248. 248 - 35 = 213 is odd, so the left edge moves to
    // 212 and the width grows by one to 124, which leaves the right edge at 336.
    EXPECT_EQ(MakeBox(rig, "Level 12", "", 0)->BoxRect, (TBltRect{212, 184, 124, 39}));  // an odd X is widened
    auto plain = MakeBox(rig, "GAME OVER", "", 0);
    EXPECT_EQ(plain->BoxRect.Height, 13 + 26);

    rig.Frame([&] { box->Update(); }, false);
    const auto items = Items(rig.Draw);
    EXPECT_EQ(Count(items, roFrameRect), 1);
    EXPECT_EQ(Count(items, roGlyphClipped), 7 + 8);  // a space is a glyph without ink
    EXPECT_EQ(rig.Updates.front(), (TBltRect{0, 0, 552, 408}));

    // The frame begins by freeing the items of the first box, so the counts below belong to the
    // second one although both boxes still exist.
    rig.Frame([&] { plain->Update(); }, false);
    EXPECT_EQ(Count(Items(rig.Draw), roGlyphClipped), 9);
    EXPECT_EQ(rig.Updates.size(), 3u);  // the area, the box, the title: no subtitle refresh

    plain->ShowText = false;
    rig.Frame([&] { plain->Update(); }, false);
    EXPECT_EQ(Count(Items(rig.Draw), roGlyphClipped), 0);
}

TEST(ScreenSprite, AtEightBitsStripsStartOnEvenPixels) {
    TScreenRig rig;
    const int32_t saved = ColorDepth;
    ColorDepth = 8;
    auto box = MakeBox(rig, "Level 1", "", 1);
    // Left and top move down to even values while right and bottom stay: x 3 to 13 becomes 2 to
    // 13, so width 11, and y 5 to 15 becomes 4 to 15, so height 11.
    box->ShadeRect(3, 5, 10, 10);
    box->ShadeRect(4, 6, 0, 10);  // nothing for an empty strip
    // Put back before the first assertion: a failed ASSERT leaves the test at once, and the depth
    // is a global that later tests read.
    ColorDepth = saved;
    const auto items = Items(rig.Draw);
    ASSERT_EQ(items.size(), 2u);
    // At this depth the strip is first copied from image 363 and then shaded by an item of its
    // own, so one call queues two items.
    EXPECT_EQ(items[0].Params, (std::vector<int32_t>{363, 2, 4, 11, 11}));
    EXPECT_EQ(items[1].Opcode, roShadedBox8);
}

// --- score bar ----------------------------------------------------------------------------

TEST(ScoreBar, HasEightPiecesPerPlayerAndTheFrameCounter) {
    for (int32_t type : {gtOne, gtTwo, gtTwoComp}) {
        TScreenRig rig;
        rig.SetPlayers(type);
        TScoreBar bar(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, 0, 0, true, &rig.Settings, &rig.FPS);
        EXPECT_EQ(bar.Renderers.Count, type == gtOne ? 9 : 17);
        EXPECT_EQ(bar.DigitWidth, 3);
    }
}

TEST(ScoreBar, FieldsHaveTheirWidthsAndANarrowerBarStillRefreshesTheOldPlace) {
    TScreenRig rig;
    TScoreBar bar(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, 100, 50, true, &rig.Settings, &rig.FPS);
    TPlayer& p = rig.Player(0);
    // Icon 18, "x3" 3 + 3, spacer 4, "Player 1" 24, ":" 3, spacer 4, "0" 3, spacer 4, frame counter 0.
    p.Lives = 3;
    rig.Frame([&] { bar.Update(); }, false);
    // The closing 2 is the gap in front of the icon: in the strip test below a bar at 20 draws its
    // icon at 22. The sum is 68.
    const int32_t base = 18 + 6 + 4 + 24 + 3 + 4 + 3 + 4 + 2;
    EXPECT_EQ(bar.Width, base);
    EXPECT_EQ(rig.Updates.back(), (TBltRect{100, 50, base, 18}));

    // The renderers are linked in the order they are drawn. The lives follow the first player's
    // icon, so the cast depends on that order.
    auto* lives = static_cast<TSR_Lives*>(bar.Renderers.First->Next);
    p.Lives = -1;
    EXPECT_EQ(lives->GetText(), "x_");
    p.Lives = 12;
    EXPECT_EQ(lives->GetText(), "x12");
    EXPECT_EQ(lives->GetWidth(), 3 + 2 * 3);

    rig.FPS.Enabled = true;
    rig.FPS.Value = 60;
    p.Score = 10000;
    rig.Frame([&] { bar.Update(); }, false);
    // Against the base, "x12" has one digit more, 10000 has four more than 0, and the frame
    // counter adds 15: 68 + 3 + 12 + 15 = 98.
    const int32_t wide = base + 3 + 4 * 3 + (3 * 3 + 6);
    EXPECT_EQ(bar.Width, wide);

    rig.FPS.Enabled = false;
    p.Lives = 9;
    rig.Frame([&] { bar.Update(); }, false);
    // The score is still 10000, so its four extra digits remain: 68 + 12 = 80. The refresh still
    // spans the old 98, or 18 columns of the former strip would stay on the screen. The next frame
    // refreshes just 80.
    EXPECT_EQ(bar.Width, base + 4 * 3);
    EXPECT_EQ(rig.Updates.back(), (TBltRect{100, 50, wide, 18}));
    rig.Frame([&] { bar.Update(); }, false);
    EXPECT_EQ(rig.Updates.back(), (TBltRect{100, 50, base + 4 * 3, 18}));
    // One item is left because each frame hands the restore list over to Draw before the bar
    // queues its own again.
    const auto restore = Items(rig.Restore);
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(restore[0].Params, (std::vector<int32_t>{363, 100, 50, base + 4 * 3, 18}));
}

TEST(ScoreBar, MovesStoreThePositionAtOnceAndUpdatesKeepTheBarInside) {
    // Moves write to the settings store. The isolation must be in place before the first one, so
    // that the test does not touch the user's values.
    TIsolatedSettings isolated;
    TScreenRig rig;
    TScoreBar bar(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, 0, 390, true, &rig.Settings, &rig.FPS);
    rig.Frame([&] { bar.Update(); }, false);
    const int32_t w = bar.Width;
    bar.Move(mdLeft);
    bar.Move(mdDown);
    TRegIniFile ini("Software\\Zorbin 2");
    // A press moves by 5 and is stored before any check of the edges, hence -5 and 395. The limits
    // are applied by the next Update.
    EXPECT_EQ(ini.ReadInteger("", "ScoreBar X", 99), -5);
    EXPECT_EQ(ini.ReadInteger("", "ScoreBar Y", 99), 395);
    rig.Frame([&] { bar.Update(); }, false);
    EXPECT_EQ(bar.CellX, 0);
    // The bar is 18 high, so its lowest place is 408 - 18 = 390. The settings take the corrected
    // position over as well.
    EXPECT_EQ(bar.CellY, 390);
    EXPECT_EQ(rig.Settings.ScoreBarX, 0);
    EXPECT_EQ(rig.Settings.ScoreBarY, 390);
    // The bar ends where it began, yet the refresh reaches 5 further right and 5 further up: 390 -
    // 5 = 385, and the height 18 + 5 = 23 ends at the area's lower edge, 408.
    EXPECT_EQ(rig.Updates.back(), (TBltRect{0, 385, w + 5, 23}));

    // Two presses in one frame: the refresh covers the old and the new place.
    bar.Move(mdRight);
    bar.Move(mdUp);
    bar.Move(7);  // no direction: nothing
    rig.Frame([&] { bar.Update(); }, false);
    EXPECT_EQ(bar.CellX, 5);
    EXPECT_EQ(bar.CellY, 385);
    EXPECT_EQ(rig.Updates.back(), (TBltRect{0, 385, w + 5, 23}));
    EXPECT_EQ(ini.ReadInteger("", "ScoreBar X", 99), 5);
}

TEST(ScoreBar, DrawsIconsAndTextOnItsShadedStrip) {
    TScreenRig rig;
    rig.SetPlayers(gtTwo);
    rig.Player(1).Colour = 5;
    TScoreBar bar(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, 20, 30, true, &rig.Settings, &rig.FPS);
    rig.Frame([&] { bar.Update(); }, false);
    const auto items = Items(rig.Draw);
    ASSERT_FALSE(items.empty());
    // The strip has to be queued first, as items run in list order and it would otherwise darken
    // the icons and text.
    EXPECT_EQ(items[0].Opcode, roShadedBox);
    EXPECT_EQ(items[0].Params, (std::vector<int32_t>{20, 30, bar.Width, 18, 0, 0, 0}));
    std::vector<std::vector<int32_t>> icons;
    for (const TItem& i : items)
        if (i.Opcode == roDrawImageKeyed) icons.push_back(i.Params);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0], (std::vector<int32_t>{352, 22, 30}));
    // The colour picks the icon image: 352 + 5 = 357 for the second player.
    EXPECT_EQ(icons[1][0], 357);
    for (const TItem& i : items)
        if (i.Opcode == roGlyph) {
            EXPECT_EQ(i.Params[3], 35);
        }  // text tops 5 below the bar's top
}

TEST(PauseBanner, IsShadedAtTwentyFourBitsOnlyAndErasedTheFrameAfter) {
    for (int32_t depth : {24, 8}) {
        TScreenRig rig;
        const int32_t saved = ColorDepth;
        ColorDepth = depth;
        // Called without a rig frame, so the lists hold the banner's items and nothing else. The
        // depth is put back right after the call, before an ASSERT can leave the test.
        QueuePauseBanner(rig.Draw, rig.Update, rig.Restore);
        ColorDepth = saved;
        const auto draw = Items(rig.Draw);
        ASSERT_EQ(draw.size(), depth == 24 ? 2u : 1u);
        // The banner, 211 by 72, is centred: (552 - 211) / 2 = 170 and (408 - 72) / 2 = 168. The
        // restore item covers the same rectangle, and the refresh behind it brings the erased
        // place to the screen.
        EXPECT_EQ(draw.back().Params, (std::vector<int32_t>{360, 170, 168}));
        const auto restore = Items(rig.Restore);
        ASSERT_EQ(restore.size(), 2u);
        EXPECT_EQ(restore[0].Params, (std::vector<int32_t>{363, 170, 168, 211, 72}));
        EXPECT_EQ(restore[1].Opcode, roUpdateScreen);
    }
}

// --- end scroller -------------------------------------------------------------------------

namespace {

// Joins the items of each line, since one line can be made of several pieces, and the tests
// compare lines as a reader sees them.
std::vector<std::string> LineTexts(const TScrollSprite& s) {
    std::vector<std::string> out;
    for (TLinkedListItem* l = s.Lines.First; l; l = l->Next) {
        std::string text;
        for (TLinkedListItem* i = static_cast<TScrollLine*>(l)->Items.First; i; i = i->Next)
            text += static_cast<TScrollItem*>(i)->GetText();
        out.push_back(text);
    }
    return out;
}

std::unique_ptr<TScrollSprite> MakeScroller(TScreenRig& rig) {
    return std::make_unique<TScrollSprite>(&rig.Draw, &rig.Update, &rig.Restore, &rig.Sound, true, &rig.Settings);
}

}  // namespace

TEST(EndScroller, ResultsFollowTheGameType) {
    struct Case {
        int32_t type;
        int32_t score1, score2;
        std::vector<std::string> results;
    };
    // Levels are stored from 0, so 49 reads as 50 and 11 as 12. The second player's own level
    // shows in a game of turns only; cooperative and competing players both show the first
    // player's.
    const std::vector<Case> cases = {
        {gtOne, 1234567, 0, {"Player 1:", "Final Level:  50", "Score:  1,234,567"}},
        {gtTwo, 5, 7, {"Player 1:", "Final Level:  50", "Score:  5", "Player 2:", "Final Level:  12", "Score:  7"}},
        {gtTwoCoop, 5, 7, {"Player 1:", "Final Level:  50", "Score:  5", "Player 2:", "Final Level:  50", "Score:  7"}},
        {gtTwoComp,
         9,
         7,
         {"Player 1  (WINNER):", "Final Level:  50", "Score:  9", "Player 2  (LOSER):", "Final Level:  50",
          "Score:  7"}},
        {gtTwoComp,
         7,
         9,
         {"Player 1  (LOSER):", "Final Level:  50", "Score:  7", "Player 2  (WINNER):", "Final Level:  50",
          "Score:  9"}},
        {gtTwoComp,
         8,
         8,
         {"Player 1  (TIE):", "Final Level:  50", "Score:  8", "Player 2  (TIE):", "Final Level:  50", "Score:  8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TScreenRig rig;
        rig.SetPlayers(c.type);
        rig.Settings.SetLevel(0, 49);
        rig.Settings.SetLevel(1, 11);
        rig.Player(0).Score = c.score1;
        // With one player the second slot is null, so its score must not be touched.
        if (c.type != gtOne) rig.Player(1).Score = c.score2;
        // The lines are built in the constructor, so levels and scores have to be set before this
        // point.
        auto s = MakeScroller(rig);
        const auto texts = LineTexts(*s);
        ASSERT_GT(texts.size(), c.results.size());
        EXPECT_EQ(texts[0], "THE END");
        EXPECT_EQ(
            std::vector<std::string>(texts.begin() + 1, texts.begin() + 1 + static_cast<ptrdiff_t>(c.results.size())),
            c.results);
        EXPECT_EQ(texts[1 + c.results.size()], "Thanks for playing Zorbin 2.");
        // The closing title and its two lines, the first the notice the splash and About show.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[texts.size() - 3], "Zorbin 2");
        EXPECT_EQ(texts[texts.size() - 2], NoticeLine(NoticeYear));
        EXPECT_FALSE(texts.back().empty());
    }
}

TEST(EndScroller, StartsUnderTheBoxTitleAndRollsUpUntilTheLastLineHasLeft) {
    TScreenRig rig;
    auto s = MakeScroller(rig);
    auto* first = static_cast<TScrollLine*>(s->Lines.First);
    // The same place as the title of a "THE END" box: (552 - 49) / 2 = 251 and (408 - 13) / 2 =
    // 197. The scroller takes over from the box without a jump.
    EXPECT_EQ(first->StartX(), (552 - 7 * 7) / 2);
    EXPECT_EQ(first->CellY, (408 - 13) / 2);
    auto* results = static_cast<TScrollLine*>(first->Next);
    // 197 + 272 = 469 lies below the area's 408 rows, so at the start only the title can be seen.
    EXPECT_EQ(results->CellY, first->CellY + 272);

    rig.Frame([&] { s->Update(); }, false);
    EXPECT_EQ(first->CellY, (408 - 13) / 2 - 2);
    const auto items = Items(rig.Draw);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].Params, (std::vector<int32_t>{363, 0, 0, 552, 408}));  // the area darkened first
    EXPECT_EQ(items[1].Opcode, roShadedBox);
    EXPECT_EQ(Count(items, roShadedBox), 1);
    EXPECT_EQ(rig.Updates.front(), (TBltRect{0, 0, 552, 408}));

    const auto* last = static_cast<const TScrollLine*>(s->Lines.Last());
    int updates = 1;
    while (s->Alive && updates < 10000) {
        rig.Frame([&] { s->Update(); }, false);
        ++updates;
        // Every refresh lies inside the play area.
        for (const TBltRect& r : rig.Updates) {
            EXPECT_GE(r.X, 0);
            EXPECT_GE(r.Y, 0);
            EXPECT_LE(r.X + r.Width, 552);
            EXPECT_LE(r.Y + r.Height, 408);
        }
        // Stops at the first bad frame instead of reporting the same failure for each of the many
        // that follow.
        if (::testing::Test::HasFailure()) return;
        if (s->Alive) {
            EXPECT_GT(last->CellY + last->GetLineHeight(), 0);
        }
    }
    EXPECT_LE(last->CellY + last->GetLineHeight(), 0);
    // The scroller ends on the first step that brings the last line's bottom to 0 or above. With
    // steps of 2 that bottom is then 0 or -1.
    EXPECT_GT(last->CellY + last->GetLineHeight(), -2);
}

TEST(EndScroller, ALineIsDrawnOnlyNearThePlayAreaAndAtHighSmoothnessEverySecondFrame) {
    TScreenRig rig;
    rig.Settings.SetSubDivs(1);
    auto s = MakeScroller(rig);
    auto* first = static_cast<TScrollLine*>(s->Lines.First);
    const int32_t y0 = first->CellY;
    rig.Frame([&] { s->Update(); }, false);
    EXPECT_EQ(first->CellY, y0);
    rig.Frame([&] { s->Update(); }, false);
    EXPECT_EQ(first->CellY, y0 - 2);

    // Only the first line is near the area: its glyphs alone are queued.
    first->MoveBy(first->CellY + 13 - 1);  // bottom at y = 1
    rig.Frame(
        [&] {
            first->Draw();
            static_cast<TScrollLine*>(first->Next)->Draw();
        },
        false);
    EXPECT_EQ(Count(Items(rig.Draw), roGlyphClipped), 7);  // "THE END"
    first->MoveBy(4);                                      // bottom at -3: still within the widened clip
    rig.Frame([&] { first->Draw(); }, false);
    EXPECT_GT(Count(Items(rig.Draw), roGlyphClipped), 0);
    // The limit for drawing thus lies between a bottom of -3, still queued, and one of -5,
    // dropped.
    first->MoveBy(2);  // bottom at -5
    rig.Frame([&] { first->Draw(); }, false);
    EXPECT_EQ(Count(Items(rig.Draw), roGlyphClipped), 0);
}

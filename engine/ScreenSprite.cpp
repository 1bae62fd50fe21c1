/*
 * Turns a message box into render items: the drawing is queued on DrawList and the matching window
 * areas on UpdateList. Update picks the step by State: Open and Close move the edges of BoxRect
 * and queue just the strips that changed, while an open box is queued whole again. These steps
 * share BoxRect, so a step starts from the rectangle the last one left. The background image holds
 * the undarkened picture, so shading restores an area from it first and uncovering is a plain
 * restore. Update does not move ssOpen or ssShown on; without its owner an open box stays open.
 */
#include "ScreenSprite.h"

#include <algorithm>

#include "FlagObject.h"
#include "Globals.h"
#include "MoveDirection.h"
#include "RenderQueue.h"
#include "SpriteImages.h"
#include "TickCount.h"

namespace {

constexpr int32_t CentreX = PlayAreaWidth / 2;
constexpr int32_t CentreY = PlayAreaHeight / 2;

TBltRect TextRect(const std::string& text, int32_t font) {
    return TBltRect{0, 0, FontTextWidth(font, text), FontTextHeight(font, text)};
}

// At 8 bits the darkening is a checkerboard: strips that start on even pixels keep one phase.
void MakeEven(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    // Moves an odd edge out by one pixel and keeps the far edge where it was: x = 5, w = 10
    // becomes x = 4, w = 11, and both end at 15.
    if (x & 1) {
        --x;
        ++w;
    }
    if (y & 1) {
        --y;
        ++h;
    }
}

}  // namespace

TScreenSprite::TScreenSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                             TEntityList* soundList, bool alive, TFlagObject* settings, const std::string& title,
                             const std::string& subtitle, int32_t style, bool showText)
    : TSprite(nullptr, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, true, 0, nullptr, alive,
              settings),
      Title(title),
      Subtitle(subtitle),
      ShowText(showText) {
    Style = style < 3 ? style : 1;
    // SubDivs of 1 doubles the steps from 20 to 40 and so halves the distance moved per step.
    // Without settings the box takes 20.
    Steps = BoxZoomSteps[settings && settings->SubDivs == 1 ? 1 : 0];
    ShownTick = 0;
    State = ssOpening;

    const TBltRect t = TextRect(Title, 2);
    TitleRect = TBltRect{(PlayAreaWidth - t.Width) / 2, (PlayAreaHeight - t.Height) / 2, t.Width, t.Height};
    const TBltRect s = TextRect(Subtitle, 0);
    // Hangs 3 pixels below the title, so TitleRect must be placed first.
    SubtitleRect = TBltRect{(PlayAreaWidth - s.Width) / 2, TitleRect.Y + TitleRect.Height + 3, s.Width, s.Height};

    if (style == 1) {
        // The division drops the remainder: a centre of 215 in 20 steps gives 10, which leaves 15
        // pixels after 20 steps. Open therefore goes on until the edges are reached and does not
        // count steps.
        StepX = CentreX / Steps;
        StepY = CentreY / Steps;
        BoxRect = TBltRect{CentreX - StepX, CentreY - StepY, 2 * StepX, 2 * StepY};
    } else {
        TBltRect& b = BoxRect;
        // Leaves 35 pixels to the left of the title, 32 to the right (67 - 35) and 13 above and
        // below.
        b = TBltRect{TitleRect.X - 35, TitleRect.Y - 13, TitleRect.Width + 67, TitleRect.Height + 26};
        if (!Subtitle.empty()) b.Height += SubtitleRect.Height + 3;
        // UncoverRect takes the rectangle as it stands. With an odd edge here, shading at 8 bits
        // would darken one column or row more than the uncovering gives back.
        MakeEven(b.X, b.Y, b.Width, b.Height);
        State = ssOpen;
    }
}

// --- drawing steps -------------------------------------------------------------------------

void TScreenSprite::QueueUpdate(int32_t x, int32_t y, int32_t w, int32_t h) {
    UpdateList->Add(new TRenderItem(roUpdateScreen, {x, y, w, h}));
}

// Must run before the area is shaded: shading starts with a restore from the background image,
// which would otherwise bring back the picture from before this maze.
void TScreenSprite::CopyMazeToBackground(int32_t x, int32_t y, int32_t w, int32_t h) {
    DrawList->Add(new TRenderItem(roCopyImageRect, {imgBackground, x, y, 24, 24, w, h, x + 24, y + 24, imgMaze}));
}

void TScreenSprite::ShadeAndMaybeFrame(int32_t x, int32_t y, int32_t w, int32_t h, bool framed) {
    if (w <= 0 || h <= 0) return;
    const bool eightBits = ColorDepth == 8;
    if (eightBits) MakeEven(x, y, w, h);
    // The restore keeps the darkening from adding up, since an open box is shaded again on each
    // update.
    DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, x, y, w, h}));
    DrawList->Add(new TRenderItem(eightBits ? roShadedBox8 : roShadedBox, {x, y, w, h, 0, 0, 0}));
    if (framed) DrawList->Add(new TRenderItem(roFrameRect, {x, y, w, h, 255, 255, 255}));
    QueueUpdate(x, y, w, h);
}

void TScreenSprite::ShadeRect(int32_t x, int32_t y, int32_t w, int32_t h) { ShadeAndMaybeFrame(x, y, w, h, false); }

void TScreenSprite::ShadeFramedRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    ShadeAndMaybeFrame(x, y, w, h, true);
}

void TScreenSprite::UncoverRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
    DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, x, y, w, h}));
    QueueUpdate(x, y, w, h);
}

// The text is clipped to the box, so it appears and vanishes with the zoom, but the window update
// covers the full text rectangle.
void TScreenSprite::QueueTexts(const TBltRect& clip) {
    QueueTextClipped(TitleRect.X, TitleRect.Y, Title, 2, 255, 255, 255, clip.X, clip.Y, clip.Width, clip.Height);
    QueueUpdate(TitleRect.X, TitleRect.Y, TitleRect.Width, TitleRect.Height);
    if (Subtitle.empty()) return;
    QueueTextClipped(SubtitleRect.X, SubtitleRect.Y, Subtitle, 0, 255, 255, 255, clip.X, clip.Y, clip.Width,
                     clip.Height);
    QueueUpdate(SubtitleRect.X, SubtitleRect.Y, SubtitleRect.Width, SubtitleRect.Height);
}

// --- the state machine ---------------------------------------------------------------------

void TScreenSprite::Open() {
    TBltRect& b = BoxRect;
    if (Frame == 0) {
        // The first step draws the starting box whole. Later steps add strips around it.
        CopyMazeToBackground(b.X, b.Y, b.Width, b.Height);
        ShadeRect(b.X, b.Y, b.Width, b.Height);
    } else {
        const TBltRect o = b;
        State = ssOpen;
        bool left = false, top = false, right = false, bottom = false;
        if (b.X > 0) {
            // Moving the left edge must widen the box by the same amount, or the right edge would
            // move too. Say X = 100, Width = 200 and StepX = 10 in a larger area: X becomes 90 and
            // Width 210, then the right side takes it to 220. The right strip is (220 - 200) -
            // (100 - 90) = 10 wide.
            b.X = std::max(b.X - StepX, 0);
            b.Width += o.X - b.X;
            left = true;
        }
        if (b.Y > 0) {
            b.Y = std::max(b.Y - StepY, 0);
            b.Height += o.Y - b.Y;
            top = true;
        }
        if (b.Width < PlayAreaWidth) {
            b.Width = std::min(b.Width + StepX, PlayAreaWidth);
            right = true;
        }
        if (b.Height < PlayAreaHeight) {
            b.Height = std::min(b.Height + StepY, PlayAreaHeight);
            bottom = true;
        }
        // Any edge that moved keeps the box opening, so ssOpen comes one step after full size, in
        // a step that queues no strips.
        if (left || top || right || bottom) State = ssOpening;
        // The four strips together are exactly the new box less the old one.
        auto reveal = [this](int32_t x, int32_t y, int32_t w, int32_t h) {
            CopyMazeToBackground(x, y, w, h);
            ShadeRect(x, y, w, h);
        };
        if (left) reveal(b.X, o.Y, o.X - b.X, o.Height);
        if (top) reveal(b.X, b.Y, b.Width, o.Y - b.Y);
        if (right) reveal(o.X + o.Width, o.Y, (b.Width - o.Width) - (o.X - b.X), o.Height);
        if (bottom) reveal(b.X, o.Y + o.Height, b.Width, (b.Height - o.Height) - (o.Y - b.Y));
    }
    if (ShowText) QueueTexts(b);
    ++Frame;
}

void TScreenSprite::Close() {
    TBltRect& b = BoxRect;
    const TBltRect o = b;
    State = ssDone;
    bool left = false, top = false, right = false, bottom = false;
    if (b.X < CentreX) {
        // The reverse of Open: with X = 0, Width = 640 and StepX = 10, X becomes 10 and Width 630,
        // then 620, which uncovers 10 pixels on either side.
        b.X = std::min(b.X + StepX, CentreX);
        b.Width -= b.X - o.X;
        left = true;
    }
    if (b.Y < CentreY) {
        b.Y = std::min(b.Y + StepY, CentreY);
        b.Height -= b.Y - o.Y;
        top = true;
    }
    if (b.Width > 0) {
        b.Width = std::max(b.Width - StepX, 0);
        right = true;
    }
    if (b.Height > 0) {
        b.Height = std::max(b.Height - StepY, 0);
        bottom = true;
    }
    if (left || top || right || bottom) State = ssClosing;
    // The side strips take the new height and the top and bottom strips the old width, so the
    // corners are uncovered once and nothing overlaps.
    if (left) UncoverRect(o.X, b.Y, b.X - o.X, b.Height);
    if (top) UncoverRect(o.X, o.Y, o.Width, b.Y - o.Y);
    if (right) UncoverRect(b.X + b.Width, b.Y, (o.Width - b.Width) - (b.X - o.X), b.Height);
    if (bottom) UncoverRect(o.X, b.Y + b.Height, o.Width, (o.Height - b.Height) - (b.Y - o.Y));
    if (ShowText) QueueTexts(b);
    ++Frame;
}

void TScreenSprite::Update() {
    if (!Alive) return;
    AdvanceDivider();
    // A freeze erases the box and holds its state; the zoom and the hold go no further until it
    // ends.
    if (Settings && Settings->Freeze == 1) {
        Erase();
        return;
    }
    TBltRect& b = BoxRect;
    switch (State) {
        case ssOpening:
            if (Divider == 0) Open();
            break;
        case ssOpen:
        case ssShown:
        case ssHolding: {
            if (State == ssShown) ShownTick = GetTickCount();
            if (Style == 0) {
                QueueUpdate(0, 0, PlayAreaWidth, PlayAreaHeight);
                ShadeFramedRect(b.X, b.Y, b.Width, b.Height);
            } else {
                ShadeRect(b.X, b.Y, b.Width, b.Height);
            }
            if (ShowText) QueueTexts(b);
            if (State == ssHolding) {
                const uint32_t now = GetTickCount();
                // A wrap of the counter since the last shown update ends the hold at once.
                if (ShownTick > now || now - ShownTick > HoldMs) {
                    // Exactly 1000 ms still holds; 1001 ends it. A zooming box then closes in
                    // steps, the others are uncovered in one go.
                    if (Style == 1) {
                        State = ssClosing;
                    } else {
                        UncoverRect(b.X, b.Y, b.Width, b.Height);
                        State = ssDone;
                    }
                }
            }
            break;
        }
        case ssClosing:
            if (Divider == 0) Close();
            break;
        default: break;
    }
}

void TScreenSprite::Repaint() {
    TBltRect& b = BoxRect;
    if (State >= ssOpening && State <= ssHolding) {
        // This evens BoxRect itself, not a copy, so later steps go on from the widened box.
        MakeEven(b.X, b.Y, b.Width, b.Height);
        CopyMazeToBackground(b.X, b.Y, b.Width, b.Height);
        ShadeRect(b.X, b.Y, b.Width, b.Height);
        if (ShowText) QueueTexts(b);
    } else if (State == ssClosing) {
        // While closing, the background is taken as complete, so the whole area is restored and
        // just the part still covered is shaded again.
        DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, 0, 0, PlayAreaWidth, PlayAreaHeight}));
        ShadeRect(b.X, b.Y, b.Width, b.Height);
        if (ShowText) QueueTexts(b);
    } else if (State == ssDone) {
        DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, 0, 0, PlayAreaWidth, PlayAreaHeight}));
    }
}

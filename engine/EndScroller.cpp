/*
 * Builds the whole closing text once, as lines of pieces placed one below another, then rolls it
 * up step by step. The scroller owns the lines and a line owns its pieces; the scroller's clip
 * rectangle and the line's move rectangle reach the pieces by pointer, so one write serves them
 * all. A step first moves the lines and then draws them, because a piece sizes its refresh by the
 * move just made. Drawing queues the image or text and the screen update for this frame, and the
 * restoring and shading that clear the place for the next.
 */
#include "EndScroller.h"

#include <algorithm>

#include "FlagObject.h"
#include "Globals.h"
#include "Helpers.h"
#include "MoveDirection.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SpriteImages.h"

namespace {

constexpr int32_t CreditX = 132;
// The contributions line up at 132 + 144 = 276 as long as icon, gap and name together fit in these
// 144 pixels.
constexpr int32_t CreditNameWidth = 144;

// Asked again for each item queued, so the shading follows the current ColorDepth.
int32_t ShadeOpcode() { return ColorDepth == 8 ? roShadedBox8 : roShadedBox; }

struct TCredit {
    const char* Name;
    const char* Contribution;
};

// One credit per player colour, each beside its own icon.
constexpr TCredit Credits[8] = {
    {"Yellow", "Chief dot taster"},     {"Light Blue", "Maze inspector"}, {"Purple", "Ghost wrangler"},
    {"Red", "Power dot tester"},        {"Green", "Warp tunnel scout"},   {"Tan", "Bonus collector"},
    {"Grey", "Teleporter mechanic"},    {"Pink", "Keeper of the high scores"},
};

}  // namespace

// --- pieces --------------------------------------------------------------------------------

TScrollItem::TScrollItem(TEntityList* owner, TRenderList* drawList, TRenderList* updateList,
                         TRenderList* restoreList, TEntityList* soundList, bool alive, TFlagObject* settings,
                         TBltRectWrapper* clip, TBltRectWrapper* moveRect)
    : TSprite(owner, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, true, 0, nullptr, alive,
              settings),
      Clip(clip),
      MoveRect(moveRect) {}

// MoveRect is added field by field, as a shift and a growth rather than a place of its own. After
// a step of 2, a piece 16 high now at y 98 refreshes 98 to 116, and 116 was its old bottom edge.
void TScrollItem::QueueRefresh(const TBltRect& rect) {
    const TBltRect& m = MoveRect->Rect;
    TBltRect r{CheckedInt32(int64_t{rect.X} + m.X), CheckedInt32(int64_t{rect.Y} + m.Y),
               CheckedInt32(int64_t{rect.Width} + m.Width), CheckedInt32(int64_t{rect.Height} + m.Height)};
    r = ClipBltRect(*Clip, r);
    // Tested before the rounding below, which could turn an empty rectangle into one a pixel wide
    // or high.
    if (r.Width <= 0 || r.Height <= 0) return;
    if (ColorDepth == 8) {
        // Even corners keep the checkerboard of neighbouring refreshes in one phase.
        if (r.X & 1) {
            // Growing the width by the pixel taken from X keeps the right edge in place: X 7,
            // width 10 becomes X 6, width 11, and both end at 17.
            --r.X;
            ++r.Width;
        }
        if (r.Y & 1) {
            --r.Y;
            ++r.Height;
        }
    }
    UpdateList->Add(new TRenderItem(roUpdateScreen, {r.X, r.Y, r.Width, r.Height}));
    // Restore before shading, so overlapping refreshes never darken a pixel twice.
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, r.X, r.Y, r.Width, r.Height}));
    RestoreList->Add(new TRenderItem(ShadeOpcode(), {r.X, r.Y, r.Width, r.Height, 0, 0, 0}));
}

// A gap has no drawing of its own: the inherited DrawAt moves x on by Width and queues nothing.
// Height still counts towards the height of the line.
TSI_Spacer::TSI_Spacer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                       TEntityList* soundList, bool alive, TFlagObject* settings, TBltRectWrapper* clip,
                       TBltRectWrapper* moveRect, int32_t width, int32_t height)
    : TScrollItem(owner, drawList, updateList, restoreList, soundList, alive, settings, clip, moveRect) {
    Width = width;
    Height = height;
}

TSI_TextRenderer::TSI_TextRenderer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList,
                                   TRenderList* restoreList, TEntityList* soundList, bool alive,
                                   TFlagObject* settings, TBltRectWrapper* clip, TBltRectWrapper* moveRect,
                                   const std::string& text, int32_t font)
    : TScrollItem(owner, drawList, updateList, restoreList, soundList, alive, settings, clip, moveRect),
      Text(text),
      Font(font) {
    // Fonts are 0 to 2; the number is checked here because measuring and drawing use it later
    // without a check of their own.
    CheckIndex(font, 3);
}

int32_t TSI_TextRenderer::GetWidth() const { return FontTextWidth(Font, Text); }

int32_t TSI_TextRenderer::GetHeight() const { return FontTextHeight(Font, Text); }

// x is the line's pen position: the piece draws at it and leaves it at its own right edge for the
// next piece. The refresh must be queued before x moves on, or it would cover the neighbour's
// place instead.
void TSI_TextRenderer::DrawAt(int32_t& x, int32_t& y) {
    const TBltRect& c = Clip->Rect;
    QueueTextClipped(x, y, Text, Font, 255, 255, 255, c.X, c.Y, c.Width, c.Height);
    const int32_t w = GetWidth();
    QueueRefresh(TBltRect{x, y, w, GetHeight()});
    x += w;
}

TSI_SpriteRenderer::TSI_SpriteRenderer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList,
                                       TRenderList* restoreList, TEntityList* soundList, bool alive,
                                       TFlagObject* settings, TBltRectWrapper* clip, TBltRectWrapper* moveRect,
                                       int32_t image, int32_t offsetX, int32_t offsetY)
    : TScrollItem(owner, drawList, updateList, restoreList, soundList, alive, settings, clip, moveRect),
      Image(image),
      OffsetX(offsetX),
      OffsetY(offsetY) {
    // GetWidth and GetHeight index SpriteImages with this number without testing it again.
    CheckIndex(image, SpriteImageCount);
}

int32_t TSI_SpriteRenderer::GetWidth() const { return SpriteImages[static_cast<size_t>(Image)].Width; }

int32_t TSI_SpriteRenderer::GetHeight() const { return SpriteImages[static_cast<size_t>(Image)].Height; }

void TSI_SpriteRenderer::DrawAt(int32_t& x, int32_t& y) {
    const TBltRect& c = Clip->Rect;
    // The offsets shift the picture and its refresh but not the pen, so an image lifted by 4
    // pixels leaves the text after it where it was.
    const int32_t px = CheckedInt32(int64_t{x} + OffsetX), py = CheckedInt32(int64_t{y} + OffsetY);
    DrawList->Add(new TRenderItem(roClippedImage, {Image, px, py, c.X, c.Y, c.Width, c.Height}));
    const int32_t w = GetWidth();
    QueueRefresh(TBltRect{px, py, w, GetHeight()});
    x += w;
}

// --- lines ---------------------------------------------------------------------------------

TScrollLine::TScrollLine(TEntityList* owner, TRenderList* drawList, TRenderList* updateList,
                         TRenderList* restoreList, TEntityList* soundList, bool alive, TFlagObject* settings,
                         TBltRectWrapper* clip, int32_t x, int32_t y, int32_t alignment)
    : TSprite(owner, drawList, updateList, restoreList, soundList, x, 0, y, 0, 1, mdUp, true, 0, nullptr, alive,
              settings),
      Alignment(alignment),
      Clip(clip) {}

// The pieces point into this line's MoveRect, so they must not outlive it.
TScrollLine::~TScrollLine() { Items.FreeAll(); }

void TScrollLine::AddItem(TScrollItem* item) { Items.Add(item); }

int32_t TScrollLine::GetLineWidth() const {
    int64_t w = 0;
    for (TLinkedListItem* p = Items.First; p; p = p->Next) w += static_cast<TScrollItem*>(p)->GetWidth();
    return CheckedInt32(w);
}

// The tallest piece decides, and a line without pieces is 0 high. Image offsets are not counted.
int32_t TScrollLine::GetLineHeight() const {
    int32_t h = 0;
    for (TLinkedListItem* p = Items.First; p; p = p->Next) h = std::max(h, static_cast<TScrollItem*>(p)->GetHeight());
    return h;
}

// Measured at each call, so pieces added later keep a centred line centred. A line wider than the
// play area gets a negative start and is cut at both sides.
int32_t TScrollLine::StartX() const { return Alignment == 1 ? (PlayAreaWidth - GetLineWidth()) / 2 : CellX; }

// A positive d moves the line up. MoveRect describes the latest move alone, so the line has to be
// drawn after each move, before the next one overwrites it.
void TScrollLine::MoveBy(int32_t d) {
    CellY = CheckedInt32(int64_t{CellY} - d);
    TBltRect& m = MoveRect.Rect;
    if (d > 0) {
        m.Y = 0;
        m.Height = d;
    } else if (d < 0) {
        // Moving down leaves the strip above the line: with d = -2 the refresh starts 2 pixels
        // higher and is 2 pixels taller, so its bottom edge stays with the line.
        m.Y = d;
        m.Height = -d;
    } else {
        m.Y = 0;
        m.Height = 0;
    }
}

void TScrollLine::Draw() {
    int32_t x = StartX();
    int32_t y = CellY;
    const TRect line{x, y, CheckedInt32(int64_t{x} + GetLineWidth()), CheckedInt32(int64_t{y} + GetLineHeight())};
    // A little beyond the play area, so a line is drawn until its old place has been refreshed.
    const TRect widened{Clip->Rect.X, Clip->Rect.Y - 4, Clip->Rect.X + Clip->Rect.Width,
                        Clip->Rect.Y + Clip->Rect.Height + 8};
    if (!RectsIntersect(line, widened)) return;
    // The pieces share x and y by reference, so the order in which they were added is their order
    // from left to right.
    for (TLinkedListItem* p = Items.First; p; p = p->Next) static_cast<TScrollItem*>(p)->DrawAt(x, y);
}

TScrollItem* TScrollLine::AddText(const std::string& text, int32_t font) {
    auto* item = new TSI_TextRenderer(&Items, DrawList, UpdateList, RestoreList, SoundList, true, Settings, Clip,
                                      &MoveRect, text, font);
    AddItem(item);
    return item;
}

TScrollItem* TScrollLine::AddSpacer(int32_t width, int32_t height) {
    auto* item = new TSI_Spacer(&Items, DrawList, UpdateList, RestoreList, SoundList, true, Settings, Clip, &MoveRect,
                                width, height);
    AddItem(item);
    return item;
}

TScrollItem* TScrollLine::AddImage(int32_t image, int32_t offsetX, int32_t offsetY) {
    auto* item = new TSI_SpriteRenderer(&Items, DrawList, UpdateList, RestoreList, SoundList, true, Settings, Clip,
                                        &MoveRect, image, offsetX, offsetY);
    AddItem(item);
    return item;
}

// --- the scroller --------------------------------------------------------------------------

TScrollSprite::TScrollSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                             TEntityList* soundList, bool alive, TFlagObject* settings)
    : TSprite(nullptr, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, true, 0, nullptr, alive,
              settings) {
    // The lines are given the address of Clip, and building reads Settings and its PlayerSlots, so
    // both must be set before a scroller is made.
    BuildContent();
}

TScrollSprite::~TScrollSprite() { Lines.FreeAll(); }

TScrollLine* TScrollSprite::AddLine(int32_t x, int32_t y, int32_t alignment) {
    auto* line =
        new TScrollLine(&Lines, DrawList, UpdateList, RestoreList, SoundList, true, Settings, &Clip, x, y, alignment);
    Lines.Add(line);
    return line;
}

void TScrollSprite::ScrollBy(int32_t d) {
    for (TLinkedListItem* p = Lines.First; p; p = p->Next) static_cast<TScrollLine*>(p)->MoveBy(d);
}

// Covers whatever stands in the play area, the lines included; they show again when the next step
// draws them.
void TScrollSprite::Draw() {
    DrawList->Add(new TRenderItem(roRestoreRect, {imgBackground, 0, 0, PlayAreaWidth, PlayAreaHeight}));
    DrawList->Add(new TRenderItem(ShadeOpcode(), {0, 0, PlayAreaWidth, PlayAreaHeight, 0, 0, 0}));
    UpdateList->Add(new TRenderItem(roUpdateScreen, {0, 0, PlayAreaWidth, PlayAreaHeight}));
}

void TScrollSprite::Update() {
    if (!Alive) return;
    AdvanceDivider();
    if (Divider != 0) return;
    // The full background is laid once, ahead of the first lines in the queue. Later steps rely on
    // the pieces' own refreshes to clear the places they leave.
    if (Frame == 0) Draw();
    ScrollBy(ScrollSpeeds[Settings && Settings->SubDivs == 1 ? 1 : 0]);
    for (TLinkedListItem* p = Lines.First; p; p = p->Next) static_cast<TScrollLine*>(p)->Draw();
    ++Frame;
    const auto* last = static_cast<const TScrollLine*>(Lines.Last());
    // The last line is the lowest, so its bottom edge ends the scroll: 16 high, it keeps the
    // scroller alive at CellY -14 (bottom at 2) and ends it at -16 (bottom at 0). Without lines
    // the scroller ends after its first step.
    Alive = last && int64_t{last->CellY} + last->GetLineHeight() > 0;
}

void TScrollSprite::AddPlayerResults(int32_t& y, const TPlayer& player, int32_t level, const std::string& rank) {
    TScrollLine* name = AddLine(0, y, 1);
    name->AddImage(24 * player.Colour + 17, 0, -4);
    name->AddSpacer(8, 0);
    // IDs count from 0, so ID 0 is shown as "Player 1"; rank brings its own leading spaces or is
    // empty.
    name->AddText("Player " + std::to_string(int64_t{player.ID} + 1) + rank + ":", 1);
    y += name->GetLineHeight() + 4;
    TScrollLine* levelLine = AddLine(0, y, 1);
    levelLine->AddText("Final Level:  " + std::to_string(level), 0);
    y += levelLine->GetLineHeight() + 4;
    TScrollLine* score = AddLine(0, y, 1);
    score->AddText("Score:  " + IntToStrThousands(player.Score), 0);
    y += score->GetLineHeight() + 28;
}

void TScrollSprite::AddCreditLine(int32_t& y, int32_t n, const std::string& name, const std::string& contribution) {
    TScrollLine* line = AddLine(CreditX, y, 0);
    line->AddImage(imgScoreIcon0 + n % 8, 0, -4);
    line->AddSpacer(4, 0);
    line->AddText(name + ":", 0);
    // Pads to the contribution column, so it must come after icon, gap and name are in the line:
    // if they measure 100, the spacer is 44. A longer name gets a spacer of 0 and pushes its
    // contribution to the right.
    line->AddSpacer(std::max(0, CreditNameWidth - line->GetLineWidth()), 0);
    line->AddText(contribution, 0);
    y += line->GetLineHeight() + 4;
}

// y runs down the column as the next free position, and each block moves it past itself. Lines
// must be added from top to bottom, since Update takes the last one as the lowest.
void TScrollSprite::BuildContent() {
    auto centred = [this](int32_t& y, const std::string& text, int32_t font, int32_t gap) {
        TScrollLine* line = AddLine(0, y, 1);
        line->AddText(text, font);
        y += line->GetLineHeight() + gap;
        return line;
    };

    int32_t y = (PlayAreaHeight - FontTextHeight(2, "THE END")) / 2;
    AddLine(0, y, 1)->AddText("THE END", 2);
    // The step counts from the top of "THE END", not from its bottom edge.
    y += SectionStep;

    // The results, by the game type chosen.
    const TGameSetup& setup = Settings->Setup;
    TPlayer* p1 = Settings->PlayerSlots->GetPlayer(0);
    TPlayer* p2 = Settings->PlayerSlots->GetPlayer(1);
    // Stored levels are 0-based; level 0 is shown as 1.
    const int32_t level1 = CheckedInt32(int64_t{Settings->GetLevel(0)} + 1);
    const int32_t level2 = CheckedInt32(int64_t{Settings->GetLevel(1)} + 1);
    switch (setup.TypeChosen) {
        case gtOne:
            if (p1) AddPlayerResults(y, *p1, level1, "");
            break;
        case gtTwoComp: {
            std::string rank1 = "  (TIE)", rank2 = "  (TIE)";
            // Scores of 5000 and 3000 give WINNER and LOSER; equal scores leave both at TIE.
            if (p1 && p2 && p1->Score != p2->Score) {
                rank1 = p1->Score > p2->Score ? "  (WINNER)" : "  (LOSER)";
                rank2 = p1->Score > p2->Score ? "  (LOSER)" : "  (WINNER)";
            }
            if (p1) AddPlayerResults(y, *p1, level1, rank1);
            // Both players compete in one maze, so the second result shows the first player's
            // level too.
            if (p2) AddPlayerResults(y, *p2, level1, rank2);
            break;
        }
        case gtTwo:
            if (p1) AddPlayerResults(y, *p1, level1, "");
            if (p2) AddPlayerResults(y, *p2, level2, "");
            break;
        default:  // cooperative: one maze, one level
            if (p1) AddPlayerResults(y, *p1, level1, "");
            if (p2) AddPlayerResults(y, *p2, level1, "");
            break;
    }
    y += SectionStep;

    centred(y, "Thanks for playing Zorbin 2.", 0, 4);
    centred(y, "Hope you had fun.", 0, 8);
    TScrollLine* sig = AddLine(0, y, 1);
    sig->AddImage(imgSig, 0, 0);
    y += sig->GetLineHeight() + 24;
    y += SectionStep;
    TScrollLine* thanks = AddLine(0, y, 1);
    thanks->AddText("Thanks:", 1);
    // Twice the height leaves one empty line of the same size under the heading.
    y += 2 * thanks->GetLineHeight();

    for (int32_t n = 0; n < 8; ++n) AddCreditLine(y, n, Credits[n].Name, Credits[n].Contribution);

    y += SectionStep;
    centred(y, "Zorbin 2", 1, 4);
    centred(y, NoticeLine(NoticeYear), 0, 4);
    centred(y, "See you in the maze again!", 0, 4);
}

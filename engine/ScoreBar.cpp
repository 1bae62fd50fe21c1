/*
 * Lays out and queues the score bar and the pause banner; nothing is drawn here directly. The bar
 * builds its row of pieces once, in its constructor, and on each update measures them, clamps its
 * position, and queues a shaded strip, the pieces from left to right, a screen update and the
 * later erasure. The pieces share one x that each moves on by its own width, so GetWidth and
 * DrawAt of a piece must agree. Moves between updates collect in the UpdateDX to UpdateDH fields,
 * which widen the next screen update to cover the place the bar has left.
 */
#include "ScoreBar.h"

#include <algorithm>
#include <limits>

#include "FlagObject.h"
#include "Globals.h"
#include "Glyphet.h"
#include "MoveDirection.h"
#include "RenderQueue.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SpriteImages.h"

namespace {

constexpr int32_t TextTop = 5;  // text tops below the bar's top
const std::string SettingsKey = "Software\\Zorbin 2";

// Every character gets the width of the widest digit: "120" at 7 pixels a digit takes 21, and so
// does "111". A changing number thus shifts the pieces behind it only when its length changes.
int32_t FieldWidth(int32_t digitWidth, const std::string& text) {
    return CheckedInt32(int64_t{digitWidth} * static_cast<int64_t>(text.size()));
}

// A position kept in 32 bits: the stored one may be any value the settings store held.
int32_t Nudge(int32_t v, int32_t d) {
    // Stops at the limits instead of overflowing: 2147483645 moved by 5 becomes 2147483647.
    const int64_t r = int64_t{v} + d;
    return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- the pieces ----------------------------------------------------------------------------

TScoreRenderer::TScoreRenderer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList,
                               TRenderList* restoreList, TEntityList* soundList, bool alive, TFlagObject* settings,
                               int32_t digitWidth, TPlayer* player)
    : TSprite(owner, drawList, updateList, restoreList, soundList, 0, 0, 0, 0, 1, mdUp, true, 0, nullptr, alive,
              settings),
      Width(0),
      Player(player),
      DigitWidth(digitWidth) {}

int32_t TSR_TextRenderer::GetWidth() const { return FontTextWidth(0, GetText()); }

void TSR_TextRenderer::DrawAt(int32_t& x, int32_t& y) {
    // Without a player x stays where it is, so the next piece starts at the same place.
    if (!Player) return;
    QueueText(x, y + TextTop, GetText(), 0, 255, 255, 255);
    // The field's width, not the width the glyphs took: lives, score and rate keep fixed pitch.
    x += GetWidth();
}

TSR_GubIcon::TSR_GubIcon(TEntityList* owner, TRenderList* drawList, TRenderList* updateList,
                         TRenderList* restoreList, TEntityList* soundList, bool alive, TFlagObject* settings,
                         int32_t digitWidth, TPlayer* player)
    : TScoreRenderer(owner, drawList, updateList, restoreList, soundList, alive, settings, digitWidth, player) {
    Width = 18;
}

void TSR_GubIcon::DrawAt(int32_t& x, int32_t& y) {
    if (!Player) return;
    // The icons follow each other in colour order, so colour 2 takes the image two after
    // imgScoreIcon0.
    DrawList->Add(new TRenderItem(roDrawImageKeyed, {imgScoreIcon0 + Player->Colour, x, y}));
    x += GetWidth();
}

std::string TSR_Lives::LivesText() const {
    if (!Player) return "NIL";
    return Player->Lives < 0 ? "_" : std::to_string(Player->Lives);
}

int32_t TSR_Lives::GetWidth() const {
    // The "x" counts with its own width, the rest by digit width: with an "x" of 6 pixels and
    // digits of 7, "x12" takes 6 + 14 = 20.
    return CheckedInt32(int64_t{FontCharWidth(0, 'x')} + FieldWidth(DigitWidth, LivesText()));
}

std::string TSR_PlayerText::GetText() const {
    // IDs count from 0, so ID 0 shows as "Player 1". The sum is made in 64 bits, where adding 1
    // cannot overflow.
    return Player ? "Player " + std::to_string(int64_t{Player->ID} + 1) : "Player ";
}

TSR_Spacer::TSR_Spacer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                       TEntityList* soundList, bool alive, TFlagObject* settings, int32_t digitWidth,
                       TPlayer* player, int32_t width)
    : TScoreRenderer(owner, drawList, updateList, restoreList, soundList, alive, settings, digitWidth, player) {
    Width = width;
}

// Moves on even without a player, unlike the icon and the text pieces.
void TSR_Spacer::DrawAt(int32_t& x, int32_t&) { x += GetWidth(); }

int32_t TSR_Score::GetWidth() const { return FieldWidth(DigitWidth, GetText()); }

std::string TSR_Score::GetText() const { return Player ? std::to_string(Player->Score) : "0"; }

TSR_FPS::TSR_FPS(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                 TEntityList* soundList, bool alive, TFlagObject* settings, int32_t digitWidth, TPlayer* player,
                 TEnabledCardinal* counter)
    : TSR_TextRenderer(owner, drawList, updateList, restoreList, soundList, alive, settings, digitWidth, player),
      Counter(counter) {}

int32_t TSR_FPS::GetWidth() const {
    if (!Counter || !Counter->Enabled) return 0;
    // The leading space of the text counts as a digit: at 7 pixels a digit, 60 frames give " 60"
    // and 3 * 7 + 6 = 27.
    return CheckedInt32(int64_t{FieldWidth(DigitWidth, GetText())} + 6);
}

std::string TSR_FPS::GetText() const {
    if (!Counter || !Counter->Enabled) return {};
    return " " + std::to_string(Counter->Value);
}

void TSR_FPS::DrawAt(int32_t& x, int32_t& y) {
    if (!Counter || !Counter->Enabled) return;
    // Two of the 6 extra pixels go to the left of the text. They are taken off again afterwards,
    // so that x moves on by exactly GetWidth.
    x += 2;
    TSR_TextRenderer::DrawAt(x, y);
    x -= 2;
}

int32_t TRendererList::TotalWidth() const {
    int64_t total = 0;
    // The cast relies on the list holding nothing but score renderers, which the add helper in the
    // TScoreBar constructor ensures by its parameter type.
    for (TLinkedListItem* p = First; p; p = p->Next) total += static_cast<TScoreRenderer*>(p)->GetWidth();
    return CheckedInt32(total);
}

void TRendererList::DrawAll(int32_t& x, int32_t& y) {
    for (TLinkedListItem* p = First; p; p = p->Next) static_cast<TScoreRenderer*>(p)->DrawAt(x, y);
}

// --- the bar -------------------------------------------------------------------------------

TScoreBar::TScoreBar(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                     TEntityList* soundList, int32_t x, int32_t y, bool alive, TFlagObject* settings,
                     TEnabledCardinal* fps)
    : TSprite(nullptr, drawList, updateList, restoreList, soundList, x, 0, y, 0, 1, mdUp, true, 0, nullptr, alive,
              settings),
      DigitWidth(WidestDigitWidth()) {
    auto add = [this](TScoreRenderer* piece) { Renderers.Add(piece); };
    // Read only at construction: a later change of PlayerCount does not add or remove pieces.
    // Without settings there are no player pieces at all.
    const int32_t players = settings ? std::clamp(settings->PlayerCount, 0, 2) : 0;
    for (int32_t i = 0; i < players; ++i) {
        TPlayer* p = settings->PlayerSlots->GetPlayer(i);
        TRenderList* d = drawList;
        TRenderList* u = updateList;
        TRenderList* r = restoreList;
        // The order of these calls is the order on screen, from left to right.
        add(new TSR_GubIcon(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p));
        add(new TSR_Lives(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p));
        add(new TSR_Spacer(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p, 4));
        add(new TSR_PlayerText(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p));
        add(new TSR_Colon(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p));
        add(new TSR_Spacer(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p, 4));
        add(new TSR_Score(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p));
        add(new TSR_Spacer(&Renderers, d, u, r, soundList, alive, settings, DigitWidth, p, 4));
    }
    // The frame rate belongs to no player, but TSR_TextRenderer::DrawAt queues nothing without
    // one, so the piece is given the first.
    TPlayer* first = settings ? settings->PlayerSlots->GetPlayer(0) : nullptr;
    add(new TSR_FPS(&Renderers, drawList, updateList, restoreList, soundList, alive, settings, DigitWidth, first, fps));
}

TScoreBar::~TScoreBar() { Renderers.FreeAll(); }

void TScoreBar::Layout() {
    // The 2 pixels are the left margin at which Update starts the pieces. When the bar shrinks
    // from 200 to 190, UpdateDW grows by 10 and the next screen update still spans 200.
    const int32_t width = CheckedInt32(int64_t{Renderers.TotalWidth()} + 2);
    // A narrower bar still refreshes the part it no longer covers.
    if (width < Width) UpdateDW = CheckedInt32(int64_t{UpdateDW} + (Width - width));
    Width = width;
    // Clamped at every update and only after the new width is known, since a longer score can push
    // the right edge out of the play area without any move.
    if (CellX < 0)
        CellX = 0;
    else if (CellX > PlayAreaWidth - Width)
        CellX = PlayAreaWidth - Width;
    if (CellY < 0)
        CellY = 0;
    else if (CellY > PlayAreaHeight - Height)
        CellY = PlayAreaHeight - Height;
    if (Settings) {
        Settings->ScoreBarX = CellX;
        Settings->ScoreBarY = CellY;
    }
}

void TScoreBar::Update() {
    if (!Alive) return;
    // Must come before the position and width are read, because it may change both.
    Layout();
    const int32_t x0 = CellX, y0 = CellY;
    // The strip is queued before the pieces so that they are drawn on top of it, unshaded. At 8
    // bits the dithering variant is used.
    DrawList->Add(new TRenderItem(ColorDepth == 8 ? roShadedBox8 : roShadedBox, {x0, y0, Width, Height, 0, 0, 0}));
    int32_t x = x0 + 2, y = y0;
    Renderers.DrawAll(x, y);
    // After one move right from 100 to 105 with a width of 200, UpdateDX is -5 and UpdateDW 5: the
    // update runs from 100 to 305 and so covers both the old and the new place.
    UpdateList->Add(new TRenderItem(roUpdateScreen, {x0 + UpdateDX, y0 + UpdateDY, CheckedInt32(int64_t{Width} + UpdateDW),
                                                     CheckedInt32(int64_t{Height} + UpdateDH)}));
    // Uses the position just drawn, so a move before the next frame still erases the right place.
    // Without the restore, the shading would darken the same pixels again each frame.
    RestoreList->Add(new TRenderItem(roRestoreRect, {imgBackground, x0, y0, Width, Height}));
    // Used up by the update just queued; if kept, the refreshed area would go on growing with
    // every move.
    UpdateDX = UpdateDY = UpdateDW = UpdateDH = 0;
}

void TScoreBar::Move(int32_t direction) {
    switch (direction) {
        case mdUp:
            CellY = Nudge(CellY, -MoveStep);
            // CellY is already the new top, so only the rows left free at the bottom have to be
            // added. Moves add up until the next update and opposite ones do not cancel: right
            // then left gives UpdateDX -5 and UpdateDW 10, which still covers every place passed.
            UpdateDH += MoveStep;
            break;
        case mdRight:
            CellX = Nudge(CellX, MoveStep);
            UpdateDX -= MoveStep;
            UpdateDW += MoveStep;
            break;
        case mdDown:
            CellY = Nudge(CellY, MoveStep);
            UpdateDY -= MoveStep;
            UpdateDH += MoveStep;
            break;
        case mdLeft:
            CellX = Nudge(CellX, -MoveStep);
            UpdateDW += MoveStep;
            break;
        default: return;
    }
    if (Settings) {
        Settings->ScoreBarX = CellX;
        Settings->ScoreBarY = CellY;
    }
    // Stored before clamping: the next update puts the bar back inside.
    TRegIniFile ini(SettingsKey);
    // If the store cannot be opened, the move still holds for the running program, because the
    // settings already have it.
    if (!ini.IsOpen()) return;
    ini.WriteInteger("", "ScoreBar X", CellX);
    ini.WriteInteger("", "ScoreBar Y", CellY);
}

// --- the pause banner ----------------------------------------------------------------------

void QueuePauseBanner(TRenderList& drawList, TRenderList& updateList, TRenderList& restoreList) {
    constexpr int32_t x = 170, y = 168, w = 211, h = 72;  // centred in the play area
    if (ColorDepth != 8) drawList.Add(new TRenderItem(roShadedBox, {x, y, w, h, 0, 0, 0}));
    // Queued after the shading so that the picture itself stays unshaded.
    drawList.Add(new TRenderItem(roDrawImageKeyed, {imgPause, x, y}));
    updateList.Add(new TRenderItem(roUpdateScreen, {x, y, w, h}));
    // The frame after the pause erases the banner and shows the erased area.
    restoreList.Add(new TRenderItem(roRestoreRect, {imgBackground, x, y, w, h}));
    // Has to follow the restore, or the window would be shown the banner again. The score bar
    // needs no such update because it shows its area anew at every update, while the banner is not
    // queued again once the pause ends.
    restoreList.Add(new TRenderItem(roUpdateScreen, {x, y, w, h}));
}

void TServer::DrawPauseBanner() { QueuePauseBanner(*DrawList, *UpdateList, *RestoreList); }

#pragma once
// The end scroller: after the last level, a column of lines rolls up over the darkened play
// area, starting with "THE END" where the message box wrote it, then the players' results, a
// thank-you with the signature, the credits and the closing lines. It stops being alive once the
// last line has left the top; the frame loop then lets the box close.
#include <cstdint>
#include <string>

#include "Lists.h"
#include "Sprites.h"

class TFlagObject;
class TPlayer;
class TRenderList;

// Pixels per scroll step, by smoothness.
inline constexpr int32_t ScrollSpeeds[2] = {2, 2};

// One piece of a line. Its refresh covers its new place and the strip its line just left.
class TScrollItem : public TSprite {
public:
    int32_t Width = 0;
    int32_t Height = 0;
    TBltRectWrapper* Clip = nullptr;      // the scroller's
    TBltRectWrapper* MoveRect = nullptr;  // the line's

    TScrollItem(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                TEntityList* soundList, bool alive, TFlagObject* settings, TBltRectWrapper* clip,
                TBltRectWrapper* moveRect);
    void Update() override {}
    virtual int32_t GetWidth() const { return Width; }
    virtual int32_t GetHeight() const { return Height; }
    virtual std::string GetText() const { return {}; }
    virtual void DrawAt(int32_t& x, int32_t& /*y*/) { x += GetWidth(); }
    // Refreshes the rectangle, widened by the line's last move and cut to the play area: the
    // window gets it now, and the next frame puts the darkened background back under it.
    void QueueRefresh(const TBltRect& rect);
};

class TSI_Spacer : public TScrollItem {
public:
    TSI_Spacer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, bool alive, TFlagObject* settings, TBltRectWrapper* clip,
               TBltRectWrapper* moveRect, int32_t width, int32_t height);
};

class TSI_TextRenderer : public TScrollItem {
public:
    std::string Text;
    int32_t Font = 0;

    TSI_TextRenderer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                     TEntityList* soundList, bool alive, TFlagObject* settings, TBltRectWrapper* clip,
                     TBltRectWrapper* moveRect, const std::string& text, int32_t font);
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    std::string GetText() const override { return Text; }
    void DrawAt(int32_t& x, int32_t& y) override;
};

class TSI_SpriteRenderer : public TScrollItem {
public:
    int32_t Image = 0;  // index into SpriteImages
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;

    TSI_SpriteRenderer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                       TEntityList* soundList, bool alive, TFlagObject* settings, TBltRectWrapper* clip,
                       TBltRectWrapper* moveRect, int32_t image, int32_t offsetX, int32_t offsetY);
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    void DrawAt(int32_t& x, int32_t& y) override;
};

// One line at a vertical position (CellY); CellX is its left edge when it is not centred.
class TScrollLine : public TSprite {
public:
    int32_t Alignment = 0;  // 1 centred in the play area; anything else starts at CellX
    TSpriteList Items;      // owned
    TBltRectWrapper* Clip = nullptr;
    TBltRectWrapper MoveRect{0, 0, 0, 0};

    TScrollLine(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                TEntityList* soundList, bool alive, TFlagObject* settings, TBltRectWrapper* clip, int32_t x,
                int32_t y, int32_t alignment);
    ~TScrollLine() override;
    void Update() override {}
    void Draw() override;
    void AddItem(TScrollItem* item);
    int32_t GetLineWidth() const;
    int32_t GetLineHeight() const;
    int32_t StartX() const;
    void MoveBy(int32_t d);

    // Piece makers with this line's lists, clip and move rectangle.
    TScrollItem* AddText(const std::string& text, int32_t font);
    TScrollItem* AddSpacer(int32_t width, int32_t height);
    TScrollItem* AddImage(int32_t image, int32_t offsetX, int32_t offsetY);
};

class TScrollSprite : public TSprite {
public:
    static constexpr int32_t SectionStep = 272;

    TSpriteList Lines;  // owned, top line first
    TBltRectWrapper Clip{0, 0, PlayAreaWidth, PlayAreaHeight};

    TScrollSprite(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList, TEntityList* soundList,
                  bool alive, TFlagObject* settings);
    ~TScrollSprite() override;
    void Update() override;
    // Darkens the whole play area.
    void Draw() override;
    void Repaint() { Draw(); }

    TScrollLine* AddLine(int32_t x, int32_t y, int32_t alignment);
    void ScrollBy(int32_t d);
    void BuildContent();

private:
    // Appends the three lines of a player's results at y and moves y below them.
    void AddPlayerResults(int32_t& y, const TPlayer& player, int32_t level, const std::string& rank);
    void AddCreditLine(int32_t& y, int32_t n, const std::string& name, const std::string& contribution);
};

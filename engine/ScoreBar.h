#pragma once
// The score bar: a movable strip on the play area that shows, per player, the icon, the lives,
// "Player n:" and the score, then the frame rate when its display is on. The bar is a list of
// pieces, each knowing its width, its text and how to queue itself; it lays them out, shades its
// strip and queues them every frame. The pause banner is queued here too (TServer::DrawPauseBanner).
#include <cstdint>
#include <string>

#include "Lists.h"
#include "Sprites.h"

class TFlagObject;
class TPlayer;
class TRenderList;

// One piece of the bar. Every piece reads its player when it is drawn, so changes show at once;
// a piece without a player draws nothing.
class TScoreRenderer : public TSprite {
public:
    int32_t Width = 0;  // fixed width, where the class uses one
    TPlayer* Player = nullptr;
    int32_t DigitWidth = 0;

    TScoreRenderer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                   TEntityList* soundList, bool alive, TFlagObject* settings, int32_t digitWidth, TPlayer* player);
    void Update() override {}
    virtual int32_t GetWidth() const { return Width; }
    virtual std::string GetText() const { return {}; }
    // Queues the piece at (x, y), the bar's top-left, and advances x past it.
    virtual void DrawAt(int32_t& x, int32_t& y) = 0;
};

class TSR_TextRenderer : public TScoreRenderer {
public:
    using TScoreRenderer::TScoreRenderer;
    int32_t GetWidth() const override;
    void DrawAt(int32_t& x, int32_t& y) override;
};

class TSR_GubIcon : public TScoreRenderer {
public:
    TSR_GubIcon(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                TEntityList* soundList, bool alive, TFlagObject* settings, int32_t digitWidth, TPlayer* player);
    void DrawAt(int32_t& x, int32_t& y) override;
};

class TSR_Lives : public TSR_TextRenderer {
public:
    using TSR_TextRenderer::TSR_TextRenderer;
    int32_t GetWidth() const override;
    std::string GetText() const override { return "x" + LivesText(); }
    // The lives in decimal, "_" for a player out of the game, "NIL" without a player.
    std::string LivesText() const;
};

class TSR_PlayerText : public TSR_TextRenderer {
public:
    using TSR_TextRenderer::TSR_TextRenderer;
    std::string GetText() const override;
};

class TSR_Colon : public TSR_TextRenderer {
public:
    using TSR_TextRenderer::TSR_TextRenderer;
    std::string GetText() const override { return ":"; }
};

class TSR_Spacer : public TScoreRenderer {
public:
    TSR_Spacer(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, bool alive, TFlagObject* settings, int32_t digitWidth, TPlayer* player,
               int32_t width);
    void DrawAt(int32_t& x, int32_t& y) override;
};

class TSR_Score : public TSR_TextRenderer {
public:
    using TSR_TextRenderer::TSR_TextRenderer;
    int32_t GetWidth() const override;
    std::string GetText() const override;
};

class TSR_FPS : public TSR_TextRenderer {
public:
    TEnabledCardinal* Counter = nullptr;

    TSR_FPS(TEntityList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
            TEntityList* soundList, bool alive, TFlagObject* settings, int32_t digitWidth, TPlayer* player,
            TEnabledCardinal* counter);
    int32_t GetWidth() const override;
    std::string GetText() const override;
    void DrawAt(int32_t& x, int32_t& y) override;
};

class TRendererList : public TSpriteList {
public:
    int32_t TotalWidth() const;
    void DrawAll(int32_t& x, int32_t& y);
};

class TScoreBar : public TSprite {
public:
    static constexpr int32_t MoveStep = 5;

    int32_t Height = 18;
    int32_t Width = 0;
    int32_t DigitWidth = 0;
    TRendererList Renderers;  // owned: the bar frees its pieces

    TScoreBar(TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList, TEntityList* soundList,
              int32_t x, int32_t y, bool alive, TFlagObject* settings, TEnabledCardinal* fps);
    ~TScoreBar() override;
    void Update() override;
    // Moves by 5 pixels (0 up, 1 right, 2 down, 3 left; anything else nothing) and stores the
    // position in the settings and at once in the settings store. The next update clamps it.
    void Move(int32_t direction);
    void Layout();
};

// The pause banner for this frame, shaded at 24 bits, and its erasure for the next frame.
void QueuePauseBanner(TRenderList& drawList, TRenderList& updateList, TRenderList& restoreList);

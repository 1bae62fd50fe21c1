#pragma once
// Floating scores: short-lived texts of points where a ghost or a bonus item was eaten, white
// digits of the small font bobbing in a travelling wave. Their list frees each when its time is up.
#include <array>
#include <cstdint>
#include <string>

#include "Sprites.h"

// Vertical glyph offsets by phase.
constexpr std::array<int32_t, 3> BobOffsets = {-1, 0, 1};
constexpr int32_t FontSpriteLifetime = 25;  // ticks

// A text at a pixel position that ends itself after FrameCount ticks.
class TFontSprite : public TSprite {
public:
    TFontSprite(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive,
                TFlagObject* settings, const std::string& text, int32_t font);

    std::string Text;
    int32_t FontIndex = 0;
    int32_t TextW = 0;
    int32_t TextH = 0;
    int32_t TextX = 0;
    int32_t TextY = 0;

    // Fonts 0..2; any other number leaves the font as it was.
    void SetFont(int32_t font);
    void Animate() override;
    void Update() override;
    // Takes the text's area off the screen in this frame.
    void Erase() override;
    // The area the text covers on screen: x, y, width, height.
    virtual TBltRect Area() const;
};

// A text centred on the 24 by 24 square at (x, y).
class TScore : public TFontSprite {
public:
    TScore(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
           TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
           const std::string& text, int32_t font);
};

// A score whose glyphs bob up and down, the wave moving one glyph along per tick.
class TWaveScore : public TScore {
public:
    TWaveScore(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
               TEntityList* soundList, int32_t x, int32_t y, TLevelDataWrapper* grid, bool alive,
               TFlagObject* settings, const std::string& text, int32_t font);

    int32_t Phase = 0;
    bool PhaseUp = true;

    // Phases run 0, 1, 2, 1, 0, 1, ...
    static void AdvancePhase(int32_t& phase, bool& up);
    void Animate() override;
    void Update() override;
    TBltRect Area() const override;
};

class TFontSpriteList : public TSpriteList {
public:
    // Updates every text and frees those whose time is up.
    void UpdateAll() override;
};

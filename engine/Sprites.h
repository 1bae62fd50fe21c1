#pragma once
// The sprite model: everything drawn on the play surface is a sprite with a cell position plus
// sub-steps, a direction, an animation frame advanced by its own frame divider, and the engine's
// four queues on which it puts its drawing and its sounds. Sprites never draw or play by
// themselves; the frame loop executes their queued items after every list has been updated.
#include <array>
#include <cstdint>
#include <string>

#include "Lists.h"
#include "MoveDirection.h"
#include "SpriteImages.h"

class TFlagObject;
class TLevelDataWrapper;
class TPathDataWrapper;
class TRenderList;

constexpr int32_t CellSize = 24;

// Down, left, up, right: the way back for up, right, down, left.
constexpr std::array<int32_t, 4> OppositeDirection = {mdDown, mdLeft, mdUp, mdRight};

// Sub-steps per cell by smoothness (Low, High).
constexpr std::array<int32_t, 2> PlayerSubSteps = {4, 8};
constexpr std::array<int32_t, 2> GhostSubSteps = {6, 12};
constexpr std::array<int32_t, 2> EyesSubSteps = {3, 6};
constexpr std::array<int32_t, 2> BonusSubSteps = {8, 12};

// How a sprite's collision rectangle differs from its 24 by 24 square.
struct TInsets {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};
constexpr TInsets DefaultInsets{0, 0, 0, 0};
constexpr TInsets PlayerInsets{6, 5, -5, -6};
constexpr TInsets GhostInsets{7, 4, -6, -4};
constexpr TInsets BonusInsets{6, 6, -6, -6};

// A sprite class used in a way its design rules out (an operation it does not have).
class ESpriteError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

class TSprite : public TEntity {
public:
    // Sub-steps must not be negative; a sub-step count below 1 leaves one per cell, a direction
    // outside 0..3 leaves right. The sprite's own SetSubDivisions override does not run here
    // (C++ calls the base during construction): a subclass that extends it repeats the call.
    TSprite(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
            TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
            int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive,
            TFlagObject* settings);
    ~TSprite() override = default;
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    void* Owner = nullptr;  // not used by the base: the list or sprite that made this one
    int32_t SubDivisions = 1;
    int32_t CellX = 0;
    int32_t CellY = 0;
    int32_t SubX = 0;
    int32_t SubY = 0;
    // How the last Step widened the update rectangle so that it covers the old and new square.
    int32_t UpdateDX = 0;
    int32_t UpdateDY = 0;
    int32_t UpdateDW = 0;
    int32_t UpdateDH = 0;
    int32_t Direction = mdRight;
    bool Moving = false;
    int32_t Divider = 0;
    int32_t Frame = 0;
    int32_t StartCellX = 0;
    int32_t StartCellY = 0;
    int32_t StartSubX = 0;
    int32_t StartSubY = 0;
    TRenderList* DrawList = nullptr;     // executed in this frame
    TRenderList* RestoreList = nullptr;  // executed first in the next frame
    TRenderList* UpdateList = nullptr;   // copies to the window, after the drawing
    TEntityList* SoundList = nullptr;
    int32_t FrameCount = 1;
    TLevelDataWrapper* Grid = nullptr;
    std::array<bool, 4> Open{};  // by direction: whether the sprite may go that way
    bool Alive = true;           // a sprite that is not alive is skipped and draws nothing
    TInsets CollisionInsets = DefaultInsets;
    TFlagObject* Settings = nullptr;

    // The seven operations every sprite class may change.
    virtual void SetSubDivisions(int32_t count);
    virtual void Animate();
    virtual void Update() = 0;
    // Only the classes that draw a square have it; the base raises ESpriteError.
    virtual void Draw();
    virtual void Erase();
    virtual void Step();
    virtual void Reset();

    void SetDirection(int32_t direction);
    void SetPosition(int32_t cellX, int32_t subX, int32_t cellY, int32_t subY);
    // The divider counts frames modulo the divisor of the smoothness; 0 is a tick.
    void AdvanceDivider();
    bool IsTick() const { return Divider == 0; }
    // Set while a death without competition holds the maze still.
    bool Frozen() const;
    // The smoothness setting, 0 (Low) or 1 (High); Low without settings.
    int32_t Smoothness() const;

    int32_t PixelX() const;
    int32_t PixelY() const;
    // Right and bottom exclusive.
    TRect GetCollisionRect() const;
    // The collision rectangles share at least one pixel (touching edges do not collide).
    bool CollidesWith(const TSprite& other) const;

    // The standard drawing of a maze actor: the image at its position with the opcode, the
    // update rectangle of the last step to the window, and its square restored next frame.
    void QueueStandardDraw(int32_t image, int32_t opcode);
    void QueueSound(int32_t event);

    // Text on the play surface, one glyph item per character the font has; a character it
    // lacks takes no room. The results are the widths queued. Fonts 0..2, else ERangeError;
    // the plain variants take non-negative positions only.
    int32_t QueueText(int32_t x, int32_t y, const std::string& text, int32_t font, int32_t red, int32_t green,
                      int32_t blue);
    void QueueGlyph(int32_t x, int32_t y, uint8_t character, int32_t font, int32_t red, int32_t green, int32_t blue);
    int32_t QueueTextClipped(int32_t x, int32_t y, const std::string& text, int32_t font, int32_t red, int32_t green,
                             int32_t blue, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH);
    void QueueGlyphClipped(int32_t x, int32_t y, uint8_t character, int32_t font, int32_t red, int32_t green,
                           int32_t blue, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH);
};

// A sprite that steers through the maze by the level's distance tables.
class TEnhancedSprite : public TSprite {
public:
    TEnhancedSprite(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
                    TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
                    int32_t subDivisions, int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid,
                    bool alive, TFlagObject* settings, TPathDataWrapper* pathData);

    TPathDataWrapper* PathData = nullptr;
};

// Font lookups shared by the text operations and the floating scores. A font that is not
// loaded has no glyphs.
bool FontHasGlyph(int32_t font, uint8_t character);
int32_t FontCharWidth(int32_t font, uint8_t character);
int32_t FontTextWidth(int32_t font, const std::string& text);
int32_t FontTextHeight(int32_t font, const std::string& text);

class TSpriteList : public TEntityList {
public:
    // Updates every sprite from the first; the successor is read after each update, so a sprite
    // may append sprites that are updated in the same pass.
    virtual void UpdateAll();
    void ResetAll();
    void DrawAll();
};

class TEnhancedSpriteList : public TSpriteList {};

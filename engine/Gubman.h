#pragma once
// The player's character: it runs where the maze lets it, wraps through the warp tunnels, eats
// dots, scores, earns lives, eats frightened ghosts while powered, and dies when a ghost catches
// it. Its death is a sprite of its own whose end costs the life and leaves the rest to the loop.
#include <cstdint>

#include "Sprites.h"

class TBallManagerWrapper;
class TFontSpriteList;
class TGubList;
class TPlayer;

constexpr int32_t DotPoints = 100;
constexpr int32_t PowerDotPoints = 500;
constexpr int32_t ExtraLifePoints = 250000;  // a life at every multiple
constexpr int32_t FirstGhostValue = 500;
constexpr int32_t MaxGhostValue = 1000000;

class TGubman : public TSprite {
public:
    // The owner is the player list. The further sprite list is not used by the Gubman.
    TGubman(TGubList* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
            TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY, int32_t subDivisions,
            int32_t direction, bool moving, int32_t frame, TLevelDataWrapper* grid, bool alive, TFlagObject* settings,
            TBallManagerWrapper* ballManagers, TSpriteList* ghosts, TSpriteList* transporters,
            TFontSpriteList* floatingScores, TSpriteList* further, TSpriteList* deadPlayers, TPlayer* player);

    int32_t Colour = 0;
    int32_t WantedDirection = mdUp;
    TBallManagerWrapper* BallManagers = nullptr;
    TSpriteList* Ghosts = nullptr;
    TSpriteList* Transporters = nullptr;
    TFontSpriteList* FloatingScores = nullptr;
    TSpriteList* DeadPlayers = nullptr;
    int32_t PowerLook = 0;  // 1 shows the powered image set
    bool Powered = false;
    bool Shielded = false;
    bool PowerBlink = false;
    bool ShieldBlink = false;
    int32_t PowerTimer = 0;   // ticks since the power dot
    int32_t ShieldTimer = 0;  // ticks of the shield
    bool InBorder = false;    // in or next to the border ring, where the tunnels wrap
    int32_t CentreSub = 0;    // the sub-step of the half-way eat point
    int32_t GhostValue = FirstGhostValue;
    int32_t DrawOp = 0;  // roDrawImageKeyed, or roShieldImage while the shield shows
    TPlayer* Player = nullptr;
    TGubList* PlayerList = nullptr;
    // The floor tile of the maze's texture: a dot eaten is covered with its middle.
    int32_t FloorImage = 272 + 5;

    void SetSubDivisions(int32_t count) override;
    void Update() override;
    void Draw() override;
    void Step() override;
    void Reset() override;

    void SetColour(int32_t colour);
    // The last, blinking part of a shield: how a Gubman enters play.
    void GiveShield();
    // A whole shield, from a bonus item.
    void GiveBonusShield();
    void PowerUp();
    // Adds to the player's score, capped, with one extra life when it passes a multiple of
    // ExtraLifePoints. Nothing without a player.
    void AddScore(int32_t points);
    // Starts the death effect unless shielded or already dying.
    void Die();
    // Whether a death effect of this Gubman is still running.
    bool Dying() const;
    int32_t Image() const;

private:
    bool OpenAt(int32_t col, int32_t row) const;
    int32_t CurrentPlayer() const;
    void EatAt();
    void MeetGhosts();
    void TickPowerAndShield();
};

// The death effect: the Gubman's image fading out over seven ticks; Frame counts down from 6.
class TDeadGub : public TSprite {
public:
    TDeadGub(void* owner, TRenderList* drawList, TRenderList* updateList, TRenderList* restoreList,
             TEntityList* soundList, int32_t cellX, int32_t subX, int32_t cellY, int32_t subY,
             TLevelDataWrapper* grid, bool alive, TFlagObject* settings, TGubman* gubman);

    TGubman* Gubman = nullptr;

    void Update() override;
    void Draw() override;
};

// The players' Gubmen; it also spaces out the dot sound for both players together.
class TGubList : public TEnhancedSpriteList {
public:
    TGubList(TFlagObject* settings, TEntityList* soundList) : Settings(settings), SoundList(soundList) {}

    TFlagObject* Settings = nullptr;
    TEntityList* SoundList = nullptr;
    int32_t EatSoundCountdown = 0;  // frames until the dot sound may play again

    void UpdateAll() override;
    void PlayEatSound();
    // The Gubmen whose players take part.
    int32_t ActiveCount() const;
};

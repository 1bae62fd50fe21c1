#pragma once
// The engine object and its frame loop, the players of the game in play, the session commands
// and the control exceptions of the loop.
#include <array>
#include <cstdint>
#include <memory>

#include "FlagObject.h"
#include "Lists.h"

// One player of the game in play. ID is the player's index, 0 or 1.
class TPlayer : public TEntity {
public:
    static constexpr int32_t MaxScore = 999999999;

    int32_t Score = 0;
    int32_t Colour = 0;  // 0..7
    int32_t Lives = 0;   // below 0 = out of the game

    TPlayer(int32_t colour, int32_t score, int32_t lives, int32_t index);
    // Stores at most MaxScore.
    void SetScore(int32_t score);
};

// The two player slots of the settings object; it owns the players it holds.
class TPlayerArrayWrapper {
public:
    // Slot 0 or 1, else the range error.
    TPlayer* GetPlayer(int32_t slot) const;
    // Frees the player the slot held before.
    void SetPlayer(int32_t slot, std::unique_ptr<TPlayer> player);

private:
    std::array<std::unique_ptr<TPlayer>, 2> Slots;
};

#include "Server.h"

#include <algorithm>

// --- TPlayer, TPlayerArrayWrapper ------------------------------------------------------

TPlayer::TPlayer(int32_t colour, int32_t score, int32_t lives, int32_t index) : Score(score), Colour(colour), Lives(lives) {
    ID = index;
}

void TPlayer::SetScore(int32_t score) { Score = std::min(score, MaxScore); }

TPlayer* TPlayerArrayWrapper::GetPlayer(int32_t slot) const {
    CheckIndex(slot, 2);
    return Slots[static_cast<size_t>(slot)].get();
}

void TPlayerArrayWrapper::SetPlayer(int32_t slot, std::unique_ptr<TPlayer> player) {
    CheckIndex(slot, 2);
    Slots[static_cast<size_t>(slot)] = std::move(player);
}

#include "LevelSetup.h"

#include <algorithm>

#include "FloatingScores.h"
#include "Gubman.h"
#include "Server.h"
#include "Sprites.h"

size_t TLevelDataWrapper::Offset(int32_t player, int32_t column, int32_t row) {
    CheckIndex(player, 2);
    CheckIndex(int64_t{column} + 1, 25);
    CheckIndex(int64_t{row} + 1, 19);
    return static_cast<size_t>((player * 25 + column + 1) * 19 + row + 1);
}

uint8_t TLevelDataWrapper::GetCell(int32_t player, int32_t column, int32_t row) const {
    return Cells[Offset(player, column, row)];
}

void TLevelDataWrapper::SetCell(int32_t player, int32_t column, int32_t row, uint8_t value) {
    Cells[Offset(player, column, row)] = value;
}

void TBallManager::Add(int32_t x, int32_t y, bool power) {
    const bool present = std::any_of(Balls.begin(), Balls.end(), [&](const TBall& b) { return b.X == x && b.Y == y; });
    if (!present) Balls.push_back(TBall{x, y, power});
}

void TBallManager::Remove(int32_t x, int32_t y) {
    std::erase_if(Balls, [&](const TBall& b) { return b.X == x && b.Y == y; });
}

TBallManager* TBallManagerWrapper::GetManager(int32_t player) const {
    if (player < 0 || player >= 2) return nullptr;
    return Managers[static_cast<size_t>(player)].get();
}

void TBallManagerWrapper::SetManager(int32_t player, std::unique_ptr<TBallManager> manager) {
    if (player < 0 || player >= 2) return;
    Managers[static_cast<size_t>(player)] = std::move(manager);
}

// PLACEHOLDER: builds no maze and no actors. As the real set-up does on a player's first visit
// of a level, it gives the current player a (here empty) set of dots, and it polls once at its
// end as the real one does between its steps.
void TServer::LevelSetup(int32_t /*level*/) {
    ClearSpriteLists();
    const int32_t cur = Settings->Setup.CurrentPlayer;
    if (!BallManagers->GetManager(cur)) BallManagers->SetManager(cur, std::make_unique<TBallManager>());
    Poll();
}

// PLACEHOLDER: frees the sprites of the level's lists in the order the set-up frees them.
void TServer::ClearSpriteLists() {
    FloatingScores->FreeAll();
    Arrows->FreeAll();
    Transporters->FreeAll();
    Spawners->FreeAll();
    Players->FreeAll();
    Ghosts->FreeAll();
    Bonuses->FreeAll();
    DeadPlayers->FreeAll();
}

// PLACEHOLDER: queues no dots.
void TServer::DrawDots() {}

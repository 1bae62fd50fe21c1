#pragma once
// A one-player game made ready as the new-game dialog would make it: the lives of player 1, the
// level and score to start with, colours 0 and 1. The server's GameLoop then plays it.
#include <cstdint>

#include "FlagObject.h"
#include "Server.h"

inline void ReadyOnePlayerGame(TServer& server, int32_t lives, uint8_t level = 0, int32_t score = 0) {
    TGameSetup setup;
    setup.Lives = {lives, -1};
    setup.Scores = {score, 0};
    setup.Colors = {0, 1};
    setup.Levels = {level, 0};
    setup.TypeInPlay = setup.TypeChosen = gtOne;
    server.Settings->CopySetup(setup);
    server.Settings->Active = {true, false};
}

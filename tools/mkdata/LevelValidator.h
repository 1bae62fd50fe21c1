#pragma once
// The rules every built-in level keeps so that it plays: a closed border opened only by paired
// warp tunnels, one start for each player, every open cell reachable, and dots to eat.
#include <string>
#include <vector>

#include "LevelGrid.h"

// Every rule the level breaks, one line each naming the cell; empty when the level is good.
std::vector<std::string> ValidateLevel(const TLevelGrid& level);

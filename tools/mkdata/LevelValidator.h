#pragma once
// The rules every built-in level keeps so that it plays: a closed border opened only by paired
// warp tunnels, one start for each player, every open cell reachable, and dots to eat.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "LevelGrid.h"

// Every rule the level breaks, one line each naming the cell; empty when the level is good.
std::vector<std::string> ValidateLevel(const TLevelGrid& level);

// Steps from the nearest of the given cells to every cell, along open cells of the maze (a warp
// tunnel does not join its two edges); -1 where no way leads.
std::array<int32_t, LevelCells> StepsFrom(const TLevelGrid& level,
                                          const std::vector<std::pair<int32_t, int32_t>>& from);

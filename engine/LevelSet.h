#pragma once
// PLACEHOLDER: level sets and level files belong to the level-set unit, which replaces this
// file. Declared here is what the frame loop reads: the 50 levels and the level of an index.
#include <array>
#include <cstdint>

#include "Errors.h"

constexpr int32_t LevelCells = 391;  // 23 columns by 17 rows, column by column
constexpr int32_t LevelCount = 50;
using TLevelGrid = std::array<uint8_t, LevelCells>;

class TLevelSet {
public:
    std::array<TLevelGrid, LevelCount> Levels{};
    const TLevelGrid& GetLevel(int32_t index) const {
        CheckIndex(index, LevelCount);
        return Levels[static_cast<size_t>(index)];
    }
};

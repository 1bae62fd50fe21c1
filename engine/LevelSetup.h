#pragma once
// PLACEHOLDER: the run-time grids, distance maps and dots belong to the level set-up unit, which
// replaces this file and LevelSetup.cpp. Declared here is what the frame loop and the actors'
// shared routines call; TServer::LevelSetup, TServer::ClearSpriteLists and TServer::DrawDots
// are placeholders in LevelSetup.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Errors.h"

enum TGridCell : uint8_t { gcWall = 0, gcOpen = 1, gcBall = 2, gcPowerBall = 3 };

// Both players' grids: column -1..23, row -1..17 (the border ring around the maze).
class TLevelDataWrapper {
public:
    uint8_t GetCell(int32_t player, int32_t column, int32_t row) const;
    void SetCell(int32_t player, int32_t column, int32_t row, uint8_t value);

private:
    std::array<uint8_t, 2 * 25 * 19> Cells{};
    static size_t Offset(int32_t player, int32_t column, int32_t row);
};

class TPathDataWrapper {};

struct TBall {
    int32_t X = 0;
    int32_t Y = 0;
    bool Power = false;
};

class TBallManager {
public:
    void Add(int32_t x, int32_t y, bool power);
    void Remove(int32_t x, int32_t y);
    int32_t Count() const { return static_cast<int32_t>(Balls.size()); }

private:
    std::vector<TBall> Balls;
};

// One manager slot per player; owns what it holds.
class TBallManagerWrapper {
public:
    TBallManager* GetManager(int32_t player) const;
    void SetManager(int32_t player, std::unique_ptr<TBallManager> manager);

private:
    std::array<std::unique_ptr<TBallManager>, 2> Managers;
};

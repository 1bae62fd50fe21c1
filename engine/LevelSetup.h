#pragma once
// What a level becomes while it is played: the run-time grid of each player, the distance maps
// between all cells, and the dots.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "LevelGrid.h"
#include "Lists.h"

enum TGridCell : uint8_t {
    gcWall = 0,
    gcOpen = 1,
    gcBall = 2,       // only while a level is being built
    gcPowerBall = 3,  // only while a level is being built
};

// Both players' grids of 25 x 19 cells: the maze (columns 0..22, rows 0..16) inside a border
// ring (column -1 and 23, row -1 and 17) that is closed except at tunnel mouths.
class TLevelDataWrapper {
public:
    static constexpr int32_t Cols = LevelCols + 2;
    static constexpr int32_t Rows = LevelRows + 2;

    // Wraps column and row into the ring first (column 24 reads -1), then checks the player.
    TGridCell GetCell(int32_t player, int32_t col, int32_t row) const;
    // No wrapping: player 0..1, column -1..23, row -1..17, value 0..255, else ERangeError.
    void SetCell(int32_t player, int32_t col, int32_t row, int32_t value);
    static void WrapCell(int32_t& col, int32_t& row);
    static void ClampCell(int32_t& col, int32_t& row);

private:
    static size_t Index(int32_t player, int32_t col, int32_t row);
    std::array<uint8_t, 2 * Cols * Rows> Cells{};
};

constexpr int32_t NoPath = 65530;     // a wall, or every cell of a wall's map
constexpr int32_t Unreached = 65531;  // an open cell the source cannot reach

// One map per maze cell (map sc * 17 + sr), each holding the steps from its source to every
// cell (entry c * 17 + r) along the level's open cells; tunnels do not link opposite edges.
class TPathDataWrapper {
public:
    TPathDataWrapper();
    // Both cells are clamped into the maze first, so a cell of the border ring reads as its
    // nearest maze cell.
    int32_t Distance(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow) const;
    const int32_t* Map(int32_t index) const;
    // Takes a whole set of maps prepared elsewhere (LevelCells * LevelCells values).
    void Assign(std::vector<int32_t>&& maps);

private:
    std::vector<int32_t> Maps;
};

// An entry of the breadth-first search's frontier.
class TPosItem : public TLinkedListItem {
public:
    int32_t Distance;
    int32_t X;
    int32_t Y;
    TPosItem(int32_t x, int32_t y, int32_t distance) : Distance(distance), X(x), Y(y) {}
};

// Fills map (LevelCells values) with the steps from (x, y) to every cell of the level; a source
// outside the maze or on a wall gives NoPath everywhere. Bytes of 15 or more count as wall.
void BuildDistanceMap(int32_t x, int32_t y, const TLevelGrid& level, int32_t* map);
// All 391 maps of a level.
void BuildDistanceMaps(const TLevelGrid& level, TPathDataWrapper& paths);

// One dot, at half-cell coordinates: a cell's centre is twice its column and row, an odd value
// the point halfway to the next cell right or below.
struct TBall {
    int32_t X;
    int32_t Y;
    bool Power;
    TBall(int32_t x, int32_t y, bool power) : X(x), Y(y), Power(power) {}
};

// The dots of one player's level, one per position, in the order they were added; owns them.
class TBallManager {
public:
    // Adds nothing when a dot is already at (x, y).
    void Add(int32_t x, int32_t y, bool power);
    void Remove(int32_t x, int32_t y);
    TBall* Find(int32_t x, int32_t y) const;
    int32_t Count() const { return static_cast<int32_t>(Balls.size()); }
    // The dot at position index (0 .. Count - 1), else ERangeError.
    const TBall& Item(int32_t index) const;

private:
    std::vector<std::unique_ptr<TBall>> Balls;
};

// The dots of player 0 and player 1; an empty slot means the player has not begun its level.
class TBallManagerWrapper {
public:
    TBallManager* GetManager(int32_t player) const;
    // Frees the manager the slot held; ignored for a player other than 0 and 1.
    void SetManager(int32_t player, std::unique_ptr<TBallManager> manager);
    void FreeManager(int32_t player) { SetManager(player, nullptr); }

private:
    std::array<std::unique_ptr<TBallManager>, 2> Managers;
};

// What building a level's grid places besides the cells: the maze's actors, one call per cell
// in the order of the scan, and a poll after each column so the window stays responsive.
class TLevelPlacer {
public:
    virtual ~TLevelPlacer() = default;
    virtual void PlaceSpawner(int32_t col, int32_t row) = 0;
    virtual void PlaceTransporter(int32_t col, int32_t row) = 0;
    // direction: 0 up, 1 right, 2 down, 3 left, facing out of the maze.
    virtual void PlaceArrow(int32_t col, int32_t row, int32_t direction) = 0;
    // kind 0..4 blue, green, khaki, red, yellow; releaseDelay 0..7.
    virtual void PlaceGhost(int32_t col, int32_t row, int32_t kind, int32_t releaseDelay) = 0;
    virtual void Poll() = 0;
};

// The start cells of player 1 and player 2 as the last level built found them.
struct TStartCells {
    std::array<int32_t, 2> X{0, 0};
    std::array<int32_t, 2> Y{0, 0};
};

// Closes the player's border ring and turns every cell of the level into the grid, opening
// the ring at the tunnels and placing the actors; a start cell carries a dot and becomes the
// player's start. A cell byte of 15 or more is a wall.
void BuildLevelGrid(const TLevelGrid& level, TLevelDataWrapper& grid, int32_t player, TStartCells& starts,
                    TLevelPlacer& placer);

// The cell a Gubman starts on: the given start when it is open in the player's grid, else the
// other player's start, else the first open cell (a level without a start for that player
// would otherwise put the Gubman inside a wall).
void OpenStartCell(const TLevelDataWrapper& grid, int32_t player, const TStartCells& starts, int32_t which,
                   int32_t& col, int32_t& row);

// The dots of a player's first visit: one on every inner cell with a dot or power dot, and an
// unpowered one halfway to each such neighbour to the right and below. Calls poll after each
// column.
void AddLevelDots(TLevelDataWrapper& grid, int32_t player, TBallManager& balls, TLevelPlacer& placer);

// Inner cells still marked as dot cells become plain open cells once the dots are drawn.
void ClearDotMarks(TLevelDataWrapper& grid, int32_t player);

class TFlagObject;
class TPlayer;

// What the set-up asks of the engine besides the level's cells: clearing the last level's
// actors and drawing, making the Gubmen, the bonus item and the dots' drawing, and resetting
// the ghosts once the players exist.
class TLevelSetupHost : public TLevelPlacer {
public:
    // Frees every sprite of the engine's sprite lists, then every item of DrawList and RestoreList.
    virtual void ClearSpriteLists() = 0;
    virtual void PlaceGubman(int32_t col, int32_t row, bool alive, TPlayer* player) = 0;
    virtual void DrawDots() = 0;
    virtual void ResetGhosts() = 0;
    virtual void PlaceBonus() = 0;
};

// The level data the set-up rewrites; all of it lives as long as the engine.
struct TLevelState {
    TLevelSet& LevelSet;
    TLevelDataWrapper& Grid;
    TPathDataWrapper& PathData;
    TBallManagerWrapper& BallManagers;
    TStartCells& Starts;
};

// Builds the current player's level in a fixed order: clear the last level, the distance maps,
// the grid with the maze's actors, the Gubmen, the dots on a first visit, their drawing, the
// ghosts' reset and the bonus item, polling after each column and once at the end. A poll may
// raise a control exception; the set-up then stops where it is.
void LevelSetup(TLevelState& state, TFlagObject& flags, TLevelSetupHost& host);

class TRenderList;

// Queues the dots, last first, into the background image (tile 6 of the texture for a dot,
// tile 7 for a power dot), then the whole background onto the play surface.
void QueueDots(const TBallManager& balls, int32_t texture, TRenderList& drawList);

#pragma once
// Levels as they are stored: cell kinds, one level of 23 x 17 cells, the set of 50 levels, and
// the byte layout of a level-set file (".zb2"), which the built-in set shares.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Errors.h"

enum TCellKind : uint8_t {
    ckBlock = 0,
    ckBlank = 1,
    ckBall = 2,
    ckPowerBall = 3,
    ckGhostSpawner = 4,
    ckTeleporter = 5,
    ckHorizontalWarpTube = 6,
    ckVerticalWarpTube = 7,
    ckBlueGhost = 8,
    ckGreenGhost = 9,
    ckKhakiGhost = 10,
    ckRedGhost = 11,
    ckYellowGhost = 12,
    ckPlayer1Start = 13,
    ckPlayer2Start = 14,
};
constexpr int32_t CellKindCount = 15;

// The editor's tool name of each kind ("Block" .. "Player 2 Start").
extern const std::array<std::string, CellKindCount> CellKindNames;

constexpr int32_t LevelCols = 23;
constexpr int32_t LevelRows = 17;
constexpr int32_t LevelCells = LevelCols * LevelRows;  // 391
constexpr int32_t LevelCount = 50;

// A byte of 15 or more is no kind. Such a cell counts as wall wherever a level is read (run-time
// grid, distance maps, wall pieces, maze drawing), so all of them agree on the maze's shape.
inline bool IsWallByte(uint8_t b) { return b == ckBlock || b >= CellKindCount; }

// One level, stored column by column: the cell at column c, row r is byte c * 17 + r.
struct TLevelGrid {
    std::array<uint8_t, LevelCells> Cells{};

    static int32_t Index(int32_t col, int32_t row) {
        if (col < 0 || col >= LevelCols || row < 0 || row >= LevelRows) throw ERangeError();
        return col * LevelRows + row;
    }
    uint8_t At(int32_t col, int32_t row) const { return Cells[Index(col, row)]; }
    void Set(int32_t col, int32_t row, uint8_t kind) { Cells[Index(col, row)] = kind; }
    bool operator==(const TLevelGrid&) const = default;
};
static_assert(sizeof(TLevelGrid) == LevelCells);

// 50 levels back to back, level 1 (index 0) first; a new set is all walls.
struct TLevelSet {
    std::array<TLevelGrid, LevelCount> Levels{};

    const TLevelGrid& Level(int32_t index) const {
        CheckIndex(index, LevelCount);
        return Levels[static_cast<size_t>(index)];
    }
    TLevelGrid& Level(int32_t index) {
        CheckIndex(index, LevelCount);
        return Levels[static_cast<size_t>(index)];
    }
    const TLevelGrid& GetLevel(int32_t index) const { return Level(index); }
    bool operator==(const TLevelSet&) const = default;
};

// The file: a 16-byte header ("ZB2", a padding byte, version words, last level, lives) and then
// the 50 levels, 19,566 bytes in all, little-endian.
constexpr int32_t LevelFileHeaderSize = 16;
constexpr int32_t LevelSetBytes = LevelCount * LevelCells;                 // 19,550
constexpr int32_t LevelFileSize = LevelFileHeaderSize + LevelSetBytes;     // 19,566

struct TLevelFileHeader {
    char Magic[3] = {'Z', 'B', '2'};
    uint16_t VersionMajor = 1;
    uint16_t VersionMinor = 1;
    int32_t LastLevel = 0;
    int32_t Lives = 0;
};

// A level file that is whole and in range: the set, the last level to play and the lives of a
// new game (DefaultLives when either version word is 0).
struct TLevelFileContents {
    TLevelSet Set;
    int32_t LastLevel = 0;
    int32_t Lives = 0;
};

// Reads the header from the first 16 bytes (fewer bytes give a header with an empty magic).
TLevelFileHeader ReadLevelFileHeader(const std::vector<uint8_t>& bytes);
bool HasLevelFileMagic(const std::vector<uint8_t>& bytes);

// Takes a level file apart, for the game and the editor alike (so that a set the editor opens
// always plays); returns false, changing nothing, unless the magic is exactly "ZB2",
// the file holds all 19,566 bytes and the last level (0..49) and the lives used (0 or more) are
// in range. Bytes after the 19,566th are ignored; cell bytes are taken unchanged.
bool ParseLevelFile(const std::vector<uint8_t>& bytes, TLevelFileContents& out);

// The bytes of a level file as the editor and the build tool write it: version 1.1, padding 0.
std::vector<uint8_t> LevelFileBytes(const TLevelSet& set, int32_t lastLevel, int32_t lives);

// The older ".zbl" files the editor imports: two bytes not read, then 50 levels of 391 signed
// 16-bit codes in grid order.
constexpr int64_t ZblFileSize = 2 + int64_t{LevelSetBytes} * 2;
// A cell of a ".zbl" file as the kind it is imported as.
uint8_t ZblCodeToKind(int16_t code);
// Every level of the file; the cells after its last whole code are walls.
void ImportZblLevels(const std::vector<uint8_t>& bytes, TLevelSet& set);

#pragma once
// One fuzz input run as a level file through every reader of level files: the ".zb2" reader of
// the engine and the editor (a whole file in range or nothing) and the editor's import of the
// older ".zbl" format; then what the engine builds from the last level of a set it read (the
// grid with the actors, the start cells and a distance map).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "LevelGrid.h"
#include "LevelSetup.h"

namespace level_fuzz {

class TNullPlacer : public TLevelPlacer {
public:
    void PlaceSpawner(int32_t, int32_t) override {}
    void PlaceTransporter(int32_t, int32_t) override {}
    void PlaceArrow(int32_t, int32_t, int32_t direction) override {
        if (direction < 0 || direction > 3) std::abort();
    }
    void PlaceGhost(int32_t, int32_t, int32_t kind, int32_t releaseDelay) override {
        if (kind < 0 || kind > 4 || releaseDelay < 0 || releaseDelay > 7) std::abort();
    }
    void Poll() override {}
};

inline void BuildLevel(const TLevelGrid& level) {
    TLevelDataWrapper grid;
    TStartCells starts;
    TNullPlacer placer;
    BuildLevelGrid(level, grid, 0, starts, placer);
    for (int32_t which = 0; which < 2; ++which) {
        int32_t col = -1, row = -1;
        OpenStartCell(grid, 0, starts, which, col, row);
        if (col < 0 || col >= LevelCols || row < 0 || row >= LevelRows) std::abort();
        if (which == 0) {
            std::vector<int32_t> map(LevelCells);
            BuildDistanceMap(col, row, level, map.data());
        }
    }
}

}  // namespace level_fuzz

inline void RunLevelFuzzInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);

    TLevelFileContents contents;
    if (ParseLevelFile(bytes, contents)) {
        if (contents.LastLevel < 0 || contents.LastLevel >= LevelCount || contents.Lives < 0) std::abort();
        level_fuzz::BuildLevel(contents.Set.Level(contents.LastLevel));
    }

    TLevelSet imported;
    ImportZblLevels(bytes, imported);
}

// The built-in set as the build tool wrote it, the same set as the editor saves it (other last
// level and lives), and the set as an older ".zbl" file (kinds the format has no code for,
// such as teleporters, become blank).
inline std::vector<std::vector<uint8_t>> LevelFuzzSeeds(const std::string& dataFile) {
    std::vector<std::vector<uint8_t>> seeds = PackageEntries(dataFile, {"Zorbin2.zb2"});
    TLevelFileContents builtIn;
    if (!ParseLevelFile(seeds[0], builtIn)) throw EZorbinError("The built-in level set is not valid");
    seeds.push_back(LevelFileBytes(builtIn.Set, 9, 3));

    const int16_t codes[CellKindCount] = {0, 25, 26, 27, 25, 25, 25, 25, 28, 29, 30, 31, 26, 32, 25};
    std::vector<uint8_t> zbl = {0x32, 0x00};
    for (const TLevelGrid& level : builtIn.Set.Levels)
        for (uint8_t kind : level.Cells) {
            const auto code = static_cast<uint16_t>(codes[kind < CellKindCount ? kind : 0]);
            zbl.push_back(static_cast<uint8_t>(code));
            zbl.push_back(static_cast<uint8_t>(code >> 8));
        }
    seeds.push_back(std::move(zbl));
    return seeds;
}

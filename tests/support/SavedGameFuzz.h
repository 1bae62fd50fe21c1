#pragma once
// One fuzz input run as a saved game (".gub"): its scrambled form through the reader and its
// checks, then the record it holds taken over by the settings object as a starting game takes
// it, and saved again, which must read back as the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FlagObject.h"
#include "NewGames.h"
#include "Random.h"

inline void RunSavedGameFuzzInput(const uint8_t* data, size_t size) {
    TGameSetup record;
    try {
        record = ParseSavedGame(std::vector<uint8_t>(data, data + size), "Fuzz.gub");
    } catch (const ESavedGameError&) {
        return;
    }
    TFlagObject settings;
    settings.CopySetup(record);
    std::string subtitle;
    settings.LevelSubtitle(subtitle);
    if (record.GetLevelFile().size() > 255) std::abort();

    const TGameSetup saved = SavedGameRecord(settings);
    TGameSetup::TBytes file = saved.Bytes();
    ScrambleSavedGame(file);
    const TGameSetup back = ParseSavedGame(std::vector<uint8_t>(file.begin(), file.end()), "Fuzz.gub");
    if (back.Bytes() != saved.Bytes()) std::abort();
}

// Saved games as the game writes them: each game type, players in and out of the game, the
// built-in set and a level file of its own.
inline std::vector<std::vector<uint8_t>> SavedGameFuzzSeeds() {
    struct TGame {
        uint8_t Chosen, InPlay, Current;
        int32_t Lives0, Lives1;
        const char* LevelFile;
    };
    const TGame games[] = {
        {gtOne, gtOne, 0, 3, 0, ""},
        {gtTwo, gtTwo, 1, 2, 5, "/home/player/levels/Castle.zb2"},
        {gtTwo, gtOne, 0, 4, -1, ""},
        {gtTwoCoop, gtTwoCoop, 0, 0, 7, "Spiral.zb2"},
        {gtTwoComp, gtTwoComp, 0, -1, 9, ""},
    };
    std::vector<std::vector<uint8_t>> seeds;
    RandSeed(14);
    int32_t n = 0;
    for (const TGame& g : games) {
        TFlagObject settings;
        TGameSetup r;
        r.TypeChosen = g.Chosen;
        r.TypeInPlay = g.InPlay;
        r.CurrentPlayer = g.Current;
        r.Lives = {g.Lives0, g.Lives1};
        r.Scores = {1230 * n, 45 * n};
        r.Colors = {static_cast<uint8_t>(n), static_cast<uint8_t>(7 - n)};
        r.SetLevelFile(g.LevelFile);
        settings.CopySetup(r);
        settings.SetLevel(0, 3 * n);
        settings.SetLevel(1, 49 - n);
        TGameSetup::TBytes file = SavedGameRecord(settings).Bytes();
        ScrambleSavedGame(file);
        seeds.emplace_back(file.begin(), file.end());
        ++n;
    }
    return seeds;
}

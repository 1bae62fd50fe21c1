// The built-in level set: the 50 level texts of assets/levels/, checked by the validator and
// compiled into the package entry "Zorbin2.zb2".
#include <fstream>
#include <sstream>

#include "Entries.h"
#include "Globals.h"
#include "LevelEntries.h"
#include "LevelText.h"
#include "LevelValidator.h"

// Turns numbered text files into a single package entry: LevelEntries has LoadBuiltInLevels read,
// parse and validate them in index order, then serialises the set. File names count from 1, so
// index 0 gives level01.txt; two digits suffice up to index 98.
std::string LevelTextFileName(int32_t index) {
    const int32_t n = index + 1;
    return std::string("level") + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10) + ".txt";
}

TLevelSet LoadBuiltInLevels(const std::string& levelsDir) {
    TLevelSet set;
    std::string problems;
    for (int32_t i = 0; i < LevelCount; ++i) {
        const std::string name = LevelTextFileName(i);
        const std::string path = levelsDir + "/" + name;
        // Binary mode hands the parser the file's bytes with line endings untranslated.
        std::ifstream f(path, std::ios::binary);
        if (!f) throw ELevelTextError("cannot read " + path);
        std::ostringstream text;
        text << f.rdbuf();
        set.Level(i) = ParseLevelText(text.str(), name).Grid;
        // Rule breaks are gathered across levels so one run reports them together, while an
        // unreadable file stops the loop at once.
        for (const auto& p : ValidateLevel(set.Level(i))) problems += "\n  " + name + ": " + p;
    }
    if (!problems.empty()) throw ELevelTextError("the built-in levels break the rules:" + problems);
    return set;
}

std::vector<TDataEntry> LevelEntries(const TMkdataContext& ctx) {
    // Throws before an entry is built, so a set that fails validation is not returned.
    const TLevelSet set = LoadBuiltInLevels(ctx.AssetsDir + "/levels");
    TDataEntry e;
    e.Path = "Levels\\" + BuiltInLevelEntry;
    e.Data = LevelFileBytes(set, BuiltInLastLevel, DefaultLives);
    e.Compress = true;
    return {e};
}

#pragma once
// What each part of the build tool contributes to the data package.
#include <cstdint>
#include <string>
#include <vector>

struct TDataEntry {
    std::string Path;           // inside the package, directories joined by "\", e.g. "Fonts\Arial8.Glyphet"
    std::vector<uint8_t> Data;  // the entry's contents
    bool Compress = false;      // stored as a block stream (kept plain when that does not pay)
};

struct TMkdataContext {
    std::string AssetsDir;  // the source tree's assets/ folder
    std::string OutDir;     // the build folder, where previews go too
};

std::vector<TDataEntry> FontEntries(const TMkdataContext& ctx);
std::vector<TDataEntry> SpriteEntries(const TMkdataContext& ctx);
std::vector<TDataEntry> SoundEntries(const TMkdataContext& ctx);
std::vector<TDataEntry> LevelEntries(const TMkdataContext& ctx);

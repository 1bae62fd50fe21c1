#pragma once
// The real files the fuzz targets start from: entries of the data package the build tool made,
// and files the game's own writers make.
#include <cstdint>
#include <string>
#include <vector>

#include "Package.h"

// The named entries of the package, in the order given; a missing one raises.
inline std::vector<std::vector<uint8_t>> PackageEntries(const std::string& dataFile, const std::vector<std::string>& names) {
    TPackageBase package;
    std::vector<std::vector<uint8_t>> entries;
    for (const std::string& name : names) {
        auto bytes = package.ReadEntry(dataFile, name);
        if (!bytes) throw EZorbinError("The data package " + dataFile + " has no entry " + name);
        entries.push_back(std::move(*bytes));
    }
    return entries;
}

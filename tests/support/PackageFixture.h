#pragma once
// A data package written by hand in the package's own layout: a 15-byte header, the root
// directory with its entries, one optional subdirectory, every entry stored plain.
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace packagefixture {

struct TFile {
    std::string Name;
    std::vector<uint8_t> Data;
};

inline void PutShortString(std::vector<uint8_t>& b, const std::string& s) {
    std::vector<uint8_t> field(256, 0);
    field[0] = static_cast<uint8_t>(s.size());
    for (size_t i = 0; i < s.size() && i < 255; ++i) field[1 + i] = static_cast<uint8_t>(s[i]);
    b.insert(b.end(), field.begin(), field.end());
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Root files first, then a directory named subdir holding subFiles (none when subdir is empty).
inline std::vector<uint8_t> BuildPackage(const std::vector<TFile>& rootFiles, const std::string& subdir = {},
                                         const std::vector<TFile>& subFiles = {}) {
    const bool hasSub = !subdir.empty();
    const uint32_t rootCount = static_cast<uint32_t>(rootFiles.size() + (hasSub ? 1 : 0));
    const uint32_t rootAt = 15, subAt = rootAt + 260 + 272 * rootCount;
    uint32_t dataAt = subAt + (hasSub ? 260 + 272 * static_cast<uint32_t>(subFiles.size()) : 0);

    std::vector<uint8_t> data;
    auto entry = [&](std::vector<uint8_t>& b, const TFile& f) {
        PutShortString(b, f.Name);
        b.push_back(1); // a file
        b.push_back(0);
        b.push_back(0);
        b.push_back(0); // stored plain
        Put32(b, static_cast<uint32_t>(f.Data.size()));
        Put32(b, static_cast<uint32_t>(f.Data.size()));
        Put32(b, dataAt + static_cast<uint32_t>(data.size()));
        data.insert(data.end(), f.Data.begin(), f.Data.end());
    };

    std::vector<uint8_t> b(15, 0);
    PutShortString(b, "");
    Put32(b, rootCount);
    for (const auto& f : rootFiles) entry(b, f);
    if (hasSub) {
        PutShortString(b, subdir);
        b.push_back(0); // a directory
        b.insert(b.end(), 3, 0);
        Put32(b, 0);
        Put32(b, 0);
        Put32(b, subAt);
        PutShortString(b, subdir);
        Put32(b, static_cast<uint32_t>(subFiles.size()));
        for (const auto& f : subFiles) entry(b, f);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
}

}  // namespace packagefixture

// Writes the fuzzer's starting inputs into a folder: fuzz_package_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "PackageFuzz.h"

// Exits with 2 for wrong usage, 1 when a seed cannot be written and 0 when all are on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_package_seeds DIR\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    int i = 0;
    for (const auto& seed : PackageFuzzSeeds()) {
        std::ofstream f(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        // A stream that failed to open also fails the write, so this one check covers both.
        if (!f) return 1;
    }
    return 0;
}

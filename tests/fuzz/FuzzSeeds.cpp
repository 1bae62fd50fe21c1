// Writes a fuzz target's starting inputs into a folder:
//   fuzz_seeds package|savedgame|levels|sprites|waves|settings DIR [Zorbin2.data]
// The data package defaults to the one beside this program's folder (the build folder).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelFuzz.h"
#include "PackageFuzz.h"
#include "SavedGameFuzz.h"
#include "SettingsFuzz.h"
#include "SpriteFuzz.h"
#include "WaveFuzz.h"

// Exits with 2 for wrong usage or an unknown target, and with 1 when the seeds cannot be built or
// written.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: fuzz_seeds package|savedgame|levels|sprites|waves|settings DIR [Zorbin2.data]\n");
        return 2;
    }
    const std::string target = argv[1];
    // The default follows the program's own location and not the current folder: a program at
    // /b/fuzz/fuzz_seeds takes /b/Zorbin2.data.
    const std::string data = argc == 4 ? std::string(argv[3])
                                       : (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() /
                                          "Zorbin2.data").string();
    std::vector<std::vector<uint8_t>> seeds;
    // The seeds are all built before the folder is made, so a wrong target name or a package that
    // cannot be read leaves nothing behind.
    try {
        if (target == "package") seeds = PackageFuzzSeeds();
        else if (target == "savedgame") seeds = SavedGameFuzzSeeds();
        else if (target == "levels") seeds = LevelFuzzSeeds(data);
        else if (target == "sprites") seeds = SpriteFuzzSeeds(data);
        else if (target == "waves") seeds = WaveFuzzSeeds(data);
        else if (target == "settings") seeds = SettingsFuzzSeeds();
        else {
            std::fprintf(stderr, "fuzz_seeds: no target %s\n", target.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    int i = 0;
    for (const auto& seed : seeds) {
        // Files are numbered from seed0 in the order of the list, and a file of the same name is
        // overwritten.
        std::ofstream f(std::string(argv[2]) + "/seed" + std::to_string(i++), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        // The first seed that cannot be opened or written ends the run; those before it stay.
        if (!f) return 1;
    }
    return 0;
}

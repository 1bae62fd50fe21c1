// Times the distance maps a level set-up builds: all 391 maps of a level, for every built-in
// level, and reports the mean and the slowest per level.
//   bench_levelsetup [levels folder] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LevelEntries.h"
#include "LevelSetup.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1]
                                     : (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "levels").string();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const TLevelSet set = LoadBuiltInLevels(dir);
    TPathDataWrapper paths;
    using clock = std::chrono::steady_clock;
    double total = 0, worst = 0;
    int worstLevel = 0;
    long checksum = 0;
    for (int32_t i = 0; i < LevelCount; ++i) {
        const auto t0 = clock::now();
        for (int k = 0; k < rounds; ++k) BuildDistanceMaps(set.Level(i), paths);
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count() / rounds;
        checksum += paths.Distance(1, 1, 21, 15);
        total += ms;
        if (ms > worst) worst = ms, worstLevel = i + 1;
    }
    std::printf("distance maps of one level (391 maps of 391 cells), %d rounds each:\n", rounds);
    std::printf("  mean %.3f ms, slowest %.3f ms (level %d)  [checksum %ld]\n", total / LevelCount, worst,
                worstLevel, checksum);
    return 0;
}

#pragma once
// The seeded mutation runs of ctest: the damage a damaged or hostile file shows (flipped bits,
// stray bytes, counts, sizes and offsets replaced by extreme values, cuts and repeated pieces)
// done to real files, each result through a fuzz target's harness. The libFuzzer targets (see
// the README) run the same harnesses far longer.
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

inline void Mutate(std::vector<uint8_t>& b, std::mt19937& rng) {
    const int32_t interesting[] = {0, 1, -1, 2, 15, 16, 260, 272, 4111, 32767, 32768, 65535,
                                   std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                                   static_cast<int32_t>(b.size()), static_cast<int32_t>(b.size()) - 1};
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        if (b.empty()) b.push_back(0);
        const size_t at = rng() % b.size();
        switch (rng() % 6) {
            case 0: b[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
            case 1: b[at] = static_cast<uint8_t>(rng()); break;
            case 2: {
                const int32_t v = interesting[rng() % std::size(interesting)];
                for (size_t k = 0; k < 4 && at + k < b.size(); ++k)
                    b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
                break;
            }
            case 3: b.resize(at); break;
            case 4: {
                const size_t len = std::min<size_t>(1 + rng() % 64, b.size() - at);
                const std::vector<uint8_t> piece(b.begin() + static_cast<std::ptrdiff_t>(at),
                                                 b.begin() + static_cast<std::ptrdiff_t>(at + len));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng() % (b.size() + 1)), piece.begin(), piece.end());
                break;
            }
            default: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng())); break;
        }
    }
}

// Runs count damaged copies of the seeds through run, which must give only the program's own
// errors; returns the index of the first input that raised anything, or -1.
inline int64_t RunMutations(const std::vector<std::vector<uint8_t>>& seeds, int64_t count, uint32_t rngSeed,
                            const std::function<void(const uint8_t*, size_t)>& run) {
    std::mt19937 rng(rngSeed);
    for (int64_t i = 0; i < count; ++i) {
        std::vector<uint8_t> input = seeds[rng() % seeds.size()];
        Mutate(input, rng);
        try {
            run(input.data(), input.size());
        } catch (...) {
            return i;
        }
    }
    return -1;
}

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "PackageFuzz.h"

namespace {

// The mutations a damaged or hostile file shows: flipped bits, stray bytes, counts, sizes
// and offsets replaced by extreme values, cuts and repeated pieces.
void Mutate(std::vector<uint8_t>& b, std::mt19937& rng) {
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

}  // namespace

TEST(PackageMutation, SeedsAreValidInputs) {
    const auto seeds = PackageFuzzSeeds();
    TPackageBase package;
    TMemoryStream first(seeds[0]);
    int files = 0;
    const auto list = package.ListFiles(first);
    for (TListNode* n = list->First; n; n = n->Next, ++files)
        EXPECT_NO_THROW(package.ReadEntryData(first, static_cast<TPackagedObjectNode*>(n)->Entry));
    EXPECT_EQ(files, 4);
    const auto packed = package.FindEntry(first, "Packed.txt");
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(package.ReadEntryData(first, *packed), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o', ' ', 'a', 'a', 'a',
                                                                          'a', 'a', 'a'}));
}

// Twenty thousand damaged inputs through every reader, under the sanitizers: our own errors
// only, never a crash. The libFuzzer target (see the README) runs the same harness far longer.
TEST(PackageMutation, DamagedInputsGiveOnlyOurErrors) {
    const auto seeds = PackageFuzzSeeds();
    std::mt19937 rng(20240601);
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> input = seeds[rng() % seeds.size()];
        Mutate(input, rng);
        ASSERT_NO_THROW(RunPackageFuzzInput(input.data(), input.size())) << "input " << i;
    }
}

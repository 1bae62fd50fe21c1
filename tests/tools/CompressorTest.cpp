/*
 * Packs byte strings with the block compressor, then checks that the decompressor gives back the
 * same bytes and that the packed size keeps its limits. The generated data comes from seeded
 * generators, so a failing case fails again on the next run. Whole streams are tested first, then
 * single blocks cut every Lzrw1KHBlockInput bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Lzrw1KH.h"
#include "Lzrw1KHCompressor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Only the packed bytes pass from the compressor to TStreamCompressor, so the unpacked length has
// to follow from them too.
Bytes RoundTrip(const Bytes& data) {
    TMemoryStream packed(Lzrw1KHCompressStream(data));
    TMemoryStream unpacked;
    TStreamCompressor().Decompress(&packed, &unpacked);
    return unpacked.Data();
}

Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// Text, runs, repeated phrases, image-like gradients and noise, in pieces of random length.
Bytes MixedBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    const std::string words[] = {"ghost ", "maze ", "power dot ", "teleporter ", "bonus ", "level "};
    Bytes b;
    while (b.size() < n) {
        const size_t len = 1 + rng() % 5000;
        switch (rng() % 5) {
            case 0: b.insert(b.end(), len, static_cast<uint8_t>(rng())); break;
            case 1:
                for (size_t i = 0; i < len; ++i) b.push_back(static_cast<uint8_t>(rng()));
                break;
            case 2:
                for (size_t i = 0; i < len / 6; ++i) {
                    const std::string& w = words[rng() % 6];
                    b.insert(b.end(), w.begin(), w.end());
                }
                break;
            case 3:
                for (size_t i = 0; i < len; ++i) b.push_back(static_cast<uint8_t>((i * 3) / 7 + (rng() % 3)));
                break;
            default:
                // The repeated phrase is ten bytes already written: with 30 bytes held, from is 0
                // to 19 and the copy reads up to index 28. With 20 or fewer nothing is added and
                // the loop draws again.
                if (b.size() > 20) {
                    const size_t from = rng() % (b.size() - 10);
                    for (size_t i = 0; i < std::min<size_t>(len, 300); ++i) b.push_back(b[from + i % 10]);
                }
        }
    }
    // The last piece may run past n; the cases at a block's edge need the exact length.
    b.resize(n);
    return b;
}

}  // namespace

TEST(Lzrw1KHCompressor, RoundTrips) {
    struct Case {
        const char* name;
        Bytes data;
    };
    Bytes twoRuns(9000, 'a');
    twoRuns.insert(twoRuns.end(), 5000, 'b');
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"run longer than 4111 bytes", Bytes(10000, 0x07)},
        {"runs around the longest run item", twoRuns},
        {"exactly one block", MixedBytes(Lzrw1KHBlockInput, 1)},
        {"one byte past a block", MixedBytes(Lzrw1KHBlockInput + 1, 2)},
        {"data that does not compress", RandomBytes(100000, 3)},
        {"1 MB of mixed data", MixedBytes(1 << 20, 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.data), c.data) << c.name;
}

TEST(Lzrw1KHCompressor, StoresWhatDoesNotCompressAndShrinksWhatDoes) {
    const Bytes noise = RandomBytes(70000, 5);
    const Bytes packedNoise = Lzrw1KHCompressStream(noise);
    // Three stored blocks: the total, and each block's length and flag.
    EXPECT_EQ(packedNoise.size(), noise.size() + 4 + 3 * 3);

    const Bytes mixed = MixedBytes(1 << 20, 6);
    EXPECT_LT(Lzrw1KHCompressStream(mixed).size(), mixed.size() * 2 / 3);
    const Bytes run(100000, 0);
    // Even in items of 4111 bytes the run takes 25 of them, so the limit leaves about eight bytes
    // for each, block overhead included.
    EXPECT_LT(Lzrw1KHCompressStream(run).size(), 200u);

    for (const Bytes& data : {noise, mixed}) {
        for (size_t pos = 0; pos < data.size(); pos += Lzrw1KHBlockInput) {
            const size_t n = std::min(Lzrw1KHBlockInput, data.size() - pos);
            const Bytes block = Lzrw1KHCompressBlock(data.data() + pos, n);
            // A stored block is its input behind one flag byte, hence n + 1; the block's length is
            // kept outside it, in the stream.
            ASSERT_LE(block.size(), n + 1);
            ASSERT_LE(block.size(), static_cast<size_t>(Lzrw1KHMaxBlock));
        }
    }
}

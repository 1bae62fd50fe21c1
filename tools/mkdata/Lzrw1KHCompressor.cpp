/*
 * Packs bytes into LZRW1/KH blocks of literals, copies and runs. At each position the compressor
 * measures the run of equal bytes and the longest earlier match, emits one item, then enters the
 * bytes it covered in the hash chains. TBlockWriter mixes the items with control words, one bit
 * per item, so Item must be called before the item's bytes are appended. The stream function cuts
 * longer input into blocks that are packed independently, so no copy reaches back into an earlier
 * block.
 */
#include "Lzrw1KHCompressor.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The limits follow from the item layout: 12 bits of offset reach 4095, 4 bits of length give 3 +
// 15 = 18, and 12 bits of run length give 16 + 4095 = 4111.
constexpr size_t MaxOffset = 4095;
constexpr size_t MinCopy = 3;
constexpr size_t MaxCopy = 18;
constexpr size_t MinRun = 16;
constexpr size_t MaxRun = 4111;
constexpr int MaxChain = 256;  // candidates tried per position
constexpr uint8_t CompressedFlag = 0x40;
constexpr uint8_t StoredFlag = 0x80;

class TBlockWriter {
public:
    explicit TBlockWriter(size_t expected) {
        // Enough even for a block of literals alone, which needs the flag, n bytes and 2 bytes per
        // 16 items.
        Out.reserve(expected + expected / 8 + 8);
        Out.push_back(CompressedFlag);
        // The control word comes before its items but is known only after them, so two zero bytes
        // hold its place until Flush.
        ControlPos = Out.size();
        Out.push_back(0);
        Out.push_back(0);
    }

    // The control bit of the next item; a new control word goes just before the 17th, 33rd,
    // ... item, never after the last one, as the decoder reads it.
    void Item(bool copy) {
        if (Bits == 16) {
            Flush();
            ControlPos = Out.size();
            Out.push_back(0);
            Out.push_back(0);
            Control = 0;
            Bits = 0;
        }
        Control = static_cast<uint16_t>((Control << 1) | (copy ? 1 : 0));
        ++Bits;
    }

    void Finish() {
        // Bits enter from the right, so a partly filled word is moved up to put its first item in
        // the top bit: after 5 items the shift is 11. An unused word would shift by 16, but a
        // block has at least one item.
        Control = static_cast<uint16_t>(Control << (16 - Bits));
        Flush();
    }

    std::vector<uint8_t> Out;

private:
    void Flush() {
        Out[ControlPos] = static_cast<uint8_t>(Control >> 8);
        Out[ControlPos + 1] = static_cast<uint8_t>(Control & 0xFF);
    }

    size_t ControlPos = 0;
    uint16_t Control = 0;
    int Bits = 0;
};

// The result indexes the 4096 chain heads. Collisions cost only time, since candidates are
// compared byte by byte.
inline uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    return (v * 2654435761u) >> 20;  // 12 bits
}

}  // namespace

std::vector<uint8_t> Lzrw1KHCompressBlock(const uint8_t* src, size_t n) {
    if (n == 0 || n > Lzrw1KHBlockInput) throw std::invalid_argument("LZRW1/KH block of " + std::to_string(n) + " bytes");

    // head holds the newest position for a hash, prev the next older one with the same hash; -1
    // ends a chain.
    std::vector<int32_t> head(4096, -1);
    std::vector<int32_t> prev(n, -1);
    auto insert = [&](size_t pos) {
        // The last two positions have no three bytes to hash.
        if (pos + 2 >= n) return;
        const uint32_t h = Hash3(src + pos);
        prev[pos] = head[h];
        head[h] = static_cast<int32_t>(pos);
    };

    TBlockWriter w(n);
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < MaxRun && src[i + run] == src[i]) ++run;

        size_t copyLen = 0;
        size_t copyOffset = 0;
        if (i + MinCopy <= n) {
            const size_t limit = std::min(MaxCopy, n - i);
            int tries = MaxChain;
            for (int32_t c = head[Hash3(src + i)]; c >= 0 && tries-- > 0; c = prev[c]) {
                const size_t offset = i - static_cast<size_t>(c);
                // Chains run from newest to oldest, so later candidates lie even further back.
                if (offset > MaxOffset) break;
                size_t len = 0;
                while (len < limit && src[c + len] == src[i + len]) ++len;
                // Strictly longer, so of equal matches the nearest is kept. A match may run on
                // past position i into the bytes being coded, which asks for a decoder that copies
                // byte by byte.
                if (len > copyLen) {
                    copyLen = len;
                    copyOffset = offset;
                    if (len == limit) break;
                }
            }
        }

        size_t step;
        if (run >= MinRun && run > copyLen) {
            // A run of 300 gives code 284, written as 00 01 1C and then the repeated byte.
            const size_t code = run - MinRun;  // high byte below 16, so the offset reads as 0
            w.Item(true);
            w.Out.push_back(0);
            w.Out.push_back(static_cast<uint8_t>(code >> 8));
            w.Out.push_back(static_cast<uint8_t>(code & 0xFF));
            w.Out.push_back(src[i]);
            step = run;
        } else if (copyLen >= MinCopy) {
            w.Item(true);
            // Offset 300 and length 5 become 12 C2: 300 >> 4 is 0x12, the low 4 bits are 0xC, and
            // 5 - 3 is 2. The offset is at least 1, so a copy is not mistaken for a run.
            w.Out.push_back(static_cast<uint8_t>(copyOffset >> 4));
            w.Out.push_back(static_cast<uint8_t>(((copyOffset & 15) << 4) | (copyLen - MinCopy)));
            step = copyLen;
        } else {
            w.Item(false);
            w.Out.push_back(src[i]);
            step = 1;
        }
        // Done after the search, so a position cannot match itself. Bytes inside a copy or run are
        // entered too, so later matches can start there.
        for (size_t k = 0; k < step; ++k) insert(i + k);
        i += step;
    }
    w.Finish();

    if (w.Out.size() >= n + 1) {
        std::vector<uint8_t> stored;
        stored.reserve(n + 1);
        stored.push_back(StoredFlag);
        stored.insert(stored.end(), src, src + n);
        return stored;
    }
    return std::move(w.Out);
}

std::vector<uint8_t> Lzrw1KHCompressStream(const std::vector<uint8_t>& data) {
    if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("Block stream input too large");
    std::vector<uint8_t> out;
    out.reserve(data.size() / 2 + 16);
    const uint32_t total = static_cast<uint32_t>(data.size());
    // Low byte first, like the block lengths below. Empty input yields these four bytes alone.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(total >> (8 * k)));
    for (size_t pos = 0; pos < data.size(); pos += Lzrw1KHBlockInput) {
        const size_t n = std::min(Lzrw1KHBlockInput, data.size() - pos);
        const std::vector<uint8_t> block = Lzrw1KHCompressBlock(data.data() + pos, n);
        out.push_back(static_cast<uint8_t>(block.size() & 0xFF));
        out.push_back(static_cast<uint8_t>(block.size() >> 8));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

/*
 * Expands compressed blocks back into bytes. The stream decoder reads a total, then takes one
 * length-prefixed block at a time into a fixed input buffer, has the block decoder expand it into
 * an output buffer and appends the result to the destination, until the total or the caller's
 * limit is reached. Blocks share no state: each brings its own first control word and can copy
 * only from its own output. A separate start-up step reserves a work table.
 */
#include "Lzrw1KH.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Corrupt(const std::string& what) { throw ECorruptBlock("Corrupt compressed block: " + what); }

}  // namespace

uint16_t Lzrw1KHDecompress(const uint8_t* source, uint8_t* destination, uint16_t length) {
    const uint32_t L = length;
    if (L == 0) Corrupt("empty block");
    if (L > static_cast<uint32_t>(Lzrw1KHMaxBlock)) Corrupt("block longer than 32768 bytes");
    // A stored block gives L - 1 bytes, so even the longest, 32768, stays within the 32767 that
    // destination must hold.
    if (source[0] == Lzrw1KHStoredFlag) {
        std::memcpy(destination, source + 1, L - 1);
        return static_cast<uint16_t>(L - 1);
    }
    if (L < 3) Corrupt("no room for the control word");

    constexpr uint32_t MaxOut = Lzrw1KHMaxOutput;
    uint32_t x = 3;
    uint32_t y = 0;
    uint32_t control = (static_cast<uint32_t>(source[1]) << 8) | source[2];
    int bitsLeft = 16;
    while (x < L) {
        if (bitsLeft == 0) {
            if (x + 2 > L) Corrupt("control word cut off");
            control = (static_cast<uint32_t>(source[x]) << 8) | source[x + 1];
            x += 2;
            bitsLeft = 16;
            // Sixteen literals in a row, the common case of data that hardly compresses.
            if (control == 0 && x + 16 <= L && y + 16 <= MaxOut) {
                std::memcpy(destination + y, source + x, 16);
                x += 16;
                y += 16;
                bitsLeft = 0;
                continue;
            }
        }
        if ((control & 0x8000) == 0) {
            // The loop has tested x < L, but loading a control word moves x on by two, so a block
            // that ends right after such a word is caught here.
            if (x >= L) Corrupt("literal past the end of the block");
            if (y >= MaxOut) Corrupt("output past 32767 bytes");
            destination[y++] = source[x++];
        } else {
            if (x + 2 > L) Corrupt("copy item past the end of the block");
            const uint32_t b0 = source[x];
            const uint32_t b1 = source[x + 1];
            // Twelve bits of offset, then four of length: bytes 0x01 0x23 give offset 18 and n = 3
            // + 3 = 6.
            const uint32_t offset = (b0 << 4) | (b1 >> 4);
            if (offset == 0) {
                if (x + 4 > L) Corrupt("run item past the end of the block");
                // Offset 0 leaves b1 below 16, so the count has 12 bits: bytes 00 01 02 41 write
                // 258 + 16 = 274 bytes of 0x41.
                const uint32_t n = ((b1 << 8) | source[x + 2]) + 16;
                if (y + n > MaxOut) Corrupt("output past 32767 bytes");
                std::memset(destination + y, source[x + 3], n);
                x += 4;
                y += n;
            } else {
                const uint32_t n = (b1 & 15) + 3;
                if (offset > y) Corrupt("copy from before the start of the output");
                if (y + n > MaxOut) Corrupt("output past 32767 bytes");
                uint8_t* d = destination + y;
                const uint8_t* s = d - offset;
                if (offset >= 8 && y + 24 <= MaxOut) {
                    // Three 8-byte moves cover any length; each reads only finished output,
                    // and what lands past the copy's end is overwritten by later items.
                    std::memcpy(d, s, 8);
                    // The order of the moves matters: at offset 8 this one reads the eight bytes
                    // the first has just written.
                    std::memcpy(d + 8, s + 8, 8);
                    std::memcpy(d + 16, s + 16, 8);
                } else if (offset >= n) {
                    // memcpy needs separate ranges. Offset 1 with n = 5 goes to the loop below and
                    // repeats the last byte five times.
                    std::memcpy(d, s, n);
                } else {
                    // Overlapping: the copy reads the bytes it has just written.
                    for (uint32_t k = 0; k < n; ++k) d[k] = s[k];
                }
                x += 2;
                y += n;
            }
        }
        control <<= 1;
        --bitsLeft;
    }
    return static_cast<uint16_t>(y);
}

void TStreamCompressor::Decompress(TStream* source, TMemoryStream* destination) {
    Decompress(source, destination, std::numeric_limits<int64_t>::max());
}

void TStreamCompressor::Decompress(TStream* source, TMemoryStream* destination, int64_t limit) {
    if (!source || !destination) return;
    source->Seek(0);
    destination->Clear();

    std::vector<uint8_t> input(Lzrw1KHMaxBlock);
    std::vector<uint8_t> output(Lzrw1KHMaxBlock);

    if (source->Remaining() < 4) Corrupt("block stream shorter than its header");
    const int32_t total = source->ReadInt32();
    if (total < 0) Corrupt("negative total size " + std::to_string(total));
    // No block decodes to more than 1028 times its length (a 4-byte run item gives 4111 bytes),
    // so a false total cannot make the reservation huge.
    destination->Reserve(static_cast<size_t>(
        std::min({int64_t{total}, limit, source->Remaining() * 1028 + Lzrw1KHMaxOutput})));
    if (OnProgress) OnProgress(0, *this);

    // Decoding stops at the limit: what lies beyond it is never decoded, let alone kept.
    const int64_t wanted = std::min<int64_t>(total, limit);
    int64_t done = 0;
    while (done < wanted) {
        if (source->Remaining() < 2)
            Corrupt("block stream ends after " + std::to_string(done) + " of " + std::to_string(total) + " bytes");
        const uint16_t L = source->ReadUInt16();
        if (L == 0) Corrupt("block of length 0");
        if (L > Lzrw1KHMaxBlock) Corrupt("block longer than 32768 bytes");
        if (source->Read(input.data(), L) != L) Corrupt("block cut off by the end of the stream");
        // Only limit cuts a block, not total: with total 100 and limit 60, a block of 80 bytes
        // adds 60 and ends the loop.
        const int64_t n = std::min<int64_t>(Lzrw1KHDecompress(input.data(), output.data(), L), limit - done);
        destination->Write(output.data(), static_cast<size_t>(n));
        done += n;
        // The share is of total, not of limit, so a limited call can end below 100. No division by
        // zero: the loop runs only when total is above 0.
        if (OnProgress)
            OnProgress(static_cast<int32_t>(std::nearbyint(static_cast<double>(done) / total * 100.0)), *this);
    }
    destination->Seek(0);
}

namespace {
std::unique_ptr<uint8_t[]> HashTable;
}

void InitLzrw1KH() {
    // The pointer doubles as the sign that start-up has run. It is null before any dynamic
    // initialiser runs, so an early call from another unit works too.
    if (HashTable) return;
    HashTable.reset(new (std::nothrow) uint8_t[16384]);
    if (!HashTable) throw ELzrw1KHCompressor("LZRW1KH : no memory for HASH table");
}

namespace {
// The unit starts with the program; a failure here ends the program's start.
const bool Lzrw1KHStarted = (InitLzrw1KH(), true);
}  // namespace

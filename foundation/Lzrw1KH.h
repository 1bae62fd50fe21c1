#pragma once
// LZRW1/KH blocks and block streams, the form of the data package's compressed entries.
//
// A block is a flag byte (0x80 stored, anything else compressed) and its data. A compressed
// block is a sequence of items steered by big-endian 16-bit control words, bit 15 first:
// a clear bit is a literal byte; a set bit is a copy (offset 1..4095 back, 3..18 bytes) or,
// with offset 0, a run of 16..4111 equal bytes. A block decodes on its own to at most 32767
// bytes. A block stream is an int32 total, then blocks each preceded by a uint16 length.
#include <cstdint>
#include <functional>

#include "Errors.h"
#include "Streams.h"

constexpr int32_t Lzrw1KHMaxBlock = 32768;   // longest block, flag byte included
constexpr int32_t Lzrw1KHMaxOutput = 32767;  // most bytes one block decodes to
constexpr uint8_t Lzrw1KHStoredFlag = 0x80;

// Start-up of the unit failed.
class ELzrw1KHCompressor : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// A block or block stream that cannot be decoded.
class ECorruptBlock : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// Decodes one block of length bytes into destination, which must hold Lzrw1KHMaxOutput bytes;
// returns the number of bytes written. Raises ECorruptBlock on any item that would read past
// the block, write past 32767 bytes or copy from before the start of the output.
uint16_t Lzrw1KHDecompress(const uint8_t* source, uint8_t* destination, uint16_t length);

class TStreamCompressor {
public:
    // Percentage done and the sender; fired once before the first block and after each block.
    std::function<void(int32_t percent, TStreamCompressor& sender)> OnProgress;

    // Decodes the whole block stream in source (read from its start) into destination, which
    // is cleared first and left at position 0. Does nothing when either is null. Raises
    // ECorruptBlock on a negative total, a block length of 0 or above 32768, a stream that
    // ends early, or a corrupt block. The destination may hold more than the total when the
    // last block overshoots.
    void Decompress(TStream* source, TMemoryStream* destination);
    // The same, for a caller that takes no more than limit bytes: the destination ends at
    // limit bytes at most and decoding stops there, so a false total never fills memory.
    void Decompress(TStream* source, TMemoryStream* destination, int64_t limit);
};

// Reserves the 16 KB work table (released at exit); raises ELzrw1KHCompressor when the memory
// cannot be had. Runs by itself at program start; further calls do nothing.
void InitLzrw1KH();

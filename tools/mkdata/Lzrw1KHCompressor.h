#pragma once
// The encoder that matches the game's LZRW1/KH decoder: greedy matching over hash chains,
// copies of 3 to 18 bytes up to 4095 back, runs of 16 to 4111 equal bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

// Input bytes per block: a block decodes to at most 32767 bytes.
constexpr size_t Lzrw1KHBlockInput = 32767;

// One block for 1 to Lzrw1KHBlockInput bytes: compressed, or stored (flag 0x80 and the bytes)
// when compressing would not make it shorter. Never longer than 32768 bytes.
std::vector<uint8_t> Lzrw1KHCompressBlock(const uint8_t* source, size_t count);

// A whole block stream: the int32 total, then each block after its uint16 length.
std::vector<uint8_t> Lzrw1KHCompressStream(const std::vector<uint8_t>& data);

/*
 * Every typed read is built on the virtual Read: ReadBuffer turns a short read into EReadError,
 * and the number readers assemble its bytes. Each concrete stream keeps its own position, which
 * Seek may put past the end, so Read compares it with the size before subtracting.
 */
#include "Streams.h"

#include <algorithm>
#include <cstring>

void TStream::ReadBuffer(void* buffer, size_t count) {
    if (count == 0) return;
    // The bytes that did arrive have already moved the position, so a caller that catches this
    // must seek before trying again.
    if (Read(buffer, count) != count) throw EReadError();
}

uint8_t TStream::ReadUInt8() {
    uint8_t b;
    ReadBuffer(&b, 1);
    return b;
}

uint16_t TStream::ReadUInt16() {
    uint8_t b[2];
    ReadBuffer(b, 2);
    // Bytes 34 12 (hex) give 0x1234 on a processor of either byte order.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TStream::ReadUInt32() {
    uint8_t b[4];
    ReadBuffer(b, 4);
    // Each byte is widened before its shift, as a plain int would overflow with a top byte of 0x80
    // or more.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

int32_t TStream::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

float TStream::ReadFloat32() {
    const uint32_t bits = ReadUInt32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
    if (FPosition >= FData.size()) return 0;
    const size_t n = std::min(count, FData.size() - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, n);
    FPosition += n;
    return n;
}

void TMemoryStream::Seek(int64_t position) {
    if (position < 0) throw ERangeError("Stream seek before its start");
    FPosition = static_cast<size_t>(position);
}

void TMemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return;
    if (FPosition == FData.size()) {  // appending: no zero fill before the copy
        const auto* p = static_cast<const uint8_t*>(buffer);
        FData.insert(FData.end(), p, p + count);
        FPosition += count;
        return;
    }
    // After a seek past the end the gap fills with zeros: size 4, position 6 and count 2 give size
    // 8, with bytes 4 and 5 zero.
    if (FPosition + count > FData.size()) FData.resize(FPosition + count);
    std::memcpy(FData.data() + FPosition, buffer, count);
    FPosition += count;
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

std::vector<uint8_t> TMemoryStream::TakeData() {
    std::vector<uint8_t> out = std::move(FData);
    // A moved-from vector has no promised contents, so it is emptied explicitly, and the position
    // goes back to 0 with it.
    Clear();
    return out;
}

TFileStream::TFileStream(const std::string& fileName) {
    try {
        FFile = std::make_unique<TReadOnlyFile>(fileName);
    } catch (const EFileError& e) {
        throw EFOpenError(e.what());
    }
    FSize = FFile->Size();
}

TFileStream::~TFileStream() = default;

size_t TFileStream::Read(void* buffer, size_t count) {
    if (FPosition >= FSize || count == 0) return 0;
    // Never past the size it had when opened, so that a file growing meanwhile reads the same.
    const size_t n = FFile->ReadAt(FPosition, buffer, std::min<size_t>(count, static_cast<size_t>(FSize - FPosition)));
    FPosition += static_cast<int64_t>(n);
    return n;
}

void TFileStream::Seek(int64_t position) {
    if (position < 0) throw ERangeError("Stream seek before its start");
    FPosition = position;
}

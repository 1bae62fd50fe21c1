#pragma once
// Byte streams: a growable memory stream and a read-only file stream behind one reading
// interface, so the package reader runs the same over a file and over bytes in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Errors.h"
#include "FileAccess.h"

// A read that could not deliver the bytes asked for.
class EReadError : public EZorbinError {
public:
    EReadError() : EZorbinError("Stream read error") {}
    using EZorbinError::EZorbinError;
};

// A file that could not be opened: "Cannot open file " and its name.
class EFOpenError : public EFileError {
public:
    using EFileError::EFileError;
};

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes and returns how many it got (fewer only at the end).
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual void Seek(int64_t position) = 0;  // from the start; past the end reads nothing
    virtual int64_t Position() const = 0;
    virtual int64_t Size() const = 0;

    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, size_t count);
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();  // little-endian, as every field on disk
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    float ReadFloat32();
    int64_t Remaining() const { return Position() < Size() ? Size() - Position() : 0; }
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> data) : FData(std::move(data)) {}

    size_t Read(void* buffer, size_t count) override;
    void Seek(int64_t position) override;
    int64_t Position() const override { return static_cast<int64_t>(FPosition); }
    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }

    // Writes at the position, growing the stream as needed.
    void Write(const void* buffer, size_t count);
    void Clear();  // empty, position 0
    void Reserve(size_t count) { FData.reserve(count); }
    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    const std::vector<uint8_t>& Data() const { return FData; }
    std::vector<uint8_t> TakeData();  // moves the bytes out and leaves the stream empty

private:
    std::vector<uint8_t> FData;
    size_t FPosition = 0;
};

// Opened for reading only (the program's folder need not be writable), and only a regular file.
class TFileStream : public TStream {
public:
    explicit TFileStream(const std::string& fileName);  // EFOpenError when it cannot
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    void Seek(int64_t position) override;
    int64_t Position() const override { return FPosition; }
    int64_t Size() const override { return FSize; }

private:
    std::unique_ptr<TReadOnlyFile> FFile;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

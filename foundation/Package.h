#pragma once
// The data package: a read-only tree of named directories and entries in one file, each entry
// stored plain or as an LZRW1/KH block stream.
//
// Layout (little-endian): a 15-byte file header that is not read; at 15 the root directory
// header (256-byte short-string name, int32 count) followed by its entries, 272 bytes each:
// 256-byte short-string name, kind (0 directory, otherwise a file), 2 unused bytes, compressed
// flag (1 = block stream), int32 content size, int32 stored size, int32 absolute offset of the
// data or of the subdirectory's header.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Errors.h"
#include "Lzrw1KH.h"
#include "Streams.h"

constexpr int32_t PackageFileHeaderSize = 15;
constexpr int32_t PackageRootOffset = 15;
constexpr int32_t PackageDirHeaderSize = 260;
constexpr int32_t PackageEntrySize = 272;
constexpr int32_t PackageNameMax = 255;
constexpr uint8_t pkDirectory = 0;
constexpr uint8_t pkFile = 1;

struct TPackageDirHeader {
    std::string Name;
    int32_t Count = 0;
};

struct TPackageEntry {
    std::string Name;
    uint8_t Kind = pkFile;
    uint8_t Compressed = 0;
    int32_t ContentSize = 0;
    int32_t StoredSize = 0;
    int32_t Offset = 0;
};

// A damaged package: impossible counts, sizes or offsets, data past the end of the file,
// a directory reached twice, or a block stream that does not decode to the entry's size.
class EPackageError : public EZorbinError {
public:
    EPackageError(const std::string& entryName, const std::string& problem)
        : EZorbinError("The data package is damaged at " + entryName + ": " + problem + "."),
          EntryName(entryName) {}
    std::string EntryName;
};

class TListNode {
public:
    TListNode* Next = nullptr;
    virtual ~TListNode() = default;
};

// Owns its nodes: destroying the list frees every node.
class TLinkedList2 {
public:
    TListNode* First = nullptr;

    TLinkedList2() = default;
    ~TLinkedList2();
    TLinkedList2(const TLinkedList2&) = delete;
    TLinkedList2& operator=(const TLinkedList2&) = delete;

    void Add(TListNode* node);  // takes ownership; links after the last node

private:
    TListNode* FLast = nullptr;
};

class TPackagedObjectNode : public TListNode {
public:
    TPackageEntry Entry;
    std::string Path;  // directory names joined by "\", no leading "\"
};

class TPackageBase {
public:
    // Fired, when assigned, with code 8 and "File <path> not found." for a missing entry.
    std::function<void(uint8_t code, const std::string& message)> OnError;
    std::unique_ptr<TStreamCompressor> Compressor;

    TPackageBase();

    // The entry's contents, or nothing when the package has no such entry. size is set to 0
    // first and to the content size when found. Raises EFOpenError when the file cannot be
    // opened and EPackageError when the package is damaged.
    std::optional<std::vector<uint8_t>> ReadEntry(const std::string& dataFile, const std::string& entryPath,
                                                  int32_t& size);
    std::optional<std::vector<uint8_t>> ReadEntry(const std::string& dataFile, const std::string& entryPath);
    // Clears the stream and fills it with the entry's contents, positioned at 0; it stays
    // empty when the entry is missing. Nothing when stream is null.
    void ReadEntryToStream(const std::string& dataFile, const std::string& entryPath, TMemoryStream* stream);

    // Walks the path ("Dir\Sub\Name", letters a to z compared without case); when the walk
    // fails, searches the whole package by the path's bare name, the last match in
    // depth-first order winning.
    std::optional<TPackageEntry> FindEntry(TStream& file, const std::string& entryPath);
    // One node per file of the whole package, in depth-first order.
    std::unique_ptr<TLinkedList2> ListFiles(TStream& file);
    std::vector<uint8_t> ReadEntryData(TStream& file, const TPackageEntry& entry);

private:
    std::unique_ptr<TLinkedList2> ListFilesFor(TStream& file, const std::string& wanted);
};

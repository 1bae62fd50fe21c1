/*
 * Lays out a package as a tree of directories, turns it into one byte buffer and saves that.
 * AddEntry hangs each entry in the tree and settles its stored bytes, so sizes are final before
 * anything is placed. PlaceDirectories then assigns offsets to the tables, and PlaceData carries
 * on from the same position with the file data. WriteDirectories comes last, because the tables
 * record those offsets. WritePackage puts the finished buffer on disk.
 */
#include "PackageWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

#include "Helpers.h"
#include "Lzrw1KHCompressor.h"
#include "Package.h"

namespace {

struct TDirNode;

// Either Dir or File is set, never both. File points into the caller's entries, which must stay in
// place until the buffer is written.
struct TItem {
    std::string Name;
    std::unique_ptr<TDirNode> Dir;  // set for a directory
    const TDataEntry* File = nullptr;
    std::vector<uint8_t> Stored;  // the bytes written for a file
    bool Compressed = false;
    int64_t Offset = 0;
};

struct TDirNode {
    std::string Name;
    std::vector<TItem> Items;
    int64_t Offset = 0;
};

// "Levels\Zorbin2.zb2" gives two parts. A leading, trailing or doubled backslash, or an empty
// path, gives an empty part and is refused.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('\\', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (const std::string& p : parts) {
        if (p.empty()) throw std::invalid_argument("Package path with an empty name: \"" + path + "\"");
        // The name is stored behind a single length byte.
        if (p.size() > static_cast<size_t>(PackageNameMax))
            throw std::invalid_argument("Package name longer than 255 characters in \"" + path + "\"");
    }
    return parts;
}

// The pointer refers into dir.Items and is good only until the next item is added there.
TItem* FindItem(TDirNode& dir, const std::string& name) {
    for (TItem& it : dir.Items)
        if (SameTextAZ(it.Name, name)) return &it;
    return nullptr;
}

void AddEntry(TDirNode& root, const TDataEntry& entry) {
    const std::vector<std::string> parts = SplitPath(entry.Path);
    TDirNode* dir = &root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        TItem* it = FindItem(*dir, parts[i]);
        if (!it) {
            // Growing Items moves the TItem objects, but the nodes are on the heap behind
            // unique_ptr, so dir stays valid further down the path.
            dir->Items.push_back(TItem{parts[i], std::make_unique<TDirNode>(), nullptr, {}, false, 0});
            it = &dir->Items.back();
            it->Dir->Name = parts[i];
        } else if (!it->Dir) {
            throw std::invalid_argument("Package name used for an entry and a directory: \"" + entry.Path + "\"");
        }
        dir = it->Dir.get();
    }
    // This also refuses a file named like an existing directory; the loop above catches the
    // opposite order.
    if (FindItem(*dir, parts.back())) throw std::invalid_argument("Package entry named twice: \"" + entry.Path + "\"");
    TItem file{parts.back(), nullptr, &entry, {}, false, 0};
    if (entry.Compress) {
        std::vector<uint8_t> packed = Lzrw1KHCompressStream(entry.Data);
        if (packed.size() < entry.Data.size()) {
            file.Stored = std::move(packed);
            file.Compressed = true;
        }
    }
    // Packed data that is not shorter is dropped and the entry is stored as it is.
    if (!file.Compressed) file.Stored = entry.Data;
    dir->Items.push_back(std::move(file));
}

// Directory tables first, each directory before its subdirectories; the data after them.
void PlaceDirectories(TDirNode& dir, int64_t& pos) {
    dir.Offset = pos;
    pos += PackageDirHeaderSize + static_cast<int64_t>(dir.Items.size()) * PackageEntrySize;
    for (TItem& it : dir.Items)
        if (it.Dir) PlaceDirectories(*it.Dir, pos);
}

// Must follow PlaceDirectories: a directory's item copies the offset its node was given there.
void PlaceData(TDirNode& dir, int64_t& pos) {
    for (TItem& it : dir.Items) {
        if (it.Dir) {
            it.Offset = it.Dir->Offset;
            PlaceData(*it.Dir, pos);
        } else {
            it.Offset = pos;
            pos += static_cast<int64_t>(it.Stored.size());
        }
    }
}

// Checks the range before narrowing, then writes low byte first.
void PutInt32(std::vector<uint8_t>& out, size_t at, int64_t v) {
    if (v < 0 || v > std::numeric_limits<int32_t>::max()) throw std::length_error("Package larger than 2 GB");
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * k));
}

// SplitPath keeps names to 255 bytes, so the length fits. The rest of the field keeps the zeros
// the buffer was created with.
void PutShortString(std::vector<uint8_t>& out, size_t at, const std::string& s) {
    out[at] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

void WriteDirectories(std::vector<uint8_t>& out, const TDirNode& dir) {
    size_t at = static_cast<size_t>(dir.Offset);
    PutShortString(out, at, dir.Name);
    // The name field takes 256 bytes: one for the length and up to 255 characters.
    PutInt32(out, at + 256, static_cast<int64_t>(dir.Items.size()));
    at += PackageDirHeaderSize;
    for (const TItem& it : dir.Items) {
        PutShortString(out, at, it.Name);
        out[at + 256] = it.Dir ? pkDirectory : pkFile;
        out[at + 259] = it.Compressed ? 1 : 0;
        // Original size first, then the size as stored. The two are equal for an uncompressed file
        // and 0 for a directory.
        PutInt32(out, at + 260, it.Dir ? 0 : static_cast<int64_t>(it.File->Data.size()));
        PutInt32(out, at + 264, it.Dir ? 0 : static_cast<int64_t>(it.Stored.size()));
        PutInt32(out, at + 268, it.Offset);
        at += PackageEntrySize;
    }
    for (const TItem& it : dir.Items) {
        if (it.Dir) {
            WriteDirectories(out, *it.Dir);
        } else {
            std::copy(it.Stored.begin(), it.Stored.end(), out.begin() + static_cast<std::ptrdiff_t>(it.Offset));
        }
    }
}

}  // namespace

std::vector<uint8_t> BuildPackage(const std::vector<TDataEntry>& entries) {
    TDirNode root;
    for (const TDataEntry& e : entries) AddEntry(root, e);

    int64_t pos = PackageRootOffset;
    PlaceDirectories(root, pos);
    PlaceData(root, pos);
    // Checked before the buffer is allocated, since pos is now the size of the whole package.
    if (pos > std::numeric_limits<int32_t>::max()) throw std::length_error("Package larger than 2 GB");

    std::vector<uint8_t> out(static_cast<size_t>(pos), 0);
    const char header[] = "Zorbin2 Package";
    // The terminating zero of the literal is not part of the header.
    static_assert(sizeof header - 1 == PackageFileHeaderSize);
    std::copy(header, header + PackageFileHeaderSize, out.begin());
    WriteDirectories(out, root);
    return out;
}

void PlaceInFolder(std::vector<TDataEntry>& entries, const std::string& folder) {
    // With the backslash included, a path such as "LevelsOld\x" is not taken to be inside
    // "Levels".
    const std::string prefix = folder + "\\";
    for (TDataEntry& e : entries)
        if (!SameTextAZ(e.Path.substr(0, prefix.size()), prefix)) e.Path = prefix + e.Path;
}

void WritePackage(const std::vector<TDataEntry>& entries, const std::string& fileName) {
    // Built before any file is opened, so a bad entry leaves the disk untouched.
    const std::vector<uint8_t> bytes = BuildPackage(entries);
    const std::string temp = fileName + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last bytes, so a failure there also shows in the test below. The
        // file must be closed before it is renamed.
        f.close();
        if (!f) {
            std::remove(temp.c_str());
            throw std::runtime_error("Cannot write " + temp);
        }
    }
    std::error_code ec;
    // The old package stays in place until the new one is completely written.
    std::filesystem::rename(temp, fileName, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error("Cannot replace " + fileName + ": " + ec.message());
    }
}

/*
 * Finds entries in the package file and returns their contents. A lookup walks the path one
 * directory at a time from the root and, if that fails, lists the whole tree and matches the bare
 * name; the entry it yields then tells the reader where the data lies and whether to unpack it
 * through the block decoder. Both searches read directories through one function that checks each
 * against the file's size. Damage is thrown as EPackageError, while a missing entry is an empty
 * result.
 */
#include "Package.h"

#include <set>

#include "Helpers.h"

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The casts
// come before the shifts because a top byte of 0x80 or more would not fit a signed int.
int32_t Int32At(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The length byte cannot exceed 255, so the read stays inside the 256-byte name field; whatever
// follows the name there is ignored.
std::string ShortStringAt(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TPackageEntry ParseEntry(const uint8_t* p) {
    TPackageEntry e;
    e.Name = ShortStringAt(p);
    e.Kind = p[256];
    e.Compressed = p[259];
    // Sizes and offset are taken as they stand. ReadEntryData checks them before it reads data,
    // and ReadDirectory checks the offset of a subdirectory.
    e.ContentSize = Int32At(p + 260);
    e.StoredSize = Int32At(p + 264);
    e.Offset = Int32At(p + 268);
    return e;
}

// One directory: its header and all of its entries, checked against the file's size.
struct TDirectory {
    TPackageDirHeader Header;
    std::vector<TPackageEntry> Entries;
};

TDirectory ReadDirectory(TStream& file, int64_t pos, const std::string& context) {
    const int64_t size = file.Size();
    if (pos < 0 || pos + PackageDirHeaderSize > size)
        throw EPackageError(context, "directory header at offset " + std::to_string(pos) + " lies outside the file");
    uint8_t header[PackageDirHeaderSize];
    file.Seek(pos);
    file.ReadBuffer(header, sizeof header);
    TDirectory dir;
    dir.Header.Name = ShortStringAt(header);
    dir.Header.Count = Int32At(header + 256);
    // Widened so that the size check below cannot overflow: 10,000,000 entries need 2,720,000,000
    // bytes, more than an int32 holds. That check also comes before the allocation, so a false
    // count cannot ask for more memory than the file has bytes.
    const int64_t count = dir.Header.Count;
    if (count < 0) throw EPackageError(context, "directory with a negative count " + std::to_string(count));
    if (pos + PackageDirHeaderSize + count * PackageEntrySize > size)
        throw EPackageError(context, "directory of " + std::to_string(count) + " entries reaches past the end of the file");
    std::vector<uint8_t> raw(static_cast<size_t>(count) * PackageEntrySize);
    file.ReadBuffer(raw.data(), raw.size());
    dir.Entries.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) dir.Entries.push_back(ParseEntry(raw.data() + i * PackageEntrySize));
    return dir;
}

// Depth-first, with each subdirectory's files where the subdirectory stands. Iterative, so a
// deep chain of directories cannot exhaust the stack.
void ListDirectories(TStream& file, TLinkedList2& list, const std::string& context) {
    // A directory being walked: Next is the entry to visit next, and Prefix is empty for the root,
    // otherwise a path ending in a backslash.
    struct TLevel {
        TDirectory Dir;
        size_t Next;
        std::string Prefix;
    };
    // A directory may be reached only once: a second visit is a loop (or a shared subtree
    // that could multiply the walk without bound).
    std::set<int64_t> visited{PackageRootOffset};
    std::vector<TLevel> stack;
    stack.push_back({ReadDirectory(file, PackageRootOffset, context), 0, std::string()});
    while (!stack.empty()) {
        TLevel& level = stack.back();
        if (level.Next >= level.Dir.Entries.size()) {
            stack.pop_back();
            continue;
        }
        // Next moves on before a subdirectory is pushed, so the walk resumes after it. A root
        // holding A, directory D with X, then B is listed as A, D\X, B.
        const TPackageEntry& e = level.Dir.Entries[level.Next++];
        if (e.Kind == pkDirectory) {
            std::string prefix = level.Prefix + e.Name + "\\";
            if (!visited.insert(e.Offset).second)
                throw EPackageError(context, "directory " + prefix + " leads back to the directory at offset " +
                                                 std::to_string(e.Offset));
            TDirectory sub = ReadDirectory(file, e.Offset, context);
            stack.push_back({std::move(sub), 0, std::move(prefix)});  // invalidates level and e
        } else {
            auto* node = new TPackagedObjectNode;
            node->Entry = e;
            node->Path = level.Prefix + e.Name;
            list.Add(node);
        }
    }
}

}  // namespace

TLinkedList2::~TLinkedList2() {
    TListNode* n = First;
    while (n) {
        TListNode* next = n->Next;
        delete n;
        n = next;
    }
}

void TLinkedList2::Add(TListNode* node) {
    if (!node) return;
    if (!First) {
        First = node;
        FLast = node;
        return;
    }
    // Walk from the last node seen rather than from the head: the same append, without
    // growing quadratically on a long list.
    TListNode* last = FLast ? FLast : First;
    while (last->Next) last = last->Next;
    // First and Next are public, so nodes may have been linked without Add; walking to the real
    // end keeps them. FLast may stand short of that end, but not past it.
    last->Next = node;
    FLast = node;
}

TPackageBase::TPackageBase() : Compressor(std::make_unique<TStreamCompressor>()) {}

std::optional<std::vector<uint8_t>> TPackageBase::ReadEntry(const std::string& dataFile, const std::string& entryPath,
                                                            int32_t& size) {
    // Set before anything can throw, and raised only after the data has been read, so size stays 0
    // on every failure.
    size = 0;
    TFileStream file(dataFile);
    const std::optional<TPackageEntry> entry = FindEntry(file, entryPath);
    if (!entry) {
        if (OnError) OnError(8, "File " + entryPath + " not found.");
        return std::nullopt;
    }
    std::vector<uint8_t> data = ReadEntryData(file, *entry);
    size = entry->ContentSize;
    return data;
}

std::optional<std::vector<uint8_t>> TPackageBase::ReadEntry(const std::string& dataFile, const std::string& entryPath) {
    int32_t size;
    return ReadEntry(dataFile, entryPath, size);
}

void TPackageBase::ReadEntryToStream(const std::string& dataFile, const std::string& entryPath, TMemoryStream* stream) {
    if (!stream) return;
    // Cleared before the read, so the old contents are gone even when ReadEntry throws.
    stream->Clear();
    std::optional<std::vector<uint8_t>> data = ReadEntry(dataFile, entryPath);
    if (!data) return;
    *stream = TMemoryStream(std::move(*data));
}

std::optional<TPackageEntry> TPackageBase::FindEntry(TStream& file, const std::string& entryPath) {
    if (entryPath.empty()) return std::nullopt;

    // Offset 0 serves as the "not found" mark from here to the end of the method, which works
    // because the root itself lies at 15.
    int64_t pos = PackageRootOffset;
    bool last = false;
    std::string component;
    std::string rest = entryPath;
    std::optional<TPackageEntry> result;
    while (!rest.empty() && pos != 0) {
        const size_t slash = rest.find('\\');
        if (slash == std::string::npos) {
            component = rest;
            rest.clear();
            last = true;
        } else if (slash == 0) {
            rest.erase(0, 1);  // the same component is looked up again
        } else {
            component = rest.substr(0, slash);
            rest.erase(0, slash + 1);
        }
        // Stored names hold at most 255 bytes, so a longer component is compared by its first 255.
        if (component.size() > static_cast<size_t>(PackageNameMax)) component.resize(PackageNameMax);

        const TDirectory dir = ReadDirectory(file, pos, entryPath);
        pos = 0;
        const std::string wanted = UpperAZ(component);
        // The last component must be a file and those before it directories, so a file and a
        // directory of the same name do not get mixed up. The first match in a directory wins.
        const uint8_t wantedKind = last ? pkFile : pkDirectory;
        for (const TPackageEntry& e : dir.Entries) {
            if (e.Kind == wantedKind && UpperAZ(e.Name) == wanted) {
                pos = e.Offset;
                result = e;
                break;
            }
        }
    }

    if (pos == 0) {
        // The walk failed: the bare name anywhere in the package, the last match winning.
        const size_t cut = entryPath.find_last_of("\\:");
        const std::string bare = UpperAZ(cut == std::string::npos ? entryPath : entryPath.substr(cut + 1));
        // May still hold a directory matched before the walk failed: for A\B with no B in A, it is
        // the entry of A.
        result.reset();
        // This reads every directory in the package, so damage in one that the path never names
        // raises here too.
        const std::unique_ptr<TLinkedList2> files = ListFilesFor(file, entryPath);
        for (TListNode* n = files->First; n; n = n->Next) {
            // The cast holds because ListDirectories adds no other node type.
            const auto* node = static_cast<const TPackagedObjectNode*>(n);
            if (UpperAZ(node->Entry.Name) == bare) {
                pos = node->Entry.Offset;
                result = node->Entry;
            }
        }
    }
    if (pos == 0) return std::nullopt;
    return result;
}

std::unique_ptr<TLinkedList2> TPackageBase::ListFiles(TStream& file) { return ListFilesFor(file, "the directory tree"); }

std::unique_ptr<TLinkedList2> TPackageBase::ListFilesFor(TStream& file, const std::string& wanted) {
    auto list = std::make_unique<TLinkedList2>();
    ListDirectories(file, *list, wanted);
    return list;
}

std::vector<uint8_t> TPackageBase::ReadEntryData(TStream& file, const TPackageEntry& entry) {
    const std::string& name = entry.Name;
    if (entry.ContentSize < 0) throw EPackageError(name, "negative content size " + std::to_string(entry.ContentSize));
    if (entry.StoredSize < 0) throw EPackageError(name, "negative stored size " + std::to_string(entry.StoredSize));
    if (entry.Offset < 0) throw EPackageError(name, "negative offset " + std::to_string(entry.Offset));
    // Added in 64 bits, since two int32 values can overflow their own type. Passing this also
    // bounds the buffer for the stored bytes by the file's size.
    if (static_cast<int64_t>(entry.Offset) + entry.StoredSize > file.Size())
        throw EPackageError(name, "data reaches past the end of the file");

    file.Seek(entry.Offset);
    if (entry.Compressed != 1) {
        // With the check above, this keeps the plain read inside the entry's own data. Surplus
        // bytes are left out: 120 stored with a content size of 100 returns the first 100.
        if (entry.StoredSize < entry.ContentSize)
            throw EPackageError(name, "stored size " + std::to_string(entry.StoredSize) + " smaller than the content size " +
                                          std::to_string(entry.ContentSize));
        std::vector<uint8_t> data(static_cast<size_t>(entry.ContentSize));
        file.ReadBuffer(data.data(), data.size());
        return data;
    }

    TMemoryStream packed;
    {
        std::vector<uint8_t> raw(static_cast<size_t>(entry.StoredSize));
        file.ReadBuffer(raw.data(), raw.size());
        packed = TMemoryStream(std::move(raw));
    }
    TMemoryStream unpacked;
    try {
        // The entry is the first ContentSize bytes the blocks give, and decoding stops there:
        // a longer stream loses its tail, and a damaged directory cannot make a small entry
        // fill memory.
        Compressor->Decompress(&packed, &unpacked, entry.ContentSize);
    } catch (const ECorruptBlock& e) {
        throw EPackageError(name, e.what());
    }
    // The limit rules out a longer result, so only a short one is left to test. It arises when the
    // stream's own total is too low, such as 500 for an entry of 800 bytes.
    if (unpacked.Size() < entry.ContentSize)
        throw EPackageError(name, "block stream decodes to " + std::to_string(unpacked.Size()) + " bytes, " +
                                      std::to_string(entry.ContentSize) + " expected");
    return unpacked.TakeData();
}

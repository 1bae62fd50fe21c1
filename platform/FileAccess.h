#pragma once
// The one way the game reaches its files.
//
// A path is a native byte string: exactly the bytes the kernel takes (UTF-8 on a normal
// desktop). It meets Qt only through PathToQt and PathFromQt (QFile's own decodeName and
// encodeName), so a name in any language comes back to the same file. Texts shown in Qt's
// windows (messages, captions) are UTF-8 and take a path through PathText.
//
// Readers open regular files only: a folder, a FIFO or a device is refused at once, never
// waited on. Whole-file reads stop at a size cap. Writers write through a temporary file that
// is renamed over the old one once every byte is on the disk, so a failed write loses nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Errors.h"

class QString;

// A file that cannot be opened, read or created: "Cannot open file <name>",
// "Cannot read file <name>" or "Cannot create file <name>".
class EFileError : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

// The cap of a whole-file read unless the caller names its own.
constexpr int64_t MaxFileSize = int64_t{64} << 20;

QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);
// The path as UTF-8 text for a message or a caption.
std::string PathText(const std::string& path);

// The name after the last "/" (the whole path without one).
std::string ExtractFileName(const std::string& path);
// Everything up to and including the last "/" (empty without one).
std::string ExtractFilePath(const std::string& path);

// An open regular file, read-only.
class TReadOnlyFile {
public:
    explicit TReadOnlyFile(const std::string& path);  // EFileError when it cannot
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    // The size when it was opened.
    int64_t Size() const { return FSize; }
    // Up to count bytes from offset; fewer only at the end. EFileError when the read fails.
    size_t ReadAt(int64_t offset, void* buffer, size_t count);

private:
    std::string FPath;
    int FHandle = -1;
    int64_t FSize = 0;
};

// At most maxBytes from the start of the file (all of a shorter one).
std::vector<uint8_t> ReadFileStart(const std::string& path, int64_t maxBytes);
// The whole file; one longer than cap bytes is refused like one that cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path, int64_t cap = MaxFileSize);
// Writes the file anew, all of it or nothing: when this fails (also part-way, as on a full
// disk) an old file of that name stays byte for byte as it was and no other file is left. A
// name that leads to anything but a regular file (a folder, a FIFO, a device) is refused. A
// symbolic link is written through to the file it names and stays a link; a file written
// again keeps its permissions, a new one gets those of any new file.
void WriteWholeFile(const std::string& path, const void* data, size_t size);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// What a file (or the file a link names) holds now, kept under a second, hidden name beside it
// without copying a byte, for a writer outside this layer whose failure may leave the file cut
// short: Restore puts back exactly what was there, or no file when there was none. The second
// name goes with the object. Nothing is kept (Kept() false, Restore does nothing) for a name
// that leads to no regular file or on a file system without hard links.
class TFileSnapshot {
public:
    explicit TFileSnapshot(const std::string& path);
    ~TFileSnapshot();
    TFileSnapshot(const TFileSnapshot&) = delete;
    TFileSnapshot& operator=(const TFileSnapshot&) = delete;

    bool Kept() const { return FKept; }
    // The second name of the content; empty when there was no file.
    const std::string& Name() const { return FName; }
    void Restore();

private:
    std::string FFile;  // what the name leads to
    std::string FName;
    bool FKept = false;
};

// Whether the folder holds an entry of that name (of any kind, a broken link too).
bool FileExists(const std::string& path);
bool IsRegularFile(const std::string& path);  // following links
bool IsFolder(const std::string& path);       // following links
// The names in a folder, without "." and "..", sorted by their bytes; empty when it cannot be
// read.
std::vector<std::string> ListFolder(const std::string& folder);

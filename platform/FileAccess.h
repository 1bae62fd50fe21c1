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
// is renamed over the old one, so a failed write loses nothing.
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
// Writes the file anew; an old file of that name stays as it was when this fails.
void WriteWholeFile(const std::string& path, const void* data, size_t size);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Whether the folder holds an entry of that name (of any kind, a broken link too).
bool FileExists(const std::string& path);
bool IsRegularFile(const std::string& path);  // following links
bool IsFolder(const std::string& path);       // following links
// The names in a folder, without "." and "..", sorted by their bytes; empty when it cannot be
// read.
std::vector<std::string> ListFolder(const std::string& folder);

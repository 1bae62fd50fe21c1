/*
 * Reads, writes and looks up files by native byte paths, which pass through Qt for saving and for
 * message text. Reading rests on TReadOnlyFile, which opens only regular files and reads at given
 * offsets; the whole-file functions add a chunked loop and a size limit. Failures to open, read or
 * write raise EFileError, while the lookups answer false and a folder that cannot be listed gives
 * an empty list.
 */
#include "FileAccess.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name with a zero byte would reach the kernel cut short, naming another file.
bool Usable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

[[noreturn]] void Fail(const char* what, const std::string& path) {
    throw EFileError(std::string(what) + PathText(path));
}

// Reads from the file until count bytes or its end; the growth is bounded by the caller.
std::vector<uint8_t> ReadUpTo(TReadOnlyFile& file, int64_t count) {
    constexpr int64_t Chunk = int64_t{1} << 16;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(std::min(count, file.Size())));
    int64_t got = 0;
    // Memory grows by at most one chunk ahead of the data. A file of 100000 bytes read with a
    // count of 200001 gives 65536, then 34464, then 0, which ends the loop; the last resize drops
    // the unused tail.
    while (got < count) {
        const int64_t want = std::min(count - got, Chunk);
        out.resize(static_cast<size_t>(got + want));
        const size_t n = file.ReadAt(got, out.data() + got, static_cast<size_t>(want));
        got += static_cast<int64_t>(n);
        if (n == 0) break;
    }
    out.resize(static_cast<size_t>(got));
    return out;
}

}  // namespace

QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQt(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string PathText(const std::string& path) {
    // Goes through QString so that messages are UTF-8 whatever encoding file names use.
    const QByteArray text = PathToQt(path).toUtf8();
    return std::string(text.constData(), static_cast<size_t>(text.size()));
}

std::string ExtractFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // With ExtractFilePath this splits a path without loss: "/a/b.txt" gives "b.txt" and "/a/". A
    // path without a slash is all name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TReadOnlyFile::TReadOnlyFile(const std::string& path) : FPath(path) {
    if (!Usable(path)) Fail("Cannot open file ", path);
    // Without O_NONBLOCK the open of a FIFO waits for a writer; the kind is known only after it.
    do FHandle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0) Fail("Cannot open file ", path);
    struct stat st {};
    const int flags = ::fcntl(FHandle, F_GETFL);
    // The kind is checked on the open handle, not the path, so it holds for the very file that
    // will be read. O_NONBLOCK was needed only for the open and is taken off again.
    if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(FHandle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(FHandle);
        // The destructor does not run when a constructor throws, so the handle is closed here
        // before Fail.
        FHandle = -1;
        Fail("Cannot open file ", path);
    }
    FSize = static_cast<int64_t>(st.st_size);
}

TReadOnlyFile::~TReadOnlyFile() {
    if (FHandle >= 0) ::close(FHandle);
}

// Loops until count bytes are in, because pread may return fewer; a result below count therefore
// means the end of the file. The handle's own offset is neither used nor moved.
size_t TReadOnlyFile::ReadAt(int64_t offset, void* buffer, size_t count) {
    if (offset < 0) throw ERangeError("File read before its start");
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(FHandle, static_cast<char*>(buffer) + got, count - got,
                                  static_cast<off_t>(offset + static_cast<int64_t>(got)));
        // A signal interrupted the call before it read anything, so the same range is asked for
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Cannot read file ", FPath);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

std::vector<uint8_t> ReadFileStart(const std::string& path, int64_t maxBytes) {
    TReadOnlyFile file(path);
    // A negative limit counts as 0 and gives no bytes, though the file must still open.
    return ReadUpTo(file, std::max<int64_t>(maxBytes, 0));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, int64_t cap) {
    TReadOnlyFile file(path);
    if (file.Size() > cap) Fail("Cannot read file ", path);
    // A file that grows while it is read is still cut off at the cap.
    std::vector<uint8_t> bytes = ReadUpTo(file, cap + 1);
    // One byte more than the cap was asked for so that an overrun shows: with a cap of 100,
    // getting 101 bytes means the file is too long.
    if (static_cast<int64_t>(bytes.size()) > cap) Fail("Cannot read file ", path);
    return bytes;
}

void WriteWholeFile(const std::string& path, const void* data, size_t size) {
    // Null data is accepted for size 0, which writes an empty file.
    if (!Usable(path) || (size > 0 && !data)) Fail("Cannot create file ", path);
    QSaveFile out(PathToQt(path));
    const auto length = static_cast<qint64>(size);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open or a short write leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(static_cast<const char*>(data), length) != length || !out.commit())
        Fail("Cannot create file ", path);
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, bytes.data(), bytes.size());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link whose target is gone still exists here, while the
    // two checks below follow links and answer false for it.
    return Usable(path) && ::lstat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return Usable(path) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return Usable(path) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (!Usable(folder)) return names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives names in no set order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

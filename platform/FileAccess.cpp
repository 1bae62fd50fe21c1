#include "FileAccess.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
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

// What a write to the name replaces: a symbolic link is followed to the file it names (which
// need not exist yet), so the link itself stays. Empty when the links go round or vanish.
std::string FileBehind(const std::string& path) {
    std::string file = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
        std::string target(256, '\0');
        ssize_t n = 0;
        while ((n = ::readlink(file.c_str(), target.data(), target.size())) >= static_cast<ssize_t>(target.size()) &&
               target.size() < (size_t{1} << 16))
            target.resize(target.size() * 2);
        if (n <= 0 || n >= static_cast<ssize_t>(target.size())) return std::string();
        target.resize(static_cast<size_t>(n));
        file = target[0] == '/' ? target : ExtractFilePath(file) + target;
    }
    return std::string();
}

// Makes something under a hidden name beside the file that nobody uses yet: make(name) creates
// it exclusively and fails with EEXIST when the name is taken. The name is empty when it fails.
template <class TMake>
std::string MakeBeside(const std::string& file, TMake make) {
    static std::atomic<uint64_t> counter{0};
    // Cut short so that the name stays within the length a folder entry may have.
    const std::string stem = ExtractFilePath(file) + "." + ExtractFileName(file).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        uint64_t x = (counter++ << 44) ^ (static_cast<uint64_t>(::getpid()) << 24) ^
                     static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30);
        x = (x ^ (x >> 31)) * 0x9E3779B97F4A7C15ull;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%012llx", static_cast<unsigned long long>(x >> 16));
        const std::string name = stem + suffix;
        if (make(name)) return name;
        if (errno != EEXIST) break;
    }
    return std::string();
}

bool WriteAll(int handle, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(handle, next, std::min(size, size_t{1} << 30));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        next += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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
    if (!Usable(path) || (size > 0 && !data)) Fail("Cannot create file ", path);
    const std::string file = FileBehind(path);
    struct stat st {};
    const bool exists = !file.empty() && ::stat(file.c_str(), &st) == 0;
    // The new file is renamed over what the name leads to: never over a folder, a FIFO or a
    // device.
    if (file.empty() || (exists && !S_ISREG(st.st_mode))) Fail("Cannot create file ", path);
    int handle = -1;
    const std::string temporary = MakeBeside(file, [&handle](const std::string& name) {
        do handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        while (handle < 0 && errno == EINTR);
        return handle >= 0;
    });
    if (handle < 0) Fail("Cannot create file ", path);
    // A file system without modes keeps its own: no reason to fail the write.
    if (exists) static_cast<void>(::fchmod(handle, st.st_mode & 07777));
    // Every byte is on the disk before the old file goes: a full disk fails here, not later.
    bool written = WriteAll(handle, data, size) && ::fsync(handle) == 0;
    written = ::close(handle) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        Fail("Cannot create file ", path);
    }
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, bytes.data(), bytes.size());
}

TFileSnapshot::TFileSnapshot(const std::string& path) : FFile(Usable(path) ? FileBehind(path) : std::string()) {
    struct stat st {};
    if (FFile.empty()) return;
    if (::lstat(FFile.c_str(), &st) != 0) {
        FKept = errno == ENOENT;
        return;
    }
    if (!S_ISREG(st.st_mode)) return;
    FName = MakeBeside(FFile, [this](const std::string& name) { return ::link(FFile.c_str(), name.c_str()) == 0; });
    FKept = !FName.empty();
}

TFileSnapshot::~TFileSnapshot() {
    if (!FName.empty()) ::unlink(FName.c_str());
}

void TFileSnapshot::Restore() {
    if (!FKept) return;
    if (FName.empty())
        ::unlink(FFile.c_str());
    else if (::rename(FName.c_str(), FFile.c_str()) == 0) {
        // Over a name of the same file (nothing replaced it) the rename leaves both names.
        ::unlink(FName.c_str());
        FName.clear();
    }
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

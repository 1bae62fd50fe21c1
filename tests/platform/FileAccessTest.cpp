/*
 * Checks the file layer against a real temporary folder, with Qt's file classes and plain system
 * calls as the independent witness. The tests cover names outside ASCII, things that are no
 * regular file, read limits, failed writes, and folder lists and path splitting. Errors are
 * expected as EFileError, and a read that would block is run on a second thread so that it fails
 * the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "FileAccess.h"

namespace {

// Gives each test an empty folder of its own, which QTemporaryDir removes with the fixture. Dir
// ends in a slash, so names are simply appended. A failed ASSERT in Put leaves only Put, and the
// test goes on.
class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    std::string Dir() const { return PathFromQt(Folder.path()) + "/"; }
    void Put(const std::string& name, const std::string& bytes) {
        QFile f(PathToQt(Dir() + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    QTemporaryDir Folder;
};

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// What Qt's own file classes and dialogs call a name is the name the layer opens, and back.
TEST_F(FileAccessTest, NamesInAnyLanguageMeetQtAsTheSameFile) {
    for (const QString& name : {QString("plain.gub"), QString("café.gub"), QString("игра.gub"), QString("日本.zb2"),
                               QString("with 'quotes' and \"spaces\".gub")}) {
        SCOPED_TRACE(name.toStdString());
        const std::string path = Dir() + PathFromQt(name);
        WriteWholeFile(path, std::vector<uint8_t>{'o', 'k'});
        // Qt lists the folder itself here, so the name on disk must decode to the very same
        // characters.
        EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).contains(name));
        EXPECT_EQ(PathToQt(path), Folder.path() + "/" + name);
        EXPECT_EQ(PathFromQt(PathToQt(path)), path);
        EXPECT_EQ(Text(ReadWholeFile(path)), "ok");
        EXPECT_EQ(QString::fromUtf8(PathText(ExtractFileName(path)).c_str()), name);
        EXPECT_TRUE(QFile::remove(Folder.path() + "/" + name));
    }
}

// Only regular files are read, and the open returns at once whatever the name is; a FIFO
// without a writer would otherwise block the caller for good.
TEST_F(FileAccessTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
    const std::string fifo = Dir() + "fifo.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(PathToQt(Dir() + "folder.gub")));
    ASSERT_EQ(::symlink((Dir() + "fifo.wav").c_str(), (Dir() + "fifolink.wav").c_str()), 0);
    // The last name has a zero byte inside: its length is given as 3 because a plain literal would
    // end at "a".
    for (const std::string& path : {fifo, Dir() + "fifolink.wav", std::string("/dev/zero"), std::string("/dev/null"),
                                    Dir() + "folder.gub", Dir() + "missing.gub", std::string(), Dir() + std::string("a\0b", 3)}) {
        SCOPED_TRACE(path);
        // The path is captured by value, so the thread does not depend on the loop variable.
        auto read = std::async(std::launch::async, [path] {
            try {
                ReadWholeFile(path);
                return std::string("read");
            } catch (const EFileError& e) {
                return std::string(e.what());
            }
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // This must not return at once: the future's destructor waits for the thread, which
            // would still be stuck in the open.
            ADD_FAILURE() << "the read waits";
            // A writer lets the blocked open go on, so the test can end.
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            read.wait();
            if (w >= 0) ::close(w);
            continue;
        }
        // Finding the prefix at position 0 also rules out the "read" result, for which rfind gives
        // npos.
        EXPECT_EQ(read.get().rfind("Cannot open file ", 0), 0u);
        EXPECT_THROW(ReadFileStart(path, 10), EFileError);
    }
    EXPECT_FALSE(IsRegularFile(fifo));
    EXPECT_TRUE(FileExists(fifo));
}

TEST_F(FileAccessTest, WholeReadsStopAtTheCapAndStartReadsAtTheirLength) {
    Put("ten.bin", "0123456789");
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "ten.bin", 10)), "0123456789");
    // The cap is inclusive: ten bytes pass a cap of 10, and a cap of 9 throws instead of cutting
    // the data short.
    EXPECT_THROW(ReadWholeFile(Dir() + "ten.bin", 9), EFileError);
    EXPECT_EQ(Text(ReadFileStart(Dir() + "ten.bin", 4)), "0123");
    EXPECT_EQ(Text(ReadFileStart(Dir() + "ten.bin", 100)), "0123456789");
    Put("empty.bin", "");
    EXPECT_TRUE(ReadWholeFile(Dir() + "empty.bin").empty());
    // A file whose size the kernel gives as 0 is still read to its end.
    EXPECT_FALSE(ReadWholeFile("/proc/self/status", 1 << 20).empty());
}

TEST_F(FileAccessTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    Put("keep.zb2", "old");
    WriteWholeFile(Dir() + "keep.zb2", std::vector<uint8_t>{'n', 'e', 'w'});
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "keep.zb2")), "new");
    EXPECT_THROW(WriteWholeFile(Dir() + "no folder/x.zb2", std::vector<uint8_t>{'x'}), EFileError);
    // The name is ten bytes long with a zero after "keep.zb2". Cut off at the zero it would
    // overwrite that file, which the next check would notice.
    EXPECT_THROW(WriteWholeFile(Dir() + std::string("keep.zb2\0x", 10), std::vector<uint8_t>{'x'}), EFileError);
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "keep.zb2")), "new");
    // A leftover temporary file would show up as a second name.
    EXPECT_EQ(ListFolder(Dir()), (std::vector<std::string>{"keep.zb2"}));
}

TEST_F(FileAccessTest, FoldersListTheirNamesSortedAndPathsSplitAtTheLastSlash) {
    Put("b.gub", "");
    Put("été.gub", "");
    ASSERT_TRUE(QDir().mkdir(PathToQt(Dir() + "a")));
    // Folders are listed among the files, and "é" sorts after "b" because its first UTF-8 byte is
    // larger.
    EXPECT_EQ(ListFolder(Dir()), (std::vector<std::string>{"a", "b.gub", "été.gub"}));
    EXPECT_TRUE(ListFolder(Dir() + "b.gub").empty());
    EXPECT_TRUE(IsFolder(Dir() + "a"));
    EXPECT_FALSE(IsFolder(Dir() + "b.gub"));
    EXPECT_EQ(ExtractFileName("/x/été/turns.gub"), "turns.gub");
    // The path keeps its last slash, so path and name joined give the whole again.
    EXPECT_EQ(ExtractFilePath("/x/été/turns.gub"), "/x/été/");
    EXPECT_EQ(ExtractFileName("turns.gub"), "turns.gub");
    EXPECT_EQ(ExtractFilePath("turns.gub"), "");
}

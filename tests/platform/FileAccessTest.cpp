/*
 * Tests the file layer against real files in a temporary folder: reads, writes that must succeed
 * whole or change nothing, folder listings and the splitting of paths. Test files are mostly set
 * up and checked through Qt or plain POSIX calls, so that the layer is not its own only witness. A
 * refused operation is expected as EFileError, and after it the tests look at what is left on
 * disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "FileAccess.h"
#include "FileSizeLimit.h"
#include "NoWait.h"

namespace {

class FileAccessTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no path is built from a folder
    // that was not made.
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    std::string Dir() const { return PathFromQt(Folder.path()) + "/"; }
    // Writes through QFile and not WriteWholeFile, so reads are checked against bytes the layer
    // did not write itself. The assertions leave only this helper; the calling test goes on with
    // the failure recorded.
    void Put(const std::string& name, const std::string& bytes) {
        QFile f(PathToQt(Dir() + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    // Removed with its contents when the fixture goes. Each test has a fixture of its own, so file
    // names may repeat between tests.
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
        EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).contains(name));
        EXPECT_EQ(PathToQt(path), Folder.path() + "/" + name);
        EXPECT_EQ(PathFromQt(PathToQt(path)), path);
        EXPECT_EQ(Text(ReadWholeFile(path)), "ok");
        EXPECT_EQ(QString::fromUtf8(PathText(ExtractFileName(path)).c_str()), name);
        // Removing by Qt's name fails if the layer had put the file under different bytes.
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
    // The last name holds a zero byte and needs its length, 3, given. A C call would see only "a",
    // so the layer has to refuse the name instead of opening a shorter one.
    for (const std::string& path : {fifo, Dir() + "fifolink.wav", std::string("/dev/zero"), std::string("/dev/null"),
                                    Dir() + "folder.gub", Dir() + "missing.gub", std::string(), Dir() + std::string("a\0b", 3)}) {
        SCOPED_TRACE(path);
        std::string result;
        // The exception is caught inside the callback, so its message can be checked after the
        // wait is over. A read that wrongly succeeds leaves "read", which fails the prefix check
        // below.
        EXPECT_FALSE(WaitedOnFifo(fifo, [&] {
            try {
                ReadWholeFile(path);
                result = "read";
            } catch (const EFileError& e) {
                result = e.what();
            }
        }));
        // rfind from position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(result.rfind("Cannot open file ", 0), 0u);
        EXPECT_THROW(ReadFileStart(path, 10), EFileError);
    }
    EXPECT_FALSE(IsRegularFile(fifo));
    EXPECT_TRUE(FileExists(fifo));
}

TEST_F(FileAccessTest, WholeReadsStopAtTheCapAndStartReadsAtTheirLength) {
    Put("ten.bin", "0123456789");
    // The cap is inclusive: ten bytes pass with a cap of 10, and with 9 the read throws instead of
    // returning a part. ReadFileStart does shorten: 4 gives "0123", and 100 gives the ten bytes
    // there are.
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "ten.bin", 10)), "0123456789");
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
    // Eight characters, a zero byte and an x make the length 10. Cut at the zero byte, the name
    // would be keep.zb2 and the old file would be overwritten, which the next read would show.
    EXPECT_THROW(WriteWholeFile(Dir() + std::string("keep.zb2\0x", 10), std::vector<uint8_t>{'x'}), EFileError);
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "keep.zb2")), "new");
    EXPECT_EQ(ListFolder(Dir()), (std::vector<std::string>{"keep.zb2"}));
    // What a name leads to that is no regular file is never replaced.
    ASSERT_EQ(::mkfifo((Dir() + "pipe.gub").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((Dir() + "pipe.gub").c_str(), (Dir() + "link.gub").c_str()), 0);
    ASSERT_TRUE(QDir().mkdir(PathToQt(Dir() + "folder.gub")));
    for (const char* name : {"pipe.gub", "link.gub", "folder.gub"}) {
        EXPECT_THROW(WriteWholeFile(Dir() + name, std::vector<uint8_t>{'x'}), EFileError) << name;
        // Had the write put a new file in place of the name, it would now be a regular one.
        EXPECT_FALSE(IsRegularFile(Dir() + name)) << name;
    }
    EXPECT_EQ(ListFolder(Dir()), (std::vector<std::string>{"folder.gub", "keep.zb2", "link.gub", "pipe.gub"}));
}

// As on a full disk: the write is cut short by the file-size limit, whether the content is
// smaller than a write buffer or larger. The write fails with its message and the old file, or
// the absence of one, stays as it was.
TEST_F(FileAccessTest, AWriteThatFailsPartWayFailsWholeAndKeepsTheOldFile) {
    // Each case gives the size to write, the limit that cuts it and whether a file is there
    // before. A limit of 0 lets not even the first byte through.
    const struct {
        const char* Name;
        size_t Size;
        rlim_t Limit;
        bool Old;
    } cases[] = {{"small.gub", 296, SmallFileLimit, true},     {"none.gub", 296, SmallFileLimit, false},
                 {"large.zb2", 40000, LargeFileLimit, true},   {"large none.zb2", 40000, LargeFileLimit, false},
                 {"large early.zb2", 40000, SmallFileLimit, true}, {"empty.gub", 296, 0, true}};
    // Old and new content use different letters and lengths, so a mixture of the two cannot pass
    // for either.
    const std::string old(150, 'o');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Dir() + c.Name;
        if (c.Old) Put(c.Name, old);
        const std::vector<uint8_t> bytes(c.Size, 'n');
        std::string message;
        {
            // The limit lives in this block only, because the checks and the second write below
            // need to run without it.
            const TFileSizeLimit limit(c.Limit);
            try {
                WriteWholeFile(path, bytes);
            } catch (const EFileError& e) {
                message = e.what();
            }
        }
        // The message stays empty when nothing is thrown, so a write that fails silently is caught
        // here too.
        EXPECT_EQ(message, "Cannot create file " + path);
        if (c.Old)
            EXPECT_EQ(Text(ReadWholeFile(path)), old);
        else
            EXPECT_FALSE(FileExists(path));
        WriteWholeFile(path, bytes);  // and with room again it goes through
        EXPECT_EQ(ReadWholeFile(path), bytes);
        ASSERT_TRUE(QFile::remove(PathToQt(path)));
        // The streamed operand is evaluated only when the check fails, that is when the list has a
        // first entry.
        EXPECT_TRUE(ListFolder(Dir()).empty()) << ListFolder(Dir()).front();
    }
}

// A rewritten file keeps its permissions, a new one gets those of any new file, and a link is
// written through to the file it names, where it stays a link.
TEST_F(FileAccessTest, AWriteKeepsTheModeAndWritesThroughLinks) {
    Put("shared.gub", "old");
    // Under the common umask 022 a new file would get 0644, so 0640 shows that the old mode was
    // carried over.
    ASSERT_EQ(::chmod((Dir() + "shared.gub").c_str(), 0640), 0);
    WriteWholeFile(Dir() + "shared.gub", std::vector<uint8_t>{'n'});
    struct stat st {};
    ASSERT_EQ(::stat((Dir() + "shared.gub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        // The umask belongs to the whole process, so it is put back before an assertion can leave
        // the test. The two masks give 0644 and 0600, which no fixed mode could satisfy both
        // times.
        const mode_t before = ::umask(mask);
        WriteWholeFile(Dir() + "new.gub", std::vector<uint8_t>{'n'});
        ::umask(before);
        ASSERT_EQ(::stat((Dir() + "new.gub").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
        // Without this the second round would rewrite the file and keep the first round's mode.
        ASSERT_TRUE(QFile::remove(PathToQt(Dir() + "new.gub")));
    }

    ASSERT_TRUE(QDir().mkdir(PathToQt(Dir() + "games")));
    Put("games/real.gub", "old");
    ASSERT_EQ(::symlink("games/real.gub", (Dir() + "link.gub").c_str()), 0);
    ASSERT_EQ(::symlink((Dir() + "link.gub").c_str(), (Dir() + "link2.gub").c_str()), 0);
    // A relative target counts from the link's own folder, so this one names games/later.gub,
    // which the write has to create.
    ASSERT_EQ(::symlink("later.gub", (Dir() + "games/dangling.gub").c_str()), 0);
    WriteWholeFile(Dir() + "link2.gub", std::vector<uint8_t>{'v', '1'});
    WriteWholeFile(Dir() + "games/dangling.gub", std::vector<uint8_t>{'v', '2'});
    for (const char* link : {"link.gub", "link2.gub", "games/dangling.gub"}) {
        // lstat looks at the link itself, where stat would follow it to the file.
        ASSERT_EQ(::lstat((Dir() + link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "games/real.gub")), "v1");
    EXPECT_EQ(Text(ReadWholeFile(Dir() + "games/later.gub")), "v2");
    EXPECT_EQ(ListFolder(Dir() + "games"), (std::vector<std::string>{"dangling.gub", "later.gub", "real.gub"}));
    EXPECT_EQ(ListFolder(Dir()), (std::vector<std::string>{"games", "link.gub", "link2.gub", "shared.gub"}));
}

TEST_F(FileAccessTest, FoldersListTheirNamesSortedAndPathsSplitAtTheLastSlash) {
    Put("b.gub", "");
    Put("été.gub", "");
    ASSERT_TRUE(QDir().mkdir(PathToQt(Dir() + "a")));
    EXPECT_EQ(ListFolder(Dir()), (std::vector<std::string>{"a", "b.gub", "été.gub"}));
    // A name that is no folder gives an empty list and no exception.
    EXPECT_TRUE(ListFolder(Dir() + "b.gub").empty());
    EXPECT_TRUE(IsFolder(Dir() + "a"));
    EXPECT_FALSE(IsFolder(Dir() + "b.gub"));
    EXPECT_EQ(ExtractFileName("/x/été/turns.gub"), "turns.gub");
    // The slash stays with the folder part, so the two parts joined give the path again. Without a
    // slash the folder part is empty.
    EXPECT_EQ(ExtractFilePath("/x/été/turns.gub"), "/x/été/");
    EXPECT_EQ(ExtractFileName("turns.gub"), "turns.gub");
    EXPECT_EQ(ExtractFilePath("turns.gub"), "");
}

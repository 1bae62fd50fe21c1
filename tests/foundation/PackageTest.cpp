/*
 * Checks how TPackageBase finds, reads and lists the entries of a package, and how it fails on a
 * damaged one. The fixtures lay a package out as bytes, together with the offsets of its entries
 * and directories. Tests save those bytes to a temporary file for the calls that take a file name,
 * or wrap them in a memory stream for the calls that take a stream. The damage cases patch single
 * fields before saving, and the last test counts decoded blocks to see where reading stops.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Package.h"
#include "PackageFixture.h"

namespace {

std::string AsText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Sounds\NewBall.wav and Extra\NewBall.wav share a name; Fonts\Odd.bin and Fonts\Twin.bin
// have kind 2, and a plain Twin.bin follows them; Packed.txt is a block stream that decodes to
// more than its content size.
TFixturePackage SamplePackage() {
    // The stream holds 12 bytes but the entry claims 5, so a read must give "hello".
    TFixtureNode packed{"Packed.txt", 1, BlockStream(12, {StoredBlock("hello world!")}), 1, 5, {}};
    TFixtureNode odd = FixtureFile("Odd.bin", "odd");
    odd.Kind = 2;
    TFixtureNode twin = FixtureFile("Twin.bin", "fonts-twin");
    twin.Kind = 2;
    return LayOutPackage({
        FixtureDir("Sounds", {FixtureFile("NewBall.wav", "sounds-ball"), FixtureFile("Other.wav", "other")}),
        FixtureDir("Extra", {FixtureFile("NewBall.wav", "extra-ball")}),
        FixtureDir("Fonts", {odd, twin}),
        packed,
        FixtureFile("Plain.txt", "plain"),
        FixtureFile("Twin.bin", "root-twin"),
    });
}

// Gives each test a folder of its own process and a file name in it; the test itself must save a
// package there before reading.
class PackageFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = std::filesystem::path(::testing::TempDir()) / ("package_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "Zorbin2.data").string();
    }
    void TearDown() override {
        // The error_code forms keep the cleanup from throwing, for instance when a test never
        // saved the file.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    std::string file;
    std::error_code ignored;
};

}  // namespace

TEST_F(PackageFile, FindsByPathWalkAndByBareName) {
    SamplePackage().Save(file);
    struct Case {
        const char* path;
        const char* expected;
    };
    // A path is first walked directory by directory; if that fails, only the part after the last
    // "\" or ":" is searched for in the whole package. So "\Sounds\NewBall.wav" loses its folder
    // and finds the one in Extra, which comes after Sounds.
    const std::vector<Case> cases = {
        {"Sounds\\NewBall.wav", "sounds-ball"},    // the walk
        {"sOUNDS\\newball.WAV", "sounds-ball"},    // a to z compared without case
        {"NewBall.wav", "extra-ball"},             // by name: the later in depth-first order wins
        {"\\Sounds\\NewBall.wav", "extra-ball"},   // a leading "\" fails the walk
        {"Sounds\\\\NewBall.wav", "extra-ball"},   // so does "\\"
        {"Nowhere\\Other.wav", "other"},           // the bare name after the last "\"
        {"C:Other.wav", "other"},                  // or after ":"
        {"Fonts\\Odd.bin", "odd"},                 // kind 2: not by the walk, but by name
        {"Fonts\\Twin.bin", "root-twin"},          // the walk passes over kind 2 to the name search
        {"Plain.txt\\Other.wav", "other"},         // a file is no directory to the walk
        {"Packed.txt", "hello"},                   // exactly the content size of a longer stream
        {"Plain.txt", "plain"},
    };
    TPackageBase package;
    for (const Case& c : cases) {
        // Starts at a value no entry has, so a size that was never set shows up.
        int32_t size = -1;
        const auto data = package.ReadEntry(file, c.path, size);
        ASSERT_TRUE(data.has_value()) << c.path;
        EXPECT_EQ(AsText(*data), c.expected) << c.path;
        EXPECT_EQ(size, static_cast<int32_t>(std::string(c.expected).size())) << c.path;
    }
}

TEST_F(PackageFile, MissingEntriesGiveNothing) {
    SamplePackage().Save(file);
    TPackageBase package;
    std::vector<std::pair<int, std::string>> errors;
    package.OnError = [&](uint8_t code, const std::string& message) { errors.emplace_back(code, message); };

    // A stale size must not survive a miss: 99 has to become 0.
    int32_t size = 99;
    EXPECT_FALSE(package.ReadEntry(file, "Missing.wav", size).has_value());
    EXPECT_EQ(size, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(8, std::string("File Missing.wav not found.")));

    EXPECT_FALSE(package.ReadEntry(file, "").has_value());
    EXPECT_FALSE(package.ReadEntry(file, "Sounds").has_value());  // a directory is not a file

    // The old three bytes must go even when the entry is missing. A hit leaves the stream at
    // position 0, ready to be read, and a null stream is accepted.
    TMemoryStream stream(std::vector<uint8_t>{1, 2, 3});
    package.ReadEntryToStream(file, "Missing.wav", &stream);
    EXPECT_EQ(stream.Size(), 0);
    package.ReadEntryToStream(file, "Other.wav", &stream);
    EXPECT_EQ(AsText(stream.Data()), "other");
    EXPECT_EQ(stream.Position(), 0);
    package.ReadEntryToStream(file, "Other.wav", nullptr);
}

TEST(Package, PathEndingInBackslashYieldsTheDirectory) {
    TMemoryStream s(SamplePackage().Bytes);
    TPackageBase package;
    // With nothing after the last "\" the walk ends on the directory's own entry, which FindEntry
    // hands back although ReadEntry gives no data for a directory.
    const auto e = package.FindEntry(s, "Sounds\\");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Name, "Sounds");
    EXPECT_EQ(e->Kind, pkDirectory);
}

TEST(Package, ListsFilesDepthFirst) {
    TMemoryStream s(SamplePackage().Bytes);
    TPackageBase package;
    const auto list = package.ListFiles(s);
    std::vector<std::string> paths;
    for (TListNode* n = list->First; n; n = n->Next) paths.push_back(static_cast<TPackagedObjectNode*>(n)->Path);
    // A directory's files come before whatever follows that directory. Directories themselves are
    // not listed, while files of kind 2 are, although the path walk passes over them.
    EXPECT_EQ(paths, (std::vector<std::string>{"Sounds\\NewBall.wav", "Sounds\\Other.wav", "Extra\\NewBall.wav",
                                                "Fonts\\Odd.bin", "Fonts\\Twin.bin", "Packed.txt", "Plain.txt",
                                                "Twin.bin"}));
}

TEST_F(PackageFile, DamagedPackagesRaiseWithTheEntryName) {
    // Reads where an entry's data starts, low byte first. Three bytes are enough for offsets below
    // 16 MB: 0x10, 0x02, 0x00 gives 528.
    auto dataOffset = [](TFixturePackage& p, const std::string& path) {
        size_t at = p.EntryAt.at(path) + 268;
        return static_cast<size_t>(p.Bytes[at] | (p.Bytes[at + 1] << 8) | (p.Bytes[at + 2] << 16));
    };
    struct Case {
        const char* name;
        const char* path;
        std::function<void(TFixturePackage&)> damage;
    };
    // Offsets within an entry: 256 the kind, 260 the content size, 264 the stored size, 268 where
    // its data or directory starts. A directory's count is at 256 of its header. The size cases
    // miss by little: "plain" has 5 stored bytes against a claimed 6, and Packed.txt decodes to 12
    // against a claimed 13.
    const std::vector<Case> cases = {
        {"file shorter than the root directory", "Plain.txt", [](TFixturePackage& p) { p.Bytes.resize(200); }},
        {"negative count", "Plain.txt", [](TFixturePackage& p) { p.PutInt32(p.DirAt.at("") + 256, -1); }},
        {"count past the end of the file", "Plain.txt", [](TFixturePackage& p) { p.PutInt32(p.DirAt.at("") + 256, 1000); }},
        {"directory leading back to the root", "NewBall.wav",
         [](TFixturePackage& p) { p.PutEntryInt32("Extra", 268, 15); }},
        {"directory holding itself", "Other.wav",
         [](TFixturePackage& p) {
             // The file entry becomes a directory that starts where Extra itself starts, so a
             // search going down into it would come back to the same entry without end.
             p.Bytes[p.EntryAt.at("Extra\\NewBall.wav") + 256] = pkDirectory;
             p.PutEntryInt32("Extra\\NewBall.wav", 268, static_cast<int32_t>(p.DirAt.at("Extra\\")));
         }},
        {"directory header outside the file", "Sounds\\NewBall.wav",
         [](TFixturePackage& p) { p.PutEntryInt32("Sounds", 268, 1 << 30); }},
        {"negative directory offset", "Sounds\\NewBall.wav", [](TFixturePackage& p) { p.PutEntryInt32("Sounds", 268, -260); }},
        {"data past the end of the file", "Plain.txt", [](TFixturePackage& p) { p.PutEntryInt32("Plain.txt", 264, 100000); }},
        {"negative content size", "Plain.txt", [](TFixturePackage& p) { p.PutEntryInt32("Plain.txt", 260, -1); }},
        {"negative data offset", "Plain.txt", [](TFixturePackage& p) { p.PutEntryInt32("Plain.txt", 268, -5); }},
        {"stored size smaller than the content", "Plain.txt", [](TFixturePackage& p) { p.PutEntryInt32("Plain.txt", 260, 6); }},
        {"block stream that decodes short", "Packed.txt", [](TFixturePackage& p) { p.PutEntryInt32("Packed.txt", 260, 13); }},
        {"block stream with a negative total", "Packed.txt",
         [&](TFixturePackage& p) { p.PutInt32(dataOffset(p, "Packed.txt"), -5); }},
        {"block stream cut by its stored size", "Packed.txt", [](TFixturePackage& p) { p.PutEntryInt32("Packed.txt", 264, 9); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so no damage carries over to the next one.
        TFixturePackage p = SamplePackage();
        c.damage(p);
        p.Save(file);
        TPackageBase package;
        try {
            package.ReadEntry(file, c.path);
            // Reached only if the read returned. An exception of another type is not caught below
            // and fails the test too.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EPackageError& e) {
            EXPECT_FALSE(e.EntryName.empty()) << c.name;
            // The message must name the entry as well, since it may be all that a user gets to
            // see.
            EXPECT_NE(std::string(e.what()).find(e.EntryName), std::string::npos) << c.name;
        }
    }
}

TEST_F(PackageFile, OpensReadOnlyAndReportsAMissingFile) {
    SamplePackage().Save(file);
    ::chmod(file.c_str(), 0444);
    TPackageBase package;
    // For an ordinary user this read would fail if the file were opened for writing too.
    EXPECT_EQ(AsText(package.ReadEntry(file, "Plain.txt").value()), "plain");

    // The mode bits do not stop root, so look at how the open file is held.
    {
        const TFileStream stream(file);
        int modes = 0;
        // On Linux each entry here is a link from an open descriptor to its file.
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            // A link that cannot be read gives an empty path, which does not match and is skipped.
            if (std::filesystem::read_symlink(fd.path(), ec) != std::filesystem::path(file)) continue;
            std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
            std::string key;
            std::string flags;
            // Reads pairs of a name and a value, such as "pos:" and "0", and stops with the value
            // of "flags:" in hand. If the name never comes, the check after the loop fails.
            while (info >> key >> flags && key != "flags:") {
            }
            ASSERT_EQ(key, "flags:");
            // The value is octal, and the mask keeps just the access mode: 0100000 leaves 0, which
            // is O_RDONLY.
            EXPECT_EQ(std::stoi(flags, nullptr, 8) & O_ACCMODE, O_RDONLY) << "flags " << flags;
            ++modes;
        }
        // Without this count the test would pass if no descriptor had matched.
        EXPECT_EQ(modes, 1);
    }

    const std::string missing = (dir / "Nothing.data").string();
    try {
        package.ReadEntry(missing, "Plain.txt");
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        // A file that cannot be opened raises its own error type with the full path, not the
        // EPackageError of a damaged package.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
}

// 111 KB of run blocks (7 runs of 4111 bytes each, 28,777 bytes per block) under a directory
// entry that claims 5 bytes: the entry is those 5 bytes, and the reader stops after the first
// block instead of decoding 98 MB.
TEST(Package, AnEntryIsNeverDecodedPastItsContentSize) {
    std::vector<uint8_t> runs = {0x00, 0xFE, 0x00};
    // Each block takes 3 + 7 * 4 = 31 bytes, so 3400 of them are 105,400 bytes before the framing.
    // They would decode to 3400 * 28,777 = 97,841,800 bytes, which still fits the int32 total.
    for (int i = 0; i < 7; ++i) runs.insert(runs.end(), {0x00, 0x0F, 0xFF, 'z'});
    const std::vector<std::vector<uint8_t>> blocks(3400, runs);
    const TFixturePackage p = LayOutPackage({TFixtureNode{"Big.bin", 1, BlockStream(3400 * 28777, blocks), 1, 5, {}}});
    ASSERT_GT(p.Bytes.size(), 110000u);

    TMemoryStream file(p.Bytes);
    TPackageBase package;
    // The call before the first block brings the count to 0 and the one after it to 1; a reader
    // that went on would count further.
    int blocksDecoded = -1;  // the first call comes before any block
    package.Compressor->OnProgress = [&](int32_t, TStreamCompressor&) { ++blocksDecoded; };
    const auto entry = package.FindEntry(file, "Big.bin");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(AsText(package.ReadEntryData(file, *entry)), "zzzzz");
    EXPECT_EQ(blocksDecoded, 1);
}

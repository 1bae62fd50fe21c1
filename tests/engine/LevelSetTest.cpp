/*
 * Checks how LoadLevelFile finds, accepts or refuses a level file, and that the set, last level
 * and lives stay as they were when it fails. The search goes from the given path to the same file
 * name in the program folder, then to the built-in set in Zorbin2.data. A file that is found but
 * bad ends in a message box, and so does a missing built-in entry. The fixture points the global
 * ProgramDir at a temporary folder and records the boxes, and both are put back after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Globals.h"
#include "FileAccess.h"
#include "LevelSet.h"
#include "MessageBox.h"
#include "PackageFixture.h"

namespace fs = std::filesystem;

namespace {

class LevelFileTest : public ::testing::Test {
protected:
    fs::path Dir, ProgramFolder;
    std::string SavedProgramDir;
    std::vector<TMessageBoxCall> Boxes;
    TLevelSet Set;
    // Like the dot in level 0, 7 and 3 are marks: ExpectUnchanged looks for these very values, so
    // the two places must change together.
    int32_t LastLevel = 7;
    int32_t Lives = 3;

    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        Dir = fs::temp_directory_path() / ("zorbin2-levelset-" + std::to_string(::getpid()));
        ProgramFolder = Dir / "program";
        fs::create_directories(ProgramFolder);
        SavedProgramDir = ProgramDir;
        ProgramDir = ProgramFolder.string() + "/";
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(c);
            return mrOK;
        });
        Set.Level(0).Set(3, 3, ckBall);  // what the set held before
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture, so it must be gone before the fixture is.
        SetMessageBoxRecorder(nullptr);
        ProgramDir = SavedProgramDir;
        fs::remove_all(Dir);
    }

    // Gives every level a different byte in one cell, so levels loaded in the wrong order or from
    // a wrong offset would not compare equal. MarkedSet(2) puts 2 in the first level and 51 in the
    // last.
    static TLevelSet MarkedSet(uint8_t mark) {
        TLevelSet s;
        for (int32_t i = 0; i < LevelCount; ++i) s.Level(i).Set(1, 1, static_cast<uint8_t>(mark + i));
        return s;
    }
    static void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    }
    void ExpectUnchanged() {
        TLevelSet before;
        before.Level(0).Set(3, 3, ckBall);
        EXPECT_EQ(Set, before);
        EXPECT_EQ(LastLevel, 7);
        EXPECT_EQ(Lives, 3);
    }
};

}  // namespace

TEST_F(LevelFileTest, LoadsAWholeFile) {
    TLevelSet s = MarkedSet(15);  // cell bytes past the kinds load unchanged
    std::vector<uint8_t> bytes = LevelFileBytes(s, 49, 999);
    bytes.resize(bytes.size() + 100, 0xAB);  // what follows the 50 levels plays no part
    Write(Dir / "set.zb2", bytes);
    EXPECT_TRUE(LoadLevelFile((Dir / "set.zb2").string(), Set, LastLevel, Lives));
    EXPECT_EQ(Set, s);
    EXPECT_EQ(LastLevel, 49);
    EXPECT_EQ(Lives, 999);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LevelFileTest, AFileMissingAtItsPathIsTakenFromTheProgramFolder) {
    const TLevelSet s = MarkedSet(2);
    Write(ProgramFolder / "away.zb2", LevelFileBytes(s, 0, 5));
    // The folder "elsewhere" does not exist; only the file name is carried over to the program
    // folder.
    EXPECT_TRUE(LoadLevelFile((Dir / "elsewhere" / "away.zb2").string(), Set, LastLevel, Lives));
    EXPECT_EQ(Set, s);
    EXPECT_EQ(LastLevel, 0);
    EXPECT_EQ(Lives, 5);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LevelFileTest, VersionWordZeroMeansTwentyLives) {
    // The -5 would be refused in a file with a later version word, so a successful load shows that
    // the field is not even checked here.
    std::vector<uint8_t> bytes = LevelFileBytes(MarkedSet(2), 3, -5);
    bytes[6] = bytes[7] = 0;  // version 1.0: the lives field is not used, whatever it holds
    Write(Dir / "old.zb2", bytes);
    EXPECT_TRUE(LoadLevelFile((Dir / "old.zb2").string(), Set, LastLevel, Lives));
    EXPECT_EQ(LastLevel, 3);
    EXPECT_EQ(Lives, 20);
}

TEST_F(LevelFileTest, ABadFileIsReportedAndChangesNothing) {
    const TLevelSet s = MarkedSet(2);
    const std::vector<uint8_t> good = LevelFileBytes(s, 10, 5);
    // Changes one byte of a valid file, so each such case has a single fault. Last level lies in
    // bytes 8 to 11 and lives in 12 to 15, low byte first; 0x80 in byte 11 therefore sets the
    // sign. Levels run from 0 to 49, which makes 50 the first one too high.
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"lower-case magic", with(0, 'z')},
        {"empty", {}},
        {"two bytes", {'Z', 'B'}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
        {"one level", std::vector<uint8_t>(good.begin(), good.begin() + 16 + 391)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"negative last level", with(11, 0x80)},
        {"last level 50", with(8, 50)},
        {"negative lives", with(15, 0xFF)},
    };
    for (const auto& c : cases) {
        Boxes.clear();
        Write(Dir / "bad.zb2", c.bytes);
        EXPECT_FALSE(LoadLevelFile((Dir / "bad.zb2").string(), Set, LastLevel, Lives)) << c.name;
        ExpectUnchanged();
        ASSERT_EQ(Boxes.size(), 1u) << c.name;
        // The message names the file without its folder.
        EXPECT_EQ(Boxes[0].Text, "bad.zb2 is not a valid Zorbin 2 level file.");
        EXPECT_EQ(Boxes[0].Icon, miError);
        EXPECT_EQ(Boxes[0].Buttons, mbOK);
        EXPECT_EQ(Boxes[0].Caption, ApplicationTitle());
    }
}

TEST_F(LevelFileTest, ReadsNoMoreThanAWholeFile) {
    Write(Dir / "long.bin", std::vector<uint8_t>(LevelFileSize * 3, 1));
    EXPECT_EQ(ReadFileStart((Dir / "long.bin").string(), LevelFileSize).size(), static_cast<size_t>(LevelFileSize));
    EXPECT_THROW(ReadFileStart((Dir / "none.bin").string(), LevelFileSize), EFileError);
    EXPECT_THROW(ReadFileStart(Dir.string(), LevelFileSize), EFileError);  // a folder is no file
}

TEST_F(LevelFileTest, FallsBackToTheBuiltInSetWithoutAMessage) {
    const TLevelSet builtIn = MarkedSet(4);
    LayOutPackage({FixtureDir("Levels", {TFixtureNode{"Zorbin2.zb2", 1, LevelFileBytes(builtIn, 49, 20), 0, -1, {}}})})
        .Save((ProgramFolder / "Zorbin2.data").string());
    // An empty name, and a file found neither at its path nor in the program folder, both lead to
    // the built-in set.
    for (const std::string& name : {std::string(), (Dir / "nowhere" / "gone.zb2").string()}) {
        // Emptied so that the second name cannot pass on what the first one loaded.
        Set = TLevelSet{};
        EXPECT_TRUE(LoadLevelFile(name, Set, LastLevel, Lives)) << name;
        EXPECT_EQ(Set, builtIn);
        EXPECT_EQ(LastLevel, 49);
        EXPECT_EQ(Lives, 20);
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LevelFileTest, AMissingBuiltInEntryIsReportedWithoutAName) {
    LayOutPackage({FixtureFile("Other.txt", "x")}).Save((ProgramFolder / "Zorbin2.data").string());
    EXPECT_FALSE(LoadLevelFile("", Set, LastLevel, Lives));
    ExpectUnchanged();
    ASSERT_EQ(Boxes.size(), 1u);
    // The text starts with a blank because the name before it is empty.
    EXPECT_EQ(Boxes[0].Text, " is not a valid Zorbin 2 level file.");
}

TEST_F(LevelFileTest, TheBuiltInSetOfTheRealPackage) {
    // TearDown restores ProgramDir and deletes only Dir, so the real package is left alone.
    ProgramDir = ZORBIN2_BUILD_DIR "/";
    ASSERT_TRUE(LoadLevelFile("", Set, LastLevel, Lives));
    EXPECT_EQ(LastLevel, 49);
    EXPECT_EQ(Lives, 20);
    for (int32_t i = 0; i < LevelCount; ++i) {
        const TLevelGrid& l = Set.Level(i);
        EXPECT_EQ(std::count(l.Cells.begin(), l.Cells.end(), ckPlayer1Start), 1) << "level " << i + 1;
        // The loader lets unknown cell bytes through, so this is checked here for the levels that
        // are delivered.
        EXPECT_EQ(std::count_if(l.Cells.begin(), l.Cells.end(), [](uint8_t b) { return b >= CellKindCount; }), 0);
    }
}

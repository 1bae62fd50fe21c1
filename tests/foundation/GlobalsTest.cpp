/*
 * Checks the naming of key codes and the start-up that sets ColorDepth and ProgramDir and looks
 * for the data file. The start-up reports a missing file in a message box and ends the program, so
 * the fixture puts hooks in place of both: one records the box, the other throws. Run turns that
 * exception into a return value, which lets a test look at the globals and the recorded boxes
 * after a halt.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "Halt.h"
#include "MessageBox.h"

namespace {

TEST(KeyName, NamesTheKeysOfTheTable) {
    struct Case {
        int32_t vk;
        const char* name;
    };
    // The unnamed codes sit on both sides of the named ranges: 47 and 58 around the digits, 64 and
    // 91 around the letters. 256 + 65 would come out as "A" if the code were cut to its low byte.
    const Case cases[] = {
        {0, " "},           {8, "Backspace"},     {19, "Pause"},        {32, "Spacebar"},
        {33, "PageUp"},     {34, "PageDown"},     {35, "End"},          {36, "Home"},
        {37, "Left Arrow"}, {38, "Up Arrow"},     {39, "Right Arrow"},  {40, "Down Arrow"},
        {45, "Insert"},     {46, "Delete"},       {48, "0"},            {57, "9"},
        {65, "A"},          {90, "Z"},            {96, "Numeric KeyPad 0"}, {97, "Numeric KeyPad 1"},
        {105, "Numeric KeyPad 9"}, {112, "F1"},   {115, "F4"},          {135, "F24"},
        // Unnamed codes.
        {13, ""}, {16, ""}, {27, ""}, {47, ""}, {58, ""}, {64, ""}, {91, ""}, {106, ""}, {111, ""},
        {136, ""}, {255, ""}, {-1, ""}, {256, ""}, {256 + 65, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyName(c.vk), c.name) << c.vk;
}

struct THalted {
    int32_t code;
};

// Records the boxes and turns the end of the program into an exception.
class InitGlobalsTest : public ::testing::Test {
protected:
    std::vector<TMessageBoxCall> boxes;
    void SetUp() override {
        // The recorder captures this fixture, so TearDown must clear it before the fixture is
        // gone.
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            boxes.push_back(c);
            return mrOK;
        });
        // Throwing keeps control from coming back to the code that asked for the halt.
        SetHaltHook([](int32_t code) { throw THalted{code}; });
    }
    void TearDown() override {
        SetMessageBoxRecorder(nullptr);
        SetHaltHook(nullptr);
    }
    // Gives the halt code, or nullopt when InitGlobalsFor returned normally, so a halt with code 0
    // still differs from no halt.
    std::optional<int32_t> Run(int32_t depth, const std::string& program) {
        try {
            InitGlobalsFor(depth, program);
        } catch (const THalted& h) {
            return h.code;
        }
        return std::nullopt;
    }
};

TEST_F(InitGlobalsTest, AMissingPackageIsReportedAndEndsTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    // No file Maze is created: only its folder and its name matter here.
    const std::optional<int32_t> code = Run(24, folder + "Maze");
    ASSERT_TRUE(code.has_value()) << "the program went on";
    EXPECT_NE(*code, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "Unable to find the required data file Zorbin2.data.\n"
              "Make sure it is in the same directory as the file \n"
              "Maze and try running the program again.");
    EXPECT_EQ(boxes[0].Caption, "Zorbin 2");
    EXPECT_EQ(boxes[0].Icon, miError);
    EXPECT_EQ(boxes[0].Buttons, mbOK);
    EXPECT_EQ(ColorDepth, 24);
    // The halt left InitGlobalsFor by an exception, so the folder was set before the box came up.
    EXPECT_EQ(ProgramDir, folder);
}

TEST_F(InitGlobalsTest, WithThePackageItSetsTheGlobalsQuietly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file is enough to pass: the start-up does not check the contents.
    QFile package(dir.path() + "/Zorbin2.data");
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.close();
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    EXPECT_EQ(Run(8, folder + "zorbin2"), std::nullopt);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ColorDepth, 8);
    EXPECT_EQ(ProgramDir, folder);

    // A folder of that name is no package.
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkdir(other.path() + "/Zorbin2.data"));
    EXPECT_EQ(Run(24, QFile::encodeName(other.path()).toStdString() + "/zorbin2"), 1);
}

TEST_F(InitGlobalsTest, TheProgramFolderIsTheRunningExecutables) {
    const std::optional<int32_t> code = [&]() -> std::optional<int32_t> {
        try {
            InitGlobals(24);
        } catch (const THalted& h) {
            return h.code;
        }
        return std::nullopt;
    }();
    // Links are resolved here because the program folder is expected as a real path.
    const std::filesystem::path tests = std::filesystem::canonical(std::string(ZORBIN2_BUILD_DIR) + "/tests");
    EXPECT_EQ(ProgramDir, tests.string() + "/");
    // The test program's folder holds no package: the message names this program as it is spelled.
    ASSERT_EQ(code, 1);
    ASSERT_EQ(boxes.size(), 1u);
    // The line break in front shows that the name stands without its folder.
    EXPECT_NE(boxes[0].Text.find("\ntest_foundation and try"), std::string::npos) << boxes[0].Text;
}

}  // namespace

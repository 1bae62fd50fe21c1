/*
 * Tests the settings store through its two views: TRegistry, which works on a current key, and
 * TRegIniFile, which reads and writes sections below one key. Both work on one INI file per scope,
 * the user's and the machine's, and the fixture points both scopes at temporary folders. Writes
 * may wait in memory, so tests of what is on disk first let the store object go or close its key,
 * then copy the file to a fresh folder and read it there. Failed writes of user settings go to a
 * reporter shared by all stores, which the tests set and clear again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "FileSizeLimit.h"
#include "IsolatedSettings.h"
#include "NoWait.h"
#include "SettingsStore.h"
#include "TestApp.h"

namespace {

// A single backslash separates keys. In the file the first part becomes the section and the rest
// goes into the name: TickVal under this key is the line Zorbin%202\TickVal in [Software].
const std::string kKey = "Software\\Zorbin 2";

// Each test gets its own configuration folders, set before any store is made.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Outlives the stores a test makes as local variables, so their last writes still go to these
    // folders.
    TIsolatedSettings isolated;

    // A fatal failure stops the test before it makes a store without folders of its own.
    void SetUp() override { ASSERT_TRUE(isolated.IsValid()); }
    static void UseFolders(const QString& user, const QString& machine) { TIsolatedSettings::Point(user, machine); }
    // Copies the user's file to a fresh folder and switches to it, so what follows reads what
    // reached the disk and not what a cache in this process holds.
    void ReopenFromDisk(QTemporaryDir& fresh) {
        ASSERT_TRUE(fresh.isValid());
        // The name has to be taken before the switch below, since it follows the folders in force
        // at the time of the call.
        const QString from = QFile::decodeName(SettingsFileName(rkCurrentUser).c_str());
        ASSERT_TRUE(QDir().mkpath(fresh.path() + "/Zorbin 2"));
        // QFile::copy neither makes folders nor replaces an existing file, hence the mkpath above
        // and a new folder for each call.
        ASSERT_TRUE(QFile::copy(from, fresh.path() + "/Zorbin 2/Zorbin 2.ini"));
        // Only the user's folder changes. A test that wants to go on with its first file has to
        // call UseFolders afterwards.
        UseFolders(fresh.path(), isolated.MachineFolder());
    }
    // Puts raw text where the store will look, past the store's own escaping. Call it before the
    // test makes its first store, since it also makes the folder.
    void WriteUserFile(const QByteArray& text) {
        const QString name = QFile::decodeName(SettingsFileName(rkCurrentUser).c_str());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(name).absolutePath()));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(SettingsStoreTest, FilesLiveInTheXdgFolders) {
    EXPECT_EQ(SettingsFileName(rkCurrentUser), QFile::encodeName(isolated.UserFolder()).toStdString() + "/Zorbin 2/Zorbin 2.ini");
    EXPECT_EQ(SettingsFileName(rkLocalMachine), QFile::encodeName(isolated.MachineFolder()).toStdString() + "/Zorbin 2/Zorbin 2.ini");
    // Making the view creates its key, which is enough for the file to exist although no value has
    // been written.
    TRegIniFile ini(kKey);
    EXPECT_TRUE(ini.IsOpen());
    EXPECT_TRUE(QFile::exists(QFile::decodeName(SettingsFileName(rkCurrentUser).c_str())));
}

// A settings file that is no regular file (a FIFO, or a link to one) is one that cannot be read
// or written: every value is its default at once, and a write fails as for a file that cannot
// be written (reported, and the game goes on), leaving what is there as it was. (Never a device here: a write that went
// through would replace the device node.)
TEST_F(SettingsStoreTest, ASettingsFileThatIsNoRegularFileGivesTheDefaultsAtOnce) {
    const std::string file = SettingsFileName(rkCurrentUser);
    const std::string fifo = QFile::encodeName(isolated.UserFolder()).toStdString() + "/pipe";
    // No store has run yet, so the folder for the FIFO or link is made by hand.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QFile::decodeName(file.c_str())).absolutePath()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a FIFO" : "a FIFO");
        std::vector<std::string> reports;
        SetSettingsWriteFailureReporter([&](const std::string& m) { reports.push_back(m); });
        ::unlink(file.c_str());
        ASSERT_EQ(link ? ::symlink(fifo.c_str(), file.c_str()) : ::mkfifo(file.c_str(), 0600), 0);
        // The FIFO to watch is the one an open would end at, which for a link is its target.
        EXPECT_FALSE(WaitedOnFifo(link ? fifo : file, [&] {
            TRegIniFile ini(kKey);
            EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 4);
            EXPECT_EQ(ini.ReadString("Wavefiles", "Wavefile 00", "none"), "none");
            EXPECT_NO_THROW(ini.WriteInteger("", "TickVal", 7));
            // The failed 7 is not kept in memory either: the read gives the default again.
            EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 4);
            TRegistry reg;
            EXPECT_FALSE(reg.OpenKey(kKey, true));
        }));
        // The write and the OpenKey both fail, yet there is one report. Each round sets the
        // reporter anew and expects a report of its own.
        EXPECT_EQ(reports.size(), 1u);
        // The reporter refers to a vector local to this round, so it has to be cleared before the
        // vector goes.
        SetSettingsWriteFailureReporter(nullptr);
        struct stat st {};
        // lstat does not follow the link, so this sees whether the link itself was replaced by a
        // file.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(link ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode));
    }
}

// A file as the store of earlier versions wrote it, with plain names: read back the same, and
// the same values written again give the same file.
TEST_F(SettingsStoreTest, AFileOfEarlierVersionsReadsBackTheSameAndIsWrittenTheSame) {
    // Names are percent-escaped, so %20 is a blank, while the backslash between keys stays. Values
    // with a comma, a semicolon or leading blanks stand in quotes; a quote inside a value is
    // escaped. The first entry decodes to "%key": it is not among the values below, so the store
    // has to write it itself when it makes the key.
    const QByteArray earlier = "[Software]\n"
                               "Zorbin%202\\%25key=\n"
                               "Zorbin%202\\Level%20File%20Text=/home/player/levels/Hard \\\"one\\\".zb2\n"
                               "Zorbin%202\\MRUs\\Level%20File%2000=/home/player/levels/Hard \\\"one\\\".zb2\n"
                               "Zorbin%202\\MRUs\\Level%20File%2001=\"relative/x;y.zb2\"\n"
                               "Zorbin%202\\MRUs\\Wave%20File%2000=\"  /tmp/lead.wav\"\n"
                               "Zorbin%202\\TickVal=7\n"
                               "Zorbin%202\\Wavefiles\\Wavefile%2000=\"/home/player/My Sounds/eat, ball.wav\"\n"
                               "Zorbin%202\\Wavefiles\\Wavefile%2001=\n";
    WriteUserFile(earlier);
    struct S { std::string section, name, value; };
    // In another order than the file's, so the comparison at the end also shows that the order of
    // writing does not matter.
    const std::vector<S> values = {
        {"Wavefiles", "Wavefile 00", "/home/player/My Sounds/eat, ball.wav"},
        {"Wavefiles", "Wavefile 01", ""},
        {"MRUs", "Level File 00", "/home/player/levels/Hard \"one\".zb2"},
        {"MRUs", "Level File 01", "relative/x;y.zb2"},
        {"MRUs", "Wave File 00", "  /tmp/lead.wav"},
        {"", "Level File Text", "/home/player/levels/Hard \"one\".zb2"},
    };
    {
        const TRegIniFile ini(kKey);
        for (const auto& v : values) EXPECT_EQ(ini.ReadString(v.section, v.name, "default"), v.value) << v.name;
        EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 7);
    }
    QTemporaryDir fresh;
    ASSERT_TRUE(fresh.isValid());
    // An empty folder and not ReopenFromDisk, which would copy the earlier file: here every byte
    // has to come from the writes below.
    UseFolders(fresh.path(), isolated.MachineFolder());
    {
        // The view goes at the end of this block, which puts its waiting writes on disk before the
        // file is read.
        TRegIniFile ini(kKey);
        for (const auto& v : values) ini.WriteString(v.section, v.name, v.value);
        ini.WriteInteger("", "TickVal", 7);
    }
    QFile written(QFile::decodeName(SettingsFileName(rkCurrentUser).c_str()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), earlier);
}

TEST_F(SettingsStoreTest, StringsIntegersAndBooleansRoundTripThroughTheDisk) {
    struct S { std::string section, name, value; };
    // Each string holds something the INI format or QSettings treats specially: separators,
    // quotes, leading blanks, an empty value, the @ByteArray prefix that marks binary data,
    // letters outside ASCII, and a name with a slash (a group separator for QSettings) and a
    // percent sign.
    const std::vector<S> strings = {
        {"Wavefiles", "Wavefile 00", "/home/player/My Sounds/eat, ball.wav"},
        {"Wavefiles", "Wavefile 06", ""},
        {"MRUs", "Level File 19", "  leading blanks; \"quotes\" = and \\ back\\slash\ttab"},
        {"", "Level File Text", "@ByteArray(not binary)"},
        {"", "Letters", "/home/caf\u00e9/\u0438\u0433\u0440\u0430/\u65e5\u672c.zb2"},
        {"", "Slash/And%Percent", "name with / and %"},
    };
    {
        TRegIniFile ini(kKey);
        for (const auto& s : strings) ini.WriteString(s.section, s.name, s.value);
        ini.WriteInteger("", "ScoreBar X", -5);
        ini.WriteInteger("", "ScoreBar Y", INT32_MAX);
        ini.WriteInteger("", "Custom Lives", INT32_MIN);
        ini.WriteInteger("KeyMaps", "KeyMap 13", 36);
        ini.WriteBool("Wavefiles", "Enable Sound 03", false);
        ini.WriteBool("", "Display FPS", true);
    }
    QTemporaryDir fresh;
    ReopenFromDisk(fresh);
    TRegIniFile ini(kKey);
    for (const auto& s : strings) EXPECT_EQ(ini.ReadString(s.section, s.name, "default"), s.value) << s.name;
    EXPECT_EQ(ini.ReadInteger("", "ScoreBar X", 0), -5);
    EXPECT_EQ(ini.ReadInteger("", "ScoreBar Y", 0), INT32_MAX);
    EXPECT_EQ(ini.ReadInteger("", "Custom Lives", 0), INT32_MIN);
    EXPECT_EQ(ini.ReadInteger("KeyMaps", "KeyMap 13", 0), 36);
    // The defaults are the opposite of what was stored, so a lost value cannot pass for a read
    // one.
    EXPECT_FALSE(ini.ReadBool("Wavefiles", "Enable Sound 03", true));
    EXPECT_TRUE(ini.ReadBool("", "Display FPS", false));
    // Integers and Booleans are text, as the dialogs that read them as strings expect.
    EXPECT_EQ(ini.ReadString("", "ScoreBar X", ""), "-5");
    EXPECT_EQ(ini.ReadString("", "Display FPS", ""), "1");

    // Values directly under the key, such as "Display FPS", belong to no section and do not
    // appear. Sorting keeps the check free of the order in which the names are listed.
    std::vector<std::string> sections = ini.ReadSections();
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<std::string>{"KeyMaps", "MRUs", "Wavefiles"}));
    std::vector<std::string> names = ini.ReadSection("Wavefiles");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Enable Sound 03", "Wavefile 00", "Wavefile 06"}));
}

// Writes wait to be synced together: closing the key, or the store object going, puts every
// one of them on disk, and another store object reads them before that.
TEST_F(SettingsStoreTest, ManyWritesAreAllOnDiskOnceTheKeyIsClosed) {
    constexpr int kCount = 300;
    const auto name = [](int i) { return "KeyMap " + std::to_string(i); };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + kKey, true));
    for (int i = 0; i < kCount; ++i) reg.WriteInteger(name(i), i * 3);
    // reg itself lives on to the end of the test, so it is the closing that has to bring the
    // writes to disk.
    reg.CloseKey();
    {
        QTemporaryDir fresh;
        ReopenFromDisk(fresh);
        TRegistry disk;
        ASSERT_TRUE(disk.OpenKey("\\" + kKey, false));
        // The default -1 is no multiple of 3 from 0 to 897, so a missing value shows.
        for (int i = 0; i < kCount; ++i) EXPECT_EQ(disk.ReadInteger(name(i), -1), i * 3) << name(i);
    }
    // The same for an INI view, whose writes go when it does.
    UseFolders(isolated.UserFolder(), isolated.MachineFolder());
    {
        TRegIniFile ini(kKey);
        for (int i = 0; i < kCount; ++i) ini.WriteString("MRUs", name(i), name(i) + ".lvl");
        // Made while ini still holds its writes. It has to see the last of them, number 299,
        // without help from the disk.
        const TRegIniFile other(kKey);
        EXPECT_EQ(other.ReadString("MRUs", name(kCount - 1), ""), name(kCount - 1) + ".lvl");
    }
    QTemporaryDir fresh;
    ReopenFromDisk(fresh);
    const TRegIniFile disk(kKey);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(disk.ReadString("MRUs", name(i), ""), name(i) + ".lvl") << name(i);
}

TEST_F(SettingsStoreTest, BinaryValuesRoundTripWithTheirSize) {
    std::array<uint8_t, 320> table{};
    // Seven is odd, so the first 256 entries take every byte value once before the sequence
    // repeats.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7);
    // Zero, newline, backslash, quote and equals sign could each end or split a line of the file.
    // The 18 bytes not listed are zero and have to count in the size of 28.
    const std::array<uint8_t, 28> caps = {0xFF, 0x7F, 0, 0, '\n', '\\', '"', 0, 0x80, '='};
    {
        // Creates the key, since reg opens it below without leave to create it.
        TRegIniFile create(kKey);
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, false));
        reg.WriteBinaryData("JoyConfig", table.data(), static_cast<int32_t>(table.size()));
        reg.WriteBinaryData("JoyCaps 1", caps.data(), static_cast<int32_t>(caps.size()));
        // A null pointer is given together with size 0. This stores an empty value, which is not
        // the same as none: its size reads as 0, while a missing one gives -1.
        reg.WriteBinaryData("JoyCaps 2", nullptr, 0);
    }
    QTemporaryDir fresh;
    ReopenFromDisk(fresh);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.GetDataType("JoyConfig"), rdBinary);
    EXPECT_EQ(reg.GetDataSize("JoyConfig"), 320);
    std::array<uint8_t, 320> back{};
    EXPECT_EQ(reg.ReadBinaryData("JoyConfig", back.data(), 320), 320);
    EXPECT_EQ(back, table);

    std::array<uint8_t, 40> wide{};
    wide.fill(0xAA);
    // The result is the size of the value and not of the buffer, and the bytes after the 28 keep
    // their 0xAA.
    EXPECT_EQ(reg.ReadBinaryData("JoyCaps 1", wide.data(), 40), 28);
    EXPECT_TRUE(std::equal(caps.begin(), caps.end(), wide.begin()));
    EXPECT_EQ(wide[28], 0xAA);
    EXPECT_EQ(reg.ReadBinary("JoyCaps 1"), std::vector<uint8_t>(caps.begin(), caps.end()));

    // Too long for the buffer: nothing is copied.
    std::array<uint8_t, 16> small{};
    small.fill(0x55);
    EXPECT_EQ(reg.ReadBinaryData("JoyCaps 1", small.data(), 16), -1);
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0x55; }));

    EXPECT_TRUE(reg.ValueExists("JoyCaps 2"));
    EXPECT_EQ(reg.GetDataSize("JoyCaps 2"), 0);
    EXPECT_EQ(reg.GetDataSize("JoyCaps 3"), -1);
    EXPECT_EQ(reg.GetDataType("JoyCaps 3"), rdUnknown);
}

TEST_F(SettingsStoreTest, MissingOrWrongValuesGiveTheDefault) {
    {
        TRegIniFile ini(kKey);
        ini.WriteString("", "Word", "abc");
        ini.WriteString("", "Trailing", "12x");
        // Above INT32_MAX, 2147483647: it has to give the default and not a wrapped or clamped
        // number.
        ini.WriteString("", "Huge", "99999999999");
        ini.WriteString("", "Empty", "");
        ini.WriteString("", "Blanks", " 7 ");
        ini.WriteString("", "Two", "2");
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, false));
        // On a little-endian machine these bytes are the integer 1, but a binary value is not read
        // as a number.
        const uint8_t four[4] = {1, 0, 0, 0};
        reg.WriteBinaryData("Binary", four, 4);
    }
    TRegIniFile ini(kKey);
    for (const char* name : {"Word", "Trailing", "Huge", "Empty", "Binary", "Missing"}) {
        EXPECT_EQ(ini.ReadInteger("", name, 42), 42) << name;
        // Both defaults are tried, because a fixed answer would satisfy one of them.
        EXPECT_TRUE(ini.ReadBool("", name, true)) << name;
        EXPECT_FALSE(ini.ReadBool("", name, false)) << name;
    }
    // Blanks around a number are accepted, while a letter after it, as in "12x", is not.
    EXPECT_EQ(ini.ReadInteger("", "Blanks", 42), 7);
    // A Boolean is read as a number, and one other than 1 also counts as true.
    EXPECT_TRUE(ini.ReadBool("", "Two", false));
    EXPECT_EQ(ini.ReadString("", "Binary", "def"), "def");
    EXPECT_EQ(ini.ReadString("No Such Section", "Word", "def"), "def");

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    uint8_t buf[28];
    // The mismatch counts in this direction too: text is not handed out as bytes, and binary data
    // is not an integer.
    EXPECT_EQ(reg.ReadBinaryData("Word", buf, 28), -1);
    EXPECT_TRUE(reg.ReadBinary("Word").empty());
    EXPECT_EQ(reg.ReadInteger("Binary", -1), -1);
}

TEST_F(SettingsStoreTest, AHandEditedFileGivesDefaultsAndIsNotTrusted) {
    // In turn: a broken @Variant, a comma list, which QSettings does not read as one string, plain
    // text where bytes are expected, a @ByteArray without its closing bracket, and lines that are
    // no entries at all.
    WriteUserFile("[Software]\n"
                  "Zorbin%202\\TickVal=@Variant(garbage)\n"
                  "Zorbin%202\\Brainpower=1, 2\n"
                  "Zorbin%202\\JoyCaps%201=not binary\n"
                  "Zorbin%202\\JoyConfig=@ByteArray(\\x41\\x42\n"
                  "=\n[[[\n\x01\x02junk\n");
    TRegIniFile ini(kKey);
    EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 4);
    EXPECT_EQ(ini.ReadInteger("", "Brainpower", 2), 2);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    uint8_t buf[320];
    EXPECT_EQ(reg.ReadBinaryData("JoyCaps 1", buf, 28), -1);
    EXPECT_EQ(reg.ReadBinaryData("JoyConfig", buf, 320), -1);
    // The file can still be written.
    ini.WriteInteger("", "TickVal", 5);
    EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 5);
}

TEST_F(SettingsStoreTest, KeysAreCreatedOpenedAndDeleted) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kKey, false));
    EXPECT_FALSE(reg.HasCurrentKey());
    // Without an open key a write throws, since it has nowhere to go, while a read just gives its
    // default.
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    EXPECT_EQ(reg.ReadString("x", "def"), "def");

    ASSERT_TRUE(reg.OpenKey(kKey, true));
    EXPECT_EQ(reg.CurrentPath(), kKey);
    ASSERT_TRUE(reg.OpenKey("MRUs", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), kKey + "\\MRUs");
    reg.WriteString("Level File 00", "a.zb2");
    ASSERT_TRUE(reg.OpenKey("\\" + kKey + "\\Empty", true));  // from the root

    {
        // A key without values survives on disk.
        QTemporaryDir fresh;
        // reg is still open on Empty, so making a key reaches the disk without waiting for the key
        // to be closed.
        ReopenFromDisk(fresh);
        TRegistry other;
        EXPECT_TRUE(other.KeyExists(kKey + "\\Empty"));
        ASSERT_TRUE(other.OpenKey(kKey, false));
        std::vector<std::string> keys = other.GetKeyNames();
        std::sort(keys.begin(), keys.end());
        // Only the direct children are listed, by their last part and not by their whole path.
        EXPECT_EQ(keys, (std::vector<std::string>{"Empty", "MRUs"}));
        // Back to the first file, which the deletions below work on.
        UseFolders(isolated.UserFolder(), isolated.MachineFolder());
    }

    reg.CloseKey();
    // With no key open, a path without a leading backslash counts from the root. The value inside
    // does not prevent the deletion, and a second attempt returns false because nothing is left.
    EXPECT_TRUE(reg.DeleteKey(kKey + "\\MRUs"));
    EXPECT_FALSE(reg.KeyExists(kKey + "\\MRUs"));
    EXPECT_FALSE(reg.DeleteKey(kKey + "\\MRUs"));
    EXPECT_TRUE(reg.KeyExists(kKey));
    // Empty still exists below this key and goes with it.
    EXPECT_TRUE(reg.DeleteKey(kKey));
    EXPECT_FALSE(reg.KeyExists(kKey));
    EXPECT_TRUE(reg.KeyExists("Software"));  // its parent stays, as created
}

TEST_F(SettingsStoreTest, ValuesAreListedAndDeletedByTheirExactNames) {
    TRegIniFile ini(kKey);
    ini.WriteString("", "ScoreBar X", "1");
    ini.WriteString("", "100%/done", "2");
    // The empty name is a value like others, the key's default one: it is listed, read and deleted
    // by that name.
    ini.WriteString("", "", "default value");
    EXPECT_TRUE(ini.ValueExists("", "ScoreBar X"));
    EXPECT_FALSE(ini.ValueExists("", "ScoreBar"));
    // Names are compared with their case, and above, a mere beginning of a name does not match.
    EXPECT_FALSE(ini.ValueExists("", "scorebar x"));
    std::vector<std::string> names = ini.ReadSection("");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "100%/done", "ScoreBar X"}));
    EXPECT_EQ(ini.ReadString("", "", "x"), "default value");

    // On the INI view DeleteKey removes one value of a section. On TRegistry the same name removes
    // a whole key with what is below it.
    ini.DeleteKey("", "100%/done");
    EXPECT_FALSE(ini.ValueExists("", "100%/done"));
    EXPECT_TRUE(ini.ValueExists("", "ScoreBar X"));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_TRUE(reg.DeleteValue("ScoreBar X"));
    EXPECT_FALSE(reg.DeleteValue("ScoreBar X"));
    // reg sees what ini deleted, as both work on the same settings.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{""}));
    EXPECT_TRUE(reg.DeleteValue(""));
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_TRUE(reg.KeyExists("\\" + kKey));  // the key outlives its last value

    ini.WriteString("Wavefiles", "Wavefile 00", "a");
    ini.EraseSection("Wavefiles");
    EXPECT_FALSE(ini.ValueExists("Wavefiles", "Wavefile 00"));
    EXPECT_TRUE(ini.ReadSections().empty());
}

TEST_F(SettingsStoreTest, TheMachineScopeIsSeparateAndHoldsDefaultValues) {
    const std::string command = "\\SOFTWARE\\Classes\\Zorbin2SavedGame\\shell\\open\\command";
    {
        TRegistry machine(rkLocalMachine);
        ASSERT_TRUE(machine.OpenKey(command, true));
        machine.WriteString("", "/usr/games/zorbin2");
    }
    TRegistry reg;
    // A store made without a scope works on the user's file, where the machine's key does not
    // exist. SetRootKey then moves the same object to the other scope.
    EXPECT_FALSE(reg.KeyExists(command));
    reg.SetRootKey(rkLocalMachine);
    ASSERT_TRUE(reg.OpenKey(command, false));
    EXPECT_EQ(reg.ReadString(""), "/usr/games/zorbin2");
    // The percent sign and the quotes are part of the value and have to come back unchanged,
    // although both have a meaning in the file.
    reg.WriteString("", reg.ReadString("") + " \"%1\"");
    TRegistry again(rkLocalMachine);
    ASSERT_TRUE(again.OpenKey(command, false));
    EXPECT_EQ(again.ReadString(""), "/usr/games/zorbin2 \"%1\"");
}

TEST_F(SettingsStoreTest, AnUnwritableMachineScopeFailsQuietlyAndTheUsersOnceARun) {
    std::vector<std::string> reports;
    SetSettingsWriteFailureReporter([&](const std::string& m) { reports.push_back(m); });
    // Not even root can make folders in /proc.
    UseFolders("/proc/zorbin2-none", "/proc/zorbin2-none");
    TRegistry machine(rkLocalMachine);
    EXPECT_FALSE(machine.OpenKey("\\SOFTWARE\\Classes", true));
    EXPECT_FALSE(machine.CreateKey("SOFTWARE"));
    TRegIniFile machineIni("SOFTWARE", rkLocalMachine);
    EXPECT_NO_THROW(machineIni.WriteString("", "x", "y"));
    EXPECT_EQ(machineIni.ReadString("", "x", "none"), "none");
    // Three failures in the machine's scope have given no report. The user's scope below reports
    // the first failed write and stays silent on the second.
    EXPECT_TRUE(reports.empty());

    TRegIniFile ini(kKey);
    // The constructor does not throw when its key cannot be made. The object stays usable: reads
    // give defaults, and writes go nowhere.
    EXPECT_FALSE(ini.IsOpen());
    EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 4);
    EXPECT_NO_THROW(ini.WriteInteger("", "TickVal", 5));
    EXPECT_NO_THROW(ini.WriteString("Wavefiles", "Wavefile 00", "a.wav"));
    EXPECT_EQ(ini.ReadInteger("", "TickVal", 4), 4);
    ASSERT_EQ(reports.size(), 1u);
    // The message names the first setting that failed and the file. Only this beginning is
    // compared, so text may follow it.
    EXPECT_EQ(reports[0].rfind("Unable to write the setting \"TickVal\" to /proc/zorbin2-none/Zorbin 2/Zorbin 2.ini.", 0), 0u)
        << reports[0];
    SetSettingsWriteFailureReporter(nullptr);
}

// As on a full disk: a rewrite of the settings file cut short by the file-size limit, for files
// smaller and larger than a write buffer, is reported once and leaves the file byte for byte as
// it was and nothing beside it; with room again the next write lands. The rewrites: a key made,
// and a value whose write waits while events are handled and another store object is made
// (either of which would have QSettings sync the file by itself).
TEST_F(SettingsStoreTest, AWriteThatFailsPartWayIsReportedAndKeepsTheOldFile) {
    // Event handling, and with it the sync that QSettings would start by itself, needs an
    // application object.
    TestApp();
    const QString file = QFile::decodeName(SettingsFileName(rkCurrentUser).c_str());
    const auto bytes = [&] {
        QFile f(file);
        // The placeholder keeps a missing file apart from an empty one in the comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const struct {
        int Values;
        rlim_t Limit;
    } cases[] = {{20, SmallFileLimit}, {400, SmallFileLimit}, {400, LargeFileLimit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Values << " values, limit " << c.Limit);
        {
            TRegIniFile ini(kKey);
            for (int i = 0; i < c.Values; ++i) ini.WriteString("MRUs", "Level File " + std::to_string(i), std::string(30, 'a'));
        }
        const QByteArray old = bytes();
        // The old file has to be larger than the limit, or a rewrite of about the same size would
        // not be cut short and the case would test nothing.
        ASSERT_GT(old.size(), static_cast<qsizetype>(c.Limit));
        std::vector<std::string> reports;
        SetSettingsWriteFailureReporter([&](const std::string& m) { reports.push_back(m); });
        {
            // Declared before the two stores and so destroyed after them: what they write when
            // they go still meets the limit.
            const TFileSizeLimit cut(c.Limit);
            TRegIniFile ini(kKey);
            ini.WriteInteger("", "TickVal", 9);
            // Delivers the events waiting now, among them a sync request from QSettings if there
            // were one.
            QCoreApplication::sendPostedEvents();
            TRegistry reg;
            EXPECT_FALSE(reg.OpenKey("\\" + kKey + "\\Joy", true));
        }
        EXPECT_EQ(bytes(), old);
        // Hidden files are listed too, so a leftover temporary whose name starts with a dot would
        // show.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zorbin 2.ini"});
        // Making the key Joy fails as well, but the one report is about the value.
        EXPECT_EQ(reports.size(), 1u);
        for (const std::string& report : reports)
            EXPECT_EQ(report.rfind("Unable to write the setting \"TickVal\" to ", 0), 0u) << report;
        {
            TRegIniFile ini(kKey);
            ini.WriteInteger("", "TickVal", 9);
        }
        QTemporaryDir fresh;
        ReopenFromDisk(fresh);
        EXPECT_EQ(TRegIniFile(kKey).ReadInteger("", "TickVal", 0), 9);
        // The last of the old values, number 19 or 399, is read to show that the successful
        // rewrite kept them along with the new one.
        EXPECT_EQ(TRegIniFile(kKey).ReadString("MRUs", "Level File " + std::to_string(c.Values - 1), ""), std::string(30, 'a'));
        // Has to come before fresh is removed at the end of the round. The file is then deleted so
        // that the next case builds its own from nothing.
        UseFolders(isolated.UserFolder(), isolated.MachineFolder());
        ASSERT_TRUE(QFile::remove(file));
    }
    SetSettingsWriteFailureReporter(nullptr);
}

}  // namespace

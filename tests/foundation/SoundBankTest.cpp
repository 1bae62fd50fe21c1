/*
 * Checks the wave objects and the seven slots that hold them, then LoadWaves, which fills the
 * global Waves from the package in ProgramDir or from custom files. Waves, ProgramDir and the
 * message box recorder are shared by the whole process, so they are set before a load and put back
 * afterwards. Waves is emptied while the mixer that its handles belong to still exists. A failed
 * load shows in two places: the texts caught by the recorder and a Handle of 0. The last test
 * plays a wave from the real package and measures the sound written to a file.
 */
#include <gtest/gtest.h>

#include "SoundBank.h"

TEST(WaveObject, ChannelSetterKeepsChannelsZeroToSeven) {
    // Values out of range are ignored and not cut down to the nearest channel: the 9 given here
    // leaves the channel at 0, and after 7 both 8 and -1 leave 7.
    TWaveObject w(9, 3);
    EXPECT_EQ(w.Channel(), 0);
    EXPECT_EQ(w.Flags, 3u);
    EXPECT_EQ(w.Handle, 0u);
    w.SetChannel(7);
    EXPECT_EQ(w.Channel(), 7);
    w.SetChannel(8);
    EXPECT_EQ(w.Channel(), 7);
    w.SetChannel(-1);
    EXPECT_EQ(w.Channel(), 7);
}

TEST(WaveArrayWrapper, SlotsZeroToSix) {
    TWaveArrayWrapper waves;
    EXPECT_EQ(waves.GetWave(0), nullptr);
    // w is kept as a plain pointer for comparing; from SetWave on, the slot owns the object.
    auto* w = new TWaveObject(2, 0);
    waves.SetWave(6, std::unique_ptr<TWaveObject>(w));
    EXPECT_EQ(waves.GetWave(6), w);
    waves.SetWave(7, std::make_unique<TWaveObject>(1, 0)); // stores nothing, frees the object
    EXPECT_EQ(waves.GetWave(7), nullptr);
    // The two ends differ: an index above 6 gives nullptr, while a negative one raises
    // ERangeError, for reading as well as storing.
    EXPECT_EQ(waves.GetWave(1000), nullptr);
    EXPECT_THROW(waves.GetWave(-1), ERangeError);
    EXPECT_THROW(waves.SetWave(-1, nullptr), ERangeError);
    waves.FreeAll();
    EXPECT_EQ(waves.GetWave(6), nullptr);
}

// ---- LoadWaves

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "Globals.h"
#include "MessageBox.h"
#include "NoWait.h"
#include "PackageFixture.h"
#include "WaveFixture.h"

namespace {
// Seven small waves of different lengths, so each event's wave can be told by its size.
std::vector<uint8_t> TestWave(int32_t event) { return wavefixture::Wave16(std::vector<int16_t>(100 + 10 * event, 500)); }

// Starts like a wave file but holds no sound, so a check of the first letters alone would let it
// through.
const std::string kGarbage = "RIFF....WAVE but nothing a mixer could play";

// Gives each LoadWaves test a mixer on SDL's dummy driver, a program directory of its own and a
// list of the messages shown. Members are built in the order written, and that matters: Driver
// must set the variable before Mixer is created, and SavedProgramDir must be copied before SetUp
// changes ProgramDir.
class LoadWavesFixture : public ::testing::Test {
protected:
    wavefixture::ScopedEnv Driver{"SDL_AUDIODRIVER", "dummy"};
    QTemporaryDir Dir;
    std::string SavedProgramDir = ProgramDir;
    std::unique_ptr<TWaveMix> Mixer = TWaveMix::CreateConfigured({10, mcChannels | mcSamplingRate, 1, 11});
    std::vector<TMessageBoxCall> Messages;
    TWaveFileNames NoCustom{};

    void SetUp() override {
        // Waves outlives the fixture, so objects left from another test have to go first.
        Waves.FreeAll();
        // The closing slash is needed because file names are appended to ProgramDir directly.
        ProgramDir = Dir.path().toStdString() + "/";
        // Takes the place of the message box and answers mrOK. The lambda refers to this fixture,
        // so TearDown has to remove it before the fixture is destroyed.
        SetMessageBoxRecorder([this](const TMessageBoxCall& call) {
            Messages.push_back(call);
            return mrOK;
        });
        WritePackage({});
    }
    void TearDown() override {
        SetMessageBoxRecorder(nullptr);
        ProgramDir = SavedProgramDir;
        // TearDown runs before the members are destroyed, so the mixer is still there when the
        // waves are freed.
        Waves.FreeAll();
    }

    // The seven defaults in a "Sounds" folder, with broken ones replaced by text and missing ones
    // left out.
    void WritePackage(const std::vector<int32_t>& broken, const std::vector<int32_t>& missing = {}) {
        std::vector<TFixtureNode> files;
        for (int32_t e = 0; e < SoundEventCount; ++e) {
            // Tested before broken, so an event named in both lists is left out.
            if (std::find(missing.begin(), missing.end(), e) != missing.end()) continue;
            const bool bad = std::find(broken.begin(), broken.end(), e) != broken.end();
            TFixtureNode file = FixtureFile(WaveFileNames[e], kGarbage);
            if (!bad) file.Data = TestWave(e);
            files.push_back(file);
        }
        LayOutPackage({FixtureDir("Sounds", files)}).Save(ProgramDir + "Zorbin2.data");
    }
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = ProgramDir + name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : Messages) t.push_back(m.Text);
        return t;
    }
};

const std::string A_GhostMissing(const std::string& name) {
    return "Unable to load the custom wave file:\r\n" + name +
           "\r\nfor the sound event \"Eat Ghost\".\r\nLoading the default sound file instead.";
}
}  // namespace

TEST_F(LoadWavesFixture, DefaultsLoadWithoutAWord) {
    LoadWaves(Mixer.get(), NoCustom);
    EXPECT_TRUE(Messages.empty());
    for (int32_t e = 0; e < SoundEventCount; ++e) {
        const TWaveObject* w = Waves.GetWave(e);
        ASSERT_NE(w, nullptr) << e;
        EXPECT_NE(w->Handle, 0u);
        EXPECT_EQ(w->Channel(), e);
        EXPECT_EQ(w->Flags, 0u);
        EXPECT_EQ(w->Loops, 0);
    }
    // One wave for each of the seven events; slot 7 is the first one past them.
    EXPECT_EQ(Mixer->WaveCount(), 7u);
    EXPECT_EQ(Waves.GetWave(7), nullptr);
}

TEST_F(LoadWavesFixture, MessagesWordForWord) {
    const std::string missing = ProgramDir + "no such file.wav";
    const std::string notWave = File("notes.txt", std::vector<uint8_t>(kGarbage.begin(), kGarbage.end()));

    struct Case {
        const char* Name;
        std::vector<int32_t> BrokenDefaults;
        std::string Custom; // for "Eat Ghost"
        std::vector<std::string> Expected;
        bool Loaded;
    } cases[] = {
        {"missing custom file", {}, missing, {A_GhostMissing(missing)}, true},
        {"custom file not a wave",
         {},
         notWave,
         {"There was an error loading the custom wave file:\r\n" + notWave +
          "\r\nfor the sound event \"Eat Ghost\".\r\nLoading the default sound file instead."},
         true},
        {"broken default",
         {seEatGhost},
         "",
         {"There was an error loading the default wave file (Ghost.wav) \r\n"
          "for the sound event \"Eat Ghost\".\r\n\r\n"
          "This is most likely because of some weird sound card incompatability,\r\n"
          "not because the sound file is missing (the sound files are all stored\r\n"
          "in the \"Zorbin2.Data\" file, and if that were missing, you wouldn't\r\n"
          "have gotten this far in the first place)."},
         false},
        // The default's failure is the default's: reported once, as such.
        {"missing custom file, broken default",
         {seEatGhost},
         missing,
         {A_GhostMissing(missing),
          "There was an error loading the default wave file (Ghost.wav) \r\n"
          "for the sound event \"Eat Ghost\".\r\n\r\n"
          "This is most likely because of some weird sound card incompatability,\r\n"
          "not because the sound file is missing (the sound files are all stored\r\n"
          "in the \"Zorbin2.Data\" file, and if that were missing, you wouldn't\r\n"
          "have gotten this far in the first place)."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        // Without this, a wave loaded by the case before could still be in the slot and hide a
        // failure.
        Waves.FreeAll();
        WritePackage(c.BrokenDefaults);
        TWaveFileNames names{};
        names[seEatGhost] = c.Custom;
        const TWaveFileNames before = names;
        LoadWaves(Mixer.get(), names);
        EXPECT_EQ(names, before); // the caller's settings stay
        EXPECT_EQ(Texts(), c.Expected);
        for (const auto& m : Messages) {
            EXPECT_EQ(m.Icon, miInformation);
            EXPECT_EQ(m.Buttons, mbOK);
            EXPECT_EQ(m.Caption, ApplicationTitle());
        }
        const TWaveObject* ghost = Waves.GetWave(seEatGhost);
        // Even when both the custom file and the default fail, the slot gets an object with its
        // channel set and a Handle of 0. A pointer that is not null therefore does not mean a wave
        // that can be played; Handle tells.
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->Handle != 0, c.Loaded);
        EXPECT_EQ(ghost->Channel(), seEatGhost);
        for (int32_t e : {seEatBall, seGubDying}) EXPECT_NE(Waves.GetWave(e)->Handle, 0u); // the others load
    }
}

TEST_F(LoadWavesFixture, AGoodCustomFileIsUsed) {
    WritePackage({seTeleport}); // a broken default would speak up if it were read
    TWaveFileNames names{};
    names[seTeleport] = File("mine.wav", TestWave(3));
    LoadWaves(Mixer.get(), names);
    EXPECT_TRUE(Messages.empty());
    EXPECT_NE(Waves.GetWave(seTeleport)->Handle, 0u);
}

// Only a regular file of at most 64 MiB is read as a custom wave; anything else is what a file
// that cannot be read is: message A and the default. Nothing waits for a FIFO's writer, and
// nothing reads a device or a huge file into memory.
TEST_F(LoadWavesFixture, ACustomWaveThatIsNoRegularFileOrTooLargeIsMessageAAndTheDefault) {
    const std::string fifo = ProgramDir + "fifo.wav";
    // A FIFO without a writer: opening one for reading in the normal blocking way would wait until
    // a writer comes.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Begins with a good wave, so its size, one byte over 64 MiB (67108864), is the only ground
    // for turning it down.
    const std::string huge = File("huge.wav", TestWave(seEatGhost));
    std::filesystem::resize_file(huge, (uintmax_t{64} << 20) + 1);  // sparse: no disk taken
    const std::string justFits = File("fits.wav", TestWave(seEatGhost));
    for (const std::string& name : {fifo, std::string("/dev/zero"), ProgramDir, huge}) {
        SCOPED_TRACE(name);
        Messages.clear();
        Waves.FreeAll();
        TWaveFileNames names{};
        names[seEatGhost] = name;
        EXPECT_FALSE(WaitedOnFifo(fifo, [&] { LoadWaves(Mixer.get(), names); }));
        EXPECT_EQ(Texts(), std::vector<std::string>{A_GhostMissing(name)});
        ASSERT_NE(Waves.GetWave(seEatGhost), nullptr);
        EXPECT_NE(Waves.GetWave(seEatGhost)->Handle, 0u);
    }
    // A wave of exactly the cap is still read; what follows its samples is not played.
    std::filesystem::resize_file(justFits, uintmax_t{64} << 20);
    // The last pass of the loop left its message behind.
    Messages.clear();
    TWaveFileNames names{};
    names[seEatGhost] = justFits;
    LoadWaves(Mixer.get(), names);
    EXPECT_TRUE(Messages.empty());
    EXPECT_NE(Waves.GetWave(seEatGhost)->Handle, 0u);
}

TEST_F(LoadWavesFixture, ReloadingReplacesAndClosesTheOldWaves) {
    LoadWaves(Mixer.get(), NoCustom);
    std::array<TWaveHandle, SoundEventCount> first{};
    // Handles are copied as numbers, because loading again replaces the objects they were read
    // from.
    for (int32_t e = 0; e < SoundEventCount; ++e) first[e] = Waves.GetWave(e)->Handle;
    const TWaveObject* dyingBefore = Waves.GetWave(seGubDying);

    // Die.wav gone from the package: that event keeps its old object and wave.
    WritePackage({}, {seGubDying});
    LoadWaves(Mixer.get(), NoCustom);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Waves.GetWave(seGubDying), dyingBefore);
    EXPECT_EQ(Waves.GetWave(seGubDying)->Handle, first[seGubDying]);
    for (int32_t e = 0; e < SoundEventCount; ++e) {
        if (e == seGubDying) continue;
        EXPECT_NE(Waves.GetWave(e)->Handle, first[e]) << e;
    }
    // Six waves were replaced. If the old ones had stayed open, the mixer would now hold 7 + 6 =
    // 13.
    EXPECT_EQ(Mixer->WaveCount(), 7u); // the replaced waves left the mixer
}

TEST_F(LoadWavesFixture, NoMixerOrNoPackageLeavesTheWavesAlone) {
    // The slots are still empty from SetUp, so without a mixer nothing is filled in, not even an
    // object with a Handle of 0.
    LoadWaves(nullptr, NoCustom);
    EXPECT_EQ(Waves.GetWave(0), nullptr);

    LoadWaves(Mixer.get(), NoCustom);
    const TWaveObject* kept = Waves.GetWave(seEatBall);
    std::filesystem::remove(ProgramDir + "Zorbin2.data");
    // With the package gone the call stays silent and keeps the object and the seven waves from
    // the load before.
    LoadWaves(Mixer.get(), NoCustom);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Waves.GetWave(seEatBall), kept);
    EXPECT_EQ(Mixer->WaveCount(), 7u);
}

// The real package's "Die.wav" through SDL's disk driver: the captured output is the tune.
TEST(SoundBankPackage, DieWavPlaysThroughTheDiskDevice) {
    const std::string saved = ProgramDir;
    ProgramDir = std::string(ZORBIN2_BUILD_DIR) + "/";
    // The process ID keeps runs at the same time from writing to one file. A file left from before
    // is removed, so that old sound cannot be measured.
    const auto capture = std::filesystem::temp_directory_path() / ("zorbin2-die-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(capture);
    std::vector<TMessageBoxCall> messages;
    SetMessageBoxRecorder([&messages](const TMessageBoxCall& call) {
        messages.push_back(call);
        return mrOK;
    });
    {
        // Both variables must be set before the mixer is made. Locals are destroyed in reverse
        // order, so at the end of the block the mixer goes first and the variables after it, and
        // all that happens before the capture is read.
        wavefixture::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        wavefixture::ScopedEnv file("SDL_DISKAUDIOFILE", capture.string());
        auto mixer = TWaveMix::CreateConfigured({10, mcChannels | mcSamplingRate, 1, 11});
        mixer->SetChannels(255);
        Waves.FreeAll();
        LoadWaves(mixer.get(), TWaveFileNames{});
        ASSERT_NE(Waves.GetWave(seGubDying), nullptr);
        const TWaveObject& die = *Waves.GetWave(seGubDying);
        ASSERT_NE(die.Handle, 0u);
        mixer->SetActivated(true);
        mixer->Play(die.Channel(), die.Handle, die.Flags, die.Loops);
        // Playing goes on in the background, so the test has to wait for sound to reach the file
        // before it switches the mixer off.
        std::this_thread::sleep_for(std::chrono::milliseconds(1800));
        mixer->SetActivated(false);
        // Done inside the block, while the mixer exists. die refers to an object in Waves and must
        // not be used after this.
        Waves.FreeAll();
    }
    // The recorder refers to the local messages, so it must be gone before the test returns.
    SetMessageBoxRecorder(nullptr);
    ProgramDir = saved;
    EXPECT_TRUE(messages.empty());

    std::ifstream in(capture, std::ios::binary);
    // The extra brackets keep this from being read as a function declaration.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(capture);
    // At least 11025 samples of two bytes each; with fewer the figures below would say little.
    ASSERT_GE(raw.size(), 2u * 11025);
    int peak = 0, loud = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Samples are joined low byte first: D0 07 is 0x07D0 = 2000. The casts to uint8_t matter
        // where char is signed, as D0 would otherwise become -48 and its sign bits would overwrite
        // the high byte. The outer cast gives the sample its sign back: 00 80 becomes -32768.
        const int s = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        // s is an int, so even abs(-32768) = 32768 fits, and it then fails the clipping check
        // below.
        peak = std::max(peak, std::abs(s));
        if (std::abs(s) > 2000) ++loud;
    }
    EXPECT_GT(peak, 8000);
    // 11025 / 4 is 2756, so more samples than that must be above 2000 in size.
    EXPECT_GT(loud, 11025 / 4); // a tune of more than a second, not a click
    EXPECT_LT(peak, 32767);     // and not clipped
}

/*
 * Tests sound mixing at three levels. TMixCore is driven by hand, pulling samples from its
 * channels and comparing them exactly, with no device or clock involved. ConvertWave is fed wave
 * files built in memory, both sound ones and ones with damaged headers, and must return samples or
 * throw EWaveMixError. TWaveMix is then run on SDL's dummy and disk drivers, chosen through
 * environment variables before creation, and is taken through opening waves, setting channels,
 * claiming the device, playing and releasing it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own hooks, called on every allocation and release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

#include "WaveFixture.h"
#include "WaveMix.h"

using namespace wavefixture;

namespace {
TWaveSamples Constant(int16_t value, size_t n) { return TWaveSamples(n, value); }

// The buffer starts filled with 12345, so an expected 0 proves that Mix wrote silence and did not
// merely leave the samples untouched.
std::vector<int16_t> MixOut(TMixCore& core, size_t n) {
    std::vector<int16_t> out(n, 12345);
    core.Mix(out.data(), n);
    return out;
}

std::vector<int16_t> Sine(double freq, double rate, size_t n, double amplitude) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * freq * static_cast<double>(i) / rate)));
    return s;
}

// Rising zero crossings per second: the pitch of a converted tone.
double Pitch(const TWaveSamples& s, double rate) {
    // Each upward crossing marks one period, so crossings divided by the duration give the
    // frequency: 220 crossings in 5512 samples at 11025 Hz come to about 440.
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings * rate / static_cast<double>(s.size());
}
}  // namespace

TEST(MixCore, ChannelsSumWithSaturation) {
    struct Case {
        int16_t A, B, Sum;
    } cases[] = {{1000, 2000, 3000}, {20000, 20000, 32767}, {-20000, -20000, -32768}, {30000, -30000, 0}};
    // A new core for each pair keeps leftovers of one case out of the next. 20000 + 20000 is
    // 40000, beyond the 16-bit range, and must stop at 32767 where a wrapped sum would turn
    // negative.
    for (const Case& c : cases) {
        TMixCore core;
        const TWaveSamples a = Constant(c.A, 4), b = Constant(c.B, 4);
        core.Play(0, &a);
        core.Play(5, &b);
        const auto out = MixOut(core, 4);
        for (int16_t s : out) EXPECT_EQ(s, c.Sum) << c.A << " + " << c.B;
    }
}

TEST(MixCore, QueuedWaveStartsWhenTheFirstEnds) {
    TMixCore core;
    const TWaveSamples a = Constant(100, 3), b = Constant(200, 3);
    EXPECT_TRUE(core.Play(2, &a));
    EXPECT_TRUE(core.Play(2, &b));
    // Two calls, so the hand-over falls inside the second buffer.
    EXPECT_EQ(MixOut(core, 2), (std::vector<int16_t>{100, 100}));
    // The first call took two of the three 100s, so this one starts with the last, runs straight
    // into the three 200s without a gap, and ends in silence.
    EXPECT_EQ(MixOut(core, 6), (std::vector<int16_t>{100, 200, 200, 200, 0, 0}));
    EXPECT_FALSE(core.Busy(2));
}

TEST(MixCore, LoopsRepeatTheWave) {
    TMixCore core;
    const TWaveSamples a{1, 2};
    // The count is of repeats after the first pass: 2 gives three passes, six samples, and then a
    // 0.
    core.Play(0, &a, 2);
    EXPECT_EQ(MixOut(core, 7), (std::vector<int16_t>{1, 2, 1, 2, 1, 2, 0}));
}

TEST(MixCore, FlushStopsOnlyItsChannel) {
    TMixCore core;
    const TWaveSamples a = Constant(7, 100), b = Constant(1, 100);
    core.Play(1, &a);
    core.Play(1, &a);
    core.Play(3, &b);
    MixOut(core, 10);
    // Drops the playing wave and the queued one together; otherwise the second 7 would start and
    // the next mix would give 8s.
    core.Flush(1);
    EXPECT_FALSE(core.Busy(1));
    EXPECT_EQ(MixOut(core, 3), (std::vector<int16_t>{1, 1, 1}));
    core.FlushAll();
    EXPECT_EQ(MixOut(core, 2), (std::vector<int16_t>{0, 0}));
}

TEST(MixCore, QueueIsBounded) {
    TMixCore core;
    const TWaveSamples a = Constant(1, 1000);
    for (size_t i = 0; i < TMixCore::MaxQueuedWaves; ++i) EXPECT_TRUE(core.Play(4, &a));
    // A full queue refuses by returning false, and refused waves must not change the count checked
    // below.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(core.Play(4, &a));
    EXPECT_EQ(core.Queued(4), TMixCore::MaxQueuedWaves);
    // Once the playing wave ends there is room again.
    MixOut(core, 1000);
    EXPECT_TRUE(core.Play(4, &a));
}

TEST(MixCore, EmptyWaveAndForgottenWaveDoNotHoldTheChannel) {
    TMixCore core;
    const TWaveSamples empty, a = Constant(9, 10), b = Constant(4, 10);
    // With no samples to consume, 1000 loops of this wave must neither stall the mix nor delay
    // what is queued behind it.
    core.Play(0, &empty, 1000);
    core.Play(0, &a);
    core.Play(0, &b);
    // Forgetting a wave removes it from the queue before its samples may be destroyed, so b is the
    // first one heard.
    core.Forget(&a);
    EXPECT_EQ(MixOut(core, 2), (std::vector<int16_t>{4, 4}));
}

TEST(ConvertWave, SourceFormatsComeOutAt11025Mono16) {
    // 8-bit is unsigned around 128.
    const auto eight = ConvertWave(Wave8({0x80, 0xFF, 0x00, 0xC0}).data(), Wave8({0x80, 0xFF, 0x00, 0xC0}).size(), 11025);
    ASSERT_EQ(eight.size(), 4u);
    EXPECT_EQ(eight[0], 0);
    EXPECT_GT(eight[1], 32000);
    EXPECT_EQ(eight[2], -32768);
    // 0xC0 is 192, and (192 - 128) * 256 = 16384; the tolerance leaves room for the converter's
    // scaling.
    EXPECT_NEAR(eight[3], 16384, 300);

    const auto w16 = Wave16({100, -200, 32767, -32768});
    EXPECT_EQ(ConvertWave(w16.data(), w16.size(), 11025), (TWaveSamples{100, -200, 32767, -32768}));

    // Stereo frames become one mono sample each, the average of the two sides.
    const auto stereo = Wave16({1000, 3000, -4000, -2000}, 2);
    const auto mono = ConvertWave(stereo.data(), stereo.size(), 11025);
    ASSERT_EQ(mono.size(), 2u);
    EXPECT_NEAR(mono[0], 2000, 2);
    EXPECT_NEAR(mono[1], -3000, 2);

    // Other rates are resampled: the length scales with the rate, the pitch stays.
    struct Case {
        uint32_t Rate;
        bool EightBit;
    } rates[] = {{22050, false}, {44100, true}, {8000, false}};
    for (const Case& c : rates) {
        const auto tone = Sine(440, c.Rate, c.Rate / 2, 12000); // half a second
        std::vector<uint8_t> file;
        if (c.EightBit) {
            std::vector<uint8_t> bytes;
            // The shift keeps the high byte of the signed sample and 128 moves it to the unsigned
            // range: 12000 becomes 46 + 128 = 174, and -12000 becomes -47 + 128 = 81.
            for (int16_t s : tone) bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
            file = Wave8(bytes, 1, c.Rate);
        } else {
            file = Wave16(tone, 1, c.Rate);
        }
        const auto out = ConvertWave(file.data(), file.size(), 11025);
        EXPECT_NEAR(static_cast<double>(out.size()), 11025 / 2.0, 11025 * 0.02) << c.Rate;
        // In half a second one crossing more or less shifts the result by about 2 Hz, so 10 Hz
        // allows for a few lost at the edges.
        EXPECT_NEAR(Pitch(out, 11025), 440, 10) << c.Rate;
    }
}

TEST(ConvertWave, RefusesWhatIsNotAWholeWave) {
    const auto good = Wave16(std::vector<int16_t>(100, 5));
    auto lyingData = good;
    lyingData[40] = 0xF0; // the data chunk claims far more than the file holds
    auto lyingRiff = good;
    lyingRiff[4] = 0xFF; // so does the RIFF chunk
    lyingRiff[5] = 0xFF;
    auto lyingFmt = good;
    lyingFmt[16] = 0xFF; // and the format chunk
    lyingFmt[17] = 0xFF;
    // An odd number of bytes is cut off, so the data ends in the middle of a 16-bit sample.
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 51);
    const std::vector<uint8_t> header(good.begin(), good.begin() + 20);
    const std::string text = "This is not a wave file at all, just some text.";
    const std::vector<uint8_t> notWave(text.begin(), text.end());
    auto zeroRate = good;
    // These four bytes hold the sampling rate; a zero would otherwise become a divisor in the
    // resampling ratio.
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
    // 4 KB at 2 Hz would become 22 million samples at 11,025 Hz, and far more at a rate of 1 Hz.
    const auto crawl = Wave16(std::vector<int16_t>(2048, 7), 1, 2);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"lying data", lyingData}, {"lying riff", lyingRiff}, {"lying fmt", lyingFmt}, {"truncated", truncated},
        {"header only", header},   {"text", notWave},         {"zero rate", zeroRate},
        {"hours of sound at 2 Hz", crawl}};
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(ConvertWave(bytes.data(), bytes.size(), 11025), EWaveMixError) << name;
    EXPECT_THROW(ConvertWave(nullptr, 0, 11025), EWaveMixError);
    // The unedited file still converts, so the refusals above come from the edits and not from the
    // fixture.
    EXPECT_EQ(ConvertWave(good.data(), good.size(), 11025).size(), 100u);
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
// Atomic because the hook runs on whichever thread allocates. The flag limits recording to the
// conversion under test, leaving out the building of cases.
std::atomic<bool> RecordingAllocations{false};
std::atomic<size_t> LargestAllocation{0};
void NoteAllocation(const volatile void*, size_t size) {
    if (!RecordingAllocations) return;
    size_t seen = LargestAllocation;
    // A failed exchange reloads seen with the current maximum, so the loop ends once this size is
    // stored or a larger one is already there.
    while (size > seen && !LargestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void NoteFree(const volatile void*) {}
}  // namespace
#endif

// A chunk's length is a claim: a small file claiming half a gigabyte must be refused before any
// memory is taken for the claim (SDL's reader takes the claimed size first and finds the file
// truncated only after).
TEST(ConvertWave, AChunkClaimingMoreThanTheFileTakesNoMemoryForTheClaim) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counts allocations through the address sanitizer's hooks";
#else
    // Static, so repeated runs of the test in one process install the hooks once.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
    ASSERT_NE(installed, 0);
    const auto good = Wave16(std::vector<int16_t>(200, 5));
    // Works on its own copy, leaving good intact, and writes the length low byte first: 0x200007C2
    // becomes C2 07 00 20.
    auto claim = [](std::vector<uint8_t> bytes, size_t at, uint32_t length) {
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(length >> (8 * i));
        return bytes;
    };
    const std::vector<uint8_t> headerless(good.begin() + 8, good.end());  // "WAVE" first, no RIFF header
    // In the first case the two claims agree, the RIFF length being the data length plus the 36
    // header bytes between them, so comparing one with the other cannot expose the lie. Without
    // the 8-byte RIFF header, the data length moves from offset 40 to 32.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"data chunk and RIFF chunk", claim(claim(good, 40, 0x200007C2u), 4, 0x200007E6u)},
        {"data chunk", claim(good, 40, 0x200007C2u)},
        {"RIFF chunk", claim(good, 4, 0x7FFFFFF0u)},
        {"format chunk", claim(good, 16, 0x40000000u)},
        {"data chunk of a form without its RIFF header", claim(headerless, 32, 0x200007C2u)},
    };
    for (const auto& [name, bytes] : cases) {
        LargestAllocation = 0;
        RecordingAllocations = true;
        EXPECT_THROW(ConvertWave(bytes.data(), bytes.size(), 11025), EWaveMixError) << name;
        RecordingAllocations = false;
        // The limit is 1 MiB, well above what a 444-byte file needs and far below the smallest
        // claim.
        EXPECT_LT(LargestAllocation.load(), size_t{1} << 20) << name;
    }
    EXPECT_EQ(ConvertWave(good.data(), good.size(), 11025).size(), 200u);
#endif
}

TEST(WaveMix, ConfigurationIsChecked) {
    // SDL reads this variable when audio starts, so it must be set before the mixer is created.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TMixConfig stereo{10, mcChannels | mcSamplingRate, 2, 11};
    EXPECT_THROW(TWaveMix::CreateConfigured(stereo), EWaveMixError);
    TMixConfig oddRate{10, mcSamplingRate, 1, 16};
    EXPECT_THROW(TWaveMix::CreateConfigured(oddRate), EWaveMixError);
    TMixConfig fast{10, mcSamplingRate, 1, 44};
    EXPECT_EQ(TWaveMix::CreateConfigured(fast)->SampleRate(), 44100);
}

TEST(WaveMix, DummyDeviceClaimsAndReleases) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto mix = TWaveMix::CreateConfigured({10, mcChannels | mcSamplingRate, 1, 11});
    EXPECT_EQ(mix->SampleRate(), 11025);
    EXPECT_FALSE(mix->Activated());
    const auto file = Wave16(std::vector<int16_t>(2000, 1000));
    const TWaveHandle wave = mix->OpenWave(file.data(), file.size());
    EXPECT_NE(wave, 0u);

    EXPECT_THROW(mix->Play(0, wave), EWaveMixError); // no channel is open yet
    // After this call channels 0 and 7 accept waves, while 8 and -1 are refused further down.
    mix->SetChannels(255);
    mix->Play(0, wave); // released: dropped without error

    // The second round proves that a released device can be claimed again with the same wave
    // handle.
    for (int round = 0; round < 2; ++round) {
        mix->SetActivated(true);
        EXPECT_TRUE(mix->Activated());
        mix->SetActivated(true); // a second claim keeps the device
        mix->Play(0, wave);
        mix->Play(7, wave, wmClearQueue, 3);
        mix->FlushChannel(0);
        mix->FlushAllChannels();
        mix->SetActivated(false);
        EXPECT_FALSE(mix->Activated());
    }
    EXPECT_THROW(mix->Play(8, wave), EWaveMixError);
    EXPECT_THROW(mix->Play(-1, wave), EWaveMixError);
    EXPECT_THROW(mix->Play(1, wave + 1), EWaveMixError);
    EXPECT_THROW(mix->FlushChannel(8), EWaveMixError);
    mix->CloseWave(wave);
    EXPECT_EQ(mix->WaveCount(), 0u);
    EXPECT_THROW(mix->Play(1, wave), EWaveMixError);
    const auto bad = std::string("RIFF");
    EXPECT_THROW(mix->OpenWave(bad.data(), bad.size()), EWaveMixError);
}

TEST(WaveMix, NoDriverFailsCreation) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Caught by hand, since EXPECT_THROW would not let the message be checked.
    try {
        TWaveMix::CreateConfigured({10, mcChannels | mcSamplingRate, 1, 11});
        FAIL() << "a mixer without a driver";
    } catch (const EWaveMixError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

TEST(WaveMix, DiskDriverCapturesTheMix) {
    const auto path = std::filesystem::temp_directory_path() / ("zorbin2-mix-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(path);
    {
        // The block destroys the mixer before the capture is read, so the file is complete by
        // then.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path.string());
        auto mix = TWaveMix::CreateConfigured({10, mcChannels | mcSamplingRate, 1, 11});
        mix->SetChannels(255);
        const auto tone = Wave16(Sine(600, 11025, 2205, 10000)); // 0.2 s
        const TWaveHandle wave = mix->OpenWave(tone.data(), tone.size());
        mix->SetActivated(true);
        mix->Play(3, wave);
        // Leaves 250 ms beyond the 0.2 s tone for device start and buffering.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        mix->SetActivated(false);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    ASSERT_GE(raw.size(), 2u * 2205);
    int peak = 0, loud = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Joins the bytes low first. Going through uint8_t stops a negative char from spreading
        // its sign over the high byte: F0 D8 gives 0xD8F0, which is -10000.
        const int s = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        peak = std::max(peak, std::abs(s));
        if (std::abs(s) > 5000) ++loud;
    }
    EXPECT_GE(peak, 9500);
    // A sine spends two thirds of its time above half its amplitude, about 1470 of 2205 samples.
    EXPECT_GT(loud, 1000); // most of the tone's 2205 samples, not a click
}

#pragma once
// Small RIFF WAVE images built in memory, for the tests of the mixer and of the sound bank.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace wavefixture {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A PCM wave with the given sample bytes (already in the file's layout).
inline std::vector<uint8_t> PcmWave(const std::vector<uint8_t>& sampleBytes, uint16_t bits, uint16_t channels,
                                    uint32_t rate) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + sampleBytes.size()));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(sampleBytes.size()));
    b.insert(b.end(), sampleBytes.begin(), sampleBytes.end());
    return b;
}

inline std::vector<uint8_t> Wave16(const std::vector<int16_t>& samples, uint16_t channels = 1, uint32_t rate = 11025) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) Put16(bytes, static_cast<uint16_t>(s));
    return PcmWave(bytes, 16, channels, rate);
}

inline std::vector<uint8_t> Wave8(const std::vector<uint8_t>& samples, uint16_t channels = 1, uint32_t rate = 11025) {
    return PcmWave(samples, 8, channels, rate);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : Name(name) {
        if (const char* old = std::getenv(name)) {
            Had = true;
            Old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (Had) setenv(Name.c_str(), Old.c_str(), 1);
        else unsetenv(Name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string Name, Old;
    bool Had = false;
};

}  // namespace wavefixture

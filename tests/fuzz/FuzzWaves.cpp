// libFuzzer target over custom wave files: the sound bank, SDL's wave reader and the mixer.
#include "WaveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunWaveFuzzInput(data, size);
    return 0;
}

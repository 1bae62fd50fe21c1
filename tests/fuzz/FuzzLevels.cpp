// libFuzzer target over level files: ".zb2" as the engine and the editor read it, ".zbl" as the
// editor imports it, and the levels built from them.
#include "LevelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunLevelFuzzInput(data, size);
    return 0;
}

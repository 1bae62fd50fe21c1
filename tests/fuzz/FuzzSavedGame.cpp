// libFuzzer target over saved games: the scrambled file and the record it holds.
#include "SavedGameFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunSavedGameFuzzInput(data, size);
    return 0;
}

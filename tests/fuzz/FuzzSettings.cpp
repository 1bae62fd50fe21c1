// libFuzzer target over the settings file: the settings, the key map and the high-score table.
#include "SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunSettingsFuzzInput(data, size);
    return 0;
}

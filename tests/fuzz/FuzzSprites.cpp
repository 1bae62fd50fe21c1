// libFuzzer target over sprite sheets through the sprite loader.
#include "SpriteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunSpriteFuzzInput(data, size);
    return 0;
}

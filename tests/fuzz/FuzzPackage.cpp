// libFuzzer target over the package reader, the block decoders and the Glyphet reader.
#include <cstddef>
#include <cstdint>

#include "PackageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunPackageFuzzInput(data, size);
    return 0;
}

/*
 * Supplies a millisecond count from the steady clock, cut to 32 bits, or from a replacement
 * function for as long as one is set.
 */
#include "TickCount.h"

#include <chrono>

namespace {
std::function<uint32_t()>& Source() {
    static std::function<uint32_t()> src;
    return src;
}
}  // namespace

uint32_t GetTickCount() {
    if (Source()) return Source()();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickCountSource(std::function<uint32_t()> source) { Source() = std::move(source); }

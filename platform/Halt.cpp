/*
 * Hands the exit code to the hook if one is set; otherwise flushes C streams and exits.
 */
#include "Halt.h"

#include <cstdio>
#include <cstdlib>

namespace {
THaltHook& Hook() {
    static THaltHook h;
    return h;
}
}  // namespace

void Halt(int32_t exitCode) {
    if (Hook()) return Hook()(exitCode);
    std::fflush(nullptr);
    std::exit(exitCode);
}

void SetHaltHook(THaltHook hook) { Hook() = std::move(hook); }

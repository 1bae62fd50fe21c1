#pragma once
// Ends the program at once with an exit code. Tests put a hook in its place (one that throws
// keeps the caller from going on); Halt returns only when a hook returns.
#include <cstdint>
#include <functional>

void Halt(int32_t exitCode);

// An empty function restores the real exit.
using THaltHook = std::function<void(int32_t exitCode)>;
void SetHaltHook(THaltHook hook);

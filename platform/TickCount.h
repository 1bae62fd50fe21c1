#pragma once
// Milliseconds from a monotonic clock as an unsigned 32-bit count (it wraps after ~49 days).
#include <cstdint>
#include <functional>

uint32_t GetTickCount();
// Tests drive time through their own source; an empty function restores the clock.
void SetTickCountSource(std::function<uint32_t()> source);

#pragma once
// The program-wide generator: seeded once at start, replaceable by a scripted source in tests.
#include <cstdint>
#include <functional>

void Randomize();                 // seeds from the clock
void RandSeed(uint32_t seed);     // a repeatable sequence
int32_t Random(int32_t n);        // 0 .. n-1; 0 when n <= 0
double Random();                  // [0, 1)

// A scripted source: given n (0 for the real-valued draw), returns the next draw. Random(n)
// takes the source's value modulo n; Random() takes it divided by 2^32. An empty function
// restores the generator.
using TRandomSource = std::function<uint32_t(int32_t n)>;
void SetRandomSource(TRandomSource source);

/*
 * Draws from one shared Mersenne Twister, or from a scripted source while one is set; reseeding
 * does not affect that source.
 */
#include "Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}
TRandomSource& Source() {
    static TRandomSource src;
    return src;
}
}  // namespace

void Randomize() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::random_device rd;
    Generator().seed(static_cast<uint32_t>(now) ^ rd());
}

void RandSeed(uint32_t seed) { Generator().seed(seed); }

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    // With n = 6 a source value of 20 gives 2.
    if (Source()) return static_cast<int32_t>(Source()(n) % static_cast<uint32_t>(n));
    std::uniform_int_distribution<int32_t> d(0, n - 1);
    return d(Generator());
}

double Random() {
    if (Source()) return Source()(0) / 4294967296.0;
    std::uniform_real_distribution<double> d(0.0, 1.0);
    double v = d(Generator());
    // Rounding can yield 1.0 in some libraries; the range excludes it.
    return v < 1.0 ? v : 0.0;
}

void SetRandomSource(TRandomSource source) { Source() = std::move(source); }

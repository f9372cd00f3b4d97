/*
 * Expands one seed into a two-word state and steps it for each 64-bit draw, which the other
 * methods scale down, so results depend on call order.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::reseed(uint64_t seed) {
    // splitmix advances seed by reference, so the two words differ.
    s_[0] = splitmix(seed);
    s_[1] = splitmix(seed);
}

uint64_t Random::nextU64() {
    // xoroshiro128+
    uint64_t s0 = s_[0], s1 = s_[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    s_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s_[1] = rotl(s1, 37);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly, so the largest result is 1 - 2^-24.
    return float(nextU64() >> 40) / float(1ull << 24);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since INT_MIN to INT_MAX overflows an int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(nextU64() % span));
}

float Random::range(float min, float max) {
    // Dividing by 2^24 - 1 lets the top draw reach max.
    return min + (max - min) * (float(nextU64() >> 40) / float((1ull << 24) - 1));
}

} // namespace engine

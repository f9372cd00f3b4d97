#pragma once
#include <cstdint>

namespace engine {

// The engine's seeded random source (splitmix64 seeding a xoshiro128+ style generator), so a run
// with the same seed draws the same numbers.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t nextU64();
    // Uniform in [0, 1).
    float value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float range(float min, float max);

private:
    uint64_t s_[2]{};
};

} // namespace engine

#pragma once
#include <cstdint>

namespace artgen {

// splitmix64: the only random source of the pipeline, so output depends on seeds alone.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next();
    // Uniform in [0, 1).
    double unit();
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform integer in [lo, hi].
    int between(int lo, int hi);
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state;
};

} // namespace artgen

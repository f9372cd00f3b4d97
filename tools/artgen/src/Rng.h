#pragma once
#include <cstdint>
#include <string>

namespace artgen {

// splitmix64: the only random source of the pipeline, so output depends on seeds alone.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    // FNV-1a of a text: the seed of whatever is drawn for that name.
    static uint64_t hash(const std::string& text);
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

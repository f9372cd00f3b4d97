/*
 * Hashes texts into seeds and draws numbers by stepping one 64-bit state, so each draw depends on
 * how many came before.
 */
#include "Rng.h"

namespace artgen {

uint64_t Rng::hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

uint64_t Rng::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::unit() {
    // 53 bits fill a double's precision exactly, keeping the result below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

} // namespace artgen

#pragma once
#include <cstdint>

namespace artgen {

// A colour with straight alpha, components 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgba hex(uint32_t rgb, double alpha = 1.0);
    Rgba mix(const Rgba& o, double t) const;
    Rgba darker(double t) const { return mix(Rgba{0, 0, 0, a}, t); }
    Rgba lighter(double t) const { return mix(Rgba{1, 1, 1, a}, t); }
    // Toward grey and a dusty brown: the worn look of furniture.
    Rgba worn() const;
    Rgba withAlpha(double alpha) const { return Rgba{r, g, b, alpha}; }
};

} // namespace artgen

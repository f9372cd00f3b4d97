/*
 * Unpacks 0xRRGGBB integers and blends colours channel by channel, alpha included.
 */
#include "Rgba.h"

namespace artgen {

Rgba Rgba::hex(uint32_t rgb, double alpha) {
    return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba Rgba::mix(const Rgba& o, double t) const {
    return Rgba{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgba Rgba::worn() const {
    const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
    Rgba dull{grey, grey, grey, a};
    // The grey copies this colour's alpha, so neither mix changes it.
    return mix(dull, 0.55).mix(Rgba{0.55, 0.47, 0.38, a}, 0.25);
}

} // namespace artgen

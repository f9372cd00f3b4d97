#pragma once
#include "Context.h"

#include <cairo.h>

namespace artgen {

// The application icon: a little house under a pink roof with a star, on a rounded sky tile. Drawn
// afresh at every size of the desktop's icon theme (icons/NxN.png), so small sizes stay crisp and lose
// the details they cannot show, and once for the window (packaged/Icon/appIcon.png).
class AppIconBuilder {
public:
    static constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
    static constexpr int windowSize = 128;

    explicit AppIconBuilder(const Context& context) : ctx(context) {}
    void build();
    // The icon at size x size pixels.
    static SurfacePtr draw(int size);

private:
    const Context& ctx;
};

} // namespace artgen

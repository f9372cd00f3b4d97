#pragma once
#include "Painter.h"
#include "Rng.h"

#include <cairo.h>
#include <string>

namespace artgen {

// Front-view furniture, rooms and garden pieces, drawn into a box (cairo y down).
// Style 0 with worn=true is the old, shabby look of a piece; styles 1.. are new looks.
class FurnitureArt {
public:
    struct Look {
        Rgba main, accent, wood, trim;
        int style = 0;
        bool worn = false;
        uint64_t seed = 1;
    };
    // The look of style `style` for a kind; style 0 is worn.
    static Look lookFor(const std::string& kind, int style);
    // Draws `kind` filling the box (x, y, w, h). Unknown kinds draw a crate.
    static void draw(cairo_t* cr, const std::string& kind, double x, double y, double w, double h,
                     const Look& look);

private:
    static void wornMarks(cairo_t* cr, double x, double y, double w, double h, const Look& look);
};

} // namespace artgen

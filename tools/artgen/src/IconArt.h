#pragma once
#include "Rgba.h"

#include <cairo.h>
#include <string>

namespace artgen {

// The UI's icons, each a list of shapes in a table, drawn in a square of a given side at the origin.
class IconArt {
public:
    // Draws icon `name` in the square (0, 0)..(side, side); an unknown name draws nothing.
    static void draw(cairo_t* cr, const std::string& name, double side);
    // The dark brown of the icons' outlines, which the rest of the UI art shares.
    static Rgba ink() { return Rgba::hex(0x5a3a2a); }
};

} // namespace artgen

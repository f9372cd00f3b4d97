#pragma once
#include "CairoHandles.h"
#include "FontSet.h"
#include "Rgba.h"

#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// Drawing helpers shared by every generator.
class Painter {
public:
    static SurfacePtr newSurface(int width, int height);
    static void set(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
    static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    static void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                         double rotationDeg = -90);
    static void heartPath(cairo_t* cr, double cx, double cy, double size);
    // Vertical linear gradient from top colour to bottom colour over [y0, y1], set as source.
    static void gradientV(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
    static void gradientH(cairo_t* cr, double x0, double x1, const Rgba& left, const Rgba& right);
    // Radial gradient around (cx, cy) from radius r0 to r1 through the stops, set as source.
    struct Stop {
        double offset;
        Rgba colour;
    };
    static void gradientRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
                               const std::vector<Stop>& stops);
    // Paints the whole clip with a radial gradient (glows, halos, vignettes).
    static void glow(cairo_t* cr, double cx, double cy, double r0, double r1, const std::vector<Stop>& stops);
    // Fills the current path with a radial gradient (rays that fade outwards).
    static void glowFill(cairo_t* cr, double cx, double cy, double r0, double r1,
                         const std::vector<Stop>& stops);
    // Fills the current path with colour c and strokes it a little darker, keeping the path cleared.
    static void fillStroke(cairo_t* cr, const Rgba& c, double lineWidth, double darken = 0.35);
    // A cloud of four puffs of radii rx, ry around (cx, cy), `spread` apart, every other one `rise` higher.
    static void cloud(cairo_t* cr, double cx, double cy, double spread, double rise, double rx, double ry,
                      const Rgba& c);
    // Soft round shadow under a thing standing or lying at (cx, cy).
    static void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
    // Glossy rounded button body with a darker lip below.
    static void button(cairo_t* cr, double x, double y, double w, double h, const Rgba& c,
                       double radius = -1);
    // Text centred at (cx, cy); outline drawn first when outlineWidth > 0.
    static void text(cairo_t* cr, const FontSet& fonts, const std::string& text, double cx, double cy,
                     double size, const Rgba& fill, bool bold = true, const Rgba& outline = Rgba{0, 0, 0, 0},
                     double outlineWidth = 0);
    // Text laid out in lines no wider than maxWidth, centred on cx, starting at top y; returns the height
    // used.
    static double textBlock(cairo_t* cr, const FontSet& fonts, const std::string& text, double cx,
                            double topY, double maxWidth, double size, const Rgba& fill, bool bold = false);
    // Box blur of an ARGB surface in place (three passes approximate a Gaussian).
    static void blur(cairo_surface_t* surface, int radius);
};

} // namespace artgen

#include "AppIconBuilder.h"

#include "Painter.h"
#include "Sketch.h"

#include <algorithm>
#include <string>

namespace artgen {

namespace {
using P = Painter;
} // namespace

SurfacePtr AppIconBuilder::draw(int size) {
    Drawing d(P::newSurface(size, size));
    cairo_t* cr = d.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Drawn on a 100-unit square; outlines never thinner than about a pixel.
    cairo_scale(cr, size / 100.0, size / 100.0);
    const double pixel = 100.0 / size;
    const bool small = size < 32;
    const double outline = std::max(pixel, small ? 3.0 : 2.2);

    // The tile: a warm sky, lighter at the top, with a thin darker rim.
    const double margin = small ? 1 : 4;
    P::roundedRect(cr, margin, margin, 100 - 2 * margin, 100 - 2 * margin, 22);
    P::gradientV(cr, margin, 100 - margin, Rgba::hex(0xffe7c2), Rgba::hex(0xffb86b));
    cairo_fill_preserve(cr);
    // Grass, inside the tile.
    cairo_save(cr);
    cairo_clip(cr);
    P::ellipse(cr, 50, 94, 56, 16);
    P::set(cr, Rgba::hex(0x7fc96a));
    cairo_fill(cr);
    cairo_restore(cr);
    P::roundedRect(cr, margin, margin, 100 - 2 * margin, 100 - 2 * margin, 22);
    P::set(cr, Rgba::hex(0xc9703a));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);

    // Walls, door and window.
    cairo_rectangle(cr, 25, 48, 50, 38);
    P::fillStroke(cr, Rgba::hex(0xfff4e4), outline);
    P::roundedRect(cr, 44, 62, 13, 24, 4);
    P::fillStroke(cr, Rgba::hex(0xb5654a), outline);
    if (!small) {
        cairo_rectangle(cr, 30, 56, 10, 10);
        P::fillStroke(cr, Rgba::hex(0x8fd3ff), outline * 0.8);
        cairo_rectangle(cr, 61, 56, 10, 10);
        P::fillStroke(cr, Rgba::hex(0x8fd3ff), outline * 0.8);
    }

    // The roof, as on the title, with its heart.
    using namespace sketch;
    Sketch{edgeOver(poly({15, 52, 50, 22, 85, 52}), vertical(22, 52, hex(0xff7a85), hex(0xd9435a)),
                    hex(0x8a2a3c), side(outline))}
        .draw(cr);
    if (!small) {
        P::heartPath(cr, 50, 40, 12);
        P::fillStroke(cr, Rgba::hex(0xffd23f), outline * 0.7);
    }

    // The star that restores it.
    P::starPath(cr, 77, 22, small ? 14 : 12, small ? 6.5 : 5, 5);
    P::fillStroke(cr, Rgba::hex(0xffd23f), outline);

    SurfacePtr s = d.finish();
    cairo_surface_flush(s.get());
    return s;
}

void AppIconBuilder::build() {
    for (int size : sizes) {
        std::string name = "icons/";
        name += std::to_string(size) + "x" + std::to_string(size) + ".png";
        ctx.out.writePng(name, draw(size).get());
    }
    ctx.out.writePng("packaged/Icon/appIcon.png", draw(windowSize).get());
}

} // namespace artgen

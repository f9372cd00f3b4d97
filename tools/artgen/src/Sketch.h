#pragma once
#include "Rgba.h"

#include <cairo.h>
#include <functional>
#include <initializer_list>
#include <vector>

namespace artgen {

// Pictures written as data: each step a shape and how it is painted, the shapes measured in units of the
// sketch's side (1 for plain pixels), drawn in order. The vocabulary is in namespace sketch.
namespace sketch {

// A length: side * base + side * k. Summed in that order, a point measured from another one (the middle,
// a row) lands on the same pixel as when it was worked out by hand.
struct Q {
    double k;
    double base = 0;
    Q(double fraction) : k(fraction) {} // NOLINT(google-explicit-constructor): plain fractions read best
    Q(double fraction, double from) : k(fraction), base(from) {}
    double of(double side) const { return side * base + side * k; }
};
// k of the side away from the middle, or from `from` of the side.
inline Q mid(double k) {
    return {k, 0.5};
}
inline Q at(double from, double k) {
    return {k, from};
}

inline Rgba hex(uint32_t rgb, double alpha = 1.0) {
    return Rgba::hex(rgb, alpha);
}

// A line width: a fraction of the side, or a multiple of the sketch's outline width.
struct Width {
    double k = 0;
    bool ofOutline = false;
    double of(double side, double outline) const { return ofOutline ? outline * k : side * k; }
};
inline Width line(double k) {
    return {k, true};
}
inline Width side(double k) {
    return {k, false};
}

// What fills a shape: a colour, or a gradient from one colour to another over from..to, top to bottom or
// left to right.
struct Fill {
    enum Kind { Solid, Vertical, Horizontal } kind = Solid;
    Rgba top;
    Rgba bottom{};
    Q y0 = 0, y1 = 0;
    Fill(const Rgba& c) : top(c) {} // NOLINT(google-explicit-constructor): a colour is the usual fill
    Fill(Kind k, Q from, Q to, const Rgba& first, const Rgba& second)
        : kind(k), top(first), bottom(second), y0(from), y1(to) {}
};
inline Fill vertical(Q y0, Q y1, const Rgba& top, const Rgba& bottom) {
    return {Fill::Vertical, y0, y1, top, bottom};
}
inline Fill horizontal(Q x0, Q x1, const Rgba& left, const Rgba& right) {
    return {Fill::Horizontal, x0, x1, left, right};
}

enum class Shape { Poly, Line, Segments, Ellipse, RoundRect, Rect, Arc, Wedge, Star, Whole, Custom };
enum class Paint {
    Add,        // only adds to the path; a later step paints it
    Fill,       // fill (the whole clip for Shape::Whole)
    Stroke,     // stroke in colour
    EdgeUnder,  // stroke the edge, then fill over its inner half
    EdgeOver,   // fill, then stroke the edge over it
    Cased,      // a coloured stroke over a wider one in the edge colour
    FillStroke, // Painter::fillStroke: the fill colour, its edge a little darker (round joins from then on)
};

struct Step {
    Shape shape;
    std::vector<Q> at;             // points, or x y w h (r), or cx cy r (rx ry), as the shape reads them
    double angle0 = 0, angle1 = 0; // arcs (radians); stars: angle0 is the first tip's angle in degrees
    int points = 5;                // stars
    std::function<void(cairo_t*, double)> custom; // Shape::Custom: traces, or draws, by itself
    Paint paint = Paint::Add;
    Fill fill{Rgba{}};
    Rgba edge{};
    Width width{}, edgeWidth{};
    double darken = 0.35; // FillStroke: how much darker the edge is than the fill
};

// Shapes.
Step poly(std::vector<Q> points);
Step polyline(std::vector<Q> points);
Step segments(std::vector<Q> ends); // x0 y0 x1 y1 for each
Step ellipse(Q cx, Q cy, Q rx, Q ry);
Step circle(Q cx, Q cy, Q r);
Step roundRect(Q x, Q y, Q w, Q h, Q r);
Step rect(Q x, Q y, Q w, Q h);
Step arc(Q cx, Q cy, Q r, double from, double to);
Step wedge(Q cx, Q cy, Q r, double from, double to);
Step star(Q cx, Q cy, Q outer, Q inner, int points = 5, double rotationDeg = -90);
Step whole();
// A step of its own: draw(cr, side) traces a path for the paint that follows, or paints by itself.
Step custom(std::function<void(cairo_t*, double)> draw);

// Paints.
Step fill(Step s, const Fill& f);
Step stroke(Step s, const Rgba& c, Width w);
Step edgeUnder(Step s, const Fill& f, const Rgba& edge, Width w);
Step edgeOver(Step s, const Fill& f, const Rgba& edge, Width w);
Step cased(Step s, const Rgba& c, Width w, const Rgba& casing, Width casingWidth);
Step fillStroke(Step s, const Rgba& c, double width, double darken = 0.35);

} // namespace sketch

class Sketch {
public:
    Sketch() = default;
    Sketch(std::initializer_list<sketch::Step> list) : steps(list) {}
    Sketch operator+(const Sketch& more) const;
    Sketch& operator+=(const Sketch& more);
    // Draws every step; widths given with sketch::line() are multiples of `outline`.
    void draw(cairo_t* cr, double side = 1, double outline = 1) const;

private:
    std::vector<sketch::Step> steps;
};

} // namespace artgen

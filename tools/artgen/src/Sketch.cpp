/*
 * Turns lists of steps, each a shape with a paint, into cairo drawing. The builders in namespace
 * sketch only fill in a Step; cairo is first touched in Sketch::draw(), which traces and then
 * paints each step in order. The context's current path links the steps: Paint::Add leaves it
 * standing, so further shapes join it until a later paint uses it up. Lengths stay fractions until
 * then, so one sketch can be drawn at different sizes.
 */
#include "Sketch.h"

#include "Painter.h"

#include <utility>

namespace artgen {

namespace sketch {

Step poly(std::vector<Q> points) {
    return {Shape::Poly, std::move(points)};
}
Step polyline(std::vector<Q> points) {
    return {Shape::Line, std::move(points)};
}
Step segments(std::vector<Q> ends) {
    return {Shape::Segments, std::move(ends)};
}
Step ellipse(Q cx, Q cy, Q rx, Q ry) {
    return {Shape::Ellipse, {cx, cy, rx, ry}};
}
Step circle(Q cx, Q cy, Q r) {
    return ellipse(cx, cy, r, r);
}
Step roundRect(Q x, Q y, Q w, Q h, Q r) {
    return {Shape::RoundRect, {x, y, w, h, r}};
}
Step rect(Q x, Q y, Q w, Q h) {
    return {Shape::Rect, {x, y, w, h}};
}
Step arc(Q cx, Q cy, Q r, double from, double to) {
    return {Shape::Arc, {cx, cy, r}, from, to};
}
Step wedge(Q cx, Q cy, Q r, double from, double to) {
    return {Shape::Wedge, {cx, cy, r}, from, to};
}
Step star(Q cx, Q cy, Q outer, Q inner, int points, double rotationDeg) {
    return {Shape::Star, {cx, cy, outer, inner}, rotationDeg, 0, points};
}
Step whole() {
    return {Shape::Whole, {}};
}
Step custom(std::function<void(cairo_t*, double)> draw) {
    Step s{Shape::Custom, {}};
    s.custom = std::move(draw);
    return s;
}

// The paint builders take a step by value and return the changed copy, so they wrap a shape call
// directly, as in fill(circle(...), colour).
Step fill(Step s, const Fill& f) {
    s.paint = Paint::Fill;
    s.fill = f;
    return s;
}
Step stroke(Step s, const Rgba& c, Width w) {
    s.paint = Paint::Stroke;
    s.edge = c;
    s.edgeWidth = w;
    return s;
}
Step edged(Step s, Paint paint, const Fill& f, const Rgba& edge, Width w) {
    s.paint = paint;
    s.fill = f;
    s.edge = edge;
    s.edgeWidth = w;
    return s;
}
Step edgeUnder(Step s, const Fill& f, const Rgba& edge, Width w) {
    return edged(std::move(s), Paint::EdgeUnder, f, edge, w);
}
Step edgeOver(Step s, const Fill& f, const Rgba& edge, Width w) {
    return edged(std::move(s), Paint::EdgeOver, f, edge, w);
}
// The fill holds the inner line's colour and the edge the casing's, so the casing shows only where
// casingWidth exceeds w.
Step cased(Step s, const Rgba& c, Width w, const Rgba& casing, Width casingWidth) {
    s.paint = Paint::Cased;
    s.fill = c;
    s.width = w;
    s.edge = casing;
    s.edgeWidth = casingWidth;
    return s;
}

// The width is a fraction of the side, so the outline passed to draw() does not affect it.
Step fillStroke(Step s, const Rgba& c, double width, double darken) {
    s.paint = Paint::FillStroke;
    s.fill = c;
    s.edgeWidth = side(width);
    s.darken = darken;
    return s;
}

} // namespace sketch

namespace {
using namespace sketch;
using P = Painter;

void tracePoints(cairo_t* cr, const std::vector<Q>& at, double s) {
    // Coordinates are read in pairs; an odd one left at the end is ignored.
    for (size_t i = 0; i + 1 < at.size(); i += 2) {
        if (i == 0)
            cairo_move_to(cr, at[i].of(s), at[i + 1].of(s));
        else
            cairo_line_to(cr, at[i].of(s), at[i + 1].of(s));
    }
}

void trace(cairo_t* cr, const Step& st, double s) {
    // Reads without a bounds check, so a step must carry as many lengths as its shape uses, which
    // the builders see to.
    const auto v = [&](size_t i) { return st.at[i].of(s); };
    switch (st.shape) {
    case Shape::Poly:
        tracePoints(cr, st.at, s);
        cairo_close_path(cr);
        break;
    case Shape::Line:
        tracePoints(cr, st.at, s);
        break;
    case Shape::Segments:
        for (size_t i = 0; i + 3 < st.at.size(); i += 4) {
            cairo_move_to(cr, v(i), v(i + 1));
            cairo_line_to(cr, v(i + 2), v(i + 3));
        }
        break;
    case Shape::Ellipse:
        P::ellipse(cr, v(0), v(1), v(2), v(3));
        break;
    case Shape::RoundRect:
        P::roundedRect(cr, v(0), v(1), v(2), v(3), v(4));
        break;
    case Shape::Rect:
        cairo_rectangle(cr, v(0), v(1), v(2), v(3));
        break;
    case Shape::Arc:
        // If a path is already open, cairo joins its current point to the start of the arc with a
        // straight line.
        cairo_arc(cr, v(0), v(1), v(2), st.angle0, st.angle1);
        break;
    case Shape::Wedge:
        // Starting at the centre gives the first straight side of the wedge, and closing the path
        // gives the second.
        cairo_move_to(cr, v(0), v(1));
        cairo_arc(cr, v(0), v(1), v(2), st.angle0, st.angle1);
        cairo_close_path(cr);
        break;
    case Shape::Star:
        P::starPath(cr, v(0), v(1), v(2), v(3), st.points, st.angle0);
        break;
    case Shape::Whole:
        break;
    case Shape::Custom:
        st.custom(cr, s);
        break;
    }
}

// Gradient ends are measured in the sketch's space, not from the shape, so shapes sharing a fill
// share one continuous gradient. For Horizontal y0 and y1 hold x positions.
void setFill(cairo_t* cr, const Fill& f, double s) {
    switch (f.kind) {
    case Fill::Solid:
        P::set(cr, f.top);
        break;
    case Fill::Vertical:
        P::gradientV(cr, f.y0.of(s), f.y1.of(s), f.top, f.bottom);
        break;
    case Fill::Horizontal:
        P::gradientH(cr, f.y0.of(s), f.y1.of(s), f.top, f.bottom);
        break;
    }
}

void strokeEdge(cairo_t* cr, const Step& st, double s, double outline, bool preserve) {
    P::set(cr, st.edge);
    cairo_set_line_width(cr, st.edgeWidth.of(s, outline));
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

void paint(cairo_t* cr, const Step& st, double s, double outline) {
    switch (st.paint) {
    case Paint::Add:
        break;
    case Paint::Fill:
        setFill(cr, st.fill, s);
        // A whole step has no path of its own, so it paints the entire clip instead of filling.
        if (st.shape == Shape::Whole)
            cairo_paint(cr);
        else
            cairo_fill(cr);
        break;
    case Paint::Stroke:
        strokeEdge(cr, st, s, outline, false);
        break;
    // The stroke straddles the path and the fill covers its inner half, so an edge 4 wide shows 2.
    // The path must be preserved for the fill.
    case Paint::EdgeUnder:
        strokeEdge(cr, st, s, outline, true);
        setFill(cr, st.fill, s);
        cairo_fill(cr);
        break;
    // Here the edge comes last and shows its full width.
    case Paint::EdgeOver:
        setFill(cr, st.fill, s);
        cairo_fill_preserve(cr);
        strokeEdge(cr, st, s, outline, false);
        break;
    case Paint::FillStroke:
        P::fillStroke(cr, st.fill.top, st.edgeWidth.of(s, outline), st.darken);
        break;
    case Paint::Cased:
        strokeEdge(cr, st, s, outline, true);
        setFill(cr, st.fill, s);
        cairo_set_line_width(cr, st.width.of(s, outline));
        cairo_stroke(cr);
        break;
    }
}
} // namespace

Sketch Sketch::operator+(const Sketch& more) const {
    Sketch both = *this;
    both += more;
    return both;
}

Sketch& Sketch::operator+=(const Sketch& more) {
    steps.insert(steps.end(), more.steps.begin(), more.steps.end());
    return *this;
}

void Sketch::draw(cairo_t* cr, double side, double outline) const {
    // Nothing is saved or restored around the steps, so colour, line width and an unpainted path
    // remain on the context afterwards.
    for (const Step& step : steps) {
        trace(cr, step, side);
        paint(cr, step, side, outline);
    }
}

} // namespace artgen

#include "FurnitureArt.h"

#include "Rng.h"
#include "Sketch.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace artgen {

namespace {

using P = Painter;
namespace sk = sketch;

struct Scheme {
    uint32_t main, accent, wood, trim;
};
// Cheerful schemes for new looks; the worn look dulls the first.
const Scheme schemes[] = {
    {0xE8707A, 0xFFD166, 0xB07A4F, 0xFFF4E0}, {0x5DA9E9, 0xFFF1C9, 0x8A5A3C, 0xFFFFFF},
    {0x7BC47F, 0xF7E07A, 0xC08A5A, 0xFDF6E3}, {0xF4A259, 0x6C8EAD, 0x9C6B43, 0xFFF8EE},
    {0xA58BD8, 0xFFC4D6, 0x7E5A44, 0xFFFFFF}, {0x4FB3A9, 0xF9D976, 0xA87048, 0xF2FFF9},
    {0xF78FB3, 0x9AD1F5, 0xC99B6D, 0xFFF7FB}, {0xE2B84A, 0xD9534F, 0x8C5E3C, 0xFFFBEA},
    {0x6F86D6, 0xF7B267, 0x6E4B36, 0xF4F6FF}, {0xD96C4F, 0x87C38F, 0xB5835A, 0xFFF3EA},
};
constexpr int schemeCount = sizeof(schemes) / sizeof(schemes[0]);

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double r() const { return x + w; }
    double b() const { return y + h; }
};

double lw(const Box& b) {
    return std::max(1.5, std::min(b.w, b.h) * 0.025);
}

void rect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c, double line, double rad = 0) {
    if (rad > 0)
        P::roundedRect(cr, x, y, w, h, rad);
    else
        cairo_rectangle(cr, x, y, w, h);
    P::fillStroke(cr, c, line);
}

// Fills the path in a gradient over y0..y1 and strokes it in `edge`.
void shadeAndEdge(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom, const Rgba& edge,
                  double line) {
    P::gradientV(cr, y0, y1, top, bottom);
    cairo_fill_preserve(cr);
    P::set(cr, edge);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void gradRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c, double line,
              double rad = 0) {
    if (rad > 0)
        P::roundedRect(cr, x, y, w, h, rad);
    else
        cairo_rectangle(cr, x, y, w, h);
    shadeAndEdge(cr, y, y + h, c.lighter(0.18), c.darker(0.08), c.darker(0.4), line);
}

void highlight(cairo_t* cr, double x, double y, double w, double h, double rad) {
    P::roundedRect(cr, x, y, w, h, rad);
    P::set(cr, Rgba{1, 1, 1, 0.22});
    cairo_fill(cr);
}

void legs(cairo_t* cr, const Box& b, double top, const Rgba& c, double inset, double thick) {
    const double line = lw(b);
    rect(cr, b.x + inset, top, thick, b.b() - top, c, line, thick * 0.3);
    rect(cr, b.r() - inset - thick, top, thick, b.b() - top, c, line, thick * 0.3);
}

// A coordinate or length of a part, measured on its piece's box: from an edge or the middle, or a share of
// the width or height, plus pixels.
struct At {
    enum Ref { Left, Right, Middle, Top, Bottom, Width, Height, Pixels, Bend } ref;
    double k;
    double px = 0;
    double on(const Box& b) const {
        // where the measure starts and what k is a share of
        const double from[] = {b.x, b.r(), b.cx(), b.y, b.b(), 0, 0, 0};
        const double of[] = {b.w, -b.w, b.w, b.h, -b.h, b.w, b.h, 0};
        if (ref == Pixels || ref == Bend) return px;
        const double v = ref == Width || ref == Height ? of[ref] * k : from[ref] + of[ref] * k;
        return px == 0 ? v : v + px;
    }
};
// The builders of At: left(0.3) is 0.3 of the width from the left edge, wide(1, 6) the width and 6 pixels.
struct Measure {
    At::Ref ref;
    At operator()(double k, double pixels = 0) const { return {ref, k, pixels}; }
};
const Measure left{At::Left}, right{At::Right}, middle{At::Middle}, top{At::Top}, bottom{At::Bottom},
    wide{At::Width}, high{At::Height};
At px(double n) {
    return {At::Pixels, 0, n};
}
// In a list of points: the next three (x y each) are a curve's two control points and its end.
At bend() {
    return {At::Bend, 0};
}

// One part of a piece of furniture, drawn by one of the helpers above.
struct Part {
    enum Kind {
        Block,     // rect(): flat, with a darker edge (x y w h, radius)
        Shaded,    // gradRect(): lighter at the top (x y w h, radius)
        Shine,     // highlight() (x y w h, radius)
        Oval,      // an ellipse with a darker edge (centre x y, radii w h)
        Spot,      // a plain ellipse (centre x y, radii w h); more centres in `also` share its fill
        Star,      // a plain star (centre x y, outer w, inner h)
        Rule,      // a line of the edge width from (x, y) to (w, h), and the segments in `also` in one stroke
        Legs,      // legs(): inset x, top y, thickness w
        Patch,     // a plain rectangle (x y w h)
        Patches,   // plain rectangles (x y w h each in `also`) in one fill
        Poly,      // a polygon through the points in `also`, with a darker edge
        Path,      // a polygon through the points in `also`, left as the path (to clip to)
        Glow,      // warm light around (x, y) out to radius w, from the colour to clear
        Blob,      // an ellipse (centre x y, radii w h) shaded from the top, with a darker edge
        Glass,     // a rectangle (x y w h) in a gradient from the colour to `second`, top to bottom over the
                   // heights in `also`
        GlassOval, // the same for an ellipse (centre x y, radii w h)
        Shade,     // a polygon through the points in `also` in a gradient from `second` at height y to the
                   // colour at height h, with a darker edge
        Stroke,    // like Rule, with round ends from then on
        Plain,     // a polygon through the points in `also`, filled plainly
        Heart,     // a plain heart (centre x y, size w)
        Spots,     // ellipses (centre x, y, radii w, h each in `also`) in one fill
        Ring,      // the edge of an ellipse (centre x y, radii w h), in the colour
        Frame,     // the edge of a rounded rectangle (x y w h, radius), in the colour
    } kind;
    At x, y, w, h, r = px(0);
    Rgba colour;
    double line = 1;        // times the piece's edge width
    std::vector<At> also{}; // Spot: x y of more ellipses of the same radii; Poly: its points
    double edge = 0;        // when set, the edge width in pixels instead
    Rgba second{};          // Glass, GlassOval, Shade: the gradient's other colour
};

// A rectangle (round = false) or an ellipse in a gradient from `top` at height y0 to `bottom` at y1.
Part glass(bool round, At x, At y, At w, At h, const Rgba& top, const Rgba& bottom, At y0, At y1) {
    return {round ? Part::GlassOval : Part::Glass, x, y, w, h, px(0), top, 1, {y0, y1}, 0, bottom};
}

// A polygon through the points, from `top` at height y0 to `c` at y1, its edge darker than c.
Part shade(const Rgba& c, const Rgba& top, At y0, At y1, std::vector<At> points) {
    return {Part::Shade, px(0), y0, px(0), y1, px(0), c, 1, std::move(points), 0, top};
}

// A polygon part through the given points (x y each), with a darker edge.
Part polygon(const Rgba& c, std::vector<At> points) {
    return {Part::Poly, px(0), px(0), px(0), px(0), px(0), c, 1, std::move(points)};
}

// The outline through the given points (x y each), left as the path.
Part outline(std::vector<At> points) {
    return {Part::Path, px(0), px(0), px(0), px(0), px(0), {}, 1, std::move(points)};
}

// A path through the points (x y each) measured on box b, curving where a bend() says.
void tracePoints(cairo_t* cr, const Box& b, const std::vector<At>& points) {
    const auto at = [&](size_t i) { return points[i].on(b); };
    for (size_t i = 0; i + 1 < points.size();) {
        if (points[i].ref == At::Bend && i + 6 < points.size()) {
            cairo_curve_to(cr, at(i + 1), at(i + 2), at(i + 3), at(i + 4), at(i + 5), at(i + 6));
            i += 7;
            continue;
        }
        if (i == 0)
            cairo_move_to(cr, at(i), at(i + 1));
        else
            cairo_line_to(cr, at(i), at(i + 1));
        i += 2;
    }
}

// `count` spots of radius r, scattered by the random source over the shares x0..x1 of the width and y0..y1 of
// the height, in the colours in turn. Each spot's height is drawn before its width, the order the first
// builds took, so the pictures keep their bytes.
std::vector<Part> sprinkle(Rng& rng, int count, double x0, double x1, double y0, double y1, At r,
                           const std::vector<Rgba>& colours) {
    std::vector<Part> spots;
    for (int i = 0; i < count; ++i) {
        const double y = rng.range(y0, y1), x = rng.range(x0, x1);
        spots.push_back({Part::Spot, left(x), top(y), r, r, px(0), colours[i % colours.size()]});
    }
    return spots;
}

// Draws the parts measured on box b; their edge widths are multiples of `line`.
void drawParts(cairo_t* cr, const Box& b, const std::vector<Part>& parts, double line) {
    for (const Part& p : parts) {
        const double x = p.x.on(b), y = p.y.on(b), w = p.w.on(b), h = p.h.on(b), r = p.r.on(b);
        const double width = p.edge > 0 ? p.edge : p.line == 1 ? line : line * p.line;
        switch (p.kind) {
        case Part::Block:
            rect(cr, x, y, w, h, p.colour, width, r);
            break;
        case Part::Shaded:
            gradRect(cr, x, y, w, h, p.colour, width, r);
            break;
        case Part::Shine:
            highlight(cr, x, y, w, h, r);
            break;
        case Part::Oval:
            P::ellipse(cr, x, y, w, h);
            P::fillStroke(cr, p.colour, width);
            break;
        case Part::Spot:
            P::set(cr, p.colour);
            P::ellipse(cr, x, y, w, h);
            for (size_t i = 0; i + 1 < p.also.size(); i += 2)
                P::ellipse(cr, p.also[i].on(b), p.also[i + 1].on(b), w, h);
            cairo_fill(cr);
            break;
        case Part::Star:
            P::set(cr, p.colour);
            P::starPath(cr, x, y, w, h, 5);
            cairo_fill(cr);
            break;
        case Part::Rule:
        case Part::Stroke:
            P::set(cr, p.colour);
            if (p.kind == Part::Stroke) cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, width);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, w, h);
            for (size_t i = 0; i + 3 < p.also.size(); i += 4) {
                cairo_move_to(cr, p.also[i].on(b), p.also[i + 1].on(b));
                cairo_line_to(cr, p.also[i + 2].on(b), p.also[i + 3].on(b));
            }
            cairo_stroke(cr);
            break;
        case Part::Legs:
            legs(cr, b, y, p.colour, x, w);
            break;
        case Part::Patch:
            cairo_rectangle(cr, x, y, w, h);
            P::set(cr, p.colour);
            cairo_fill(cr);
            break;
        case Part::Patches:
            for (size_t i = 0; i + 3 < p.also.size(); i += 4)
                cairo_rectangle(cr, p.also[i].on(b), p.also[i + 1].on(b), p.also[i + 2].on(b),
                                p.also[i + 3].on(b));
            P::set(cr, p.colour);
            cairo_fill(cr);
            break;
        case Part::Poly:
        case Part::Path:
        case Part::Shade:
            tracePoints(cr, b, p.also);
            cairo_close_path(cr);
            if (p.kind == Part::Poly) P::fillStroke(cr, p.colour, width);
            if (p.kind == Part::Shade)
                shadeAndEdge(cr, y, h, p.second, p.colour, p.colour.darker(0.4), width);
            break;
        case Part::Plain:
            P::set(cr, p.colour);
            tracePoints(cr, b, p.also);
            cairo_fill(cr);
            break;
        case Part::Heart:
            P::set(cr, p.colour);
            P::heartPath(cr, x, y, w);
            cairo_fill(cr);
            break;
        case Part::Spots:
            P::set(cr, p.colour);
            for (size_t i = 0; i + 3 < p.also.size(); i += 4)
                P::ellipse(cr, p.also[i].on(b), p.also[i + 1].on(b), p.also[i + 2].on(b),
                           p.also[i + 3].on(b));
            cairo_fill(cr);
            break;
        case Part::Ring:
        case Part::Frame:
            if (p.kind == Part::Ring)
                P::ellipse(cr, x, y, w, h);
            else
                P::roundedRect(cr, x, y, w, h, r);
            P::set(cr, p.colour);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
            break;
        case Part::Glass:
        case Part::GlassOval:
            if (p.kind == Part::Glass)
                cairo_rectangle(cr, x, y, w, h);
            else
                P::ellipse(cr, x, y, w, h);
            P::gradientV(cr, p.also[0].on(b), p.also[1].on(b), p.colour, p.second);
            cairo_fill(cr);
            break;
        case Part::Glow:
            P::glow(cr, x, y, 0, w, {{0, p.colour}, {1, p.colour.withAlpha(0)}});
            break;
        case Part::Blob:
            P::ellipse(cr, x, y, w, h);
            P::gradientV(cr, y - h, y + h, p.colour.lighter(0.15), p.colour.darker(0.12));
            cairo_fill_preserve(cr);
            P::set(cr, p.colour.darker(0.35));
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
            break;
        }
    }
}

void drawParts(cairo_t* cr, const Box& b, const std::vector<Part>& parts) {
    drawParts(cr, b, parts, lw(b));
}

void sofa(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // legs, back rest, seat, arms
    drawParts(
        cr, b,
        {{Part::Legs, wide(0.08), bottom(0.1, -2), wide(0.05), px(0), px(0), L.wood},
         {Part::Shaded, left(0.08), top(0.02), wide(0.84), high(0.55), high(0.16), L.main},
         {Part::Shaded, left(0.06), top(0.48), wide(0.88), high(0.38), high(0.1), L.main.darker(0.06)},
         {Part::Shaded, left(0), top(0.32), wide(0.14), high(0.56), wide(0.06), L.main.darker(0.1)},
         {Part::Shaded, right(0.14), top(0.32), wide(0.14), high(0.56), wide(0.06), L.main.darker(0.1)}});
    // cushions, two or three shared out over the seat
    std::vector<Part> parts;
    const int n = 2 + L.style % 2;
    const double cw = b.w * 0.72 / n;
    for (int i = 0; i < n; ++i) {
        const double cx = b.x + b.w * 0.14 + i * cw;
        parts.push_back({Part::Shaded, px(cx + 2), top(0.46), px(cw - 4), high(0.16), high(0.06),
                         L.main.lighter(0.1), 0.8});
    }
    if (L.style % 3 != 0) {
        // throw pillows
        parts.push_back(
            {Part::Block, left(0.2), top(0.18), wide(0.16), high(0.24), high(0.06), L.accent, 0.8});
        parts.push_back({Part::Block, right(0.36), top(0.18), wide(0.16), high(0.24), high(0.06),
                         L.trim.mix(L.accent, 0.4), 0.8});
    }
    parts.push_back({Part::Shine, left(0.12), top(0.06), wide(0.76), high(0.08), high(0.04), {}});
    drawParts(cr, b, parts);
}

void floorLamp(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // foot, pole, shade, and the light it gives when new
    std::vector<Part> parts = {
        {Part::Oval, middle(0), bottom(0.03), wide(0.35), high(0.03), px(0), L.wood},
        {Part::Block, middle(-0.05), top(0.3), wide(0.1), high(0.66), px(0), L.wood},
        shade(L.accent, L.accent.lighter(0.3), top(0), top(0.32),
              {left(0.2), top(0), right(0.2), top(0), right(0), top(0.32), left(0), top(0.32)})};
    if (!L.worn)
        parts.push_back({Part::Glow, middle(0), top(0.34), wide(0.6), px(0), px(0), {1, 0.95, 0.6, 0.5}});
    drawParts(cr, b, parts);
}

void windowArt(cairo_t* cr, const Box& b, const FurnitureArt::Look& L, bool round) {
    const Rgba sky = L.worn ? Rgba::hex(0x9fb0b8) : Rgba::hex(0x8fd3ff),
               low = L.worn ? Rgba::hex(0xc8c8bc) : Rgba::hex(0xe4f6ff);
    // the frame and the glass
    std::vector<Part> parts;
    if (round)
        parts = {{Part::Oval, middle(0), top(0.5), wide(0.5), high(0.5), px(0), L.wood},
                 glass(true, middle(0), top(0.5), wide(0.4), high(0.4), sky, low, top(0), bottom(0))};
    else
        parts = {{Part::Block, left(0.1), top(0.08), wide(0.8), high(0.78), wide(0.04), L.wood},
                 glass(false, left(0.16), top(0.14), wide(0.68), high(0.66), sky, low, top(0), bottom(0))};
    // a cloud, the bars between the panes and a glint
    if (!L.worn)
        parts.push_back({Part::Spots,
                         px(0),
                         px(0),
                         px(0),
                         px(0),
                         px(0),
                         Rgba{1, 1, 1, 0.85},
                         1,
                         {middle(-0.1), top(0.36), wide(0.12), high(0.06), middle(0.02), top(0.33),
                          wide(0.12), high(0.08)}});
    const double side = round ? 0.12 : 0.16;
    parts.push_back({Part::Rule,
                     middle(0),
                     top(0.12),
                     middle(0),
                     top(round ? 0.88 : 0.8),
                     px(0),
                     L.wood.darker(0.1),
                     1.6,
                     {left(side), top(0.47), right(side), top(0.47)}});
    parts.push_back(
        {Part::Rule, left(0.26), top(0.2), left(0.2), top(0.32), px(0), Rgba{1, 1, 1, 0.35}, 1.4});
    if (!round)
        parts.push_back(
            {Part::Block, left(0.04), top(0.84), wide(0.92), high(0.07), px(2), L.trim.darker(0.05)});
    if (!round) {
        // curtains either side, gathered towards the middle, and their rod
        for (int i = 0; i < 2; ++i) {
            const double cx0 = i == 0 ? b.x : b.r() - b.w * 0.22;
            const auto x = [&](double k) { return px(cx0 + b.w * k); };
            parts.push_back(
                polygon(L.main, {px(cx0), top(0), x(0.22), top(0), bend(), x(i == 0 ? 0.14 : 0.08), top(0.4),
                                 x(i == 0 ? 0.2 : 0.02), top(0.7), x(i == 0 ? 0.16 : 0.06), top(0.98),
                                 px(cx0 + (i == 0 ? 0 : b.w * 0.22)), top(0.98)}));
        }
        parts.push_back(
            {Part::Block, left(0, -1), top(0), wide(1, 2), high(0.05), px(3), L.wood.darker(0.2)});
    }
    drawParts(cr, b, parts);
}

void painting(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const double m = std::min(b.w, b.h) * 0.12;
    // the frame and the canvas
    drawParts(cr, b,
              {{Part::Block, left(0), top(0), wide(1), high(1), wide(0.03), L.wood.lighter(0.1)},
               glass(false, left(0, m), top(0, m), wide(1, -2 * m), high(1, -2 * m),
                     L.worn ? Rgba::hex(0xb8b0a0) : Rgba::hex(0xbfe6ff),
                     L.worn ? Rgba::hex(0x8c8474) : L.trim, top(0), bottom(0))});
    // what is painted on it: hills under the sun, three balloons or a heart
    const int motif = L.worn ? 0 : L.style % 3;
    std::vector<Part> picture;
    if (motif == 0)
        picture = {{Part::Plain,
                    px(0),
                    px(0),
                    px(0),
                    px(0),
                    px(0),
                    L.main.mix(Rgba::hex(0x5aa05a), 0.5),
                    1,
                    {left(0), bottom(0, -m), left(0.4), top(0.45), left(0.65), top(0.65), left(0.85),
                     top(0.5), right(0), bottom(0, -m)}},
                   {Part::Spot, left(0.7), top(0.32), wide(0.09), wide(0.09), px(0), L.accent}};
    else if (motif == 1)
        for (int i = 0; i < 3; ++i)
            picture.push_back({Part::Spot, left(0.3 + i * 0.2), top(0.6 - i * 0.1), wide(0.16), wide(0.16),
                               px(0),
                               i == 0   ? L.main
                               : i == 1 ? L.accent
                                        : L.main.mix(L.trim, 0.5)});
    else
        picture = {{Part::Heart, middle(0), top(0.52), px(std::min(b.w, b.h) * 0.5), px(0), px(0), L.main}};
    cairo_save(cr);
    cairo_rectangle(cr, b.x + m, b.y + m, b.w - 2 * m, b.h - 2 * m);
    cairo_clip(cr);
    drawParts(cr, b, picture);
    cairo_restore(cr);
}

void bookshelf(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const int shelves = 4;
    const double inner = b.w * 0.08;
    const double sh = (b.h - inner * 2) / shelves;
    Rng rng(L.seed);
    const Rgba bookColors[] = {
        L.main, L.accent, L.trim.darker(0.1), L.main.darker(0.2), Rgba::hex(0x6fa8dc), Rgba::hex(0x93c47d)};
    // the case, then each shelf's hollow filled with books of random widths, heights and colours, a gap here
    // and there; each book with a band on its spine
    std::vector<Part> parts = {{Part::Shaded, left(0), top(0), wide(1), high(1), wide(0.03), L.wood}};
    for (int s = 0; s < shelves; ++s) {
        const double top = b.y + inner + s * sh;
        const double foot = top + sh - inner * 0.6;
        parts.push_back({Part::Patch, px(b.x + inner), px(top), px(b.w - 2 * inner), px(sh - inner * 0.6),
                         px(0), L.wood.darker(0.35)});
        double x = b.x + inner * 1.3;
        while (x < b.r() - inner * 2.2) {
            const double bw = b.w * rng.range(0.06, 0.11);
            const double bh = (sh - inner) * rng.range(0.62, 0.92);
            if (x + bw > b.r() - inner * 1.2) break;
            Rgba c = bookColors[rng.between(0, 5)];
            if (L.worn) c = c.worn();
            if (rng.chance(0.15)) {
                x += bw * 0.6;
                continue;
            }
            parts.push_back({Part::Block, px(x), px(foot - bh), px(bw), px(bh), px(1.5), c, 0.6});
            parts.push_back({Part::Patch, px(x + bw * 0.2), px(top + sh - inner * 0.6 - bh * 0.75),
                             px(bw * 0.6), px(bh * 0.08), px(0), Rgba{1, 1, 1, 0.5}});
            x += bw + 1;
        }
    }
    drawParts(cr, b, parts);
}

void clock(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const double r = std::min(b.w, b.h) / 2;
    const double cy = b.y + b.h / 2;
    const Rgba ink = L.main.darker(0.5);
    // the rim, the face, a dot for every hour and the hands
    std::vector<Part> parts = {
        {Part::Oval, middle(0), top(0.5), px(r * 0.98), px(r * 0.98), px(0), L.main, 1.5},
        {Part::Oval, middle(0), top(0.5), px(r * 0.78), px(r * 0.78), px(0), L.trim}};
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        parts.push_back({Part::Spot, px(b.cx() + std::cos(a) * r * 0.64), px(cy + std::sin(a) * r * 0.64),
                         px(r * 0.05), px(r * 0.05), px(0), ink});
    }
    parts.push_back({Part::Stroke,
                     middle(0),
                     top(0.5),
                     px(b.cx() + r * 0.35),
                     px(cy - r * 0.2),
                     px(0),
                     ink,
                     1.4,
                     {middle(0), top(0.5), px(b.cx() - r * 0.05), px(cy - r * 0.55)}});
    drawParts(cr, b, parts);
}

void fridge(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const Rgba body = L.worn ? Rgba::hex(0xcfc9b8) : L.trim.mix(L.main, 0.25), handle = Rgba::hex(0x9aa3ad);
    std::vector<Part> parts = {
        {Part::Shaded, left(0), top(0), wide(1), high(0.98), wide(0.12), body},
        {Part::Rule, left(0, 2), top(0.36), right(0, -2), top(0.36), px(0), body.darker(0.3)},
        {Part::Block, left(0.78), top(0.12), wide(0.07), high(0.16), px(3), handle, 0.7},
        {Part::Block, left(0.78), top(0.44), wide(0.07), high(0.2), px(3), handle, 0.7},
    };
    if (!L.worn) {
        // magnets
        parts.push_back({Part::Spot, left(0.3), top(0.52), wide(0.07), wide(0.07), px(0), L.accent});
        parts.push_back({Part::Star, left(0.45), top(0.62), wide(0.08), wide(0.035), px(0), L.main});
    }
    parts.push_back({Part::Shine, left(0.1), top(0.04), wide(0.1), high(0.85), wide(0.05), {}});
    drawParts(cr, b, parts);
}

void stove(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    std::vector<Part> parts = {
        {Part::Shaded, left(0), top(0.14), wide(1), high(0.86), wide(0.03), L.main.lighter(0.1)},
        {Part::Block, left(0, -2), top(0.1), wide(1, 4), high(0.07), px(3), L.trim.darker(0.1)},
        // the oven and its window
        {Part::Block, left(0.08), top(0.4), wide(0.4), high(0.48), px(6), Rgba::hex(0x3d3d45)},
        {Part::Patch, left(0.13), top(0.46), wide(0.3), high(0.24), px(0),
         L.worn ? Rgba::hex(0x5a5a5a) : Rgba::hex(0xffb35c, 0.8)},
    };
    for (int i = 0; i < 3; ++i)
        parts.push_back({Part::Block, left(0.56), top(0.3 + i * 0.22), wide(0.36), high(0.16), px(4),
                         L.main.darker(0.15), 0.8});
    // kettle and pot on top
    parts.push_back({Part::Oval, left(0.28), top(0.06), wide(0.16), high(0.06), px(0), L.accent});
    parts.push_back({Part::Block, left(0.6), top(-0.02), wide(0.26), high(0.12), px(4), Rgba::hex(0x8fa0ad)});
    drawParts(cr, b, parts);
}

void diningTable(cairo_t* cr, const Box& b, const FurnitureArt::Look& L, bool chairs) {
    if (chairs) {
        // a chair either side: two posts, the back rest and the seat
        std::vector<Part> parts;
        for (int i = 0; i < 2; ++i) {
            const double cx0 = i == 0 ? b.x : b.r() - b.w * 0.2;
            parts.insert(parts.end(),
                         {{Part::Block, px(cx0 + b.w * 0.02), top(0), wide(0.05), high(0.95), px(3),
                           L.wood.darker(0.1)},
                          {Part::Block, px(cx0 + b.w * 0.13), top(0), wide(0.05), high(0.95), px(3),
                           L.wood.darker(0.1)},
                          {Part::Block, px(cx0), top(0.05), wide(0.2), high(0.18), px(5), L.accent},
                          {Part::Block, px(cx0), top(0.5), wide(0.2), high(0.1), px(3), L.wood}});
        }
        drawParts(cr, b, parts);
    }
    // the table between them, measured on its own width; a cloth on new dining tables, a plate and a cup
    const Box t = chairs ? Box{b.x + b.w * 0.14, b.y, b.w * 0.72, b.h} : b;
    std::vector<Part> parts = {
        {Part::Legs, wide(0.1), top(0.3), wide(0.06), px(0), px(0), L.wood.darker(0.1)},
        {Part::Block, left(0), top(0.22), wide(1), high(0.12), px(4), L.wood}};
    if (!L.worn && chairs)
        parts.push_back(polygon(L.main.lighter(0.2), {left(0.12), top(0.22), left(0.88), top(0.22),
                                                      left(0.84), top(0.5), left(0.16), top(0.5)}));
    parts.push_back({Part::Oval, left(0.3), top(0.2), wide(0.12), high(0.04), px(0), L.trim, 0.7});
    parts.push_back(
        {Part::Block, left(0.62), top(0.04), wide(0.1), high(0.16), px(3), L.accent.lighter(0.2), 0.7});
    drawParts(cr, t, parts, lw(b));
}

void plant(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const double line = lw(b);
    Rgba leaf = L.worn ? Rgba::hex(0x9b9460) : Rgba::hex(0x4caf50).mix(L.main, 0.15);
    Rng rng(L.seed);
    for (int i = 0; i < 9; ++i) {
        const double a = -M_PI / 2 + (i - 4) * 0.32;
        const double len = b.h * rng.range(0.42, 0.62) * (L.worn ? 0.75 : 1);
        const double bx = b.cx(), by = b.y + b.h * 0.62;
        const double ex = bx + std::cos(a) * len * (b.w / b.h) * 1.6, ey = by + std::sin(a) * len;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + (ex - bx) * 0.2 - b.w * 0.12, by + (ey - by) * 0.6, ex - b.w * 0.05,
                       ey + b.h * 0.05, ex, ey);
        cairo_curve_to(cr, ex + b.w * 0.05, ey + b.h * 0.1, bx + (ex - bx) * 0.5 + b.w * 0.12,
                       by + (ey - by) * 0.4, bx, by);
        P::fillStroke(cr, i % 2 ? leaf : leaf.lighter(0.15), line * 0.7);
    }
    if (L.style == 2) drawParts(cr, b, sprinkle(rng, 4, 0.25, 0.75, 0.08, 0.4, wide(0.06), {L.accent}));
    // the pot and its rim
    const Rgba pot = L.worn ? Rgba::hex(0x9c7c64) : L.main;
    drawParts(cr, b,
              {polygon(pot, {left(0.22), top(0.6), right(0.22), top(0.6), right(0.3), bottom(0), left(0.3),
                             bottom(0)}),
               {Part::Block, left(0.18), top(0.58), wide(0.64), high(0.07), px(3), pot.darker(0.1)}},
              line);
}

void carpet(cairo_t* cr, const Box& b, const FurnitureArt::Look& L, bool round) {
    // the carpet, a band in the accent colour and, when new, a row of dots
    std::vector<Part> parts;
    if (round)
        parts = {
            {Part::Oval, middle(0), top(0.5), wide(0.5), high(0.5), px(0), L.main},
            {Part::Ring, middle(0), top(0.5), wide(0.38), high(0.34), px(0), L.accent, 1, {}, b.h * 0.07}};
    else
        parts = {{Part::Block, left(0), top(0), wide(1), high(1), high(0.2), L.main},
                 {Part::Frame,
                  left(0.06),
                  top(0.18),
                  wide(0.88),
                  high(0.64),
                  high(0.14),
                  L.accent,
                  1,
                  {},
                  b.h * 0.07}};
    if (!L.worn)
        for (int i = 0; i < 5; ++i)
            parts.push_back({Part::Spot, left(0.2 + i * 0.15), top(0.5), high(0.07), high(0.07), px(0),
                             L.trim.withAlpha(0.7)});
    drawParts(cr, b, parts, lw(b) * 0.6);
}

// The wallpaper's scattered motifs: rows `step` apart from `first` below the top, every other one shifted by
// half a step; a dot of radius `size`, or a star with that outer and `inner` radius.
struct Motif {
    double first, step, size, inner;
};
const Motif wallMotifs[] = {{20, 60, 7, 0}, {30, 70, 10, 4.5}};

void wallpaper(cairo_t* cr, const Box& b, const Rgba& base, const Rgba& colour, int pattern) {
    if (pattern == 0) {
        // stripes
        P::set(cr, base.darker(0.06));
        for (double x = b.x; x < b.r(); x += b.h * 0.12) {
            cairo_rectangle(cr, x, b.y, b.h * 0.05, b.h);
        }
        cairo_fill(cr);
        return;
    }
    const Motif& m = wallMotifs[pattern - 1];
    P::set(cr, colour);
    for (double y = b.y + m.first; y < b.b(); y += m.step)
        for (double x = b.x + ((static_cast<int>((y - b.y) / m.step) % 2) ? m.step / 2 : 0); x < b.r();
             x += m.step) {
            if (m.inner > 0)
                P::starPath(cr, x, y, m.size, m.inner, 5);
            else
                P::ellipse(cr, x, y, m.size, m.size);
            cairo_fill(cr);
        }
}

// Wallpaper peeling off in curls and a torn spot showing plaster.
void peeling(cairo_t* cr, const Box& b, const Rgba& base, Rng& rng) {
    for (int i = 0; i < 5; ++i) {
        const double px = b.x + b.w * (0.1 + 0.18 * i) + rng.range(-30, 30);
        const double py = b.y + b.h * rng.range(0.02, 0.5);
        const double sz = b.h * rng.range(0.06, 0.11);
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px + sz, py);
        cairo_curve_to(cr, px + sz * 0.9, py + sz * 0.6, px + sz * 0.4, py + sz * 1.1, px, py + sz * 1.2);
        cairo_close_path(cr);
        P::set(cr, Rgba{0.9, 0.86, 0.76, 1});
        cairo_fill(cr);
        cairo_move_to(cr, px + sz, py);
        cairo_curve_to(cr, px + sz * 0.9, py + sz * 0.6, px + sz * 0.4, py + sz * 1.1, px, py + sz * 1.2);
        cairo_curve_to(cr, px + sz * 0.7, py + sz * 1.0, px + sz * 1.1, py + sz * 0.5, px + sz, py);
        P::set(cr, base.darker(0.2));
        cairo_fill(cr);
    }
    for (int i = 0; i < 2; ++i) {
        const double cx = b.x + b.w * rng.range(0.2, 0.8), cy = b.y + b.h * rng.range(0.3, 0.6);
        P::ellipse(cr, cx, cy, b.h * 0.07, b.h * 0.045);
        P::set(cr, Rgba{0.93, 0.9, 0.84, 1});
        cairo_fill_preserve(cr);
        P::set(cr, base.darker(0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// A cobweb of radius r in the top corner at ox, spreading towards dir (1 right, -1 left).
void cobweb(cairo_t* cr, double ox, double oy, double dir, double r) {
    P::set(cr, Rgba{1, 1, 1, 0.55});
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k <= 5; ++k) {
        const double a = k * M_PI / 10;
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + dir * r * std::cos(a), oy + r * std::sin(a));
    }
    for (double rr = r * 0.3; rr <= r; rr += r * 0.23) {
        for (int k = 0; k < 5; ++k) {
            const double a0 = k * M_PI / 10, a1 = (k + 1) * M_PI / 10;
            cairo_move_to(cr, ox + dir * rr * std::cos(a0), oy + rr * std::sin(a0));
            cairo_line_to(cr, ox + dir * rr * 0.92 * std::cos((a0 + a1) / 2),
                          oy + rr * 0.92 * std::sin((a0 + a1) / 2));
            cairo_line_to(cr, ox + dir * rr * std::cos(a1), oy + rr * std::sin(a1));
        }
    }
    cairo_stroke(cr);
}

// Bunting hung from x0 to x1 at y0, its flags in turn in the given colours.
void bunting(cairo_t* cr, const Box& b, double x0, double x1, double y0, const Rgba& cord,
             const std::vector<Rgba>& flags) {
    P::set(cr, cord);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, (x0 + x1) / 2, y0 + b.h * 0.1, (x0 + x1) / 2, y0 + b.h * 0.1, x1, y0);
    cairo_stroke(cr);
    const int n = static_cast<int>((x1 - x0) / 60);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double fx = x0 + (x1 - x0) * t;
        const double fy = y0 + b.h * 0.075 * (1 - (2 * t - 1) * (2 * t - 1));
        cairo_move_to(cr, fx - 16, fy);
        cairo_line_to(cr, fx + 16, fy);
        cairo_line_to(cr, fx, fy + 34);
        cairo_close_path(cr);
        P::set(cr, flags[i % flags.size()]);
        cairo_fill(cr);
    }
}

void wallArt(cairo_t* cr, const Box& b, const FurnitureArt::Look& L, bool attic) {
    cairo_save(cr);
    // the wall's outline: under the roof the attic's top corners are cut off
    if (attic)
        drawParts(cr, b,
                  {outline({left(0), bottom(0), left(0), top(0.45), left(0.3), top(0), right(0.3), top(0),
                            right(0), top(0.45), right(0), bottom(0)})});
    else
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    Rgba base = L.worn ? Rgba::hex(0xcdbfa6) : L.trim.mix(L.main, 0.35);
    P::gradientV(cr, b.y, b.b(), base.lighter(0.1), base.darker(0.06));
    cairo_paint(cr);
    const int pattern = L.worn ? 0 : L.style % 3;
    wallpaper(cr, b, base, pattern == 1 ? L.main.withAlpha(0.35) : L.accent.withAlpha(0.3), pattern);
    if (L.worn) {
        // peeling paper, cobwebs in the corners
        Rng rng(L.seed * 7 + 3);
        peeling(cr, b, base, rng);
        cobweb(cr, b.x, b.y, 1, b.h * 0.22);
        cobweb(cr, b.r(), b.y, -1, b.h * 0.22);
    } else {
        // bunting under the ceiling
        const double y0 = b.y + (attic ? b.h * 0.2 : b.h * 0.06);
        const double x0 = b.x + (attic ? b.w * 0.28 : b.w * 0.05),
                     x1 = b.r() - (attic ? b.w * 0.28 : b.w * 0.05);
        bunting(cr, b, x0, x1, y0, L.wood.darker(0.3),
                {L.main, L.accent, L.trim.darker(0.15), L.main.lighter(0.3)});
    }
    // wainscot with its panels, rail and skirting
    std::vector<At> panels;
    for (double x = b.x + 40; x < b.r(); x += 90)
        panels.insert(panels.end(), {px(x), bottom(0.21), px(60), high(0.14)});
    drawParts(cr, b,
              {{Part::Patch, left(0), bottom(0.24), wide(1), high(0.24), px(0),
                L.worn ? Rgba::hex(0xa08d70) : L.wood.lighter(0.35)},
               {Part::Patches,
                px(0),
                px(0),
                px(0),
                px(0),
                px(0),
                L.wood.darker(0.1),
                1,
                {left(0), bottom(0.25), wide(1), high(0.025), left(0), bottom(0.05), wide(1), high(0.05)}},
               {Part::Patches, px(0), px(0), px(0), px(0), px(0), Rgba{0, 0, 0, 0.06}, 1, panels}});
    // light from the left, darker corners
    P::gradientH(cr, b.x, b.r(), Rgba{1, 1, 0.9, 0.08}, Rgba{0, 0, 0, 0.08});
    cairo_paint(cr);
    cairo_restore(cr);
}

void floorArt(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const Rgba wood =
        L.worn ? Rgba::hex(0x9a8870) : (L.style == 2 ? Rgba::hex(0xd9d2c5) : L.wood.lighter(0.2));
    // planks converging to the back wall, and the joints across them
    const double vx = b.cx();
    std::vector<sk::Q> planks, joints;
    for (int i = -14; i <= 14; ++i)
        planks.insert(planks.end(), {vx + i * b.w / 20, b.y, vx + i * b.w / 16, b.b()});
    for (int j = 1; j < 4; ++j) {
        const double y = b.y + b.h * (j * j) / 16.0 * 1.0;
        joints.insert(joints.end(), {b.x, y, b.r(), y});
    }
    Sketch floor{sk::fill(sk::whole(), sk::vertical(b.y, b.b(), wood.darker(0.12), wood.lighter(0.08))),
                 sk::stroke(sk::segments(planks), wood.darker(0.25), sk::side(2)),
                 sk::stroke(sk::segments(joints), wood.darker(0.25), sk::side(1.2))};
    // every other plank a little darker on the new pale floor
    if (L.style == 2 && !L.worn)
        for (int i = -14; i <= 14; i += 2)
            floor += {sk::fill(sk::polyline({vx + i * b.w / 20, b.y, vx + (i + 1) * b.w / 20, b.y,
                                             vx + (i + 1) * b.w / 16, b.b(), vx + i * b.w / 16, b.b()}),
                               Rgba{0, 0, 0, 0.05})};
    // shade near the wall; the top of the piece lies behind the wall
    floor +=
        {sk::fill(sk::rect(b.x, b.y, b.w, b.h * 0.5),
                  sk::vertical(b.y + b.h * 0.28, b.y + b.h * 0.5, Rgba{0, 0, 0, 0.22}, Rgba{0, 0, 0, 0}))};
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    floor.draw(cr);
    cairo_restore(cr);
}

void stairs(cairo_t* cr, const Box& b, const FurnitureArt::Look& L, bool rightUp) {
    const int steps = 12;
    const Rgba wood = L.worn ? Rgba::hex(0xa08a6c) : L.wood.lighter(0.15);
    // t of the width along the way up, from the foot's side
    const auto X = [&](double t) { return rightUp ? left(t) : right(t); };
    // the stringer, the treads, the rail and its balusters
    std::vector<Part> parts = {polygon(
        wood.darker(0.2), {X(0), bottom(0), X(0.36), bottom(0), X(1), top(0.06), X(0.66), top(0.06)})};
    for (int i = 0; i < steps; ++i) {
        const double t0 = static_cast<double>(i) / steps;
        const double y = b.b() - (t0 + 1.0 / steps) * b.h * 0.94;
        const double x0 = X(t0 * 0.66).on(b), x1 = X(t0 * 0.66 + 0.36).on(b);
        parts.push_back({Part::Block, px(std::min(x0, x1)), px(y), px(std::abs(x1 - x0)),
                         px(b.h * 0.94 / steps * 0.5), px(0), wood});
    }
    parts.push_back({Part::Rule, X(0.34), bottom(0.2), X(1.0), top(0), px(0), L.wood.darker(0.3), 3});
    std::vector<At> balusters;
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0;
        const double yb = b.b() - b.h * 0.2 - t * (b.h * 0.8);
        balusters.insert(balusters.end(),
                         {X(0.34 + t * 0.64), px(yb), X(0.34 + t * 0.64), px(yb + b.h * 0.16)});
    }
    parts.push_back({Part::Rule, balusters[0], balusters[1], balusters[2], balusters[3], px(0),
                     L.wood.darker(0.3), 1.4, std::vector<At>(balusters.begin() + 4, balusters.end())});
    drawParts(cr, b, parts, lw(b) * 0.6);
}

// A brick side wall from top to bottom at x, `thick` wide.
Sketch sideWall(double x, double top, double bottom, double thick, const Rgba& brick) {
    std::vector<sk::Q> courses;
    for (double y = top + 20; y < bottom; y += 40)
        courses.insert(courses.end(), {x, y, x + thick, y});
    return {sk::edgeOver(sk::rect(x, top, thick, bottom - top),
                         sk::horizontal(x, x + thick, brick.lighter(0.1), brick.darker(0.1)),
                         brick.darker(0.35), sk::side(2)),
            sk::stroke(sk::segments(courses), brick.darker(0.15), sk::side(1.5))};
}

// The roof on the top floor: the gable with its tiles' rows, the chimney, the side walls under it and the
// eaves along the attic wall.
Sketch roof(const Box& b, double thick, const Rgba& brick) {
    const double roofBase = b.y + b.h * 0.45;
    std::vector<sk::Q> rows;
    for (int i = 1; i < 9; ++i) {
        const double t = i / 9.0;
        rows.insert(rows.end(), {b.cx() - t * (b.w / 2 + 10), b.y + t * (roofBase + 60 - b.y),
                                 b.cx() - t * (b.w / 2 - 50), b.y + 110 + t * (roofBase - b.y - 50),
                                 b.cx() + t * (b.w / 2 + 10), b.y + t * (roofBase + 60 - b.y),
                                 b.cx() + t * (b.w / 2 - 50), b.y + 110 + t * (roofBase - b.y - 50)});
    }
    return Sketch{
               sk::edgeOver(sk::poly({b.x - 10, roofBase + 60, b.cx(), b.y, b.r() + 10, roofBase + 60,
                                      b.r() - 50, roofBase + 60, b.cx(), b.y + 110, b.x + 50, roofBase + 60}),
                            sk::vertical(b.y, roofBase + 60, sk::hex(0xd9534f), sk::hex(0xb23b3b)),
                            sk::hex(0x7a2424), sk::side(4)),
               sk::stroke(sk::segments(rows), Rgba{1, 1, 1, 0.15}, sk::side(6)),
               sk::fillStroke(sk::rect(b.r() - b.w * 0.26, b.y + b.h * 0.12, 70, 140), sk::hex(0xb5654a),
                              3)} +
           sideWall(b.x + 20, roofBase + 40, b.b(), thick, brick) +
           sideWall(b.r() - 70, roofBase + 40, b.b(), thick, brick) +
           Sketch{sk::stroke(
               sk::polyline({b.x + 50, roofBase + 60, b.cx(), b.y + 110, b.r() - 50, roofBase + 60}),
               sk::hex(0x8a3030), sk::side(14))};
}

// The outer shell of a floor: side walls and the slab on top, the ground under floor 1; the roof on floor 3.
void structure(cairo_t* cr, const Box& b, const FurnitureArt::Look& L, int floor) {
    const Rgba brick = L.worn ? Rgba::hex(0xc9a98a) : Rgba::hex(0xf2c9a0);
    const Rgba slab = Rgba::hex(0xe9dcc8);
    const double thick = 50;
    if (floor == 3) {
        roof(b, thick, brick).draw(cr);
        return;
    }
    Sketch shell = sideWall(b.x, b.y, b.b(), thick, brick) +
                   sideWall(b.r() - thick, b.y, b.b(), thick, brick) +
                   Sketch{sk::edgeOver(sk::rect(b.x, b.y, b.w, 60),
                                       sk::vertical(b.y, b.y + 60, slab.lighter(0.1), slab.darker(0.15)),
                                       slab.darker(0.4), sk::side(3))};
    if (floor == 1)
        shell += {sk::fill(sk::rect(b.x - 10, b.b() - 40, b.w + 20, 40),
                           sk::vertical(b.b() - 40, b.b(), sk::hex(0xb9b2a8), sk::hex(0x8f877c)))};
    shell.draw(cr);
}

void lawn(cairo_t* cr, const Box& b) {
    Sketch{sk::fill(sk::rect(b.x, b.y + 30, b.w, b.h - 30),
                    sk::vertical(b.y, b.b(), sk::hex(0x8fd16a), sk::hex(0x5fae4a)))}
        .draw(cr);
    // blades of grass
    Rng rng(99);
    P::set(cr, Rgba::hex(0x4e9a3c, 0.6));
    for (int i = 0; i < 220; ++i) {
        const double x = b.x + rng.unit() * b.w, y = b.y + 40 + rng.unit() * (b.h - 50);
        cairo_move_to(cr, x, y);
        const double rise = rng.range(8, 18), lean = rng.range(-6, 6);
        cairo_line_to(cr, x + lean, y - rise);
    }
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // the path to the door, flowers either side of it
    Sketch{sk::fill(sk::poly({b.cx() - 120, b.y + 30, b.cx() + 120, b.y + 30, b.cx() + 260, b.b(),
                              b.cx() - 260, b.b()}),
                    sk::vertical(b.y, b.b(), sk::hex(0xe8d6b0), sk::hex(0xd8c096)))}
        .draw(cr);
    const Rgba flowers[] = {Rgba::hex(0xff8fab), Rgba::hex(0xffe066), Rgba::hex(0xffffff),
                            Rgba::hex(0xb197fc)};
    for (int i = 0; i < 60; ++i) {
        double x = b.x + rng.unit() * b.w;
        if (std::abs(x - b.cx()) < 280) continue;
        const double y = b.y + 50 + rng.unit() * (b.h - 70);
        P::set(cr, flowers[rng.between(0, 3)]);
        P::ellipse(cr, x, y, 7, 7);
        cairo_fill(cr);
    }
}

// The crowned trees: the trunk's half width at the foot and its top, the crown's height, all shares of the
// piece's box; the leaves' colour. The first row also serves any other kind.
struct Crowned {
    const char* kind;
    double trunk, trunkTop, crown;
    uint32_t leaf;
};
const Crowned crownedTrees[] = {{"roundtree", 0.09, 0.55, 0.66, 0x5cb85c},
                                {"smalltree", 0.07, 0.55, 0.66, 0x5cb85c},
                                {"talltree", 0.09, 0.5, 0.62, 0x5cb85c},
                                {"fartree", 0.09, 0.55, 0.66, 0x8cc7a0}};

void trunk(cairo_t* cr, const Box& b, double wFrac, double top, double line) {
    cairo_move_to(cr, b.cx() - b.w * wFrac, b.b());
    cairo_line_to(cr, b.cx() - b.w * wFrac * 0.6, b.y + b.h * top);
    cairo_line_to(cr, b.cx() + b.w * wFrac * 0.6, b.y + b.h * top);
    cairo_line_to(cr, b.cx() + b.w * wFrac, b.b());
    cairo_close_path(cr);
    P::fillStroke(cr, Rgba::hex(0x8d5a3b), line);
}

void treeArt(cairo_t* cr, const Box& b, const std::string& kind, const FurnitureArt::Look& L) {
    const double line = lw(b) * 0.7;
    Rng rng(L.seed);
    if (kind == "pine") {
        trunk(cr, b, 0.06, 0.8, line);
        for (int i = 0; i < 4; ++i) {
            const double top = b.y + b.h * (0.02 + i * 0.18), bottom = b.y + b.h * (0.3 + i * 0.18);
            const double half = b.w * (0.2 + i * 0.1);
            cairo_move_to(cr, b.cx(), top);
            cairo_line_to(cr, b.cx() + half, bottom);
            cairo_line_to(cr, b.cx() - half, bottom);
            cairo_close_path(cr);
            P::gradientV(cr, top, bottom, Rgba::hex(0x3f9b5f).lighter(0.1), Rgba::hex(0x2f7a4a));
            cairo_fill_preserve(cr);
            P::set(cr, Rgba::hex(0x1f5a35));
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
        }
        return;
    }
    if (kind == "bush" || kind == "flowerbush" || kind == "hedge") {
        // five blobs in a row, every other one higher
        const Rgba leaf = Rgba::hex(kind == "hedge" ? 0x4aa64a : 0x5cb85c);
        std::vector<Part> blobs;
        for (int i = 0; i < 5; ++i)
            blobs.push_back({Part::Blob, left(0.22 + i * 0.14), top(0.55 - (i % 2) * 0.12), wide(0.22),
                             high(0.36), px(0), leaf});
        drawParts(cr, b, blobs, line);
        if (kind == "flowerbush")
            drawParts(cr, b,
                      sprinkle(rng, 10, 0.15, 0.85, 0.25, 0.75, wide(0.04),
                               {Rgba::hex(0xffe066), Rgba::hex(0xff7eb6)}));
        return;
    }
    const Crowned* shape = &crownedTrees[0];
    for (const Crowned& c : crownedTrees)
        if (kind == c.kind) shape = &c;
    trunk(cr, b, shape->trunk, shape->trunkTop, line);
    // the crown, measured on its own height: four shaded blobs, the big one at the back
    const Box crown{b.x, b.y, b.w, b.h * shape->crown};
    const Rgba leaf = Rgba::hex(shape->leaf);
    drawParts(cr, crown,
              {{Part::Blob, middle(0), top(0.55), wide(0.46), high(0.42), px(0), leaf},
               {Part::Blob, middle(-0.2), top(0.72), wide(0.3), high(0.26), px(0), leaf.darker(0.05)},
               {Part::Blob, middle(0.2), top(0.7), wide(0.3), high(0.26), px(0), leaf.lighter(0.05)},
               {Part::Blob, middle(0), top(0.32), wide(0.32), high(0.26), px(0), leaf.lighter(0.1)}},
              line);
    // fruit on the crown
    if (kind == "roundtree")
        drawParts(cr, crown, sprinkle(rng, 7, 0.2, 0.8, 0.2, 0.85, wide(0.045), {Rgba::hex(0xff6b6b)}));
}

void sky(cairo_t* cr, const Box& b) {
    Sketch{sk::fill(sk::rect(b.x, b.y, b.w, b.h),
                    sk::vertical(b.y, b.b(), sk::hex(0x7cc6f2), sk::hex(0xd9f1ff)))}
        .draw(cr);
    Rng rng(7);
    for (int i = 0; i < 9; ++i) {
        const double cx = b.x + rng.unit() * b.w, cy = b.y + rng.unit() * b.h * 0.8;
        P::cloud(cr, cx, cy, 45, 20, 60, 38, Rgba{1, 1, 1, 0.8});
    }
    // distant hills
    std::vector<sk::Q> hills{b.x, b.b() - 420};
    for (int i = 0; i <= 8; ++i)
        hills.insert(hills.end(), {b.x + i * b.w / 8, b.b() - 420 - (i % 2 ? 120 : 40)});
    hills.insert(hills.end(), {b.r(), b.b(), b.x, b.b()});
    Sketch{sk::fill(sk::poly(hills), sk::hex(0xa8dba8))}.draw(cr);
}

void wardrobe(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    std::vector<Part> parts = {
        {Part::Shaded, left(0), top(0.04), wide(1), high(0.92), wide(0.05), L.wood.mix(L.main, 0.35)},
        {Part::Block, left(0, -3), top(0), wide(1, 6), high(0.06), px(4), L.wood.darker(0.1)},
    };
    // two doors with their knobs
    for (int i = 0; i < 2; ++i) {
        parts.push_back({Part::Block, left(0.07 + i * 0.45), top(0.1), wide(0.41), high(0.7), px(6),
                         L.wood.mix(L.main, 0.5).lighter(0.08), 0.8});
        parts.push_back({Part::Oval, middle(i == 0 ? -0.07 : 0.07), top(0.45), wide(0.035), wide(0.035),
                         px(0), L.accent, 0.6});
    }
    parts.push_back({Part::Block, left(0.07), top(0.83), wide(0.86), high(0.09), px(4), L.wood, 0.8});
    parts.push_back({Part::Legs, wide(0.06), bottom(0.04), wide(0.08), px(0), px(0), L.wood.darker(0.2)});
    drawParts(cr, b, parts);
}

void bed(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    std::vector<Part> parts = {
        {Part::Block, left(0), top(0), wide(0.1), high(1), wide(0.03), L.wood},
        {Part::Block, right(0.08), top(0.35), wide(0.08), high(0.65), wide(0.03), L.wood},
        {Part::Block, left(0.05), top(0.5), wide(0.9), high(0.3), px(8), Rgba::hex(0xf4efe6)},
        // the blanket and the pillow
        {Part::Shaded, left(0.22), top(0.38), wide(0.74), high(0.36), high(0.12), L.main},
        {Part::Block, left(0.1), top(0.34), wide(0.18), high(0.2), high(0.1), L.trim},
    };
    if (!L.worn)
        for (int i = 0; i < 6; ++i)
            parts.push_back({Part::Star, left(0.32 + i * 0.11), top(0.55), high(0.06), high(0.028), px(0),
                             L.accent.withAlpha(0.8)});
    parts.push_back({Part::Block, left(0.05), top(0.78), wide(0.9), high(0.1), px(4), L.wood.darker(0.1)});
    parts.push_back({Part::Legs, wide(0.05), bottom(0.14), wide(0.04), px(0), px(0), L.wood.darker(0.2)});
    drawParts(cr, b, parts);
}

void nightstand(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // the stand is the lower half; its edges are as wide as the whole piece's
    const Box stand{b.x, b.y + b.h * 0.5, b.w, b.h * 0.5};
    drawParts(cr, stand,
              {{Part::Shaded, left(0), top(0), wide(1), high(0.9), px(6), L.wood.mix(L.main, 0.3)},
               {Part::Block, left(0.12), top(0.2), wide(0.76), high(0.3), px(4), L.wood.lighter(0.1), 0.7},
               {Part::Oval, middle(0), top(0.35), px(4), px(4), px(0), L.accent, 1, {}, 1}},
              lw(b));
    // a lamp on it
    drawParts(cr, b,
              {{Part::Block, middle(-0.05), top(0.24), wide(0.1), high(0.26), px(0), L.trim.darker(0.3)},
               {Part::Oval, middle(0), top(0.5), wide(0.22), high(0.03), px(0), L.trim.darker(0.3)},
               polygon(L.accent, {left(0.22), top(0), right(0.22), top(0), right(0.06), top(0.26), left(0.06),
                                  top(0.26)})});
}

void sink(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const Rgba tap = Rgba::hex(0xb8c2cc);
    drawParts(cr, b,
              {{Part::Shaded, left(0), top(0.38), wide(1), high(0.62), px(8), L.main},
               {Part::Block, left(0.1), top(0.5), wide(0.8), high(0.4), px(6), L.main.lighter(0.1), 0.7},
               {Part::Block, left(0, -3), top(0.3), wide(1, 6), high(0.1), px(6), Rgba::hex(0xf7f7f7)},
               {Part::Block, middle(-0.04), top(0.14), wide(0.08), high(0.17), px(3), tap, 0.7},
               {Part::Block, middle(-0.04), top(0.14), wide(0.25), high(0.05), px(3), tap, 0.7}});
}

void mirror(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // the frame, the glass and a glint on it
    drawParts(
        cr, b,
        {{Part::Oval, middle(0), top(0.5), wide(0.5), high(0.5), px(0), L.accent, 1.4},
         glass(true, middle(0), top(0.5), wide(0.4), high(0.42),
               L.worn ? Rgba::hex(0xb8bcb0) : Rgba::hex(0xd8f1ff),
               L.worn ? Rgba::hex(0x8a8e84) : Rgba::hex(0x9fd2ef), top(0), bottom(0)),
         {Part::Rule, middle(-0.15), top(0.3), middle(0.05), top(0.18), px(0), Rgba{1, 1, 1, 0.6}, 1.6}});
}

void bathtub(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // foam over the rim when new, the tub rounded at the foot, its rim, feet and tap
    std::vector<Part> parts;
    if (!L.worn)
        for (int i = 0; i < 7; ++i)
            parts.push_back({Part::Spot, left(0.18 + i * 0.11), top(0.3 + (i % 2) * 0.05), high(0.13),
                             high(0.12), px(0), Rgba{1, 1, 1, 0.95}});
    parts.push_back(shade(L.main, L.main.lighter(0.35), top(0.35), top(0.9),
                          {left(0),    top(0.35), right(0),    top(0.35), bend(),     right(0), top(0.9),
                           right(0.1), top(0.9),  right(0.18), top(0.9),  left(0.18), top(0.9), bend(),
                           left(0.1),  top(0.9),  left(0),     top(0.9),  left(0),    top(0.35)}));
    parts.insert(
        parts.end(),
        {{Part::Block, left(0, -3), top(0.3), wide(1, 6), high(0.08), px(5), Rgba::hex(0xf7f7f7)},
         {Part::Legs, wide(0.14), top(0.86), wide(0.06), px(0), px(0), L.accent},
         {Part::Block, right(0.12), top(0), wide(0.04), high(0.32), px(3), Rgba::hex(0xb8c2cc), 0.7}});
    drawParts(cr, b, parts);
}

void towel(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    std::vector<Part> parts = {
        {Part::Block, left(0), top(0), wide(1), high(0.1), px(4), Rgba::hex(0xb8c2cc)}};
    for (int i = 0; i < 2; ++i) {
        parts.push_back({Part::Block, left(0.08 + i * 0.46), top(0.05), wide(0.4), high(0.9 - i * 0.12),
                         px(6), i == 0 ? L.main : L.accent});
        parts.push_back({Part::Patch, left(0.08 + i * 0.46), top(0.6 - i * 0.1), wide(0.4), high(0.08), px(0),
                         Rgba{1, 1, 1, 0.6}});
    }
    drawParts(cr, b, parts);
}

void piano(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    const Rgba body =
        L.worn ? Rgba::hex(0x6b5a4c) : (L.style == 2 ? Rgba::hex(0xf5f0e8) : L.main.darker(0.45));
    // the black keys, two and three to an octave
    std::vector<At> keys;
    for (int i = 0; i < 14; ++i)
        if (i % 7 != 2 && i % 7 != 6)
            keys.insert(keys.end(), {left(0.06 + i * 0.064), top(0.52), wide(0.03), high(0.04)});
    // the lines of the music on its stand
    std::vector<At> lines;
    for (int i = 0; i < 3; ++i)
        lines.insert(lines.end(), {middle(-0.12), top(0.2 + i * 0.05), wide(0.24), px(1.5)});
    drawParts(
        cr, b,
        {{Part::Shaded, left(0), top(0), wide(1), high(0.55), px(10), body},
         {Part::Block, left(0, -4), top(0.5), wide(1, 8), high(0.12), px(4), body.lighter(0.1)},
         {Part::Patch, left(0.04), top(0.52), wide(0.92), high(0.07), px(0), Rgba::hex(0xffffff)},
         {Part::Patches, px(0), px(0), px(0), px(0), px(0), Rgba::hex(0x222222), 1, keys},
         {Part::Block, left(0.04), top(0.62), wide(0.92), high(0.32), px(6), body},
         {Part::Block, middle(-0.15), top(0.15), wide(0.3), high(0.22), px(3), Rgba::hex(0xfdf8e8), 0.7},
         {Part::Patches, px(0), px(0), px(0), px(0), px(0), Rgba::hex(0x333333), 1, lines},
         {Part::Shine, left(0.05), top(0.04), wide(0.9), high(0.06), px(4), {}}});
}

void easel(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // three legs from the top, the painting and the ledge it stands on
    drawParts(cr, b,
              {{Part::Stroke,
                middle(0),
                top(0.02),
                left(0.12),
                bottom(0),
                px(0),
                L.wood.darker(0.1),
                1,
                {middle(0), top(0.02), right(0.12), bottom(0), middle(0), top(0.02), middle(0), bottom(0.05)},
                b.w * 0.07}});
    painting(cr, Box{b.x + b.w * 0.05, b.y + b.h * 0.1, b.w * 0.9, b.h * 0.5}, L);
    drawParts(cr, b, {{Part::Block, left(0.05), top(0.6), wide(0.9), high(0.05), px(2), L.wood}});
}

void rockingChair(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    // the rocker, round-ended, with the legs standing on it
    P::set(cr, L.wood.darker(0.15));
    cairo_set_line_width(cr, b.h * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, b.x + b.w * 0.05, b.b() - b.h * 0.12);
    cairo_curve_to(cr, b.x + b.w * 0.3, b.b(), b.x + b.w * 0.7, b.b(), b.r() - b.w * 0.02,
                   b.b() - b.h * 0.16);
    cairo_stroke(cr);
    // the back, its cushion, the seat, the arm and, when new, a blanket over it
    std::vector<Part> parts = {
        {Part::Rule,
         left(0.25),
         bottom(0.06),
         left(0.3),
         top(0.6),
         px(0),
         L.wood.darker(0.15),
         1,
         {left(0.75), bottom(0.06), left(0.7), top(0.6)},
         b.h * 0.05},
        polygon(L.wood,
                {left(0.2), top(0.58), left(0.12), top(0.05), left(0.36), top(0), left(0.42), top(0.55)}),
        {Part::Shaded, left(0.15), top(0.08), wide(0.22), high(0.45), px(10), L.main},
        {Part::Shaded, left(0.16), top(0.5), wide(0.66), high(0.14), px(8), L.main.darker(0.05)},
        {Part::Block, left(0.6), top(0.38), wide(0.28), high(0.06), px(3), L.wood}};
    if (!L.worn)
        parts.push_back({Part::Block, left(0.5), top(0.56), wide(0.35), high(0.1), px(4), L.accent, 0.7});
    drawParts(cr, b, parts);
}

void pendantLamp(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    std::vector<Part> parts = {
        {Part::Rule, middle(0), top(0), middle(0), top(0.55), px(0), Rgba::hex(0x555555), 1, {}, 2}};
    if (!L.worn)
        parts.push_back({Part::Glow, middle(0), top(0.8), wide(0.6), px(0), px(0), {1, 0.95, 0.6, 0.7}});
    parts.push_back(polygon(L.main, {middle(-0.12), top(0.55), middle(0.12), top(0.55), right(0.02),
                                     top(0.82), left(0.02), top(0.82)}));
    parts.push_back({Part::Oval, middle(0), top(0.85), wide(0.14), wide(0.12), px(0),
                     L.worn ? Rgba::hex(0xbbbbaa) : Rgba::hex(0xfff3a8), 0.6});
    drawParts(cr, b, parts);
}

void toybox(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    std::vector<Part> parts = {
        // toys peeking out: a bear's head and ears, a ball
        {Part::Spot, left(0.3), top(0.25), wide(0.14), wide(0.14), px(0), Rgba::hex(0xc98a4b)},
        {Part::Spot,
         left(0.2),
         top(0.12),
         wide(0.05),
         wide(0.05),
         px(0),
         Rgba::hex(0xc98a4b),
         1,
         {left(0.4), top(0.12)}},
        {Part::Spot, left(0.68), top(0.3), wide(0.13), wide(0.13), px(0), L.accent},
        {Part::Shaded, left(0), top(0.32), wide(1), high(0.66), px(8), L.main},
        {Part::Block, left(0, -3), top(0.28), wide(1, 6), high(0.1), px(5), L.main.darker(0.1)},
    };
    for (int i = 0; i < 3; ++i)
        parts.push_back({Part::Block, left(0.1 + i * 0.29), top(0.5), wide(0.22), high(0.3), px(5),
                         i == 1 ? L.accent : L.trim, 0.7});
    drawParts(cr, b, parts);
}

void crate(cairo_t* cr, const Box& b, const FurnitureArt::Look& L) {
    drawParts(cr, b,
              {{Part::Shaded, left(0), top(0), wide(1), high(1), px(4), L.wood},
               // braces corner to corner
               {Part::Rule,
                left(0),
                top(0),
                right(0),
                bottom(0),
                px(0),
                L.wood.darker(0.3),
                1,
                {right(0), top(0), left(0), bottom(0)}}});
}

} // namespace

FurnitureArt::Look FurnitureArt::lookFor(const std::string& kind, int style) {
    const uint64_t h = Rng::hash(kind);
    const Scheme& s = schemes[(h + static_cast<uint64_t>(style) * 3) % schemeCount];
    Look L{Rgba::hex(s.main), Rgba::hex(s.accent), Rgba::hex(s.wood), Rgba::hex(s.trim), style, style == 0,
           h + style};
    if (L.worn) {
        L.main = L.main.worn();
        L.accent = L.accent.worn();
        L.wood = L.wood.worn();
        L.trim = L.trim.worn();
    }
    return L;
}

void FurnitureArt::wornMarks(cairo_t* cr, double x, double y, double w, double h, const Look& look) {
    Rng rng(look.seed * 31 + 7);
    const double unit = std::min(w, h);
    // dusty stains: clusters of faint blobs
    const int stains = 3 + static_cast<int>(w * h / 60000.0);
    for (int i = 0; i < std::min(stains, 14); ++i) {
        const double cx = x + w * rng.range(0.1, 0.9), cy = y + h * rng.range(0.15, 0.9);
        const double r = unit * rng.range(0.05, 0.14) + 6;
        for (int k = 0; k < 7; ++k) {
            Painter::set(cr, Rgba{0.36, 0.3, 0.2, 0.07});
            const double ry = r * rng.range(0.3, 0.7), rx = r * rng.range(0.4, 1.0),
                         dy = rng.range(-r, r) * 0.4, dx = rng.range(-r, r) * 0.6;
            Painter::ellipse(cr, cx + dx, cy + dy, rx, ry);
            cairo_fill(cr);
        }
    }
    if (w > 60 && h > 60) {
        // a sewn-on patch
        const double px = x + w * rng.range(0.2, 0.65), py = y + h * rng.range(0.3, 0.7);
        const double s = unit * 0.14;
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, rng.range(-0.3, 0.3));
        cairo_rectangle(cr, 0, 0, s, s * 0.8);
        Painter::set(cr, Rgba{0.62, 0.52, 0.4, 0.85});
        cairo_fill_preserve(cr);
        Painter::set(cr, Rgba{0.3, 0.24, 0.18, 0.8});
        cairo_set_line_width(cr, 1.5);
        double dashes[] = {4, 3};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_restore(cr);
        // a branching crack
        double cx = x + w * rng.range(0.55, 0.85), cy = y + h * rng.range(0.1, 0.3);
        cairo_move_to(cr, cx, cy);
        for (int k = 0; k < 5; ++k) {
            cx += unit * rng.range(-0.05, 0.05);
            cy += unit * rng.range(0.04, 0.08);
            cairo_line_to(cr, cx, cy);
            if (k == 2) {
                cairo_line_to(cr, cx + unit * 0.06, cy + unit * 0.03);
                cairo_move_to(cr, cx, cy);
            }
        }
        Painter::set(cr, Rgba{0.25, 0.2, 0.15, 0.55});
        cairo_set_line_width(cr, std::max(1.2, unit * 0.008));
        cairo_stroke(cr);
    }
}

void FurnitureArt::draw(cairo_t* cr, const std::string& kind, double x, double y, double w, double h,
                        const Look& L) {
    const Box b{x, y, w, h};
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    static const std::map<std::string, std::function<void(cairo_t*, const Box&, const Look&)>> table = {
        {"sofa", sofa},
        {"floorlamp", floorLamp},
        {"window", [](cairo_t* c, const Box& bb, const Look& l) { windowArt(c, bb, l, false); }},
        {"roundwindow", [](cairo_t* c, const Box& bb, const Look& l) { windowArt(c, bb, l, true); }},
        {"painting", painting},
        {"bookshelf", bookshelf},
        {"clock", clock},
        {"fridge", fridge},
        {"stove", stove},
        {"dining", [](cairo_t* c, const Box& bb, const Look& l) { diningTable(c, bb, l, true); }},
        {"coffeetable", [](cairo_t* c, const Box& bb, const Look& l) { diningTable(c, bb, l, false); }},
        {"smalltable", [](cairo_t* c, const Box& bb, const Look& l) { diningTable(c, bb, l, false); }},
        {"plant", plant},
        {"carpet", [](cairo_t* c, const Box& bb, const Look& l) { carpet(c, bb, l, false); }},
        {"roundcarpet", [](cairo_t* c, const Box& bb, const Look& l) { carpet(c, bb, l, true); }},
        {"wall", [](cairo_t* c, const Box& bb, const Look& l) { wallArt(c, bb, l, false); }},
        {"atticwall", [](cairo_t* c, const Box& bb, const Look& l) { wallArt(c, bb, l, true); }},
        {"floor", floorArt},
        {"stairs", [](cairo_t* c, const Box& bb, const Look& l) { stairs(c, bb, l, true); }},
        {"stairs_left", [](cairo_t* c, const Box& bb, const Look& l) { stairs(c, bb, l, false); }},
        {"structure1", [](cairo_t* c, const Box& bb, const Look& l) { structure(c, bb, l, 1); }},
        {"structure2", [](cairo_t* c, const Box& bb, const Look& l) { structure(c, bb, l, 2); }},
        {"structure3", [](cairo_t* c, const Box& bb, const Look& l) { structure(c, bb, l, 3); }},
        {"lawn", [](cairo_t* c, const Box& bb, const Look&) { lawn(c, bb); }},
        {"sky", [](cairo_t* c, const Box& bb, const Look&) { sky(c, bb); }},
        {"wardrobe", wardrobe},
        {"bed", bed},
        {"nightstand", nightstand},
        {"sink", sink},
        {"mirror", mirror},
        {"bathtub", bathtub},
        {"towel", towel},
        {"piano", piano},
        {"easel", easel},
        {"rockingchair", rockingChair},
        {"pendantlamp", pendantLamp},
        {"toybox", toybox},
    };
    static const char* trees[] = {"bush",  "flowerbush", "smalltree", "roundtree",
                                  "hedge", "pine",       "talltree",  "fartree"};
    bool done = false;
    for (const char* t : trees)
        if (kind == t) {
            treeArt(cr, b, kind, L);
            done = true;
        }
    if (kind == "ivy" || kind == "tallbush") {
        Look g = L;
        g.worn = false;
        treeArt(cr, b, kind == "ivy" ? "hedge" : "bush", g);
        done = true;
    }
    const bool marks = !done && L.worn && kind != "sky" && kind != "lawn" &&
                       kind.rfind("structure", 0) != 0 && kind != "window" && kind != "roundwindow";
    // worn marks land only on the piece itself, never on the air around it
    if (marks) cairo_push_group(cr);
    if (!done) {
        auto it = table.find(kind);
        if (it != table.end())
            it->second(cr, b, L);
        else
            crate(cr, b, L);
    }
    if (marks) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        wornMarks(cr, x, y, w, h, L);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

} // namespace artgen

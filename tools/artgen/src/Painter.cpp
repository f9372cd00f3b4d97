/*
 * Draws shapes, gradients, text and blur on cairo contexts and surfaces that the caller owns. The
 * shape helpers only append to the current path, and the gradient helpers only set the source, so
 * a caller combines one of each and then fills or strokes. The composite helpers do this
 * themselves and consume the path, so they expect no pending path on entry. Text is split into
 * units, gathered into measured lines, and each line is drawn by the single-line routine. Blur
 * bypasses the context and works on the surface's bytes.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

SurfacePtr Painter::newSurface(int width, int height) {
    // Sizes below 1 are raised to 1, so even an empty request gives a surface with a pixel to draw
    // on.
    return SurfacePtr(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
}

void Painter::roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the corners to half the shorter side, so opposite arcs meet but never overlap: for w
    // 100, h 20 and radius 30 the radius becomes 10.
    radius = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Corners run from top right through bottom right and bottom left to top left; cairo joins
    // each arc to the previous one with a straight line, which makes the sides.
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Painter::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the context into an error state, and cairo would then ignore all
    // later drawing on it.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring brings back the matrix but keeps the path, so the ellipse stays in place and a
    // later stroke has an even width instead of a stretched one.
    cairo_restore(cr);
}

void Painter::starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                       double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half the angle between tips: 5 points give 10
        // corners 36 degrees apart. With y down, a rotation of -90 puts the first tip at the top.
        const double a = (rotationDeg + i * 180.0 / points) * M_PI / 180.0;
        const double rr = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void Painter::heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the lower tip, 0.45 s below the centre, curves up the left side to the notch 0.3 s
    // above it, and returns by the mirrored right side.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void Painter::gradientV(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    PatternPtr p(cairo_pattern_create_linear(0, y0, 0, y1));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, bottom.r, bottom.g, bottom.b, bottom.a);
    // The context takes its own reference to the pattern, so the local handle may go at return.
    // Beyond y0 and y1 cairo continues the end colours.
    cairo_set_source(cr, p.get());
}

void Painter::gradientH(cairo_t* cr, double x0, double x1, const Rgba& left, const Rgba& right) {
    PatternPtr p(cairo_pattern_create_linear(x0, 0, x1, 0));
    cairo_pattern_add_color_stop_rgba(p.get(), 0, left.r, left.g, left.b, left.a);
    cairo_pattern_add_color_stop_rgba(p.get(), 1, right.r, right.g, right.b, right.a);
    cairo_set_source(cr, p.get());
}

void Painter::gradientRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
                             const std::vector<Stop>& stops) {
    PatternPtr p(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1));
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p.get(), s.offset, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    cairo_set_source(cr, p.get());
}

void Painter::glow(cairo_t* cr, double cx, double cy, double r0, double r1, const std::vector<Stop>& stops) {
    gradientRadial(cr, cx, cy, r0, r1, stops);
    // Painting ignores the current path and leaves it in place. Outside r1 the last stop's colour
    // continues, so a glow that should fade out needs a last stop with alpha 0.
    cairo_paint(cr);
}

void Painter::glowFill(cairo_t* cr, double cx, double cy, double r0, double r1,
                       const std::vector<Stop>& stops) {
    gradientRadial(cr, cx, cy, r0, r1, stops);
    cairo_fill(cr);
}

void Painter::fillStroke(cairo_t* cr, const Rgba& c, double lineWidth, double darken) {
    set(cr, c);
    // The path must survive the fill because the stroke reuses it. The stroke is centred on the
    // edge, so half its width covers the fill.
    cairo_fill_preserve(cr);
    set(cr, c.darker(darken));
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Painter::cloud(cairo_t* cr, double cx, double cy, double spread, double rise, double rx, double ry,
                    const Rgba& c) {
    set(cr, c);
    for (int k = 0; k < 4; ++k) {
        // Centres lie at -1.5, -0.5, 0.5 and 1.5 times the spread, the second and fourth raised.
        // Each puff is filled separately, so a translucent colour grows denser where puffs
        // overlap.
        ellipse(cr, cx + (k - 1.5) * spread, cy - (k % 2) * rise, rx, ry);
        cairo_fill(cr);
    }
}

void Painter::shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The gradient is given in the scaled space, where the shadow is a unit circle, so it
    // stretches with the ellipse; the fill must therefore come before the restore.
    glowFill(
        cr, 0, 0, 0, 1,
        {{0, {0.1, 0.07, 0.05, alpha}}, {0.6, {0.1, 0.07, 0.05, alpha * 0.55}}, {1, {0.1, 0.07, 0.05, 0}}});
    cairo_restore(cr);
}

void Painter::button(cairo_t* cr, double x, double y, double w, double h, const Rgba& c, double radius) {
    if (radius < 0) radius = h * 0.42;
    // For h 100 the lip is 10: the dark base spans 10 to 100 and the body 0 to 90, leaving 10
    // units of base visible below.
    const double lip = h * 0.1;
    roundedRect(cr, x, y + lip, w, h - lip, radius);
    set(cr, c.darker(0.35));
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h - lip, radius);
    gradientV(cr, y, y + h - lip, c.lighter(0.25), c);
    cairo_fill(cr);
    roundedRect(cr, x + w * 0.06, y + h * 0.08, w * 0.88, (h - lip) * 0.36, radius * 0.7);
    set(cr, Rgba{1, 1, 1, 0.28});
    cairo_fill(cr);
    // An inset of half the line width keeps the border's outer edge on the body's edge.
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - lip - 3, radius);
    set(cr, c.darker(0.25).withAlpha(0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Painter::text(cairo_t* cr, const FontSet& fonts, const std::string& s, double cx, double cy, double size,
                   const Rgba& fill, bool bold, const Rgba& outline, double outlineWidth) {
    cairo_save(cr);
    cairo_set_font_face(cr, fonts.face(FontSet::pick(s, bold)));
    cairo_set_font_size(cr, size);
    FontOptionsPtr opt(cairo_font_options_create());
    // Without hinting, glyph shapes and advances are not snapped to the pixel grid, so text keeps
    // its proportions at any size.
    cairo_font_options_set_hint_style(opt.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opt.get());
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double x = cx - ext.x_advance / 2;
    // Turns the centre into a baseline using the font's metrics, not the string's own, so strings
    // with and without descenders line up. With ascent 80 and descent 20 the baseline lies 30
    // below cy.
    const double y = cy + (fe.ascent - fe.descent) / 2;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (outlineWidth > 0) {
        set(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroking before filling lets an opaque fill cover the inner half of the outline, so
        // about half of outlineWidth shows around the letters.
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {
// Splits UTF-8 text into break units: words for Latin text, single characters for CJK.
std::vector<std::string> breakUnits(const std::string& s) {
    std::vector<std::string> units;
    std::string cur;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the UTF-8 sequence: 0xE4 shifted right by 4 is 14, so
        // three bytes.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        std::string ch = s.substr(i, len);
        i += len;
        if (len == 1) {
            cur += ch;
            // The space or newline stays at the end of its unit, so joining the units gives the
            // text back and the caller can see forced breaks.
            if (ch == " " || ch == "\n") {
                units.push_back(cur);
                cur.clear();
            }
        } else {
            if (!cur.empty()) units.push_back(cur);
            cur.clear();
            units.push_back(ch);
        }
    }
    if (!cur.empty()) units.push_back(cur);
    return units;
}
} // namespace

double Painter::textBlock(cairo_t* cr, const FontSet& fonts, const std::string& s, double cx, double topY,
                          double maxWidth, double size, const Rgba& fill, bool bold) {
    cairo_save(cr);
    cairo_set_font_face(cr, fonts.face(FontSet::pick(s, bold)));
    cairo_set_font_size(cr, size);
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& u : breakUnits(s)) {
        const bool newline = !u.empty() && u.back() == '\n';
        std::string word = newline ? u.substr(0, u.size() - 1) : u;
        std::string trial = line + word;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, trial.c_str(), &ext);
        // A unit wider than maxWidth on its own still gets a line and overruns it, since units are
        // never split; the check for an empty line avoids a blank one before it.
        if (ext.x_advance > maxWidth && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
        // A forced break ends the line even when it is empty, so "a\n\nb" gives three lines, while
        // a single newline at the end adds none.
        if (newline) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    cairo_restore(cr);
    const double lineHeight = size * 1.35;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        // Trailing spaces would count in the advance and shift the centred line to the left.
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
        text(cr, fonts, l, cx, topY + lineHeight * (static_cast<double>(i) + 0.5), size, fill, bold);
    }
    // For size 20 the line height is 27, so three lines return 81 and empty text returns 0.
    return lineHeight * static_cast<double>(lines.size());
}

void Painter::blur(cairo_surface_t* surface, int radius) {
    if (radius < 1) return;
    // Pending drawing must reach the pixels before they are read directly; the matching mark at
    // the end tells cairo that they changed.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // One buffer serves both rows and columns, so it is sized for the longer side.
    std::vector<unsigned char> tmp(static_cast<size_t>(std::max(w, h)) * 4);
    const int win = radius * 2 + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + std::ptrdiff_t(y) * stride;
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                // Positions outside the surface repeat the edge pixel, so the window always holds
                // win samples and edges do not darken.
                for (int i = -radius; i <= radius; ++i)
                    sum += row[std::clamp(i, 0, w - 1) * 4 + c];
                for (int x = 0; x < w; ++x) {
                    tmp[x * 4 + c] = static_cast<unsigned char>(sum / win);
                    // Slides the window by one pixel, so the cost per pixel does not grow with the
                    // radius. With radius 1, a row of 0 0 90 0 0 becomes 0 30 30 30 0 in one pass.
                    sum += row[std::clamp(x + radius + 1, 0, w - 1) * 4 + c] -
                           row[std::clamp(x - radius, 0, w - 1) * 4 + c];
                }
            }
            // Results are copied back only after the whole row is done, because the sliding sum
            // still needs the original values behind x.
            std::copy(tmp.begin(), tmp.begin() + std::ptrdiff_t(w) * 4, row);
        }
        // The same sliding window runs down each column of the already blurred rows, which
        // together gives a square box.
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int i = -radius; i <= radius; ++i)
                    sum += data[std::clamp(i, 0, h - 1) * stride + x * 4 + c];
                for (int y = 0; y < h; ++y) {
                    tmp[y * 4 + c] = static_cast<unsigned char>(sum / win);
                    sum += data[std::clamp(y + radius + 1, 0, h - 1) * stride + x * 4 + c] -
                           data[std::clamp(y - radius, 0, h - 1) * stride + x * 4 + c];
                }
            }
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 4; ++c)
                    data[y * stride + x * 4 + c] = tmp[y * 4 + c];
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace artgen

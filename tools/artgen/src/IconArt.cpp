/*
 * Draws the UI's icons from a table that maps a name to a sketch, a list of steps painted in
 * order. Coordinates are fractions of the icon's side, so one entry serves any size. Small helpers
 * give the parts a common ink edge, and a few shapes that need loops or curves are traced straight
 * onto the cairo context. The table is built at the first lookup and shared by later calls.
 */
#include "IconArt.h"

#include "Painter.h"
#include "Sketch.h"

#include <cmath>
#include <map>
#include <vector>

namespace artgen {

namespace {
using namespace sketch;

// Icon strokes are in ink, the outline width is a fraction of the side.
const Rgba ink = IconArt::ink();
const Rgba white = Rgba::hex(0xffffff);
// The base line width handed to a sketch: an icon with a side of 100 gets 4.5.
constexpr double outlineWidth = 0.045;
// Filled inside an ink outline, the usual look of an icon's part.
Step outline(Step s, uint32_t fill, Width w = line(1)) {
    // Takes a plain colour. The star has a gradient fill, so it calls edgeUnder itself with the
    // same ink.
    return edgeUnder(std::move(s), hex(fill), ink, w);
}
// A coloured stroke over a wider ink one.
Step inked(Step s, uint32_t c, Width casing, Width w) {
    // The casing comes before the colour's width here, the other way round than in cased(). It has
    // to be the wider of the two: 0.12 over 0.06 leaves an ink rim of 0.03 on both sides.
    return cased(std::move(s), hex(c), w, ink, casing);
}

// Leaves a path and paints nothing; the outline step wrapped around it does the painting.
void traceGear(cairo_t* cr, double cx, double cy, double r) {
    // Starts with no current point, so the first cairo_line_to acts as a move and no stray line
    // leads in from an earlier shape.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 16; ++i) {
        // Sixteen flats alternate between the full radius and 0.78 of it, which makes eight teeth.
        // A flat spans 0.36 of the 0.39 radians between steps, and the small remainder becomes the
        // steep flank of a tooth.
        const double a0 = i * M_PI / 8, rr = i % 2 ? r * 0.78 : r;
        cairo_line_to(cr, cx + rr * std::cos(a0 - 0.18), cy + rr * std::sin(a0 - 0.18));
        cairo_line_to(cr, cx + rr * std::cos(a0 + 0.18), cy + rr * std::sin(a0 + 0.18));
    }
    cairo_close_path(cr);
}

// Unlike the trace functions this one paints by itself, so it goes into a sketch as a bare custom
// step. It belongs at the end of the list, where it crosses out what was drawn before.
void drawSlash(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.2, s * 0.2);
    cairo_line_to(cr, s * 0.8, s * 0.8);
    Painter::set(cr, Rgba::hex(0xffffff));
    cairo_set_line_width(cr, s * 0.16);
    // Keeps the path for the narrower red stroke, which leaves a white rim of 0.035 of the side
    // along both edges.
    cairo_stroke_preserve(cr);
    Painter::set(cr, Rgba::hex(0xe84a4a));
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
}

// A path alone, mirrored about the middle: x 0.84 pairs with 0.16 and 0.7 with 0.3. Closing it
// draws the upper left edge.
void traceShield(cairo_t* cr, double s) {
    const double c = s / 2;
    cairo_move_to(cr, c, s * 0.08);
    cairo_line_to(cr, s * 0.84, s * 0.22);
    cairo_curve_to(cr, s * 0.84, s * 0.6, s * 0.7, s * 0.8, c, s * 0.92);
    cairo_curve_to(cr, s * 0.3, s * 0.8, s * 0.16, s * 0.6, s * 0.16, s * 0.22);
    cairo_close_path(cr);
}

// The head of the replay arrow, at the end of its arc.
void traceReplayHead(cairo_t* cr, double s) {
    const double c = s / 2;
    // The radius 0.36 and the angle 1.75 pi repeat the end of the arc in the "replay" entry, so
    // changing one without the other parts the head from its arc. With a side of 100 this point is
    // about (75.5, 24.5), at the upper right because y runs down.
    const double ax = c + s * 0.36 * std::cos(M_PI * 1.75), ay = c + s * 0.36 * std::sin(M_PI * 1.75);
    cairo_move_to(cr, ax + s * 0.17, ay - s * 0.05);
    cairo_line_to(cr, ax - s * 0.02, ay - s * 0.19);
    cairo_line_to(cr, ax - s * 0.05, ay + s * 0.12);
    cairo_close_path(cr);
}

// A list row of the task icon: a tick and a line, `row` of the side down.
Sketch taskRow(double row) {
    // The tick and the line share the row's height. The task icon places its rows at 0.36, 0.53
    // and 0.70.
    return {stroke(polyline({0.28, at(row, 0), 0.33, at(row, 0.05), 0.41, at(row, -0.05)}), hex(0x4caf50),
                   side(0.045)),
            stroke(polyline({0.48, at(row, 0), 0.72, at(row, 0)}), hex(0xb0a090), side(0.045))};
}

// The back arrow, pointing left, its shaft ending at `end` of the side.
Step backArrow(double end) {
    // The head takes up x 0.1 to 0.4, so `end` must be greater than 0.4 for a shaft to show.
    // "back" uses 0.86, while "exit" stops at 0.66, on top of its door.
    return outline(poly({0.1, 0.5, 0.4, 0.22, 0.4, 0.38, end, 0.38, end, 0.62, 0.4, 0.62, 0.4, 0.78}),
                   0x5da9e9);
}

// The save and restore arrow, its tip at `tip` and its tail at `tail` of the side.
Step trayArrow(double tip, double tail, uint32_t colour) {
    // Sets the head's shoulders back from the tip towards the tail, whichever way the arrow
    // points. For save, tip 0.66 puts them at 0.42; for restore, tip 0.06 puts them at 0.30.
    const double neck = tip > tail ? -0.24 : 0.24;
    return outline(poly({0.5, tip, 0.22, at(tip, neck), 0.38, at(tip, neck), 0.38, tail, 0.62, tail, 0.62,
                         at(tip, neck), 0.78, at(tip, neck)}),
                   colour);
}

// The returned reference stays valid for the rest of the program because the table is static.
const std::map<std::string, Sketch>& icons() {
    // Both note heads follow the stem in the list, so they cover its two lower ends. This body and
    // the ones below are shared by several entries, so an edit changes all of those icons.
    const Sketch music = {
        inked(polyline({0.38, 0.72, 0.38, 0.18, 0.78, 0.1, 0.78, 0.64}), 0xa58bd8, side(0.12), side(0.06)),
        outline(ellipse(0.28, 0.74, 0.14, 0.11), 0xa58bd8),
        outline(ellipse(0.68, 0.66, 0.14, 0.11), 0xa58bd8)};
    // The speaker alone: "sound_on" adds two arcs as waves and "sound_off" adds the slash.
    const Sketch sound = {
        outline(poly({0.12, 0.38, 0.3, 0.38, 0.52, 0.18, 0.52, 0.82, 0.3, 0.62, 0.12, 0.62}), 0x5da9e9)};
    // The wave marks on the two sides use opposite offsets from the middle, so they have to be
    // changed as a pair to stay symmetrical.
    const Sketch vibrate = {
        outline(roundRect(0.3, 0.12, 0.4, 0.76, 0.08), 0x7bc47f),
        fill(roundRect(0.36, 0.2, 0.28, 0.5, 0.03), hex(0xe9fbe9)),
        stroke(polyline({mid(-0.3), 0.32, mid(-0.38), 0.42, mid(-0.3), 0.52, mid(-0.38), 0.62}),
               hex(0x7bc47f), side(0.05)),
        stroke(polyline({mid(0.3), 0.32, mid(0.38), 0.42, mid(0.3), 0.52, mid(0.38), 0.62}), hex(0x7bc47f),
               side(0.05))};
    const Sketch tray = {outline(
        poly({0.1, 0.58, 0.1, 0.88, 0.9, 0.88, 0.9, 0.58, 0.76, 0.58, 0.76, 0.74, 0.24, 0.74, 0.24, 0.58}),
        0xc99a6d)};
    // List order is paint order: the handle of "find" comes before its lens, and the shackle of
    // "lock" before the body that hides its ends. Adding sketches with + puts the extra steps
    // last, which is how the slash lands on top of the "off" icons. In "offline" the three bare
    // ellipses only add to the path, and the outlined rectangle after them paints all four shapes
    // as one cloud.
    static const std::map<std::string, Sketch> table = {
        {"star",
         {edgeUnder(star(0.5, 0.52, 0.46, 0.21), vertical(0, 1, hex(0xfff27a), hex(0xffb31a)), ink,
                    line(1.6)),
          fill(star(mid(-0.05), 0.49, 0.2, 0.09), Rgba{1, 1, 1, 0.45})}},
        {"scan",
         {outline(circle(0.5, 0.5, 0.42), 0x4fd1a5),
          stroke(circle(0.5, 0.5, 0.28), Rgba{1, 1, 1, 0.8}, line(0.8)),
          stroke(circle(0.5, 0.5, 0.14), Rgba{1, 1, 1, 0.8}, line(0.8)),
          fill(wedge(0.5, 0.5, 0.4, -M_PI / 2, -M_PI / 6), Rgba{1, 1, 1, 0.55})}},
        {"find",
         {inked(polyline({mid(0.12), mid(0.12), 0.86, 0.86}), 0xb5835a, side(0.17), side(0.1)),
          outline(circle(mid(-0.06), mid(-0.06), 0.3), 0x8fd3ff, line(1.4)),
          stroke(circle(mid(-0.06), mid(-0.06), 0.3), hex(0xffc94a), side(0.06)),
          stroke(arc(mid(-0.06), mid(-0.06), 0.18, M_PI * 1.1, M_PI * 1.45), Rgba{1, 1, 1, 0.7},
                 side(0.05))}},
        {"video",
         {outline(roundRect(0.08, 0.22, 0.62, 0.56, 0.1), 0xff6b6b),
          outline(poly({0.7, 0.42, 0.92, 0.28, 0.92, 0.72, 0.7, 0.58}), 0xff6b6b),
          fill(poly({0.3, 0.36, 0.5, 0.5, 0.3, 0.64}), white)}},
        {"settings",
         {outline(custom([](cairo_t* cr, double s) { traceGear(cr, s * 0.5, s * 0.5, s * 0.44); }), 0x9aa7b8),
          outline(circle(0.5, 0.5, 0.15), 0xffffff)}},
        {"music_on", music},
        {"music_off", music + Sketch{custom(drawSlash)}},
        {"sound_on", sound + Sketch{stroke(arc(0.54, 0.5, 0.16, -0.8, 0.8), hex(0x5da9e9), side(0.07)),
                                    stroke(arc(0.54, 0.5, 0.3, -0.8, 0.8), hex(0x5da9e9), side(0.07))}},
        {"sound_off", sound + Sketch{custom(drawSlash)}},
        {"vibrate_on", vibrate},
        {"vibrate_off", vibrate + Sketch{custom(drawSlash)}},
        {"close",
         {outline(circle(0.5, 0.5, 0.44), 0xff6b6b, line(1.2)),
          stroke(segments({0.34, 0.34, 0.66, 0.66, 0.66, 0.34, 0.34, 0.66}), white, side(0.11))}},
        {"play", {outline(poly({0.28, 0.16, 0.84, 0.5, 0.28, 0.84}), 0xffffff, line(1.3))}},
        {"task", Sketch{outline(roundRect(0.18, 0.14, 0.64, 0.76, 0.07), 0xfff4dc),
                        outline(roundRect(0.34, 0.07, 0.32, 0.14, 0.05), 0xf4a259)} +
                     taskRow(0.36) + taskRow(0.36 + 1 * 0.17) + taskRow(0.36 + 2 * 0.17)},
        {"lock",
         {inked(arc(0.5, 0.42, 0.2, M_PI, 0), 0xb8c2cc, side(0.13), side(0.07)),
          outline(roundRect(0.2, 0.42, 0.6, 0.46, 0.08), 0xffc94a), fill(circle(0.5, 0.62, 0.06), ink)}},
        {"check", {inked(polyline({0.16, 0.52, 0.4, 0.76, 0.86, 0.24}), 0x5ccf6a, side(0.2), side(0.12))}},
        {"back", {backArrow(0.86)}},
        {"exit", {outline(roundRect(0.46, 0.1, 0.4, 0.8, 0.05), 0xc99a6d), backArrow(0.66)}},
        {"gift",
         {outline(roundRect(0.14, 0.42, 0.72, 0.46, 0.05), 0xff6b9a),
          outline(roundRect(0.08, 0.3, 0.84, 0.16, 0.04), 0xff8fb3),
          fill(rect(0.44, 0.3, 0.12, 0.58), hex(0xffd23f)),
          outline(ellipse(mid(-0.13), 0.22, 0.13, 0.08), 0xffd23f),
          outline(ellipse(mid(0.13), 0.22, 0.13, 0.08), 0xffd23f)}},
        {"home",
         {outline(poly({0.08, 0.5, 0.5, 0.1, 0.92, 0.5}), 0xe8605a),
          outline(rect(0.2, 0.48, 0.6, 0.4), 0xfff1d6),
          outline(rect(0.42, 0.6, 0.16, 0.28), 0xc99a6d, line(0.8))}},
        {"plus",
         {outline(circle(0.5, 0.5, 0.42), 0x5ccf6a),
          stroke(segments({0.5, 0.28, 0.5, 0.72, 0.28, 0.5, 0.72, 0.5}), white, side(0.12))}},
        {"policy",
         {outline(custom(traceShield), 0x5da9e9),
          stroke(polyline({0.34, 0.5, 0.46, 0.62, 0.68, 0.38}), white, side(0.08))}},
        {"contact",
         {outline(roundRect(0.1, 0.22, 0.8, 0.56, 0.06), 0xfff4dc),
          stroke(polyline({0.12, 0.26, 0.5, 0.54, 0.88, 0.26}), ink, line(1))}},
        {"terms",
         {outline(roundRect(0.2, 0.1, 0.6, 0.8, 0.06), 0xffffff),
          stroke(segments({0.3, at(0.28 + 0 * 0.14, 0), 0.7, at(0.28 + 0 * 0.14, 0), //
                           0.3, at(0.28 + 1 * 0.14, 0), 0.7, at(0.28 + 1 * 0.14, 0), //
                           0.3, at(0.28 + 2 * 0.14, 0), 0.7, at(0.28 + 2 * 0.14, 0), //
                           0.3, at(0.28 + 3 * 0.14, 0), 0.7, at(0.28 + 3 * 0.14, 0)}),
                 hex(0xb0a090), side(0.05))}},
        // a tray, and an arrow into it (save) or out of it (restore)
        {"save", tray + Sketch{trayArrow(0.66, 0.06, 0x5ccf6a)}},
        {"restore", tray + Sketch{trayArrow(0.06, 0.66, 0x5da9e9)}},
        // a round arrow around a play sign
        {"replay",
         {inked(arc(0.5, 0.5, 0.36, M_PI * 0.15, M_PI * 1.75), 0xffb347, side(0.17), side(0.1)),
          outline(custom(traceReplayHead), 0xffb347),
          outline(poly({0.42, 0.36, 0.66, 0.5, 0.42, 0.64}), 0xffffff, line(0.8))}},
        // a cloud, struck through
        {"offline",
         {ellipse(0.34, 0.56, 0.2, 0.17), ellipse(0.54, 0.44, 0.24, 0.22), ellipse(0.72, 0.6, 0.16, 0.14),
          outline(rect(0.3, 0.6, 0.44, 0.14), 0xdfe6ee, line(2)), custom(drawSlash)}},
        {"id",
         {outline(roundRect(0.06, 0.2, 0.88, 0.6, 0.08), 0xdff0ff),
          outline(circle(0.3, 0.44, 0.1), 0xf4c29a, line(0.8)),
          stroke(segments({0.5, at(0.38 + 0 * 0.12, 0), 0.82, at(0.38 + 0 * 0.12, 0), //
                           0.5, at(0.38 + 1 * 0.12, 0), 0.82, at(0.38 + 1 * 0.12, 0), //
                           0.5, at(0.38 + 2 * 0.12, 0), 0.82, at(0.38 + 2 * 0.12, 0)}),
                 hex(0x7a8aa0), side(0.05))}},
    };
    return table;
}
} // namespace

void IconArt::draw(cairo_t* cr, const std::string& name, double side) {
    // Both calls to icons() return the same table, so the iterator can be compared with its end.
    const auto it = icons().find(name);
    // The line width grows with the side, so an icon keeps its proportions at any size.
    if (it != icons().end()) it->second.draw(cr, side, side * outlineWidth);
}

} // namespace artgen

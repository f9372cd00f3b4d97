/*
 * Draws two kinds of cartoon figure with cairo, hangs the pieces on skeleton bones, keys their
 * animations and writes the skeletons together with preview sheets. build() drives it: for each
 * character it makes a side rig, adds the home animations and writes the result, then it draws a
 * house scene and a larger front-facing rig with two hand-keyed animations. Pictures and motion
 * share the measures in namespace rig, so a bone length, its picture and the inverse kinematics
 * stay in step. Motion wraps one animation and reads back keys already set: hip and body keys must
 * come before hands placed in root space, a held prop or the legs, and finish() comes last.
 */
#include "CharacterBuilder.h"

#include "FurnitureArt.h"
#include "HouseBuilder.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

namespace artgen {

using nlohmann::ordered_json;

namespace {
// Canvases are enlarged by this factor while attachments are still registered in skeleton units,
// so a 44 x 56 canvas becomes a picture of 132 x 168 pixels that still covers 44 x 56 units on the
// rig.
constexpr double px = 3; // picture pixels per skeleton unit at scale 1, so close-ups stay crisp

// Reads the first six hex digits of a palette entry as RRGGBB and ignores what follows, so the
// fallback 888888FF for a missing key gives plain grey. The text must begin with a hex digit,
// because std::stoul throws when it finds no number to read.
Rgba colorOf(const ordered_json& palette, const char* key) {
    const std::string s = palette.value(key, std::string("888888FF"));
    return Rgba::hex(static_cast<uint32_t>(std::stoul(s.substr(0, 6), nullptr, 16)));
}

// A slot of a rig, back to front: its name, its bone and the attachment it shows at first.
struct RigSlot {
    // The bone may differ from the slot name: eyes, mouth and effects are separate slots that all
    // ride on the head bone, so their pictures can be swapped while they follow the head.
    std::string name, bone, attachment;
};
// A slot on its own bone showing its own picture.
RigSlot own(const char* name) {
    // Fits where slot, bone and picture share one name, which needs a bone of that name in the
    // rig. The front rig has no shadow bone and therefore spells its shadow slot out on the root.
    return {name, name, name};
}
void addSlots(SkeletonDoc& doc, const std::vector<RigSlot>& slots) {
    for (const RigSlot& s : slots)
        doc.addSlot(s.name, s.bone, s.attachment);
}

// A picture in skeleton units with the origin at the top left and y pointing down, as cairo has
// it. drawing is declared before cr because members are initialised in that order and cr is taken
// from it.
struct Canvas {
    Drawing drawing;
    cairo_t* cr;
    Canvas(double w, double h)
        : drawing(Painter::newSurface(static_cast<int>(std::lround(w * px)),
                                      static_cast<int>(std::lround(h * px)))),
          cr(drawing.cr()) {
        // Line widths are scaled along with the coordinates, so an outline of width 2 comes out 6
        // pixels wide.
        cairo_scale(cr, px, px);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    // Ends the drawing: finish() destroys the cairo context, so cr must not be used afterwards and
    // the picture can be taken once.
    SurfacePtr take() { return drawing.finish(); }
};

// A picture drawn in its bone's frame (skeleton units, y up) over the box left..right, bottom..top.
struct Part {
    // The box has to leave room for the outline as well as the shape, since whatever reaches past
    // it falls off the surface.
    double left, bottom, right, top;
    Canvas canvas;
    cairo_t* cr;
    // The canvas is sized from the box before cr is copied from it; the order of the members
    // matters here too.
    Part(double l, double b, double r, double t)
        : left(l), bottom(b), right(r), top(t), canvas(r - l, t - b), cr(canvas.cr) {
        // Together these two steps map (x, y) to (x - left, top - y). For the box -12..12, -35..9
        // the joint at (0, 0) lands 12 units from the left and 9 from the top. With y flipped, the
        // angles given to cairo_arc run counter-clockwise, so pi to 2 pi is the lower half of a
        // circle.
        cairo_translate(cr, -left, top);
        cairo_scale(cr, 1, -1);
    }
    // Places the picture by the middle of its box, which keeps the drawing's origin on the bone's
    // joint. The upper arm's box -12..12, -35..9 is attached at (0, -13) with size 24 x 44. This
    // takes the canvas, so it is the last call on a Part.
    void addTo(SkeletonDoc& doc, const std::string& slot, const std::string& name) {
        doc.addAttachment(slot, name, canvas.take(), (left + right) / 2, (bottom + top) / 2, 0, right - left,
                          top - bottom);
    }
};

struct Pt {
    double x, y;
};

const Rgba outline = Rgba::hex(0x4a3228);

// Strokes the current path in the outline colour.
void strokeOutline(cairo_t* cr, double width) {
    Painter::set(cr, outline);
    cairo_set_line_width(cr, width);
    // cairo_stroke clears the path, so a caller that needs the shape again must build it again, as
    // the body does for its fill, its clip and its outline.
    cairo_stroke(cr);
}

// Fills the current path in c and strokes it in the outline colour.
void fillOutlined(cairo_t* cr, const Rgba& c, double width) {
    Painter::set(cr, c);
    // The path is kept for the stroke, and the outline goes on after the fill so that the inner
    // half of the line is not painted over.
    cairo_fill_preserve(cr);
    strokeOutline(cr, width);
}

// Draws in canvas coordinates with y down, inset by 2 units at the sides to leave room for the
// outline. With a hand the capsule ends 6 units earlier and the hand covers its end: at 19 x 40
// the capsule runs from y = 1 to 33 and the hand is centred at 32.
void limb(cairo_t* cr, double w, double h, const Rgba& c, bool hand, const Rgba& skin) {
    Painter::roundedRect(cr, 2, 1, w - 4, h - (hand ? 8 : 2), (w - 4) / 2);
    fillOutlined(cr, c, 2);
    if (hand) {
        Painter::ellipse(cr, w / 2, h - 8, w * 0.42, 7.5);
        Painter::set(cr, skin);
        cairo_fill_preserve(cr);
        Painter::set(cr, outline);
        // The line width is still the 2 units that fillOutlined set for the capsule.
        cairo_stroke(cr);
    }
}

// A soft shadow on the floor under the feet, w x h units centred at height y on slot "shadow".
void addShadow(SkeletonDoc& doc, double w, double h, double y) {
    // The shadow is given radii one unit short of half the canvas, 41 and 10 for the 84 x 22 one,
    // which leaves a margin at the border. Both rigs add the slot "shadow" before they call this.
    Canvas c(w, h);
    Painter::shadow(c.cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 0.35);
    doc.addAttachment("shadow", "shadow", c.take(), 0, y, 0, w, h);
}

// Fills the current path and draws the outline over it.
void ink(cairo_t* cr, const Rgba& fill, double width = 2.0) {
    fillOutlined(cr, fill, width);
}

// The same with a soft light-to-shade gradient from y = high down to y = low.
void inkShaded(cairo_t* cr, const Rgba& fill, double high, double low, double width = 2.0) {
    // high and low belong to the current frame, so inside a Part, where y points up, high is the
    // larger number, as in 5 and -15 for the sleeve.
    Painter::gradientV(cr, high, low, fill.lighter(0.12), fill.darker(0.06));
    cairo_fill_preserve(cr);
    strokeOutline(cr, width);
}

// Catmull-Rom curve through the points, as Bézier segments; closed joins the last point to the first.
void smoothPath(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
    // The list must not be empty, as p[0] is read without a check.
    const int n = static_cast<int>(p.size());
    // Supplies the neighbours beyond either end. A closed curve wraps round, and n is added
    // because % keeps the sign in C++: with 11 points, -1 becomes 10. An open curve repeats its
    // end point instead.
    auto at = [&](int i) {
        if (closed) return p[static_cast<size_t>((i % n + n) % n)];
        return p[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    // Starting a new sub-path drops the current point, so a closed shape begins with its own move
    // and is not tied by a line to whatever was drawn before. An open curve does join on, which
    // hairCap uses to run from the last lock into the nape.
    if (closed) cairo_new_sub_path(cr);
    if (cairo_has_current_point(cr))
        cairo_line_to(cr, p[0].x, p[0].y);
    else
        cairo_move_to(cr, p[0].x, p[0].y);
    // A closed curve needs one segment more, the one from the last point back to the first.
    for (int i = 0; i < (closed ? n : n - 1); ++i) {
        // Each segment passes through p1 and p2, and its control points lie along the lines
        // between their neighbours, so consecutive segments meet without a corner. With p0 = (0,
        // 0), p1 = (6, 0) and p2 = (12, 6) the first control point is (8, 1).
        const Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    // The curve is already back at its start; closing it gives the outline a join there instead of
    // two loose ends.
    if (closed) cairo_close_path(cr);
}

// Works on a copy, so a shared list such as faceShape stays where it is.
std::vector<Pt> offset(std::vector<Pt> pts, Pt by) {
    for (Pt& p : pts) {
        p.x += by.x;
        p.y += by.y;
    }
    return pts;
}

// Rig measures shared by the pictures and the animations (skeleton units at scale 1, y up).
namespace rig {
// The hip height is exactly thigh + shin + ankle, 34 + 34 + 6 = 74. In the setup pose the legs are
// therefore fully stretched, and raising the hip at all takes the feet beyond reach, which
// plantFeet treats as leaving the floor.
constexpr double hipY = 74, thigh = 34, shin = 34, ankle = 6;
// The figure faces right and is seen from its right side, so the near leg sits a little further
// back than the far one. The bones and the foot targets both use these offsets.
constexpr double legNearX = -6, legFarX = 6;
// The prop bone hangs at the end of foreArm and the drawn hand is centred there, so a new length
// has to be matched in the forearm picture, whose numbers are written out.
constexpr double upperArm = 29, foreArm = 30;
// Measured in the body's frame, whose origin is the hip joint; Motion::hand subtracts them to get
// the arm's own target.
constexpr double shoulderY = 47, shoulderNearX = -13, shoulderFarX = 14;
constexpr double neckX = 3, neckY = 54;
constexpr Pt skull{3, 42}; // centre of the skull in the head bone's frame; radius about 40
// Worked out from the skull, these come to (12, 44) and (31, 44) in the head bone's frame, both
// well to the right of the skull's centre for the three-quarter view.
constexpr Pt eyeNear{skull.x + 9, skull.y + 2}, eyeFar{skull.x + 28, skull.y + 2};
constexpr Pt mouth{skull.x + 18, skull.y - 21};
// The broom picture and the sweeping animation both use this length; if they differed, the
// bristles would float above the floor or sink into it.
constexpr double broomLength = 95; // from the gripping hand to the tip of the bristles
// Degrees, counter-clockwise, in the parent's frame. buildRig gives them to the bones and
// Motion::setupAngle subtracts them again from each key.
constexpr double armNearRest = -4, armFarRest = 8, foreRest = 8;
} // namespace rig

// A limb segment: a capsule of width w from y = top down to y = bottom in its bone's frame. The segment below
// a joint leaves its top end without an outline, so it runs on from the segment above with no seam.
void segment(cairo_t* cr, double top, double bottom, double w, const Rgba& fill, bool seamless) {
    // Half the width is also the radius of the rounded ends, so top - bottom should be at least w.
    const double r = w / 2;
    Painter::roundedRect(cr, -r, bottom, w, top - bottom, r);
    Painter::set(cr, fill);
    if (!seamless) {
        ink(cr, fill);
        return;
    }
    cairo_fill(cr);
    // The open outline goes down the left side, round the bottom and up the right side, starting r
    // below the top. For the forearm, with top 5 and width 9.8, that is y = 0.1, almost level with
    // the elbow, so the line stops where the upper arm's own outline takes over.
    cairo_move_to(cr, -r, top - r);
    cairo_arc(cr, 0, bottom + r, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, r, top - r);
    Painter::set(cr, outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Near limbs (the character's right side, toward the viewer) and far limbs (drawn behind, a little darker).
Rgba depth(const Rgba& c, bool nearSide) {
    return nearSide ? c : c.darker(0.1);
}

// Both eyes of one kind go into a single picture. Closed and happy eyes are drawn as a line alone;
// a kind that matches none of the three names tested here is drawn as open eyes.
void drawEyes(cairo_t* cr, const std::string& kind, bool girl) {
    for (int i = 0; i < 2; ++i) {
        const Pt e = i == 0 ? rig::eyeNear : rig::eyeFar;
        // The near eye is slightly larger than the far one, which helps the head read as turned.
        const double rx = i == 0 ? 5.2 : 4.3, ry = i == 0 ? 7.6 : 7.2;
        const double outward = i == 0 ? -1 : 1;
        Painter::set(cr, outline);
        cairo_set_line_width(cr, 2.2);
        // y points up here, so control points below the ends give a lid that sags, while the happy
        // eye puts them above for an arch.
        if (kind == "eyes_closed") {
            cairo_move_to(cr, e.x - rx, e.y - 1);
            cairo_curve_to(cr, e.x - rx * 0.4, e.y - 4, e.x + rx * 0.4, e.y - 4, e.x + rx, e.y - 1);
            cairo_stroke(cr);
            continue;
        }
        if (kind == "eyes_happy") {
            cairo_move_to(cr, e.x - rx, e.y - 2);
            cairo_curve_to(cr, e.x - rx * 0.5, e.y + 4, e.x + rx * 0.5, e.y + 4, e.x + rx, e.y - 2);
            cairo_stroke(cr);
            continue;
        }
        // looking down: the eyes drop and flatten under lowered lids
        const bool down = kind == "eyes_down";
        // For the near eye the half height shrinks from 7.6 to 4.56 and the centre drops by 2.4.
        // The lower edge hardly moves, from 36.4 to about 37.0, while the top comes down from 51.6
        // to about 46.2, so it looks like a lowered lid and not a smaller eye.
        const double cy = down ? e.y - 2.4 : e.y, h = down ? ry * 0.6 : ry;
        Painter::ellipse(cr, e.x, cy, rx, h);
        Painter::set(cr, Rgba::hex(0x3a2a24));
        cairo_fill(cr);
        Painter::set(cr, Rgba::hex(0xffffff));
        // The highlight is placed relative to the lowered centre and height, so it stays inside
        // the eye when she looks down.
        Painter::ellipse(cr, e.x + 1.4, cy + h * 0.34, down ? 1.5 : 1.9, down ? 1.3 : 1.9);
        cairo_fill(cr);
        if (!down) {
            Painter::ellipse(cr, e.x - 1.6, e.y - 3, 0.9, 0.9);
            cairo_fill(cr);
        }
        Painter::set(cr, outline);
        if (down) {
            cairo_set_line_width(cr, 1.8);
            cairo_move_to(cr, e.x - rx - 0.6, cy + 0.6);
            cairo_curve_to(cr, e.x - rx * 0.5, cy + h + 1.6, e.x + rx * 0.5, cy + h + 1.6, e.x + rx + 0.6,
                           cy + 0.6);
            cairo_stroke(cr);
        } else if (girl) {
            // a short lash at the outer corner of each eye
            cairo_set_line_width(cr, 1.6);
            // The lash starts on the eye's edge: 0.9 of the half width and 0.45 of the half height
            // satisfy the ellipse equation almost exactly, 0.81 + 0.20 = 1.01. outward sends it
            // left on the near eye and right on the far one.
            cairo_move_to(cr, e.x + outward * rx * 0.9, e.y + ry * 0.45);
            cairo_line_to(cr, e.x + outward * (rx + 2.2), e.y + ry * 0.62);
            cairo_stroke(cr);
        }
    }
}

void drawMouth(cairo_t* cr, const std::string& kind) {
    const Pt m = rig::mouth;
    Painter::set(cr, outline);
    cairo_set_line_width(cr, 2.2);
    // With y up, control points below the ends pull the middle of the line down into a smile.
    if (kind == "mouth_smile") {
        cairo_move_to(cr, m.x - 5, m.y + 1.5);
        cairo_curve_to(cr, m.x - 2.5, m.y - 2.5, m.x + 2.5, m.y - 2.5, m.x + 5, m.y + 1.5);
        cairo_stroke(cr);
    } else if (kind == "mouth_open") {
        cairo_move_to(cr, m.x - 6, m.y + 2);
        cairo_line_to(cr, m.x + 6, m.y + 2);
        cairo_curve_to(cr, m.x + 6, m.y - 5.5, m.x - 6, m.y - 5.5, m.x - 6, m.y + 2);
        cairo_close_path(cr);
        Painter::set(cr, Rgba::hex(0x9a3d3d));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        Painter::ellipse(cr, m.x + 0.5, m.y - 3.6, 3.6, 2.4);
        Painter::set(cr, Rgba::hex(0xff8fa0));
        cairo_fill(cr);
        cairo_restore(cr);
        Painter::set(cr, outline);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    } else if (kind == "mouth_o") {
        Painter::ellipse(cr, m.x, m.y, 2.8, 3.4);
        fillOutlined(cr, Rgba::hex(0x9a3d3d), 1.6);
    } else { // "mouth_hmm": a crooked line
        cairo_move_to(cr, m.x - 5, m.y);
        cairo_curve_to(cr, m.x - 2, m.y + 2.6, m.x + 1.5, m.y - 2.6, m.x + 5, m.y + 0.8);
        cairo_stroke(cr);
    }
}

// The face seen three-quarter from the right: round at the back, cheek and chin toward the front.
const std::vector<Pt> faceShape = {{0, 40},     {27, 31},   {38, 12},   {38.5, -10}, {30, -27}, {15, -37},
                                   {-6, -38.5}, {-26, -29}, {-38, -10}, {-39.5, 12}, {-28, 30}};

// Hair over the skull above its hairline (points relative to the skull): bangs hanging between the notches
// along the forehead (front first; drop > 0 rounds each into a lock, 0 draws a zigzag through the points),
// then the line down behind the ear to the nape.
void hairCap(cairo_t* cr, const std::vector<Pt>& bangs, double drop, const std::vector<Pt>& nape,
             double radius, const Rgba& hair) {
    // The hair is where two shapes overlap: a circle a little larger than the skull, and
    // everything above the hairline. It is painted in two passes, first the hairline region
    // clipped to the circle, then the circle's outline clipped to the region.
    const Pt s = rig::skull;
    // Rebuilds the hairline region from scratch at each call, because filling, stroking and
    // clipping use the path up. bangs needs at least one point, and the rounded form needs two to
    // give a lock.
    auto region = [&] {
        cairo_new_path(cr);
        if (drop > 0) {
            cairo_move_to(cr, s.x + bangs[0].x, s.y + bangs[0].y);
            for (size_t i = 1; i < bangs.size(); ++i) {
                const Pt a = bangs[i - 1], b = bangs[i];
                // A Bézier curve between level ends reaches three quarters of the way to its
                // control points, so the factor 1.35 makes a lock hang about drop units: 11 * 1.35
                // * 0.75 is 11.1.
                cairo_curve_to(cr, s.x + a.x - 1, s.y + a.y - drop * 1.35, s.x + b.x + 1,
                               s.y + b.y - drop * 1.35, s.x + b.x, s.y + b.y);
            }
            // This open curve carries on from the last notch, so bangs and nape make one unbroken
            // hairline.
            smoothPath(cr, offset(nape, s), false);
        } else {
            // Without locks, forehead and nape are run through as one list, and the curve stays
            // smooth where they meet.
            std::vector<Pt> line = bangs;
            line.insert(line.end(), nape.begin(), nape.end());
            smoothPath(cr, offset(line, s), false);
        }
        // The rest of the region is a large frame outside the circle, up to 70 units to each side
        // and 80 above the skull. Its edges are stroked too, but the clip removes them, provided
        // the hairline begins and ends outside the circle, as at x = 46 and x = -56.
        cairo_line_to(cr, s.x - 70, s.y - 40);
        cairo_line_to(cr, s.x - 70, s.y + 80);
        cairo_line_to(cr, s.x + 70, s.y + 80);
        cairo_line_to(cr, s.x + 70, bangs.front().y + s.y);
        cairo_close_path(cr);
    };
    auto dome = [&] {
        cairo_new_path(cr);
        Painter::ellipse(cr, s.x - 0.5, s.y + 2.5, radius, radius);
    };
    // Everything up to the matching restore is limited to the circle, including the shine.
    cairo_save(cr);
    dome();
    cairo_clip(cr);
    region();
    Painter::gradientV(cr, s.y + 44, s.y - 10, hair.lighter(0.16), hair);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 2.2);
    // shine on the crown
    Painter::set(cr, Rgba{1, 1, 1, 0.22});
    // The arc from 99 to about 148 degrees lies on the upper back of the head, 12 units inside the
    // hair's edge.
    cairo_set_line_width(cr, 3.2);
    cairo_new_path(cr);
    cairo_arc(cr, s.x - 4, s.y + 8, radius - 12, M_PI * 0.55, M_PI * 0.82);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the dome's own outline, where the hair is
    cairo_save(cr);
    // The second pass puts the circle's line only along the hair, leaving the face its own
    // contour. Drawn under the first clip, the outer half of this line would have been cut away.
    region();
    cairo_clip(cr);
    dome();
    Painter::set(cr, outline);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Key helpers for authoring: absolute bone angles, hand targets reached by two-bone inverse kinematics,
// and legs that keep the feet where they stand.
class Motion {
public:
    // Keeps a reference and no copy, so the animation must outlive this object.
    explicit Motion(SkeletonDoc::Animation& animation) : a(animation) {}

    // These values must match the angles buildRig gives the bones; a bone not named here is taken
    // to have a setup angle of 0. The keys hold differences from the setup pose, so a mismatch
    // would shift the whole track.
    static double setupAngle(const std::string& bone) {
        if (bone == "armNear") return rig::armNearRest;
        if (bone == "armFar") return rig::armFarRest;
        if (bone == "foreNear" || bone == "foreFar") return rig::foreRest;
        return 0;
    }
    // angle is the bone's own angle in its parent's frame; the key holds its change from the setup pose,
    // turned the short way from the previous key.
    void rot(const std::string& bone, double t, double angle) {
        // Keys are appended, so the calls for one bone must come in time order. The turn is
        // measured from the last key: after a key of 170, asking for -170 on a bone with setup
        // angle 0 stores 190, a turn of 20 degrees instead of 340.
        auto& keys = a.rotate[bone];
        double v = angle - setupAngle(bone);
        if (!keys.empty()) {
            while (v - keys.back().a > 180)
                v -= 360;
            while (v - keys.back().a < -180)
                v += 360;
        }
        // A rotation uses just the first value of the key; the second stays 0, which is also what
        // tidy() expects of a track at rest.
        keys.push_back({t, v, 0});
    }
    // x and y are offsets from the bone's setup position: -9 on the hip puts it at 74 - 9 = 65.
    // Calls must come in time order.
    void move(const std::string& bone, double t, double x, double y) {
        a.translate[bone].push_back({t, x, y});
    }
    // Scales are factors, so 1 and not 0 is the value at rest.
    void scale(const std::string& bone, double t, double x, double y) { a.scale[bone].push_back({t, x, y}); }
    // Attachment keys may come in any order; they are kept sorted by time.
    void show(const std::string& slot, double t, const std::string& attachment) {
        // upper_bound puts a new key after those with the same time, so of two keys at one moment
        // the later call comes last.
        auto& keys = a.attachment[slot];
        keys.insert(
            std::upper_bound(keys.begin(), keys.end(), t,
                             [](double time, const SkeletonDoc::NameKey& k) { return time < k.time; }),
            {t, attachment});
    }
    // Shows `attachment` on a slot from `from` to `to`, and `otherwise` before and after.
    void during(const std::string& slot, double from, double to, const std::string& attachment,
                const std::string& otherwise) {
        // The first cue on a slot also keys the beginning. Cues may nest thanks to the sorted
        // insert: the reading animation shows prop_book from 0.12 to 1.9 and prop_book_turn from
        // 0.95 to 1.1, with prop_book as its otherwise, and the book is back at 1.1.
        if (!a.attachment.count(slot) && from > 0) show(slot, 0, otherwise);
        show(slot, from, attachment);
        show(slot, to, otherwise);
    }
    // A face or prop cue: `attachment` on `slot` from `from` to `to`, `otherwise` around it.
    struct Cue {
        // Holds bare pointers; the callers pass string literals, which live as long as the
        // program.
        const char* slot;
        double from, to;
        const char* attachment;
        const char* otherwise;
    };
    // Ends an animation of the given length: its cues, the feet planted, the needless keys dropped.
    void finish(double duration, std::initializer_list<Cue> cues) {
        // The feet are planted from the hip's keys, so the hip has to be fully keyed before this.
        // tidy() goes last because plantFeet adds about 60 keys a second to each leg bone, most of
        // which can be dropped again.
        for (const Cue& c : cues)
            during(c.slot, c.from, c.to, c.attachment, c.otherwise);
        plantFeet(duration);
        tidy();
    }
    // Keys the slot's colour as white with the alpha in the last two digits: 1 gives FFFFFFFF and
    // 0.5 gives FFFFFF80. Clamping keeps the alpha to two digits. Keys are appended, so calls must
    // come in time order.
    void fade(const std::string& slot, double t, double alpha) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "FFFFFF%02X",
                      static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
        a.color[slot].push_back({t, buf});
    }

    // Degrees, counter-clockwise: upper in the frame of the limb's parent, lower relative to the
    // upper bone, so a straight limb has lower = 0.
    struct Limb {
        double upper, lower;
    };
    // Angles of a two-bone limb hanging from its joint whose end reaches (dx, dy) from the joint. bend = 1
    // turns the lower bone counter-clockwise (an elbow bending down and back), -1 clockwise (a knee coming
    // forward, or an elbow held out and up).
    static Limb solve(double dx, double dy, double l1, double l2, int bend) {
        // A target out of reach is approached as far as the limb goes, with the limb straight and
        // pointing at it. The small margins keep the triangle from collapsing; for the legs, whose
        // bones are equally long, they also keep d from being 0 and dividing by zero below.
        const double d = std::clamp(std::hypot(dx, dy), std::abs(l1 - l2) + 1e-6, l1 + l2 - 1e-6);
        // The direction to the target measured from straight down: (0, -1) gives 0 and (1, 0)
        // gives 90.
        const double phi = std::atan2(dx, -dy) * 180 / M_PI;
        // The law of cosines gives alpha, the angle at the joint between the upper bone and the
        // line to the target, and then beta, the inner angle at the elbow or knee.
        const double alpha =
            std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0)) * 180 / M_PI;
        const double beta =
            std::acos(std::clamp((l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2), -1.0, 1.0)) * 180 / M_PI;
        // With both bones 34 long and the target 34 straight below, alpha and beta are 60. A knee
        // (bend = -1) then gets upper = 60 and lower = -120: it goes forward and the shin comes
        // back under the hip.
        return {phi - bend * alpha, bend * (180 - beta)};
    }

    // Sets both joints directly, for poses where the angles matter more than the place the hand
    // ends up.
    void arm(bool nearSide, double t, double upper, double lower) {
        rot(nearSide ? "armNear" : "armFar", t, upper);
        rot(nearSide ? "foreNear" : "foreFar", t, lower);
    }
    // Keys both arms back to the setup angles. Animations that move the arms begin and end with
    // it, so they can follow one another without a jump.
    void rest(double t) {
        arm(true, t, rig::armNearRest, rig::foreRest);
        arm(false, t, rig::armFarRest, rig::foreRest);
    }
    // Puts the hand at (x, y) in the body's frame (origin at the hip joint); wrist adds to the forearm.
    Limb hand(bool nearSide, double t, double x, double y, int bend, double wrist = 0) {
        // The target becomes an offset from the shoulder, which works because the body bone starts
        // at the hip joint itself with no offset.
        const double sx = nearSide ? rig::shoulderNearX : rig::shoulderFarX;
        Limb l = solve(x - sx, y - rig::shoulderY, rig::upperArm, rig::foreArm, bend);
        // The wrist angle is added after solving, so the hand swings away from (x, y) about the
        // elbow; this makes the waves and the scratching. The returned angles include it, as
        // holdProp needs them.
        l.lower += wrist;
        arm(nearSide, t, l.upper, l.lower);
        return l;
    }
    // The same with (x, y) in root space, through the hip and body pose keyed for t.
    Limb handInRoot(bool nearSide, double t, double x, double y, int bend) {
        // Undoes the hip's shift and the body's turn to reach the body's frame. With the body at
        // 90 degrees, a point 10 units above the hip becomes (10, 0). The hip and body keys around
        // t must exist already, as they are read from the animation.
        const Pt hip = hipAt(t);
        const double b = bodyAt(t) * M_PI / 180, dx = x - hip.x, dy = y - hip.y;
        return hand(nearSide, t, dx * std::cos(b) + dy * std::sin(b), -dx * std::sin(b) + dy * std::cos(b),
                    bend);
    }
    // Root-space position of the hip joint and the body's angle at t, from their keys.
    Pt hipAt(double t) const {
        // Without a hip track the hip stays at its setup place, (0, 74). The count check comes
        // first because at() throws for a missing name.
        double x = 0, y = 0;
        if (a.translate.count("hip")) SkeletonDoc::valueAt(a.translate.at("hip"), t, x, y);
        return {x, rig::hipY + y};
    }
    double bodyAt(double t) const {
        // valueAt fills two values; for a rotation the second has no meaning and is dropped.
        double r = 0, unused = 0;
        if (a.rotate.count("body")) SkeletonDoc::valueAt(a.rotate.at("body"), t, r, unused);
        return r;
    }
    // Keys the prop in the near hand at a world angle (0 = hanging straight down the broom's way), for the
    // near hand's pose at t, or for the arm at rest.
    void holdProp(double t, double worldAngle, const Limb& nearHand) {
        // The prop hangs from body, upper arm and forearm in turn, so their angles are taken off
        // the wanted one: with the body at -12 and the arm at 40 and 30, a world angle of 24 needs
        // 24 + 12 - 40 - 30 = -34. Key the body first.
        rot("prop", t, worldAngle - bodyAt(t) - nearHand.upper - nearHand.lower);
    }
    // At rest the arm's angles add up to -4 + 8 = 4, so with the body upright a world angle of 4
    // leaves the prop in line with the forearm.
    void holdProp(double t, double worldAngle) { holdProp(t, worldAngle, {rig::armNearRest, rig::foreRest}); }
    // Shows a prop from `from` to `to`, popping up in the hand and away again over `pop` seconds.
    void showProp(const std::string& picture, double from, double to, double pop) {
        // The span has to be at least twice pop, or the four scale keys would be out of order.
        // From 0.12 to 1.88 with a pop of 0.18 they fall at 0.12, 0.30, 1.70 and 1.88.
        during("prop", from, to, picture, "");
        for (const auto& [t, k] : {std::pair{from, 0.02}, {from + pop, 1.0}, {to - pop, 1.0}, {to, 0.02}})
            scale("prop", t, k, k);
    }

    // Leg whose ankle goes to (x, y) in root space; footAngle is the shoe's angle to the floor.
    void leg(bool nearSide, double t, double x, double y, double footAngle) {
        // The hip's keys must be in place first, because the leg is solved from where the hip is
        // at t.
        const Pt hip = hipAt(t);
        const double jx = hip.x + (nearSide ? rig::legNearX : rig::legFarX);
        const Limb l = solve(x - jx, y - hip.y, rig::thigh, rig::shin, -1);
        const std::string side = nearSide ? "Near" : "Far";
        rot("leg" + side, t, l.upper);
        rot("shin" + side, t, l.lower);
        // Taking off both leg angles keeps the shoe's angle independent of the knee: for a leg at
        // 60 and -120 the foot is turned by 60 and lies flat. The hip bone is never rotated here,
        // so it adds no term.
        rot("foot" + side, t, footAngle - l.upper - l.lower);
    }
    // Keys both legs so the feet stay flat where they stand while the hip moves. When the hip rises beyond
    // the legs' reach the feet leave the floor with the knees tucked.
    void plantFeet(double duration) {
        // Sampling the hip 60 times a second keeps the feet still between its keys, since
        // interpolated joint angles alone would let them drift. The hip's own key times are added
        // so that its turning points are met exactly. duration must be above 0, as steps is a
        // divisor: 2 seconds give 121 samples.
        std::vector<double> times;
        const int steps = static_cast<int>(std::ceil(duration * 60));
        for (int i = 0; i <= steps; ++i)
            times.push_back(duration * i / steps);
        if (a.translate.count("hip"))
            for (const auto& k : a.translate.at("hip"))
                times.push_back(k.time);
        std::sort(times.begin(), times.end());
        // Nearly equal times are merged. Otherwise a leg would get two keys at one moment, and
        // tidy() divides by the time between keys.
        times.erase(std::unique(times.begin(), times.end(), [](double x, double y) { return y - x < 1e-6; }),
                    times.end());
        // 34 + 34 = 68 units from leg joint to ankle, the distance at which the knee is straight.
        const double reach = rig::thigh + rig::shin;
        for (double t : times) {
            const Pt hip = hipAt(t);
            for (bool nearSide : {true, false}) {
                // The foot's target stays at its standing place while the joint jx travels with
                // the hip, so dx is the hip's sideways shift reversed.
                const double standX = nearSide ? rig::legNearX : rig::legFarX;
                const double jx = hip.x + standX;
                const double dx = standX - jx, dy = rig::ankle - hip.y, d = std::hypot(dx, dy);
                // At the setup height d is exactly 68 and the foot counts as planted; with the hip
                // lowered the same target simply bends the knee.
                if (d <= reach) {
                    leg(nearSide, t, standX, rig::ankle, 0);
                    continue;
                }
                // The tuck grows from 0 at the limit to 1 at 16 units beyond, so a foot leaves the
                // floor without a jump. In the hop, with the hip 24 up, d is 92 and tuck is 1: the
                // leg shortens to 68 * 0.84 = 57 units, and the foot is drawn 7 units back with
                // its toe 12 degrees down.
                const double tuck = std::min(1.0, (d - reach) / 16);
                const double k = reach * (1 - 0.16 * tuck) / d;
                leg(nearSide, t, jx + dx * k - 7 * tuck, hip.y + dy * k, -12 * tuck);
            }
        }
    }

    // Drops keys that lie on the line between their neighbours and tracks that never leave the setup pose.
    void tidy() {
        // Walks along the keys from the last one kept and stretches a straight line to each later
        // key in turn. As soon as a key in between is off by more than the tolerance, the key
        // before the current one is kept and becomes the new start. Values 0, 1, 2, 0 at times 0
        // to 3 keep the keys at 0, 2 and 3. Two keys or fewer are left alone.
        auto simplify = [](std::vector<SkeletonDoc::Key>& keys, double tolerance) {
            if (keys.size() < 3) return;
            std::vector<SkeletonDoc::Key> kept = {keys.front()};
            size_t anchor = 0;
            for (size_t j = 2; j < keys.size(); ++j) {
                bool fits = true;
                for (size_t i = anchor + 1; i < j && fits; ++i) {
                    // Needs times that increase along the track, since their difference is the
                    // divisor.
                    const double u = (keys[i].time - keys[anchor].time) / (keys[j].time - keys[anchor].time);
                    fits =
                        std::abs(keys[anchor].a + (keys[j].a - keys[anchor].a) * u - keys[i].a) <=
                            tolerance &&
                        std::abs(keys[anchor].b + (keys[j].b - keys[anchor].b) * u - keys[i].b) <= tolerance;
                }
                if (!fits) {
                    anchor = j - 1;
                    kept.push_back(keys[anchor]);
                }
            }
            // The last key is kept whatever the line says, so a track still ends where it was told
            // to.
            kept.push_back(keys.back());
            keys = kept;
        };
        // rest is the value that leaves the bone in its setup pose: 0 for turns and shifts, 1 for
        // scales. A track that holds it throughout says nothing and goes.
        auto prune = [&](std::map<std::string, std::vector<SkeletonDoc::Key>>& tracks, double rest,
                         double tol) {
            for (auto it = tracks.begin(); it != tracks.end();) {
                simplify(it->second, tol);
                const bool still = std::all_of(it->second.begin(), it->second.end(), [&](const auto& k) {
                    return std::abs(k.a - rest) < 1e-3 && std::abs(k.b - rest) < 1e-3;
                });
                // erase returns the next track, so the loop moves on through it; stepping an
                // erased iterator would be invalid.
                it = still ? tracks.erase(it) : std::next(it);
            }
        };
        // The tolerances are 0.1 degrees, 0.1 units and 0.002 of the size. Colour and attachment
        // keys are left untouched.
        prune(a.rotate, 0, 0.1);
        prune(a.translate, 0, 0.1);
        prune(a.scale, 1, 0.002);
    }

    SkeletonDoc::Animation& a;
};

// The walk: two steps a cycle; each foot rests on the floor for 60 % of the cycle and slides back under the
// body at the ground speed, so with the character moving at that speed the foot stays put.
void walkCycle(Motion& m, double cycle, double unitsPerSecond) {
    // While it stands, a foot travels from +half to -half. At 100 units a second and a cycle of 1
    // second half is 30, so the foot covers 60 units in 0.6 seconds, exactly the ground speed.
    const double stance = 0.6, half = unitsPerSecond * cycle * stance / 2;
    const int steps = 20;
    for (int i = 0; i <= steps; ++i) {
        // Both feet are down for u from 0 to 0.1 and again from 0.5 to 0.6, so the hip is lowest,
        // at -6.5, in the middle of each at 0.05 and 0.55. Going up to i = steps repeats the pose
        // of u = 0, which closes the loop.
        const double t = cycle * i / steps, u = static_cast<double>(i) / steps;
        // lowest while both feet are down, highest as one leg passes under the body
        m.move("hip", t, 0, -4.5 - 2 * std::cos(4 * M_PI * (u - 0.05)));
        m.rot("body", t, -4 + std::sin(4 * M_PI * u));
        m.rot("head", t, 2 - 1.5 * std::sin(4 * M_PI * (u - 0.1)));
        // arms swing against the legs: the near arm is back while the near foot lands
        const double swing = std::cos(2 * M_PI * u);
        // At u = 0 the near arm is at -24 with the elbow at 12; half a cycle later it is at 16
        // with the elbow at 22. max() gives the extra bend to the arm that is forward and not to
        // the one behind.
        m.arm(true, t, rig::armNearRest - 20 * swing, 12 + 10 * std::max(0.0, -swing));
        m.arm(false, t, rig::armFarRest + 20 * swing, 12 + 10 * std::max(0.0, swing));
    }
    // The legs get their own loop after the hip is fully keyed, because leg() reads the hip's
    // position at t.
    for (int i = 0; i <= steps; ++i) {
        const double t = cycle * i / steps;
        for (bool nearSide : {true, false}) {
            // The place within this foot's own cycle; the far foot runs half a cycle behind. fmod
            // turns the final 1.0 back into 0, so the last key equals the first.
            const double p = std::fmod(t / cycle + (nearSide ? 0 : 0.5), 1.0);
            double x, lift = 0, angle = 0;
            if (p < stance) {
                // The backward slide is linear, since any easing would make the foot skid over
                // ground that passes at a steady speed.
                x = half - 2 * half * p / stance;
            } else {
                // The swing forward eases in and out, with the foot 9 units up halfway. Lift and
                // angle are both 0 at s = 0 and s = 1, so the swing joins the standing part
                // without a jump.
                const double s = (p - stance) / (1 - stance);
                x = -half + 2 * half * (1 - std::cos(M_PI * s)) / 2;
                lift = 9 * std::sin(M_PI * s);
                angle =
                    std::sin(M_PI * s) * (-22 * (1 - s) + 12 * s); // toe down as it leaves, up as it lands
            }
            m.leg(nearSide, t, (nearSide ? rig::legNearX : rig::legFarX) + x, rig::ankle + lift, angle);
        }
    }
    // tidy() is called directly and not finish(), because plantFeet would add standing legs on top
    // of these steps.
    m.tidy();
}

} // namespace

// All three go on the slot "fx", where a cue picks one by name. (dx, dy) moves them for the rig:
// the side rig passes (3, 6), which puts the question mark at (49, 106) in the head's frame, and
// the front rig passes zeros.
void CharacterBuilder::addEffects(SkeletonDoc& doc, double dx, double dy) const {
    Canvas q(44, 56);
    Painter::text(q.cr, ctx.fonts, "?", 22, 28, 50, Rgba::hex(0xffc21a), true, outline, 5);
    doc.addAttachment("fx", "fx_question", q.take(), 46 + dx, 100 + dy, 0, 44, 56);
    Canvas h(48, 44);
    Painter::heartPath(h.cr, 24, 24, 34);
    fillOutlined(h.cr, Rgba::hex(0xff5d8f), 2.4);
    doc.addAttachment("fx", "fx_heart", h.take(), 44 + dx, 98 + dy, 0, 48, 44);
    Canvas st(52, 52);
    Painter::starPath(st.cr, 26, 27, 23, 10, 5);
    fillOutlined(st.cr, Rgba::hex(0xffd23f), 2.4);
    doc.addAttachment("fx", "fx_star", st.take(), 46 + dx, 102 + dy, 0, 52, 52);
}

// Bones come first, then slots, then the pictures, each drawn in the frame of the bone it hangs
// on. girl changes the pictures and whether back hair is shown, but not the bones, so the same
// animations fit both figures.
void CharacterBuilder::buildRig(SkeletonDoc& doc, const ordered_json& pal, bool girl, double scale) const {
    const Rgba skin = colorOf(pal, "skin"), hair = colorOf(pal, "hair"), top = colorOf(pal, "top"),
               bottom = colorOf(pal, "bottom"), shoes = colorOf(pal, "shoes"),
               accent = colorOf(pal, "accent");
    const Pt s = rig::skull;
    // The size of the whole figure sits on the root, so the measures below stay in unscaled units.
    // Two animations also flip the root sideways for a turn.
    doc.addBone("root", "", 0, 0, 0, scale, scale);
    // Shadow and dust hang from the root and not from the hip, so they stay at floor level when
    // the figure crouches or jumps.
    doc.addBone("shadow", "root", 5, 0);
    doc.addBone("dust", "root", 80, 4);
    doc.addBone("hip", "root", 0, rig::hipY);
    // Each part starts at the end of the one before it, 34 units down, which puts the ankle 68
    // below the leg's joint.
    for (const char* side : {"Far", "Near"}) {
        const std::string n = side;
        doc.addBone("leg" + n, "hip", n == "Near" ? rig::legNearX : rig::legFarX, 0, 0, 1, 1, rig::thigh);
        doc.addBone("shin" + n, "leg" + n, 0, -rig::thigh, 0, 1, 1, rig::shin);
        doc.addBone("foot" + n, "shin" + n, 0, -rig::shin, 0, 1, 1, 14);
    }
    // The body sits exactly on the hip joint; Motion::hand relies on this when it treats the
    // body's origin as the hip.
    doc.addBone("body", "hip", 0, 0, 0, 1, 1, rig::neckY);
    doc.addBone("armFar", "body", rig::shoulderFarX, rig::shoulderY, rig::armFarRest, 1, 1, rig::upperArm);
    doc.addBone("foreFar", "armFar", 0, -rig::upperArm, rig::foreRest, 1, 1, rig::foreArm);
    doc.addBone("armNear", "body", rig::shoulderNearX, rig::shoulderY, rig::armNearRest, 1, 1, rig::upperArm);
    doc.addBone("foreNear", "armNear", 0, -rig::upperArm, rig::foreRest, 1, 1, rig::foreArm);
    doc.addBone("prop", "foreNear", 0, -rig::foreArm); // the near hand: broom, book
    // The head follows the body's lean, so animations often turn it on its own to correct or
    // strengthen the effect.
    doc.addBone("head", "body", rig::neckX, rig::neckY, 0, 1, 1, 84);

    // back to front: the far arm and leg behind the body, the near ones in front of it; the near arm goes
    // behind the big head so a raised hand never covers the face
    addSlots(doc, {own("shadow"),
                   {"hairback", "head", girl ? "hairback" : ""},
                   own("armFar"),
                   own("foreFar"),
                   own("legFar"),
                   own("shinFar"),
                   own("footFar"),
                   own("legNear"),
                   own("shinNear"),
                   own("footNear"),
                   own("body"),
                   {"prop", "prop", ""},
                   own("armNear"),
                   own("foreNear"),
                   own("head"),
                   {"eyes", "head", "eyes_open"},
                   {"mouth", "head", "mouth_smile"},
                   {"fx", "head", ""},
                   {"dust", "dust", ""}});

    // The shadow's bone stands 5 units forward of the root, under a figure whose head and shoes
    // reach to the front.
    addShadow(doc, 84, 22, 1);
    if (girl) {
        // long hair falling down the back (the back of the head is to the left)
        Part p(s.x - 54, s.y - 72, s.x + 24, s.y + 46);
        smoothPath(p.cr,
                   offset({{2, 40},
                           {-26, 36},
                           {-42, 20},
                           {-47, -8},
                           {-47, -38},
                           {-42, -58},
                           {-30, -66},
                           {-18, -60},
                           {-12, -44},
                           {-2, -36},
                           {14, -30},
                           {18, 0},
                           {14, 30}},
                          s),
                   true);
        // A darker tone than the hair cap separates the length behind from the hair on top of the
        // head.
        inkShaded(p.cr, hair.darker(0.08), s.y + 40, s.y - 66, 2.2);
        Painter::set(p.cr, hair.darker(0.35));
        cairo_set_line_width(p.cr, 1.4);
        for (const double x : {-34.0, -22.0}) {
            cairo_move_to(p.cr, s.x + x, s.y + 6);
            cairo_curve_to(p.cr, s.x + x - 4, s.y - 20, s.x + x - 3, s.y - 40, s.x + x + 2, s.y - 52);
            cairo_stroke(p.cr);
        }
        p.addTo(doc, "hairback", "hairback");
    }
    {
        // head: ear, face, hair over the skull; a bow or a cap
        Part p(s.x - 56, s.y - 46, s.x + 70, s.y + 56);
        cairo_t* cr = p.cr;
        // The head is layered from here on: face, blush and nose, hair over the forehead, ear over
        // the hairline, and the bow or cap last.
        smoothPath(cr, offset(faceShape, s), true);
        Painter::gradientV(cr, s.y + 40, s.y - 38, skin.lighter(0.08), skin.darker(0.04));
        cairo_fill_preserve(cr);
        strokeOutline(cr, 2.2);
        // blush and a small nose toward the front
        Painter::set(cr, Rgba::hex(0xff8a8a, 0.45));
        Painter::ellipse(cr, rig::eyeNear.x - 6, s.y - 12, 6.5, 4);
        Painter::ellipse(cr, rig::eyeFar.x + 5, s.y - 12, 3.6, 3.4);
        cairo_fill(cr);
        Painter::set(cr, skin.darker(0.35));
        cairo_set_line_width(cr, 1.7);
        cairo_move_to(cr, s.x + 21, s.y - 5.5);
        cairo_curve_to(cr, s.x + 24, s.y - 8, s.x + 23.5, s.y - 10.5, s.x + 20, s.y - 10.5);
        cairo_stroke(cr);
        if (girl) {
            // The notches run from the forehead back to the ear, and a drop of 11 hangs a rounded
            // lock between each two. The other figure passes 0 with alternating high and low
            // points, which gives a spiky fringe.
            hairCap(cr, {{46, 10}, {31, 24}, {17, 26}, {3, 24}, {-10, 17}}, 11,
                    {{-14, -2}, {-19, -18}, {-27, -30}, {-40, -38}, {-56, -40}}, 43.5, hair);
        } else {
            hairCap(cr, {{46, 12}, {38, 17}, {32, 26}, {25, 17}, {18, 26}, {10, 18}, {0, 22}, {-8, 14}}, 0,
                    {{-12, 0}, {-16, -14}, {-24, -24}, {-40, -30}, {-56, -32}}, 42, hair);
        }
        // the near ear, on the hairline
        const Pt ear{s.x - 19, s.y - 5};
        Painter::ellipse(cr, ear.x, ear.y, 7, 9);
        ink(cr, skin.darker(0.04));
        Painter::set(cr, skin.darker(0.3));
        cairo_set_line_width(cr, 1.4);
        // The arc covers the left part of a small circle, so the fold of the ear opens to the
        // front.
        cairo_arc(cr, ear.x + 0.5, ear.y, 4, M_PI * 0.6, M_PI * 1.4);
        cairo_stroke(cr);
        if (girl) {
            // a bow at the back of the head
            cairo_save(cr);
            // The bow is drawn around its own knot, then placed and tilted by about 20 degrees;
            // side mirrors one loop into the other.
            cairo_translate(cr, s.x - 27, s.y + 31);
            cairo_rotate(cr, 0.35);
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, side * 6, 10, side * 16, 12, side * 16, 7);
                cairo_line_to(cr, side * 16, -7);
                cairo_curve_to(cr, side * 16, -12, side * 6, -10, 0, 0);
                cairo_close_path(cr);
                ink(cr, accent);
            }
            Painter::ellipse(cr, 0, 0, 4.5, 5);
            ink(cr, accent.darker(0.15), 1.8);
            cairo_restore(cr);
        } else {
            // a cap with its brim to the front
            cairo_save(cr);
            cairo_new_path(cr);
            // The cap's circle has radius 44 against 42 for this figure's hair and sits half a
            // unit higher, so no hair shows above it. The cap's shape runs past the circle on both
            // sides and is trimmed by the clip.
            Painter::ellipse(cr, s.x - 0.5, s.y + 3, 44, 44);
            cairo_clip(cr);
            cairo_move_to(cr, s.x - 60, s.y + 10);
            cairo_curve_to(cr, s.x - 20, s.y + 22, s.x + 20, s.y + 28, s.x + 60, s.y + 26);
            cairo_line_to(cr, s.x + 60, s.y + 80);
            cairo_line_to(cr, s.x - 60, s.y + 80);
            cairo_close_path(cr);
            inkShaded(cr, accent, s.y + 48, s.y + 16, 2.2);
            Painter::set(cr, accent.darker(0.3));
            cairo_set_line_width(cr, 1.4);
            cairo_move_to(cr, s.x - 4, s.y + 46);
            cairo_curve_to(cr, s.x + 6, s.y + 38, s.x + 10, s.y + 30, s.x + 12, s.y + 24);
            cairo_stroke(cr);
            cairo_restore(cr);
            // The top line is drawn after the clip is lifted, otherwise its outer half would be
            // missing.
            cairo_new_path(cr);
            cairo_arc(cr, s.x - 0.5, s.y + 3, 44, M_PI * 0.05, M_PI * 0.95);
            Painter::set(cr, outline);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            Painter::ellipse(cr, s.x - 3, s.y + 46.5, 4, 2.6);
            ink(cr, accent.darker(0.15), 1.6);
            // The brim goes on last and reaches 64 units to the front, well past the face; the
            // head's box extends to 70 for its sake.
            smoothPath(cr, offset({{20, 27}, {46, 30}, {64, 23}, {63, 16}, {44, 15}, {22, 20}}, s), true);
            ink(cr, accent.darker(0.15), 2.2);
        }
        p.addTo(doc, "head", "head");
    }
    for (const char* kind : {"eyes_open", "eyes_closed", "eyes_happy", "eyes_down"}) {
        // The same box for each kind keeps all four pictures the same size and at the same place
        // on the head, so switching eyes in an animation does not shift them.
        Part p(s.x - 2, s.y - 10, s.x + 40, s.y + 14);
        drawEyes(p.cr, kind, girl);
        p.addTo(doc, "eyes", kind);
    }
    for (const char* kind : {"mouth_smile", "mouth_open", "mouth_o", "mouth_hmm"}) {
        // One box for all the mouths, for the same reason as with the eyes.
        Part p(rig::mouth.x - 9, rig::mouth.y - 9, rig::mouth.x + 9, rig::mouth.y + 6);
        drawMouth(p.cr, kind);
        p.addTo(doc, "mouth", kind);
    }
    {
        // body: a dress for Mira, shirt and shorts for the friend; the back (left) side in a little shade
        Part p(-32, -26, 34, 60);
        cairo_t* cr = p.cr;
        // The neck goes first so that the clothes cover its lower end.
        Painter::roundedRect(cr, -2, 40, 10, 18, 3);
        ink(cr, skin.darker(0.1));
        std::vector<Pt> shape;
        if (girl) {
            shape = {{-6, 52},  {-16, 49}, {-19, 38}, {-16, 22}, {-19, 4}, {-24, -14}, {-14, -19}, {2, -20},
                     {18, -19}, {28, -14}, {24, 4},   {20, 22},  {22, 38}, {18, 49},   {9, 52}};
        } else {
            // The shorts are drawn before the shirt and reach up to y = 12, while the shirt comes
            // down to about y = 5, so no gap opens at the waist.
            cairo_move_to(cr, -17, 12);
            for (const Pt q : std::vector<Pt>{
                     {21, 12}, {23, -6}, {22, -14}, {9, -15}, {2, -8}, {-5, -15}, {-18, -14}, {-19, -4}})
                cairo_line_to(cr, q.x, q.y);
            cairo_close_path(cr);
            inkShaded(cr, bottom, 12, -15, 2.2);
            shape = {{-6, 52}, {-17, 49}, {-20, 38}, {-18, 22}, {-19, 6}, {2, 4},
                     {22, 6},  {22, 22},  {23, 38},  {18, 49},  {9, 52}};
        }
        // The same outline is built three times: for the fill, for the clip that holds shade and
        // trimmings, and at the end for the line that covers their cut edges.
        smoothPath(cr, shape, true);
        Painter::gradientV(cr, 52, girl ? -20 : 4, top.lighter(0.12), top.darker(0.06));
        cairo_fill(cr);
        cairo_save(cr);
        smoothPath(cr, shape, true);
        cairo_clip(cr);
        // A faint dark tint that fades out from x = -24 to x = -2; painted through the clip, it
        // shades just the back of the clothes.
        Painter::gradientH(cr, -24, -2, Rgba{0.15, 0.05, 0.05, 0.14}, Rgba{0.15, 0.05, 0.05, 0});
        cairo_paint(cr);
        if (girl) {
            // The sash and the hem strip are plain rectangles wider than the dress; the clip gives
            // them its contour.
            cairo_rectangle(cr, -30, 14, 64, 6);
            Painter::set(cr, accent);
            cairo_fill(cr);
            Painter::set(cr, outline);
            cairo_set_line_width(cr, 1.5);
            for (const double y : {14.0, 20.0}) {
                cairo_move_to(cr, -30, y);
                cairo_line_to(cr, 34, y);
            }
            cairo_stroke(cr);
            cairo_rectangle(cr, -30, -21, 64, 4.5);
            Painter::set(cr, Rgba::hex(0xffffff, 0.9));
            cairo_fill(cr);
            for (int i = 0; i < 6; ++i) {
                Painter::ellipse(cr, -14 + i * 7.4, -10.5, 2.1, 2.1);
                cairo_fill(cr);
            }
        } else {
            Painter::set(cr, Rgba::hex(0xffffff, 0.85));
            Painter::starPath(cr, 6, 29, 8, 3.6, 5, 90);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // The clip is gone by now, so the outline is drawn at its full width.
        smoothPath(cr, shape, true);
        Painter::set(cr, outline);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        if (girl) {
            // the sash's bow at the back and a round collar
            for (const double dy : {2.5, -2.5}) {
                Painter::ellipse(cr, -19, 17 + dy, 4.2, 3);
                ink(cr, accent, 1.5);
            }
            Painter::ellipse(cr, -16.5, 17, 2.4, 2.4);
            ink(cr, accent.darker(0.15), 1.4);
            for (const double x : {-1.0, 8.0}) {
                Painter::ellipse(cr, x, 49, 5.8, 3.4);
                ink(cr, Rgba::hex(0xffffff), 1.5);
            }
        } else {
            // the crew neck: a band round the front of the neck
            cairo_save(cr);
            // Flattening the frame to 0.45 turns two circles into ellipses. The frame is restored
            // before the line is drawn, so the outline keeps an even thickness.
            cairo_translate(cr, 3.5, 51.5);
            cairo_scale(cr, 1, 0.45);
            cairo_arc(cr, 0, 0, 8.5, M_PI, 2 * M_PI);
            // The inner arc runs backwards, so outer and inner edge join into one closed band 3.5
            // units wide before flattening.
            cairo_arc_negative(cr, 0, 0, 5, 2 * M_PI, M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
            ink(cr, Rgba::hex(0xffffff), 1.4);
        }
        p.addTo(doc, "body", "body");
    }
    for (const bool nearSide : {true, false}) {
        const std::string n = nearSide ? "Near" : "Far";
        const Rgba sk = depth(skin, nearSide), cloth = depth(top, nearSide);
        {
            // The skin reaches down to -33, 4 units past the elbow at -29, and the forearm starts
            // 5 above its own joint. This overlap keeps the elbow closed when it bends.
            Part p(-12, -35, 12, 9);
            segment(p.cr, -2, -33, 10.5, sk, false);
            if (girl)
                Painter::ellipse(p.cr, 0, -5, 9, 9.5); // puffed sleeve
            else
                Painter::roundedRect(p.cr, -9.5, -15, 19, 19, 6);
            inkShaded(p.cr, cloth, 5, -15);
            p.addTo(doc, "arm" + n, "arm" + n);
        }
        {
            Part p(-10, -39, 10, 6);
            segment(p.cr, 5, -27, 9.8, sk, true);
            // The palm is centred 30 units down, exactly where the prop bone sits, so whatever is
            // held appears in the hand.
            Painter::ellipse(p.cr, 0, -30, 7.2, 7.5);
            ink(p.cr, sk);
            Painter::ellipse(p.cr, 5.2, -26.5, 2.8, 3.4);
            ink(p.cr, sk, 1.6);
            p.addTo(doc, "fore" + n, "fore" + n);
        }
        {
            Part p(-10, -40, 10, 7);
            // Ends 3 units below the knee at -34, and the shin starts 6 above its joint, so the
            // knee stays closed when it bends.
            segment(p.cr, 4, -37, 15, sk, false);
            p.addTo(doc, "leg" + n, "leg" + n);
        }
        {
            // knee socks for Mira, ankle socks for the friend; the knee itself is bare
            Part p(-10, -39, 10, 7);
            segment(p.cr, 6, -36, 13.5, sk, true);
            cairo_save(p.cr);
            // The same capsule that segment() has just filled, now used as a clip, so the sock
            // takes the shape of the leg.
            Painter::roundedRect(p.cr, -6.75, -36, 13.5, 42, 6.75);
            cairo_clip(p.cr);
            const Rgba sock = depth(Rgba::hex(0xfffaf4), nearSide);
            if (girl) {
                // The sock covers the shin from y = -5 down, with a coloured band over its top 3
                // units. For the other figure it starts at -28, just above the ankle.
                cairo_rectangle(p.cr, -8, -40, 16, 35);
                Painter::set(p.cr, sock);
                cairo_fill(p.cr);
                cairo_rectangle(p.cr, -8, -8, 16, 3);
                Painter::set(p.cr, depth(accent, nearSide));
            } else {
                cairo_rectangle(p.cr, -8, -40, 16, 12);
                Painter::set(p.cr, sock);
            }
            // Fills the last rectangle of whichever branch ran: the band or the short sock.
            cairo_fill(p.cr);
            cairo_restore(p.cr);
            Painter::set(p.cr, outline);
            cairo_set_line_width(p.cr, 1.5);
            cairo_move_to(p.cr, -6.2, girl ? -5 : -28);
            cairo_line_to(p.cr, 6.2, girl ? -5 : -28);
            cairo_stroke(p.cr);
            // the sides again over the sock
            cairo_move_to(p.cr, -6.75, 0);
            cairo_arc(p.cr, 0, -36 + 6.75, 6.75, M_PI, 2 * M_PI);
            cairo_line_to(p.cr, 6.75, 0);
            cairo_set_line_width(p.cr, 2);
            cairo_stroke(p.cr);
            p.addTo(doc, "shin" + n, "shin" + n);
        }
        {
            // a shoe pointing forward (right)
            Part p(-11, -9, 21, 8);
            // The ankle is the origin and the sole lies at about -6, which matches rig::ankle:
            // with the ankle 6 above the floor the shoe rests on it.
            const std::vector<Pt> shoe = {{-7, -6}, {6, -6.5}, {14, -6},  {17.5, -2.5}, {14, 2},
                                          {6, 4.5}, {-2, 5},   {-7, 3.5}, {-9, -1}};
            const Rgba c = depth(shoes, nearSide);
            smoothPath(p.cr, shoe, true);
            Painter::gradientV(p.cr, 5, -6, c.lighter(0.15), c.darker(0.05));
            cairo_fill(p.cr);
            cairo_save(p.cr);
            smoothPath(p.cr, shoe, true);
            cairo_clip(p.cr);
            // The sole is a strip cut to the shoe's contour by the clip; the outline then goes on
            // top without it.
            cairo_rectangle(p.cr, -12, -8, 32, 3.6);
            Painter::set(p.cr, girl ? c.darker(0.3) : depth(Rgba::hex(0xf4f1ea), nearSide));
            cairo_fill(p.cr);
            cairo_restore(p.cr);
            smoothPath(p.cr, shoe, true);
            Painter::set(p.cr, outline);
            cairo_set_line_width(p.cr, 2);
            cairo_stroke(p.cr);
            if (girl) {
                Painter::ellipse(p.cr, 7, 2, 2, 2);
                ink(p.cr, depth(accent, nearSide), 1.2);
            } else {
                Painter::set(p.cr, Rgba::hex(0xffffff));
                cairo_set_line_width(p.cr, 1.4);
                for (const double x : {3.0, 7.0}) {
                    cairo_move_to(p.cr, x - 1.5, 3.6);
                    cairo_line_to(p.cr, x + 1.5, 1.4);
                }
                cairo_stroke(p.cr);
            }
            p.addTo(doc, "foot" + n, "foot" + n);
        }
    }
    {
        // props in the near hand: a small broom pointing down the forearm's line, and an open book
        Part b(-16, -98, 16, 28);
        // The origin is the gripping hand, so the handle runs 25 units above it and the bristles
        // end at -broomLength.
        Painter::roundedRect(b.cr, -2.2, -72, 4.4, 97, 2.2);
        ink(b.cr, Rgba::hex(0xb5834f), 1.6);
        cairo_move_to(b.cr, -7, -70);
        cairo_line_to(b.cr, 7, -70);
        // The bristles are 30 units wide at the tip. The sweeping animation uses half of that, 15,
        // to work out which corner touches the floor.
        cairo_line_to(b.cr, 15, -rig::broomLength);
        cairo_line_to(b.cr, -15, -rig::broomLength);
        cairo_close_path(b.cr);
        inkShaded(b.cr, Rgba::hex(0xe8c25a), -70, -rig::broomLength, 1.8);
        Painter::set(b.cr, Rgba::hex(0xe8c25a).darker(0.3));
        cairo_set_line_width(b.cr, 1.2);
        for (const double x : {-4.0, 0.0, 4.0}) {
            cairo_move_to(b.cr, x, -73);
            cairo_line_to(b.cr, x * 2.2, -rig::broomLength + 2);
        }
        cairo_stroke(b.cr);
        Painter::roundedRect(b.cr, -8, -74, 16, 6, 2);
        ink(b.cr, Rgba::hex(0xd9534f), 1.6);
        b.addTo(doc, "prop", "prop_broom");
        // Two pictures that differ by the lifted page alone. They share one box, so swapping them
        // turns the page while the book stays in place.
        for (const bool turning : {false, true}) {
            Part k(-12, -8, 36, 26);
            cairo_move_to(k.cr, -8, -3);
            cairo_line_to(k.cr, 29, -3);
            cairo_line_to(k.cr, 31, 17);
            cairo_line_to(k.cr, -5, 18);
            cairo_close_path(k.cr);
            ink(k.cr, Rgba::hex(0x4f7cc9), 1.8);
            const Rgba paper = Rgba::hex(0xfff8e6);
            // Both pages use the spine points (11, -1) and (11, 16), so they meet without a gap.
            for (const std::vector<Pt>& page : {std::vector<Pt>{{-5, 0}, {11, -1}, {11, 16}, {-3, 16.5}},
                                                std::vector<Pt>{{11, -1}, {27, 0}, {28.5, 15.5}, {11, 16}}}) {
                cairo_move_to(k.cr, page[0].x, page[0].y);
                for (size_t i = 1; i < page.size(); ++i)
                    cairo_line_to(k.cr, page[i].x, page[i].y);
                cairo_close_path(k.cr);
                ink(k.cr, paper, 1.4);
            }
            Painter::set(k.cr, Rgba::hex(0xa89f90));
            cairo_set_line_width(k.cr, 1.1);
            for (int line = 0; line < 3; ++line) {
                const double y = 12 - line * 3.6;
                cairo_move_to(k.cr, -1, y);
                cairo_line_to(k.cr, 8.5, y - 0.3);
                cairo_move_to(k.cr, 13.5, y - 0.3);
                cairo_line_to(k.cr, 24.5, y);
            }
            cairo_stroke(k.cr);
            if (turning) {
                // a page lifted from the spine, halfway over
                cairo_move_to(k.cr, 11, -1);
                cairo_curve_to(k.cr, 16, 4, 19, 12, 18, 23);
                cairo_line_to(k.cr, 11, 16);
                cairo_close_path(k.cr);
                ink(k.cr, paper.darker(0.04), 1.4);
            }
            k.addTo(doc, "prop", turning ? "prop_book_turn" : "prop_book");
        }
    }
    {
        // a puff of dust where the broom sweeps
        Part d(-22, -4, 24, 22);
        for (const auto& [x, y, r] :
             std::vector<std::tuple<double, double, double>>{{-9, 6, 7}, {12, 5, 6}, {2, 10, 8.5}}) {
            Painter::ellipse(d.cr, x, y, r, r * 0.9);
            Painter::set(d.cr, Rgba::hex(0xd8cbb5, 0.92));
            cairo_fill_preserve(d.cr);
            Painter::set(d.cr, Rgba::hex(0xa89678));
            cairo_set_line_width(d.cr, 1.4);
            cairo_stroke(d.cr);
        }
        Painter::set(d.cr, Rgba::hex(0xa89678));
        for (const Pt q : {Pt{-17, 14}, Pt{19, 15}, Pt{8, 19}}) {
            Painter::ellipse(d.cr, q.x, q.y, 1.4, 1.4);
            cairo_fill(d.cr);
        }
        d.addTo(doc, "dust", "fx_dust");
    }
    // effects over the head: the shared three and a music note for the dance
    addEffects(doc, s.x, s.y - 36); // the same height over the skull as on the finish screen's Mira
    {
        Canvas n(40, 52);
        cairo_t* cr = n.cr;
        cairo_move_to(cr, 16, 40);
        cairo_line_to(cr, 16, 8);
        cairo_curve_to(cr, 24, 12, 32, 14, 32, 26);
        cairo_curve_to(cr, 28, 20, 24, 18, 20, 18);
        cairo_line_to(cr, 20, 40);
        cairo_close_path(cr);
        Painter::ellipse(cr, 12, 41, 8.5, 6.5);
        fillOutlined(cr, Rgba::hex(0x6c8cff), 2.4);
        // Lands at (50, 106) in the head's frame, level with the question mark.
        doc.addAttachment("fx", "fx_note", n.take(), s.x + 47, s.y + 64, 0, 40, 52);
    }
}

// A simpler rig seen from the front, with left and right limbs and no separate feet. Its pictures
// are drawn on plain canvases with y down, so the offsets given to addAttachment place them by
// hand. Motion does not fit it: the bone names and measures differ.
void CharacterBuilder::buildFrontRig(SkeletonDoc& doc, const ordered_json& pal, double scale) const {
    const Rgba skin = colorOf(pal, "skin"), hair = colorOf(pal, "hair"), top = colorOf(pal, "top"),
               shoes = colorOf(pal, "shoes"), accent = colorOf(pal, "accent");
    doc.addBone("root", "", 0, 0, 0, scale, scale);
    // 42 + 44 units of leg bones bring the end of the shin to the root's height.
    doc.addBone("hip", "root", 0, 86);
    doc.addBone("body", "hip", 0, 4, 0, 1, 1, 70);
    doc.addBone("head", "body", 0, 68, 0, 1, 1, 90);
    doc.addBone("armL", "body", -25, 60, 0, 1, 1, 30);
    doc.addBone("foreL", "armL", 0, -30, 0, 1, 1, 30);
    doc.addBone("armR", "body", 25, 60, 0, 1, 1, 30);
    doc.addBone("foreR", "armR", 0, -30, 0, 1, 1, 30);
    doc.addBone("legL", "hip", -12, 0, 0, 1, 1, 42);
    doc.addBone("shinL", "legL", 0, -42, 0, 1, 1, 44);
    doc.addBone("legR", "hip", 12, 0, 0, 1, 1, 42);
    doc.addBone("shinR", "legR", 0, -42, 0, 1, 1, 44);

    // The head comes after the arms, so raised arms pass behind it.
    addSlots(doc, {{"shadow", "root", "shadow"},
                   {"hairback", "head", "hairback"},
                   own("legL"),
                   own("shinL"),
                   own("legR"),
                   own("shinR"),
                   own("body"),
                   own("armL"),
                   own("foreL"),
                   own("armR"),
                   own("foreR"),
                   own("head"),
                   {"eyes", "head", "eyes_open"},
                   {"fx", "head", ""}});

    addShadow(doc, 90, 24, 2);
    // long hair behind the head
    {
        // This picture hangs on the head bone but its slot is near the back, so the hair moves
        // with the head and still falls behind the body.
        const double w = 104, h = 120;
        Canvas c(w, h);
        Painter::roundedRect(c.cr, 8, 6, w - 16, h - 10, 40);
        fillOutlined(c.cr, hair, 2.2);
        doc.addAttachment("hairback", "hairback", c.take(), 0, 28, 0, w, h);
    }
    // head: face, ears, fringe, cheeks, mouth and a bow
    {
        const double w = 110, h = 112;
        Canvas c(w, h);
        cairo_t* cr = c.cr;
        // The skull's centre is 6 units below the middle of the canvas. With the picture attached
        // at y = 42, it ends up at 36 in the head's frame.
        const double cx = w / 2, cy = 62;
        for (int s = -1; s <= 1; s += 2) {
            // The ears are drawn first, so the face covers their inner halves.
            Painter::ellipse(cr, cx + s * 40, cy + 4, 9, 11);
            fillOutlined(cr, skin.darker(0.05), 2);
        }
        Painter::ellipse(cr, cx, cy, 40, 40);
        Painter::gradientV(cr, cy - 40, cy + 40, skin.lighter(0.08), skin.darker(0.04));
        cairo_fill_preserve(cr);
        strokeOutline(cr, 2.2);
        // fringe
        cairo_move_to(cr, cx - 42, cy + 2);
        cairo_curve_to(cr, cx - 44, cy - 46, cx + 44, cy - 50, cx + 42, cy + 2);
        cairo_curve_to(cr, cx + 30, cy - 16, cx + 14, cy - 22, cx + 2, cy - 14);
        cairo_curve_to(cr, cx - 8, cy - 24, cx - 28, cy - 18, cx - 42, cy + 2);
        cairo_close_path(cr);
        Painter::gradientV(cr, cy - 46, cy, hair.lighter(0.15), hair);
        cairo_fill_preserve(cr);
        Painter::set(cr, outline);
        cairo_stroke(cr);
        Painter::set(cr, Rgba{1, 1, 1, 0.25});
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, cx - 6, cy - 12, 26, M_PI * 1.15, M_PI * 1.45);
        cairo_stroke(cr);
        // cheeks and smile
        Painter::set(cr, Rgba::hex(0xff8a8a, 0.45));
        Painter::ellipse(cr, cx - 20, cy + 16, 7, 4.5);
        Painter::ellipse(cr, cx + 26, cy + 16, 7, 4.5);
        cairo_fill(cr);
        Painter::set(cr, outline);
        cairo_set_line_width(cr, 2.4);
        // With y down, the angles from 0.9 pi back to 0.1 pi pass through the bottom of the
        // circle, which gives a smile.
        cairo_arc_negative(cr, cx + 4, cy + 20, 7, M_PI * 0.9, M_PI * 0.1);
        cairo_stroke(cr);
        // bow on the side
        const double bx = cx + 30, by = cy - 34;
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + s * 18, by - 11);
            cairo_line_to(cr, bx + s * 18, by + 11);
            cairo_close_path(cr);
            Painter::set(cr, accent);
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_stroke(cr);
        }
        Painter::ellipse(cr, bx, by, 5, 5);
        Painter::set(cr, accent.darker(0.2));
        cairo_fill(cr);
        doc.addAttachment("head", "head", c.take(), 0, 42, 0, w, h);
    }
    // eyes open and closed, looking a little to the right
    for (int closed = 0; closed <= 1; ++closed) {
        // Open and closed eyes share canvas size and position, so a blink does not move them.
        const double w = 56, h = 22;
        Canvas c(w, h);
        for (int s = -1; s <= 1; s += 2) {
            // Both eyes are moved 3 units right of centre, to x = 16 and x = 46 on the 56 wide
            // canvas.
            const double ex = w / 2 + s * 15 + 3, ey = h / 2;
            if (closed) {
                Painter::set(c.cr, outline);
                cairo_set_line_width(c.cr, 2.6);
                cairo_arc(c.cr, ex, ey - 2, 6, M_PI * 0.15, M_PI * 0.85);
                cairo_stroke(c.cr);
            } else {
                Painter::ellipse(c.cr, ex, ey, 5.5, 7.5);
                Painter::set(c.cr, Rgba::hex(0x3a2a24));
                cairo_fill(c.cr);
                Painter::ellipse(c.cr, ex + 1.8, ey - 2.6, 2, 2);
                Painter::set(c.cr, Rgba::hex(0xffffff));
                cairo_fill(c.cr);
            }
        }
        doc.addAttachment("eyes", closed ? "eyes_closed" : "eyes_open", c.take(), 3, 44, 0, w, h);
    }
    // body: a dress
    {
        const double w = 72, h = 82;
        Canvas c(w, h);
        cairo_t* cr = c.cr;
        cairo_move_to(cr, 20, 4);
        cairo_line_to(cr, w - 20, 4);
        cairo_curve_to(cr, w - 14, 30, w - 4, 58, w - 2, h - 4);
        cairo_line_to(cr, 2, h - 4);
        cairo_curve_to(cr, 4, 58, 14, 30, 20, 4);
        cairo_close_path(cr);
        Painter::gradientV(cr, 0, h, top.lighter(0.12), top.darker(0.06));
        cairo_fill_preserve(cr);
        strokeOutline(cr, 2.2);
        Painter::set(cr, Rgba::hex(0xffffff, 0.9));
        for (int i = 0; i < 5; ++i) {
            Painter::ellipse(cr, 14 + i * 11, h - 14, 3, 3);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 8, h - 8, w - 16, 3);
        cairo_fill(cr);
        // collar
        cairo_move_to(cr, w / 2 - 14, 4);
        cairo_line_to(cr, w / 2, 14);
        cairo_line_to(cr, w / 2 + 14, 4);
        cairo_close_path(cr);
        fillOutlined(cr, Rgba::hex(0xffffff), 1.8);
        doc.addAttachment("body", "body", c.take(), 0, 34, 0, w, h);
    }
    for (const char* side : {"L", "R"}) {
        const std::string s = side;
        Canvas up(20, 38);
        limb(up.cr, 20, 38, top, false, skin);
        // Attached 15 below the shoulder, the 38 high picture spans +4 to -34, past the elbow at
        // -30. The forearm also starts 4 above its joint, and the overlap closes the elbow.
        doc.addAttachment("arm" + s, "arm" + s, up.take(), 0, -15, 0, 20, 38);
        Canvas fore(19, 40);
        limb(fore.cr, 19, 40, skin, true, skin);
        doc.addAttachment("fore" + s, "fore" + s, fore.take(), 0, -16, 0, 19, 40);
        Canvas thigh(24, 50);
        limb(thigh.cr, 24, 50, skin, false, skin);
        doc.addAttachment("leg" + s, "leg" + s, thigh.take(), 0, -21, 0, 24, 50);
        Canvas shin(30, 54);
        // The leg is drawn 50 high on a canvas of 54; the extra room at the bottom is for the
        // shoe.
        limb(shin.cr, 30, 50, Rgba::hex(0xffffff), false, skin);
        // shoe
        Painter::roundedRect(shin.cr, s == "L" ? 0 : 2, 38, 28, 15, 7);
        fillOutlined(shin.cr, shoes, 2);
        doc.addAttachment("shin" + s, "shin" + s, shin.take(), 0, -24, 0, 30, 54);
    }
    addEffects(doc, 0, 0);
}

// Each block opens one animation and keys it through a Motion: body, head and hip, then arms and
// props, then finish(). All but the walk begin and end in the setup pose, so one can follow
// another. The walk speed arrives in world units a second and is multiplied by 100 to get skeleton
// units.
void CharacterBuilder::addHomeAnimations(SkeletonDoc& doc, double walkGroundSpeed) {
    const bool nearArm = true, farArm = false;
    {
        auto& a = doc.animation("daiji", 2.0); // idle: breathing, a small sway, a blink
        Motion m(a);
        m.move("hip", 0, 0, 0);
        m.move("hip", 1.0, 1.2, 0);
        m.move("hip", 2.0, 0, 0);
        m.scale("body", 0, 1, 1);
        // A breath: the body grows by 1.5 per cent in height and goes back, taking arms and head
        // with it.
        m.scale("body", 1.0, 1, 1.015);
        m.scale("body", 2.0, 1, 1);
        m.rot("head", 0, 0);
        m.rot("head", 1.0, 2.5);
        m.rot("head", 2.0, 0);
        m.rest(0);
        m.arm(nearArm, 1.0, rig::armNearRest - 2, rig::foreRest + 2);
        m.arm(farArm, 1.0, rig::armFarRest + 2, rig::foreRest + 2);
        m.rest(2.0);
        m.finish(2.0, {{"eyes", 1.5, 1.62, "eyes_closed", "eyes_open"}});
    }
    {
        auto& a = doc.animation("zou", 1.0);
        Motion m(a);
        walkCycle(m, 1.0, walkGroundSpeed * 100);
    }
    {
        auto& a = doc.animation("dianji1", 1.2); // waves with the far hand, beside the face
        Motion m(a);
        // The first entry names the type for the whole list; the others are built to match it, so
        // their numbers must be doubles as well.
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.2, -3.0}, {1.0, -3.0}, {1.2, 0.0}})
            m.rot("body", t, r);
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.25, 4.0}, {1.0, 4.0}, {1.2, 0.0}})
            m.rot("head", t, r);
        m.rest(0);
        // From the far shoulder at (14, 47) this point is about 50 units away, within the arm's
        // 59, so the elbow stays bent while she waves.
        m.hand(farArm, 0.22, 58, 70, 1);
        // Six keys 0.13 seconds apart, from 0.35 to 1.0, turn the forearm by -22 and 6 degrees in
        // alternation while the upper arm stays still.
        for (int k = 1; k <= 6; ++k)
            m.hand(farArm, 0.22 + k * 0.13, 58, 70, 1, k % 2 ? -22 : 6);
        m.arm(nearArm, 0.25, rig::armNearRest - 8, rig::foreRest + 8);
        m.arm(nearArm, 1.0, rig::armNearRest - 8, rig::foreRest + 8);
        m.rest(1.2);
        m.finish(1.2, {{"eyes", 0.3, 0.95, "eyes_happy", "eyes_open"},
                       {"mouth", 0.25, 1.0, "mouth_open", "mouth_smile"}});
    }
    {
        auto& a = doc.animation("dianji2", 1.0); // hop
        Motion m(a);
        // Below zero the feet stay on the floor and the knees bend, for the take-off and the
        // landing. Above zero plantFeet lifts and tucks the legs, so nothing else here has to key
        // them.
        for (const auto& [t, y] : {std::pair{0.0, 0.0},
                                   {0.15, -9.0},
                                   {0.3, 24.0},
                                   {0.4, 36.0},
                                   {0.5, 28.0},
                                   {0.62, -7.0},
                                   {0.78, 0.0},
                                   {1.0, 0.0}})
            m.move("hip", t, 0, y);
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.15, -8.0}, {0.3, 2.0}, {0.62, -6.0}, {0.8, 0.0}})
            m.rot("body", t, r);
        m.rest(0);
        m.arm(nearArm, 0.15, -40, 20);
        m.arm(farArm, 0.15, -30, 20);
        // The same pose at two times holds the arms up through the top of the jump.
        for (const double t : {0.32, 0.5}) {
            m.hand(nearArm, t, -44, 88, -1);
            m.hand(farArm, t, 54, 90, 1);
        }
        m.arm(nearArm, 0.65, -20, 20);
        m.arm(farArm, 0.65, 20, 20);
        m.rest(0.85);
        // The shadow shrinks to 0.6 at 0.4 seconds, when the hip is highest. The two are linked by
        // nothing but these times, so a change to the jump must be repeated here.
        for (const auto& [t, k] : {std::pair{0.0, 1.0}, {0.15, 1.05}, {0.4, 0.6}, {0.62, 1.0}})
            m.scale("shadow", t, k, k);
        m.finish(1.0, {{"eyes", 0.25, 0.7, "eyes_happy", "eyes_open"},
                       {"mouth", 0.2, 0.75, "mouth_open", "mouth_smile"}});
    }
    {
        auto& a = doc.animation("dianji3", 1.4); // spins round with a little hop, then bows
        Motion m(a);
        // The turn is faked by squeezing the figure's width: 0.1 is nearly edge-on and -1 is the
        // mirrored figure, seen halfway round. The hop below peaks at the same 0.3 seconds.
        for (const auto& [t, k] : {std::pair{0.0, 1.0}, {0.15, 0.1}, {0.3, -1.0}, {0.45, 0.1}, {0.6, 1.0}})
            m.scale("root", t, k, 1);
        for (const auto& [t, x, y] : {std::tuple{0.0, 0.0, 0.0},
                                      {0.1, 0.0, -4.0},
                                      {0.3, 0.0, 10.0},
                                      {0.5, 0.0, -3.0},
                                      {0.6, 0.0, 0.0},
                                      {0.75, 0.0, 0.0},
                                      {0.95, -4.0, -2.0},
                                      {1.2, -4.0, -2.0},
                                      {1.4, 0.0, 0.0}})
            m.move("hip", t, x, y);
        for (const auto& [t, r] : {std::pair{0.75, 0.0}, {0.95, -28.0}, {1.2, -28.0}, {1.4, 0.0}}) {
            m.rot("body", t, r);
            // The head turns on top of the body's lean, so at -28 it bows 10 degrees further, to
            // about -38.
            m.rot("head", t, r * 0.36);
        }
        m.rest(0);
        m.arm(nearArm, 0.3, -70, 20);
        m.arm(farArm, 0.3, 70, 20);
        m.rest(0.6);
        // A second key at rest holds the arms still from 0.6 to 0.75; without it they would start
        // towards the bow as soon as the spin ends.
        m.rest(0.75);
        m.hand(nearArm, 0.95, 16, 22, 1);
        m.hand(nearArm, 1.2, 16, 22, 1);
        m.arm(farArm, 0.95, rig::armFarRest, rig::foreRest);
        m.rest(1.4);
        m.finish(1.4, {{"eyes", 0.9, 1.25, "eyes_closed", "eyes_open"},
                       {"mouth", 0.1, 0.6, "mouth_open", "mouth_smile"}});
    }
    {
        auto& a = doc.animation("kunhuo", 1.6); // scratches the back of the head, the other hand on the hip
        Motion m(a);
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.3, 3.0}, {1.3, 3.0}, {1.6, 0.0}})
            m.rot("body", t, r);
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.35, 9.0}, {1.3, 9.0}, {1.6, 0.0}})
            m.rot("head", t, r);
        m.rest(0);
        // the elbow leads the hand up to the back of the head and down again
        m.arm(nearArm, 0.15, -70, -110);
        m.hand(nearArm, 0.3, -36, 96, -1);
        // bend = -1 pushes the elbow outward, as for a hand propped on the hip.
        m.hand(farArm, 0.3, 25, 4, -1);
        // Seven strokes 0.14 seconds apart, up to 1.28. The forearm swings between +16 and -4
        // degrees around the pose that reaches the head.
        for (int k = 1; k <= 7; ++k)
            m.hand(nearArm, 0.3 + k * 0.14, -36, 96, -1, k % 2 ? 16 : -4);
        m.hand(nearArm, 1.35, -36, 96, -1);
        m.hand(farArm, 1.35, 25, 4, -1);
        m.arm(nearArm, 1.47, -70, -110);
        m.rest(1.6);
        m.finish(1.6, {{"fx", 0.3, 1.45, "fx_question", ""},
                       {"mouth", 0.25, 1.4, "mouth_hmm", "mouth_smile"},
                       {"eyes", 0.9, 1.0, "eyes_closed", "eyes_open"}});
    }
    {
        auto& a = doc.animation("kaixin", 1.4); // claps in front of her, bouncing on her knees
        Motion m(a);
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.2, -4.0}, {1.15, -4.0}, {1.4, 0.0}})
            m.rot("body", t, r);
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.2, 4.0}, {1.2, 4.0}, {1.4, 0.0}})
            m.rot("head", t, r);
        m.move("hip", 0, 0, 0);
        m.rest(0);
        for (int k = 0; k <= 10; ++k) {
            const double t = 0.2 + k * 0.1;
            // Odd steps are claps, five in all from 0.3 to 1.1 seconds. The hands are then 5 units
            // apart instead of 24, and the hip drops by 4 so that the knees give with each clap.
            const bool together = k % 2 == 1;
            m.move("hip", t, 0, together ? -4 : 0);
            m.hand(nearArm, t, together ? 40 : 30, together ? 38 : 34, 1);
            m.hand(farArm, t, together ? 45 : 54, together ? 39 : 42, 1);
        }
        m.move("hip", 1.4, 0, 0);
        m.rest(1.4);
        m.finish(1.4, {{"fx", 0.2, 1.25, "fx_heart", ""},
                       {"eyes", 0.25, 1.15, "eyes_happy", "eyes_open"},
                       {"mouth", 0.2, 1.2, "mouth_open", "mouth_smile"}});
    }
    {
        auto& a = doc.animation("huanhu", 1.6); // cheers with both arms up, jumping twice
        Motion m(a);
        // Two jumps of 30 units at 0.4 and 0.8. The dip to -6 between them is the landing of one
        // and the take-off of the other.
        for (const auto& [t, y] : {std::pair{0.0, 0.0},
                                   {0.2, -7.0},
                                   {0.4, 30.0},
                                   {0.6, -6.0},
                                   {0.8, 30.0},
                                   {1.0, -6.0},
                                   {1.2, 0.0},
                                   {1.6, 0.0}})
            m.move("hip", t, 0, y);
        for (const auto& [t, r] :
             {std::pair{0.0, 0.0}, {0.2, -6.0}, {0.4, 3.0}, {0.6, -4.0}, {0.8, 3.0}, {1.0, -4.0}, {1.2, 0.0}})
            m.rot("body", t, r);
        m.rest(0);
        m.arm(nearArm, 0.2, -20, 40);
        m.arm(farArm, 0.2, 20, 40);
        for (const auto& [t, wrist] :
             {std::pair{0.35, 0.0}, {0.6, 15.0}, {0.8, 0.0}, {1.0, 15.0}, {1.25, 0.0}}) {
            // The wrist angle changes sign between the arms so that both hands move as mirror
            // images.
            m.hand(nearArm, t, -44, 88, -1, -wrist);
            m.hand(farArm, t, 54, 90, 1, wrist);
        }
        m.rest(1.6);
        // The times follow the jumps: smallest at 0.4 and 0.8, slightly larger than normal in the
        // crouches.
        for (const auto& [t, k] : {std::pair{0.0, 1.0},
                                   {0.2, 1.05},
                                   {0.4, 0.62},
                                   {0.6, 1.05},
                                   {0.8, 0.62},
                                   {1.0, 1.05},
                                   {1.2, 1.0}})
            m.scale("shadow", t, k, k);
        m.finish(1.6, {{"fx", 0.3, 1.4, "fx_star", ""},
                       {"eyes", 0.3, 1.3, "eyes_happy", "eyes_open"},
                       {"mouth", 0.2, 1.35, "mouth_open", "mouth_smile"}});
    }
    {
        auto& a = doc.animation("saodi", 2.0); // sweeps the floor in front of her with a small broom
        Motion m(a);
        // Lean and hip shift are keyed before the arms, because handInRoot and holdProp below read
        // them back.
        for (const auto& [t, r] : {std::pair{0.0, 0.0}, {0.3, -12.0}, {1.7, -12.0}, {2.0, 0.0}}) {
            m.rot("body", t, r);
            m.rot("head", t, r * 0.85);
        }
        for (const auto& [t, x, y] :
             {std::tuple{0.0, 0.0, 0.0}, {0.3, -3.0, -3.0}, {1.7, -3.0, -3.0}, {2.0, 0.0, 0.0}})
            m.move("hip", t, x, y);
        m.rest(0);
        // the broom keeps the lean of the first stroke while she takes it up and puts it away
        m.holdProp(0, 18);
        // 29 poses, 0.05 seconds apart, cover 0.3 to 1.7, which is two strokes of 0.7 seconds.
        // Dense keys are needed because the hands follow a broom whose tip stays on the floor, and
        // sparse joint angles would let it drift.
        for (int k = 0; k <= 28; ++k) {
            const double t = 0.3 + k * 0.05;
            // strokes between 46 and 70 units in front of her, the broom leaning further as it reaches out
            const double s = -std::cos(2 * M_PI * (t - 0.3) / 0.7);
            // s runs from -1 to 1 and back. At -1 the tip is at x = 46 with the broom at 18
            // degrees, the same angle the rest keys use; at 1 it is at 70 with 30 degrees.
            const double tipX = 58 + 12 * s, angle = (24 + 6 * s) * M_PI / 180;
            // The direction from hand to tip, where 0 degrees is straight down. A tilted broom has
            // its lower corner 15 * sin(angle) below the middle of the tip, so the hand is raised
            // by that much: at 18 degrees it sits at about (16.6, 95.5).
            const double dx = std::sin(angle), dy = -std::cos(angle);
            // the bristles' lower corner touches the floor (they are 30 units wide at the tip)
            const double hx = tipX - rig::broomLength * dx, hy = 15 * dx + 0.5 - rig::broomLength * dy;
            const Motion::Limb l = m.handInRoot(nearArm, t, hx, hy, 1);
            // The far hand grips 14 units further down the handle, along the same direction.
            m.handInRoot(farArm, t, hx + 14 * dx, hy + 14 * dy, 1);
            // Passing the solved arm lets the prop cancel the arm's angles, so the broom keeps its
            // angle to the floor whatever the elbow does.
            m.holdProp(t, angle * 180 / M_PI, l);
        }
        m.rest(2.0);
        m.holdProp(2.0, 18);
        m.showProp("prop_broom", 0.12, 1.88, 0.18);
        m.during("dust", 0, 2.0, "fx_dust", "");
        // The dust rises at 0.65 and 1.35, where each stroke has reached furthest forward. Each
        // puff fades in over 0.15 seconds, fades out over 0.25 and grows from 0.6 to 1.3 of its
        // size meanwhile.
        for (const double end : {0.65, 1.35}) {
            m.fade("dust", end - 0.1, 0);
            m.fade("dust", end + 0.05, 1);
            m.fade("dust", end + 0.3, 0);
            m.scale("dust", end - 0.1, 0.6, 0.6);
            m.scale("dust", end + 0.3, 1.3, 1.3);
        }
        m.finish(2.0, {{"eyes", 0.3, 1.7, "eyes_down", "eyes_open"}});
    }
    {
        auto& a = doc.animation("kanshu", 2.0); // reads a small book, turns a page, then looks closely
        Motion m(a);
        for (const auto& [t, r] :
             {std::pair{0.0, 0.0}, {0.3, -4.0}, {1.2, -4.0}, {1.4, -7.0}, {1.6, -7.0}, {1.8, 0.0}})
            m.rot("body", t, r);
        for (const auto& [t, r] : {std::pair{0.0, 0.0},
                                   {0.3, -12.0},
                                   {0.6, -9.0},
                                   {0.9, -12.0},
                                   {1.2, -12.0},
                                   {1.4, -16.0},
                                   {1.6, -16.0},
                                   {1.8, 0.0}})
            m.rot("head", t, r);
        m.rest(0);
        // the book is held level whatever the arms do
        m.holdProp(0, 4);
        // lift brings both hands up by 7 units for the close look, and the body and head lean in
        // at the same times, 1.4 to 1.6.
        for (const auto& [t, lift] : {std::pair{0.3, 0.0}, {1.2, 0.0}, {1.4, 7.0}, {1.6, 7.0}, {1.75, 0.0}}) {
            const Motion::Limb l = m.hand(nearArm, t, 30 + lift * 0.3, 34 + lift, 1);
            m.hand(farArm, t, 44 + lift * 0.2, 38 + lift, 1);
            m.holdProp(t, 4, l);
        }
        m.rest(2.0);
        m.holdProp(2.0, 4);
        m.showProp("prop_book", 0.12, 1.9, 0.16);
        // The turned page falls inside the span showProp has set, and its otherwise is the plain
        // book, so the book is there again afterwards. Between the two eye cues, from 1.35 to
        // 1.65, the eyes are open for the close look.
        m.finish(2.0, {{"prop", 0.95, 1.1, "prop_book_turn", "prop_book"},
                       {"eyes", 0.3, 1.35, "eyes_down", "eyes_open"},
                       {"eyes", 1.65, 1.8, "eyes_down", "eyes_open"},
                       {"mouth", 1.35, 1.65, "mouth_o", "mouth_smile"}});
    }
    {
        auto& a = doc.animation("tiaowu", 1.8); // a little dance: sways, a twirl and a pose
        Motion m(a);
        // The sways last until 0.8, the small hop at 1.05 belongs to the twirl, and the dip at
        // 1.45 to the final pose.
        for (const auto& [t, x, y] : {std::tuple{0.0, 0.0, 0.0},
                                      {0.2, 5.0, -4.0},
                                      {0.4, 0.0, 0.0},
                                      {0.6, -5.0, -4.0},
                                      {0.8, 0.0, 0.0},
                                      {0.95, 0.0, -4.0},
                                      {1.05, 0.0, 10.0},
                                      {1.15, 0.0, -3.0},
                                      {1.3, 0.0, 0.0},
                                      {1.45, 0.0, -5.0},
                                      {1.6, 0.0, 0.0},
                                      {1.8, 0.0, 0.0}})
            m.move("hip", t, x, y);
        for (const auto& [t, r] : {std::pair{0.0, 0.0},
                                   {0.2, 8.0},
                                   {0.4, 0.0},
                                   {0.6, -8.0},
                                   {0.8, 0.0},
                                   {1.3, 0.0},
                                   {1.45, -4.0},
                                   {1.6, 0.0}})
            m.rot("body", t, r);
        for (const auto& [t, r] :
             {std::pair{0.0, 0.0}, {0.2, 8.0}, {0.4, 0.0}, {0.6, -8.0}, {0.8, 0.0}, {1.45, 5.0}, {1.8, 0.0}})
            m.rot("head", t, r);
        // The twirl squeezes and mirrors the root as the bowing animation does, with the mirrored
        // moment at the top of the hop.
        for (const auto& [t, k] : {std::pair{0.8, 1.0}, {0.95, 0.1}, {1.05, -1.0}, {1.15, 0.1}, {1.3, 1.0}})
            m.scale("root", t, k, 1);
        m.rest(0);
        m.hand(nearArm, 0.2, -44, 88, -1);
        m.arm(farArm, 0.2, 35, 20);
        m.arm(nearArm, 0.4, -20, 30);
        m.arm(farArm, 0.4, 20, 30);
        m.arm(nearArm, 0.6, -30, 20);
        m.hand(farArm, 0.6, 54, 90, 1);
        m.arm(nearArm, 0.8, -60, 20);
        m.arm(farArm, 0.8, 60, 20);
        // Repeats the arm pose of 0.8, so the arms stay stretched out until halfway through the
        // twirl.
        m.arm(nearArm, 1.05, -60, 20);
        m.arm(farArm, 1.05, 60, 20);
        for (const auto& [t, wrist] : {std::pair{1.3, 0.0}, {1.45, 15.0}, {1.6, 0.0}}) {
            m.hand(nearArm, t, -44, 88, -1, -wrist);
            m.hand(farArm, t, 54, 90, 1, wrist);
        }
        m.rest(1.8);
        m.finish(1.8, {{"fx", 0.1, 1.65, "fx_note", ""},
                       {"eyes", 0.1, 1.7, "eyes_happy", "eyes_open"},
                       {"mouth", 0.1, 1.7, "mouth_open", "mouth_smile"}});
    }
}

void CharacterBuilder::writeStrips(const SkeletonDoc& doc, const std::string& name, double scale,
                                   int cellHeight, double originY, double walkSpeed) const {
    // One row for each animation, with a column of 180 pixels for its name and eight frames beside
    // it. A cell height of 300 gives cells 240 wide and a sheet 2100 wide.
    const auto names = doc.animationNames();
    const int frames = 8, cellWidth = static_cast<int>(cellHeight * 0.8);
    Drawing sheet(
        Painter::newSurface(180 + frames * cellWidth, static_cast<int>(names.size()) * cellHeight + 10));
    cairo_t* cr = sheet.cr();
    Painter::set(cr, Rgba::hex(0x2b2d33));
    cairo_paint(cr);
    for (size_t i = 0; i < names.size(); ++i) {
        // The walk alone is given a ground speed; the others get 0.
        const SurfacePtr strip = doc.strip(names[i], frames, cellWidth, cellHeight, scale, originY,
                                           names[i] == "zou" ? walkSpeed : 0);
        cairo_set_source_surface(cr, strip.get(), 180, 5 + static_cast<double>(i) * cellHeight);
        cairo_paint(cr);
        Painter::text(cr, ctx.fonts, names[i], 90, 5 + (i + 0.5) * cellHeight, 26, Rgba::hex(0xffffff));
    }
    ctx.out.writePng("sheets/" + name + ".png", sheet.finish().get());
}

void CharacterBuilder::writeHouseSheet(const SkeletonDoc& girl, const SkeletonDoc& boy) const {
    // Layout pixels and skeleton units are both 1/100 world unit, so the house and the characters share one
    // scale here, as in the game.
    struct Item {
        // Either slot or doc is set: the drawing loop tests slot and otherwise draws the figure.
        // Both are borrowed pointers, into the house description and to the callers' skeletons,
        // which outlive the items.
        int order;
        const ordered_json* slot = nullptr;
        const SkeletonDoc* doc = nullptr;
        std::string anim;
        double t = 0, x = 0, y = 0;
        bool mirrored = false;
    };
    std::vector<Item> items;
    const ordered_json& slots = ctx.house["slots"];
    int slotCount = 0;
    // Counts the looks over all slots, because drawOrder is given a position among looks and not
    // among slots. index below moves on by the same counts.
    for (const auto& s : slots)
        slotCount += static_cast<int>(s["looks"].size());
    int index = 0;
    for (const auto& s : slots) {
        // Layout units become world units: y = -200 gives -10.
        const double worldY = (s["y"].get<double>() - 800.0) / 100.0;
        items.push_back({HouseBuilder::drawOrder(s["looks"][0], index, slotCount, worldY), &s});
        index += static_cast<int>(s["looks"].size());
    }
    // Mira beside the sofa, in front of the bookshelf; her friend walking to the left by the kitchen.
    const Item figures[] = {{0, nullptr, &girl, "daiji", 0, 300, -222, false},
                            {0, nullptr, &boy, "zou", 0.3, 640, -262, true}};
    // Works on a copy, so figures keeps its plain values; the ruler reads the position of
    // figures[0] later.
    for (Item f : figures) {
        // For y = -222 and y = -262 the quotient is rounded up to -10, so both figures get the
        // order 3010.
        f.order = 3000 - static_cast<int>(std::ceil((f.y - 800) / 100)); // the first floor's draw order
        items.push_back(f);
    }
    // The sort must be stable: with equal orders furniture stays before the figures that were
    // added after it, and the result does not change from run to run.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    // Draws a cut-out of the floor. left and top give its upper left corner in layout units with y
    // up, w and h its size, and k the pixels for each unit.
    auto scene = [&](double left, double top, double w, double h, double k) {
        Drawing picture(Painter::newSurface(static_cast<int>(w * k), static_cast<int>(h * k)));
        cairo_t* cr = picture.cr();
        cairo_scale(cr, k, k);
        cairo_translate(cr, -left, top);
        for (const Item& it : items) {
            if (it.slot) {
                const auto& sl = *it.slot;
                // x and y are the middle of the piece. The top edge is passed as -(y + ph / 2)
                // because the picture's y points down: y = -100 and a height of 80 give 60.
                const double pw = sl["width"], ph = sl["height"], x = sl["x"], y = sl["y"];
                const std::string kind = sl["art"];
                FurnitureArt::draw(cr, kind, x - pw / 2, -(y + ph / 2), pw, ph,
                                   FurnitureArt::lookFor(kind, sl["looks"].size() == 1 ? 1 : 0));
            } else {
                cairo_save(cr);
                // Moves the origin to the figure's root, so mirroring flips it in place and not
                // across the whole scene.
                cairo_translate(cr, it.x, -it.y);
                if (it.mirrored) cairo_scale(cr, -1, 1);
                it.doc->draw(cr, it.anim, it.t, 0, 0, 1);
                cairo_restore(cr);
            }
        }
        // a ruler beside Mira: marks every half world unit up from her feet
        const Item& mira = figures[0];
        const double rx = mira.x + 58;
        Painter::set(cr, Rgba::hex(0x1f6feb, 0.85));
        cairo_set_line_width(cr, 2 / k);
        cairo_move_to(cr, rx, -mira.y);
        cairo_line_to(cr, rx, -mira.y - 250);
        // Marks every 50 units, so the ruler of 250 units reads 0.5 to 2.5 in world units.
        for (int i = 0; i <= 5; ++i) {
            cairo_move_to(cr, rx - 6, -mira.y - i * 50);
            cairo_line_to(cr, rx + 6, -mira.y - i * 50);
        }
        cairo_stroke(cr);
        for (int i = 1; i <= 5; ++i) {
            char label[8];
            std::snprintf(label, sizeof label, "%.1f", i * 0.5);
            Painter::text(cr, ctx.fonts, label, rx + 22, -mira.y - i * 50, 13, Rgba::hex(0x1f6feb), true,
                          Rgba::hex(0xffffff), 3);
        }
        double minX, minY, maxX, maxY;
        // The dashed line at the top of the figure lets its real height be read off the ruler; it
        // is left out when no bounds are reported.
        if (mira.doc->drawnBounds(mira.anim, mira.t, minX, minY, maxX, maxY)) {
            const double dashes[] = {6 / k, 4 / k};
            cairo_set_dash(cr, dashes, 2, 0);
            cairo_move_to(cr, mira.x + minX - 8, -mira.y - maxY);
            cairo_line_to(cr, rx, -mira.y - maxY);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        return picture.finish();
    };
    // the whole first floor at the game's scale, then a closer look at the sofa corner
    const SurfacePtr wholePicture = scene(-370, 450, 1640, 1010, 1);
    // 620 x 460 units at two pixels each, so 1240 x 920 pixels.
    const SurfacePtr closePicture = scene(-110, 140, 620, 460, 2);
    // Borrowed from the handles above, which have to stay alive until both pictures are painted on
    // the sheet.
    cairo_surface_t* whole = wholePicture.get();
    cairo_surface_t* close = closePicture.get();
    const int wholeW = cairo_image_surface_get_width(whole), wholeH = cairo_image_surface_get_height(whole);
    const int closeW = cairo_image_surface_get_width(close), closeH = cairo_image_surface_get_height(close);
    // The extra 170 is 60 above the first picture, 70 between the two and 40 below the second: the
    // sheet comes to 1680 x 2100 pixels.
    Drawing sheet(Painter::newSurface(std::max(wholeW, closeW) + 40, wholeH + closeH + 170));
    cairo_t* cr = sheet.cr();
    Painter::set(cr, Rgba::hex(0x2b2d33));
    cairo_paint(cr);
    Painter::text(cr, ctx.fonts, "first floor, characters at the house's scale (ruler: world units)",
                  20 + wholeW / 2.0, 34, 26, Rgba::hex(0xffffff));
    cairo_set_source_surface(cr, whole, 20, 60);
    cairo_paint(cr);
    Painter::text(cr, ctx.fonts, "the sofa corner, twice as large", 20 + closeW / 2.0, 60 + wholeH + 40, 26,
                  Rgba::hex(0xffffff));
    cairo_set_source_surface(cr, close, 20, 60 + wholeH + 70);
    cairo_paint(cr);
    ctx.out.writePng("sheets/character_house.png", sheet.finish().get());
}

// Each character is written as soon as it is animated, but its skeleton is kept in docs because
// the house sheet draws two of them at the end.
void CharacterBuilder::build() {
    const double walkSpeed = ctx.characters.value("walkGroundSpeed", defaultWalkGroundSpeed);
    std::vector<std::unique_ptr<SkeletonDoc>> docs;
    for (const auto& c : ctx.characters["characters"]) {
        const std::string name = c["name"];
        const std::string path = c["skeleton"];
        auto doc = std::make_unique<SkeletonDoc>(path + "/", 160, 230);
        // Role 1 gets the dress, the long hair and the bow; the others get shirt, shorts and cap.
        buildRig(*doc, c["palette"], c["roleID"].get<int>() == 1, 1.0);
        addHomeAnimations(*doc, walkSpeed);
        doc->write(ctx.out, path);
        writeStrips(*doc, "character_" + name, 1.0, 300, 272, walkSpeed * 100);
        docs.push_back(std::move(doc));
    }
    // The first character of the list stands by the sofa and the last one walks by the kitchen, so
    // the order of the list matters. With a single entry the same skeleton is used for both.
    if (!docs.empty()) writeHouseSheet(*docs.front(), *docs.back());
    // finish screen character: Mira, large, popping in and cheering
    const auto& mira = ctx.characters["characters"][0];
    SkeletonDoc role("Skeleton/finish_role/", 600, 820);
    // The whole enlargement sits in the root's scale of 2.6; the pictures themselves are drawn by
    // the same code in the same units.
    buildFrontRig(role, mira["palette"], 2.6);
    using K = SkeletonDoc::Key;
    using N = SkeletonDoc::NameKey;
    {
        auto& a = role.animation("chuxian", 0.6);
        // Grows past full size to 1.12, falls back to 0.95 and settles at 1, which gives the
        // bounce.
        a.scale["root"] = {K{0, 0.05, 0.05}, K{0.3, 1.12, 1.12}, K{0.45, 0.95, 0.95}, K{0.6, 1, 1}};
        // Ends with the arms at -150 and 150 and the star showing, exactly where the next
        // animation begins, so the two join without a jump.
        a.rotate["armL"] = {K{0, 0, 0}, K{0.4, -150, 0}, K{0.6, -150, 0}};
        a.rotate["armR"] = {K{0, 0, 0}, K{0.4, 150, 0}, K{0.6, 150, 0}};
        a.attachment["fx"] = {N{0, ""}, N{0.4, "fx_star"}};
    }
    {
        // First and last keys are equal on each moving bone, so it can repeat. The arms reach
        // furthest at 0.3 and 0.9, the same moments at which the hip is highest.
        auto& a = role.animation("xunhuan", 1.2);
        a.rotate["armL"] = {K{0, -150, 0}, K{0.3, -165, 0}, K{0.6, -150, 0}, K{0.9, -165, 0},
                            K{1.2, -150, 0}};
        a.rotate["armR"] = {K{0, 150, 0}, K{0.3, 165, 0}, K{0.6, 150, 0}, K{0.9, 165, 0}, K{1.2, 150, 0}};
        a.rotate["foreL"] = {K{0, 0, 0}, K{0.3, -20, 0}, K{0.6, 0, 0}, K{0.9, -20, 0}, K{1.2, 0, 0}};
        a.rotate["foreR"] = {K{0, 0, 0}, K{0.3, 20, 0}, K{0.6, 0, 0}, K{0.9, 20, 0}, K{1.2, 0, 0}};
        // The legs are not keyed, so the figure rises by 30 units as a whole, feet included.
        a.translate["hip"] = {K{0, 0, 0}, K{0.3, 0, 30}, K{0.6, 0, 0}, K{0.9, 0, 30}, K{1.2, 0, 0}};
        a.attachment["fx"] = {N{0, "fx_star"}};
        a.attachment["eyes"] = {N{0, "eyes_closed"}, N{0.6, "eyes_open"}};
    }
    role.write(ctx.out, "Skeleton/finish_role");
    // Half size is set against the root's 2.6, so the figure is drawn at 1.3 pixels a unit and
    // fits cells of 304 x 380.
    writeStrips(role, "finish_role", 0.5, 380, 340);
}

} // namespace artgen

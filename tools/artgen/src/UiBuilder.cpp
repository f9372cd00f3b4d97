#include "UiBuilder.h"

#include "CharacterBuilder.h"
#include "FurnitureArt.h"
#include "IconArt.h"
#include "Painter.h"
#include "Rng.h"
#include "SkeletonDoc.h"
#include "Sketch.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

namespace {
using namespace sketch;
using P = Painter;
const Rgba ink = IconArt::ink();
const Rgba white = Rgba::hex(0xffffff);

Drawing begin(int w, int h) {
    Drawing d(P::newSurface(w, h));
    cairo_set_line_join(d.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(d.cr(), CAIRO_LINE_CAP_ROUND);
    return d;
}

// A UI picture: where it goes, the size its art is laid out for, and what is drawn on it.
struct Picture {
    std::string path;
    int width, height;
    Sketch sketch;
};

// The pictures that the game shows at one size only, other than the size their art is laid out for: that
// size on the 1440 x 2560 reference screen. They are emitted at it (the art scaled to it, so it looks as
// it did stretched, only drawn sharp), and the game copies them there without scaling. Pictures shown at
// several sizes, or stretched over the screen (the dark mask), keep their own.
const std::map<std::string_view, std::pair<int, int>> shownSizes = {
    {"UI/badge_count", {90, 90}},        {"UI/badge_video", {96, 96}},
    {"UI/btn_hint_dynamic", {230, 230}}, {"UI/btn_hint_find", {210, 210}},
    {"UI/btn_hint_scan", {210, 210}},    {"UI/btn_play", {380, 380}},
    {"UI/btn_quit", {170, 170}},         {"UI/btn_round_orange", {200, 200}},
    {"UI/icon_replay", {140, 140}},      {"UI/icon_settings", {90, 90}},
    {"UI/finish_rays", {1300, 1300}},    {"UI/loupe_frame", {460, 460}},
    {"UI/itembar_bg", {1440, 400}},      {"UI/dialogue_box", {1380, 420}},
};

Drawing draw(const Picture& p) {
    const auto shown = shownSizes.find(p.path);
    const auto [width, height] = shown != shownSizes.end() ? shown->second : std::pair{p.width, p.height};
    Drawing d = begin(width, height);
    cairo_scale(d.cr(), double(width) / p.width, double(height) / p.height);
    p.sketch.draw(d.cr());
    return d;
}

// An icon of the given side with its top left corner at (x, y).
Step iconAt(const char* name, double x, double y, double side) {
    return custom([=](cairo_t* cr, double) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        IconArt::draw(cr, name, side);
        cairo_restore(cr);
    });
}

// Paints the clip with a radial gradient around (cx, cy) from r0 to r1.
Step glow(double cx, double cy, double r0, double r1, const std::vector<P::Stop>& stops) {
    return custom([=](cairo_t* cr, double) { P::glow(cr, cx, cy, r0, r1, stops); });
}

// `count` rays from the centre of a square of side 2 * radius, fading out from r0.
Step rays(double radius, int count, double r0, const Rgba& colour) {
    return custom([=](cairo_t* cr, double) {
        const double c = radius;
        for (int i = 0; i < count; ++i) {
            cairo_move_to(cr, c, c);
            cairo_arc(cr, c, c, radius, i * M_PI / (count / 2), i * M_PI / (count / 2) + M_PI / count);
            cairo_close_path(cr);
        }
        P::glowFill(cr, c, c, r0, radius, {{0, colour}, {1, colour.withAlpha(0)}});
    });
}

const std::pair<const char*, uint32_t> buttonColours[] = {
    {"green", 0x5ccf6a},  {"orange", 0xffa23a}, {"blue", 0x4fa3f7}, {"red", 0xf2545b},
    {"yellow", 0xffcf3a}, {"purple", 0xa67cf0}, {"grey", 0xb4b8c0}};

// A round button: its darker lip, the glossy face and its shine.
Sketch roundButton(const Rgba& c) {
    return {fill(ellipse(85, 90, 78, 76), c.darker(0.35)),
            fill(ellipse(85, 82, 78, 76), vertical(6, 160, c.lighter(0.25), c)),
            fill(ellipse(85, 52, 50, 26), Rgba{1, 1, 1, 0.3})};
}

// The main menu's play button and the hint buttons carry their icons; some a video badge.
struct IconButton {
    const char* path;
    uint32_t color;
    const char* glyph;
    bool badge;
};
const IconButton iconButtons[] = {{"UI/btn_play", 0x5ccf6a, "play", false},
                                  {"UI/btn_task", 0xffa23a, "task", false},
                                  {"UI/btn_settings", 0x4fa3f7, "settings", false},
                                  {"UI/btn_hint_scan", 0x4fa3f7, "scan", false},
                                  {"UI/btn_hint_find", 0xffa23a, "find", false},
                                  {"UI/btn_hint_scan_video", 0x4fa3f7, "scan", true},
                                  {"UI/btn_hint_find_video", 0xffa23a, "find", true},
                                  {"UI/btn_hint_dynamic", 0xa67cf0, "find", true},
                                  {"UI/btn_gift", 0xff6b9a, "gift", true},
                                  {"UI/btn_quit", 0xf2545b, "back", false},
                                  {"UI/btn_close", 0xf2545b, "close", false},
                                  {"UI/btn_home", 0x5ccf6a, "home", false}};

Sketch iconButton(const IconButton& b) {
    const Rgba c = hex(b.color);
    Sketch s{fill(ellipse(110, 118, 100, 96), c.darker(0.35)),
             edgeOver(ellipse(110, 108, 100, 96), vertical(12, 204, c.lighter(0.3), c), white, side(7)),
             iconAt(b.glyph, 45, 43, 130)};
    if (b.badge) s = s + Sketch{fill(roundRect(120, 148, 92, 64, 20), white), iconAt("video", 138, 152, 56)};
    return s;
}

std::vector<Picture> buttonArt() {
    std::vector<Picture> list;
    for (const auto& [name, c] : buttonColours) {
        const Rgba colour = hex(c);
        list.push_back({std::string("UI/btn_") + name, 420, 150, {custom([=](cairo_t* cr, double) {
                            P::button(cr, 6, 6, 408, 138, colour);
                        })}});
        list.push_back({std::string("UI/btn_round_") + name, 170, 170, roundButton(colour)});
    }
    for (const IconButton& b : iconButtons)
        list.push_back({b.path, 220, 220, iconButton(b)});
    // small badges: the video badge and the charge counter
    list.push_back({"UI/badge_video",
                    100,
                    76,
                    {edgeOver(roundRect(4, 4, 92, 68, 22), white, hex(0xf2545b), side(5)),
                     iconAt("video", 22, 10, 56)}});
    list.push_back({"UI/badge_count", 72, 72, {edgeOver(circle(36, 36, 32), hex(0xf2545b), white, side(5))}});
    return list;
}

// A panel: its shadow, the border and the body, lighter at the top.
Picture panel(const char* path, int w, int h, uint32_t body, uint32_t border, double radius) {
    return {path,
            w,
            h,
            {fill(roundRect(8, 14, w - 16, h - 20, radius), Rgba{0, 0, 0, 0.18}),
             fill(roundRect(6, 6, w - 12, h - 20, radius), hex(border)),
             fill(roundRect(20, 20, w - 40, h - 48, radius * 0.75),
                  vertical(20, h - 28, hex(body).lighter(0.2), hex(body)))}};
}

// The start-up screen: a pink sky with stars, two trees and the lawn.
void splash(cairo_t* cr, double) {
    Sketch sky{fill(whole(), vertical(0, 1280, hex(0xffd9e4), hex(0xfff2d9)))};
    // the stars' sizes and places, drawn in this order (the size first) so the picture keeps its bytes
    Rng rng(5);
    for (int i = 0; i < 40; ++i) {
        const double size = rng.range(8, 22), y = rng.range(0, 1280), x = rng.range(0, 720);
        sky += {fill(star(x, y, size, 4), Rgba{1, 1, 1, 0.45})};
    }
    sky.draw(cr);
    FurnitureArt::draw(cr, "roundtree", 40, 880, 220, 380, FurnitureArt::lookFor("roundtree", 1));
    FurnitureArt::draw(cr, "pine", 500, 860, 200, 400, FurnitureArt::lookFor("pine", 1));
    Sketch{fill(rect(0, 1200, 720, 80), hex(0x8fd16a))}.draw(cr);
}

std::vector<Picture> panelArt() {
    std::vector<Picture> list = {
        panel("UI/panel_window", 1200, 1000, 0xfff4dc, 0xe0a060, 70),
        panel("UI/panel_small", 900, 600, 0xfff4dc, 0xe0a060, 60),
        panel("UI/panel_row", 1300, 280, 0xfffaf0, 0xf0c890, 50),
        panel("UI/panel_row_done", 1300, 280, 0xeef7e6, 0xa8d890, 50),
        panel("UI/panel_dropdown", 300, 720, 0xeef6ff, 0x8fb8e8, 50),
        panel("UI/panel_cell", 260, 260, 0xffffff, 0xf0c890, 40),
        panel("UI/panel_cell_selected", 260, 260, 0xfff7c2, 0x5ccf6a, 40),
        panel("UI/dialogue_box", 1400, 420, 0xfffdf7, 0xf4a259, 60),
        panel("UI/panel_newtask", 1000, 240, 0xfffaf0, 0xffa23a, 60),
        panel("UI/panel_privacy", 1200, 1500, 0xffffff, 0x8fb8e8, 60),
        // ribbon header: the ribbon's two tails behind its band
        {"UI/panel_header",
         900,
         180,
         {fill(poly({20, 50, 20 + 160, 50, 20 + 160, 150, 20, 150, 20 + 50, 100}), hex(0xc9424f)),
          fill(poly({720, 50, 720 + 160, 50, 720 + 160, 150, 720, 150, 720 + 110, 100}), hex(0xc9424f)),
          edgeOver(roundRect(110, 20, 680, 120, 30), vertical(20, 140, hex(0xff7a85), hex(0xe8505e)),
                   hex(0xffffff, 0.8), side(6))}},
        // floating tip
        {"UI/panel_tip", 820, 160, {fill(roundRect(10, 10, 800, 140, 70), Rgba{0.15, 0.12, 0.18, 0.82})}},
        // speech bubble with a tail at the bottom left
        {"UI/dialog_bubble",
         620,
         320,
         {roundRect(10, 10, 600, 230, 80),
          edgeUnder(poly({120, 230, 90, 310, 200, 232}), white, ink, side(10))}},
        {"UI/name_tag",
         360,
         110,
         {edgeOver(roundRect(6, 6, 348, 98, 49), vertical(6, 104, hex(0xff9fb5), hex(0xf2708e)), white,
                   side(6))}},
        // dimming mask and splash background
        {"UI/mask_dark", 16, 16, {fill(whole(), Rgba{0, 0, 0, 0.6})}},
        {"UI/splash_bg", 720, 1280, {custom(splash)}},
    };
    return list;
}

const char* const iconNames[] = {
    "star",      "scan",       "find",        "video",  "settings", "music_on", "music_off", "sound_on",
    "sound_off", "vibrate_on", "vibrate_off", "close",  "play",     "task",     "lock",      "check",
    "back",      "gift",       "home",        "plus",   "policy",   "contact",  "terms",     "id",
    "exit",      "save",       "restore",     "replay", "offline"};

std::vector<Picture> iconArt() {
    std::vector<Picture> list;
    for (const char* n : iconNames)
        list.push_back({std::string("UI/icon_") + n, 128, 128, {iconAt(n, 6, 6, 116)}});
    // the star that flies to the counter, bigger
    list.push_back({"UI/star_big", 200, 200, {iconAt("star", 8, 8, 184)}});
    return list;
}

// A rounded bar, lighter at the top: framed in white, or with a shine along its top.
Picture bar(const char* path, int w, int h, const Rgba& top, const Rgba& bottom, bool frame) {
    const Step body = roundRect(2, 2, w - 4, h - 4, (h - 4) / 2.0);
    if (frame) return {path, w, h, {edgeOver(body, vertical(0, h, top, bottom), white, side(4))}};
    return {path,
            w,
            h,
            {fill(body, vertical(0, h, top, bottom)),
             fill(roundRect(h * 0.3, 4, w - h * 0.6, h * 0.3, h * 0.15), Rgba{1, 1, 1, 0.45})}};
}

std::vector<Picture> barArt() {
    return {
        {"UI/itembar_bg",
         1440,
         300,
         {fill(roundRect(0, 20, 1440, 300, 60), vertical(20, 300, hex(0xfff4dc, 0.96), hex(0xf6dcae, 0.96))),
          fill(rect(0, 20, 1440, 14), hex(0xe0a060))}},
        {"UI/itembar_slot",
         200,
         200,
         {edgeOver(roundRect(8, 8, 184, 184, 36), white, hex(0xe8c28a), side(8))}},
        bar("UI/progress_bg", 840, 60, hex(0x8a6a50, 0.85), hex(0x6d523c, 0.85), true),
        bar("UI/progress_fill", 800, 30, hex(0x8ff07e), hex(0x3fbf4f), false),
        bar("UI/loading_bg", 900, 64, hex(0xffffff, 0.7), hex(0xf0e0d0, 0.7), true),
        bar("UI/loading_fill", 880, 44, hex(0xffa8c0), hex(0xf2708e), false),
        {"UI/star_counter_bg",
         330,
         120,
         {fill(roundRect(50, 20, 270, 84, 42), Rgba{0.2, 0.15, 0.1, 0.55}), iconAt("star", 0, 0, 116)}},
    };
}

Sketch highlightRings() {
    Sketch s;
    for (int i = 0; i < 6; ++i)
        s = s + Sketch{stroke(circle(150, 150, 130 - i * 3), hex(0xffe066, 0.15 + i * 0.12), side(8))};
    return s;
}

std::vector<Picture> tutorialArt() {
    const Rgba skin = hex(0xffd9b8);
    return {
        {"UI/tutor_arrow",
         150,
         210,
         {edgeUnder(poly({45, 10, 105, 10, 105, 110, 140, 110, 75, 200, 10, 110, 45, 110}),
                    vertical(10, 200, hex(0xffd23f), hex(0xff8a1f)), white, side(12))}},
        // pointing hand: index finger up, fist below, a cuff
        {"UI/tutor_hand",
         190,
         230,
         {edgeUnder(roundRect(36, 96, 118, 100, 40), skin, ink, side(6)),
          edgeUnder(roundRect(64 + 0 * 28, 84, 30, 46, 15), skin, ink, side(5)),
          edgeUnder(roundRect(64 + 1 * 28, 84, 30, 46, 15), skin, ink, side(5)),
          edgeUnder(roundRect(64 + 2 * 28, 84, 30, 46, 15), skin, ink, side(5)),
          edgeUnder(roundRect(30, 120, 40, 56, 20), skin, ink, side(5)),
          edgeUnder(roundRect(40, 10, 34, 120, 17), skin, ink, side(6)),
          fill(roundRect(43, 96, 28, 30, 10), skin), fill(roundRect(48, 16, 18, 16, 7), Rgba{1, 1, 1, 0.6}),
          edgeUnder(roundRect(30, 188, 132, 36, 12), hex(0x5da9e9), ink, side(5))}},
        {"UI/tutor_highlight", 300, 300, highlightRings()},
        // soft round hole for the spotlight overlay
        {"UI/tutor_spot", 256, 256, {glow(128, 128, 90, 128, {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}})}},
        {"UI/tutor_dialog",
         920,
         280,
         {edgeOver(roundRect(10, 10, 900, 230, 50), hex(0xfffdf7), hex(0xf4a259), side(10))}},
    };
}

Sketch sparkle() {
    Sketch s;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        s = s + Sketch{fill(star(110 + std::cos(a) * 75, 110 + std::sin(a) * 75, i % 2 ? 16 : 24,
                                 i % 2 ? 6 : 9, 4, 0),
                            i % 2 ? white : hex(0xffe066))};
    }
    return s + Sketch{fill(star(110, 110, 40, 12, 4, 0), hex(0xfff7b0))};
}

// A cross of two strokes, the first wider, from (a, a) to (b, b) and across.
Sketch cross(double a, double b, const Rgba& under, double underWidth, const Rgba& over, double overWidth) {
    const Step lines = segments({a, a, b, b, b, a, a, b});
    return {stroke(lines, under, side(underWidth)), stroke(lines, over, side(overWidth))};
}

std::vector<Picture> levelMarkArt() {
    return {
        {"UI/wrong_mark", 120, 120, cross(25, 95, white, 30, hex(0xf2354b), 18)},
        {"UI/found_sparkle", 220, 220, sparkle()},
        {"UI/scan_beam",
         1440,
         160,
         {fill(rect(0, 0, 1440, 150), vertical(0, 160, hex(0x4fd1a5, 0), hex(0x4fd1a5, 0.55))),
          fill(rect(0, 148, 1440, 12), hex(0xb8ffe6))}},
        // The scan's glow: a warm halo around a white ring edged in dark brown, so that one of the two stands
        // out from any map, light or dark.
        {"UI/scan_highlight",
         260,
         260,
         {glow(130, 130, 60, 130,
               {{0, {1, 0.93, 0.45, 0}}, {0.55, {1, 0.93, 0.45, 0.85}}, {1, {1, 0.85, 0.3, 0}}}),
          cased(circle(130, 130, 100), white, side(10), hex(0x5a3210, 0.9), side(18))}},
        {"UI/focus_frame", 300, 300, {stroke(roundRect(12, 12, 276, 276, 30), hex(0xffe066), side(14))}},
        // finish screen rays
        {"UI/finish_rays", 1200, 1200, {rays(600, 16, 60, {1, 0.95, 0.6, 0.8})}},
    };
}

// The colour-blind-safe looks of the level's highlights: blue, orange and yellow, told apart under the
// common colour-vision deficiencies, each with a shape the plain look does not have; the loupe's rim and
// the switches of the comfort settings.
const Rgba cvdBlue = Rgba::hex(0x0072b2), cvdSky = Rgba::hex(0x56b4e9), cvdOrange = Rgba::hex(0xe69f00),
           cvdYellow = Rgba::hex(0xf0e442), cvdNavy = Rgba::hex(0x0b2a4a);

// Four yellow ticks pointing in at the ring of the scan glow.
Sketch scanTicks() {
    Sketch s;
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2, c = std::cos(a), sn = std::sin(a);
        const double tipR = 74, baseR = 126, half = 18;
        s = s + Sketch{edgeUnder(poly({130 + c * tipR, 130 + sn * tipR, 130 + c * baseR - sn * half,
                                       130 + sn * baseR + c * half, 130 + c * baseR + sn * half,
                                       130 + sn * baseR - c * half}),
                                 cvdYellow, cvdNavy, side(6))};
    }
    return s;
}

// A switch: a pill with its knob right and a tick (on), or left and a ring (off).
Sketch toggle(bool on) {
    return {edgeOver(roundRect(4, 4, 192, 92, 46), on ? cvdBlue : hex(0xb8aca0), ink, side(6)),
            fill(circle(on ? 150 : 50, 50, 36), white),
            on ? stroke(polyline({36, 50, 52, 66, 80, 34}), white, side(10))
               : stroke(circle(150, 50, 18), white, side(8))};
}

std::vector<Picture> comfortArt() {
    const double dash[] = {34, 20};
    return {
        // The scan glow: a sky-blue halo, a white ring edged in navy and four yellow ticks pointing in.
        {"UI/scan_highlight_cvd", 260, 260,
         Sketch{glow(130, 130, 60, 130,
                     {{0, cvdSky.withAlpha(0)}, {0.55, cvdSky.withAlpha(0.85)}, {1, cvdSky.withAlpha(0)}}),
                cased(circle(130, 130, 100), white, side(10), cvdNavy, side(18))} +
             scanTicks()},
        // The find rings: a dashed white ring on a blue one.
        {"UI/tutor_highlight_cvd",
         300,
         300,
         {stroke(circle(150, 150, 128), cvdBlue, side(20)), custom([dash](cairo_t* cr, double) {
              cairo_set_dash(cr, dash, 2, 0);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
          }),
          stroke(circle(150, 150, 128), white, side(10))}},
        // The wrong tap: an orange cross on a dark disc, a "no" sign whatever its colours look like.
        {"UI/wrong_mark_cvd", 120, 120,
         Sketch{edgeOver(circle(60, 60, 55), Rgba{0.05, 0.05, 0.1, 0.75}, white, side(6))} +
             cross(36, 84, white, 26, cvdOrange, 15)},
        // The progress fill in blues, and the diamond that marks how far it has come.
        bar("UI/progress_fill_cvd", 800, 30, cvdSky, cvdBlue, false),
        {"UI/progress_marker_cvd",
         64,
         64,
         {edgeUnder(poly({32, 4, 60, 32, 32, 60, 4, 32}), cvdYellow, cvdNavy, side(7))}},
        // The loupe's rim: a wooden ring with a light inner edge.
        {"UI/loupe_frame",
         400,
         400,
         {stroke(circle(200, 200, 186), ink, side(24)),
          stroke(circle(200, 200, 186), hex(0xf4c27a), side(12)),
          stroke(circle(200, 200, 172), Rgba{1, 1, 1, 0.5}, side(4))}},
        {"UI/toggle_on", 200, 100, toggle(true)},
        {"UI/toggle_off", 200, 100, toggle(false)},
    };
}

// One half of the curtain: velvet folds, gold trim with beads on the inner edge, a shade at the foot.
Sketch curtainHalf(double w, double h, bool left) {
    Sketch half;
    const int folds = 6;
    for (int i = 0; i < folds; ++i) {
        const double x0 = w * i / folds, x1 = w * (i + 1) / folds;
        half += {fill(rect(x0, 0, x1 - x0 + 1, h), horizontal(x0, x1, hex(0xb3243b), hex(0xe0445e))),
                 fill(rect(x0 + (x1 - x0) * 0.45, 0, (x1 - x0) * 0.12, h), Rgba{1, 1, 1, 0.08})};
    }
    const double ex = left ? w - 26 : 0;
    half += {fill(rect(ex, 0, 26, h), horizontal(ex, ex + 26, hex(0xffd66b), hex(0xd9a21f)))};
    for (double y = 40; y < h; y += 80)
        half += {fill(circle(left ? w - 13 : 13, y, 7), hex(0xb3243b).darker(0.2))};
    half += {fill(rect(0, h - 200, w, 200), vertical(h - 200, h, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0.25}))};
    return half;
}

// A UI skeleton as data: bones, slots, the pictures of its attachments and its animations.
struct UiBone {
    const char* name;
    const char* parent;
    double x, y, rotation = 0;
};
struct UiSlot {
    std::string name, bone, attachment;
    const char* colour = "FFFFFFFF";
};
struct UiPart {
    std::string slot;
    Picture picture; // its path is the attachment's name
    double rotation, width, height;
};
struct UiSkeleton {
    std::string path;
    double width, height;
    std::vector<UiBone> bones;
    std::vector<UiSlot> slots;
    std::vector<UiPart> parts;
    std::function<void(SkeletonDoc&)> animate;
};

using K = SkeletonDoc::Key;
using N = SkeletonDoc::NameKey;

// curtain: origin at the screen centre; the halves rest outside the screen until "guanbi" brings them in
UiSkeleton curtain() {
    Sketch valance;
    for (int i = 0; i < 9; ++i)
        valance += {arc(40 + i * 80, 40, 46, 0, M_PI)};
    valance += {fill(rect(0, 0, 720, 40), vertical(0, 90, hex(0xe0445e), hex(0x9e1f33))),
                fill(rect(0, 0, 720, 18), hex(0xffd66b))};
    return {"Skeleton/curtain",
            1440,
            3200,
            {{"root", "", 0, 0},
             {"left", "root", -1460, 0},
             {"right", "root", 1460, 0},
             {"top", "root", 0, 1500}},
            {{"left", "left", "curtain_left"},
             {"right", "right", "curtain_right"},
             {"top", "top", "curtain_top"},
             {"badge", "root", "curtain_badge", "FFFFFF00"}},
            {{"left", {"curtain_left", 400, 1600, curtainHalf(400, 1600, true)}, 0, 760, 3200},
             {"right", {"curtain_right", 400, 1600, curtainHalf(400, 1600, false)}, 0, 760, 3200},
             {"top", {"curtain_top", 720, 200, valance}, 0, 1600, 440},
             // a medallion with a heart that shows while the curtain is closed
             {"badge",
              {"curtain_badge",
               320,
               320,
               {edgeOver(circle(160, 160, 150), vertical(10, 310, hex(0xffe08a), hex(0xe0a21f)),
                         hex(0x9e6b10), side(10)),
                fill(circle(160, 160, 118), hex(0xfff4dc)), custom([](cairo_t* cr, double) {
                    P::heartPath(cr, 160, 170, 150);
                    P::fillStroke(cr, Rgba::hex(0xf2708e), 7);
                })}},
              0,
              360,
              360}},
            [](SkeletonDoc& d) {
                auto& close = d.animation("guanbi", 0.6);
                close.color["badge"] = {N{0, "FFFFFF00"}, N{0.45, "FFFFFF00"}, N{0.6, "FFFFFFFF"}};
                close.translate["left"] = {K{0, 0, 0}, K{0.5, 1110, 0}, K{0.6, 1080, 0}};
                close.translate["right"] = {K{0, 0, 0}, K{0.5, -1110, 0}, K{0.6, -1080, 0}};
                close.translate["top"] = {K{0, 0, 0}, K{0.4, 0, -300}};
                auto& open = d.animation("dakai", 0.8);
                open.color["badge"] = {N{0, "FFFFFFFF"}, N{0.15, "FFFFFF00"}};
                open.translate["left"] = {K{0, 1080, 0}, K{0.15, 1110, 0}, K{0.8, 0, 0}};
                open.translate["right"] = {K{0, -1080, 0}, K{0.15, -1110, 0}, K{0.8, 0, 0}};
                open.translate["top"] = {K{0, 0, -300}, K{0.5, 0, -300}, K{0.8, 0, 0}};
            }};
}

UiSkeleton finishStar() {
    return {"Skeleton/finish_star",
            600,
            600,
            {{"root", "", 0, 0}, {"glow", "root", 0, 0}, {"star", "root", 0, 0}},
            {{"glow", "glow", "star_glow", "FFFFFF00"}, {"star", "star", "star_body"}},
            {{"glow", {"star_glow", 300, 300, {rays(150, 12, 20, {1, 0.95, 0.55, 0.9})}}, 0, 600, 600},
             {"star", {"star_body", 300, 300, {iconAt("star", 10, 10, 280)}}, 0, 300, 300}},
            [](SkeletonDoc& d) {
                auto& in = d.animation("chuxian", 0.6);
                in.scale["star"] = {K{0, 0.02, 0.02}, K{0.35, 1.3, 1.3}, K{0.5, 0.92, 0.92}, K{0.6, 1, 1}};
                in.rotate["star"] = {K{0, -180, 0}, K{0.4, 10, 0}, K{0.6, 0, 0}};
                in.color["glow"] = {N{0, "FFFFFF00"}, N{0.6, "FFFFFFFF"}};
                auto& loop = d.animation("xunhuan", 2.0);
                loop.rotate["glow"] = {K{0, 0, 0}, K{2.0, -60, 0}};
                loop.scale["star"] = {K{0, 1, 1}, K{1.0, 1.08, 1.08}, K{2.0, 1, 1}};
                loop.color["glow"] = {N{0, "FFFFFFFF"}, N{1.0, "FFFFFFB0"}, N{2.0, "FFFFFFFF"}};
            }};
}

// smoke puff for furniture changes: five puffs that swell, rise and fade
UiSkeleton smoke() {
    static const double pos[5][2] = {{0, 0}, {-110, -40}, {110, -30}, {-60, 90}, {70, 100}};
    Sketch puff;
    for (int k = 0; k < 5; ++k)
        puff = puff + Sketch{fill(ellipse(100 + std::cos(k * 1.3) * 40, 100 + std::sin(k * 1.3) * 36, 56, 50),
                                  hex(0xffffff, 0.9))};
    puff = puff + Sketch{fill(ellipse(100, 110, 70, 60), hex(0xe9e4f0, 0.8))};
    UiSkeleton u{"Skeleton/smoke", 500, 500, {{"root", "", 0, 0}}, {}, {}, [](SkeletonDoc& d) {
                     auto& a = d.animation("animation", 1.0);
                     for (int k = 0; k < 5; ++k) {
                         const std::string b = "puff" + std::to_string(k);
                         const double t0 = k * 0.06;
                         a.scale[b] = {K{0, 0.1, 0.1}, K{t0 + 0.3, 1.2, 1.2}, K{1.0, 1.5, 1.5}};
                         a.translate[b] = {K{0, 0, 0}, K{1.0, pos[k][0] * 0.3, 60}};
                         a.color[b] = {N{0, "FFFFFF00"}, N{t0 + 0.15, "FFFFFFFF"}, N{0.6, "FFFFFFFF"},
                                       N{1.0, "FFFFFF00"}};
                     }
                 }};
    static const char* const bones[] = {"puff0", "puff1", "puff2", "puff3", "puff4"};
    for (int k = 0; k < 5; ++k) {
        const std::string name = k == 0 ? "smoke_puff" : "smoke_puff" + std::to_string(k);
        u.bones.push_back({bones[k], "root", pos[k][0], pos[k][1]});
        u.slots.push_back({bones[k], bones[k], name});
        u.parts.push_back({bones[k], {name, 200, 200, puff}, k * 40.0, 220, 220});
    }
    return u;
}

// task stamp, shown on a finished task row
UiSkeleton taskStamp() {
    const Rgba red = hex(0xe8384f, 0.9);
    Sketch stamp{stroke(circle(130, 130, 118), red, side(14)), stroke(circle(130, 130, 96), red, side(5)),
                 stroke(polyline({78, 134, 118, 172, 186, 92}), red, side(24))};
    for (int k = 0; k < 3; ++k)
        stamp = stamp + Sketch{fill(star(90 + k * 40, 210, 9, 4), red)};
    return {"Skeleton/task_stamp",
            300,
            300,
            {{"root", "", 0, 0}, {"stamp", "root", 0, 0, -12}},
            {{"stamp", "stamp", "stamp_done"}},
            {{"stamp", {"stamp_done", 260, 260, stamp}, 0, 240, 240}},
            [](SkeletonDoc& d) {
                auto& a = d.animation("animation", 0.5);
                a.scale["stamp"] = {K{0, 2.6, 2.6}, K{0.25, 0.88, 0.88}, K{0.38, 1.06, 1.06}, K{0.5, 1, 1}};
                a.color["stamp"] = {N{0, "FFFFFF00"}, N{0.2, "FFFFFFFF"}};
            }};
}

// reward panel animations: a hint (magnifier) and a scan reward; the count granted is the panel's own
// label, never drawn here
UiSkeleton reward(const char* path, const char* glyph) {
    return {
        path,
        700,
        700,
        {{"root", "", 0, 0}, {"rays", "root", 0, 0}, {"icon", "root", 0, 0}},
        {{"rays", "rays", "reward_rays"}, {"icon", "icon", "reward_icon"}},
        {{"rays", {"reward_rays", 350, 350, {rays(175, 10, 20, {1, 0.9, 0.5, 0.9})}}, 0, 700, 700},
         {"icon", {"reward_icon", 260, 260, {iconAt(glyph, 10, 10, 240)}}, 0, 260, 260}},
        [](SkeletonDoc& d) {
            auto& a = d.animation("animation", 1.5);
            a.scale["icon"] = {K{0, 0.02, 0.02}, K{0.3, 1.25, 1.25}, K{0.45, 0.95, 0.95},
                               K{0.55, 1, 1},    K{1.3, 1, 1},       K{1.5, 0.2, 0.2}};
            a.rotate["rays"] = {K{0, 0, 0}, K{1.5, -90, 0}};
            a.color["rays"] = {N{0, "FFFFFF00"}, N{0.3, "FFFFFFFF"}, N{1.2, "FFFFFFFF"}, N{1.5, "FFFFFF00"}};
        }};
}

// press-and-hold indicator: a ring that fills in eight steps
UiSkeleton upgradeRing() {
    UiSkeleton u{"Skeleton/upgrade",
                 200,
                 200,
                 {{"root", "", 0, 0}},
                 {{"ring", "root", "ring0"}},
                 {},
                 [](SkeletonDoc& d) {
                     auto& a = d.animation("Upgrade_Anim", 0.65);
                     std::vector<N> keys;
                     for (int k = 0; k < 8; ++k)
                         keys.push_back(N{0.65 * k / 8.0, "ring" + std::to_string(k)});
                     a.attachment["ring"] = keys;
                 }};
    for (int k = 0; k < 8; ++k)
        u.parts.push_back({"ring",
                           {"ring" + std::to_string(k),
                            160,
                            160,
                            {stroke(circle(80, 80, 62), Rgba{0, 0, 0, 0.35}, side(16)),
                             stroke(arc(80, 80, 62, -M_PI / 2, -M_PI / 2 + 2 * M_PI * (k + 1) / 8.0),
                                    hex(0xffd23f), side(16)),
                             iconAt("star", 44, 44, 72)}},
                           0,
                           160,
                           160});
    return u;
}
// A heart for the paint that follows.
Step heart(double cx, double cy, double size) {
    return custom([=](cairo_t* cr, double) { P::heartPath(cr, cx, cy, size); });
}
// Filled, with an edge of the same colour a little darker, as Painter::fillStroke draws it.
Step filledEdged(Step s, const Rgba& c, double width) {
    return edgeOver(std::move(s), c, c.darker(0.35), side(width));
}

// The title's art behind the letters: a cream cloud under a wide roof with a chimney, a heart, stars
// around.
Sketch titleBackdrop() {
    Sketch s;
    for (int k = 0; k < 6; ++k)
        s = s + Sketch{ellipse(200 + k * 133, 300 + (k % 2) * 24, 150, 130)};
    s = s + Sketch{edgeUnder(ellipse(200 + 6 * 133, 300 + (6 % 2) * 24, 150, 130), hex(0xfff4e4),
                             hex(0xc9566f), side(16)),
                   filledEdged(rect(860, 70, 60, 110), hex(0xb5654a), 8),
                   edgeOver(poly({90, 200, 600, 30, 1110, 200, 1050, 220, 600, 90, 150, 220}),
                            vertical(30, 220, hex(0xff7a85), hex(0xd9435a)), hex(0x8a2a3c), side(8)),
                   filledEdged(heart(600, 150, 56), hex(0xffd23f), 5)};
    Rng rng(11);
    for (int i = 0; i < 6; ++i) {
        const double x = i < 3 ? 50 + i * 45 : 1060 + (i - 3) * 45, y = 260 + rng.range(0, 200);
        s = s + Sketch{filledEdged(star(x, y, rng.range(18, 30), 9), hex(0xffd23f), 4)};
    }
    return s;
}

// A piece of furniture in a story picture, in one of its looks.
struct StoryPiece {
    const char* kind;
    double x, y, w, h;
    int style;
};

// A picture of the opening story: the room, what happens in it, Mira's pose and where she stands, and
// the caption.
struct StoryScene {
    std::vector<StoryPiece> pieces;
    std::function<void(cairo_t*, Rng&, const Context&)> extras;
    const char* anim;
    double miraX;
    const char* cn;
    const char* en;
};

constexpr double storyWidth = 1080, storyHeight = 1440;

// The room the story starts in: a wall, its floor, and what stands there.
std::vector<StoryPiece> storyRoom(int wallStyle, int floorStyle, std::vector<StoryPiece> more) {
    std::vector<StoryPiece> pieces = {{"wall", 50, 50, storyWidth - 100, 760, wallStyle},
                                      {"floor", 50, 700, storyWidth - 100, 400, floorStyle}};
    pieces.insert(pieces.end(), more.begin(), more.end());
    return pieces;
}

void storyLetter(cairo_t* cr, Rng&, const Context&) {
    Sketch{filledEdged(roundRect(560, 560, 300, 200, 14), hex(0xffffff), 6),
           stroke(polyline({560, 566, 710, 680, 860, 566}), ink, side(6)),
           fill(heart(710, 690, 60), hex(0xf2545b))}
        .draw(cr);
}

// The story pictures' seeded extras name their random draws in the order the first builds took them (the
// last argument first), so the pictures keep their bytes whatever order a compiler gives arguments.

// dust clouds and a cobweb
void storyDust(cairo_t* cr, Rng& rng, const Context&) {
    Sketch dust;
    for (int k = 0; k < 12; ++k) {
        const double ry = rng.range(20, 50), rx = rng.range(30, 80), y = rng.range(500, 1000),
                     x = rng.range(100, 980);
        dust += {fill(ellipse(x, y, rx, ry), Rgba{0.6, 0.55, 0.5, 0.25})};
    }
    std::vector<Q> threads;
    for (int k = 0; k < 6; ++k)
        threads.insert(threads.end(),
                       {50, 50, 50 + 200 * std::cos(k * M_PI / 10), 50 + 200 * std::sin(k * M_PI / 10)});
    dust += {segments(threads)};
    for (double r = 60; r <= 200; r += 50)
        dust += {stroke(arc(50, 50, r, 0, M_PI / 2), Rgba{1, 1, 1, 0.8}, side(3))};
    dust.draw(cr);
}

// hidden things on a plain ground, the magnifier over one of them
void storyHiddenThings(cairo_t* cr, Rng& rng, const Context& ctx) {
    P::gradientV(cr, 50, 1050, Rgba::hex(0xe6e1f7), Rgba::hex(0xcfc4ee));
    cairo_paint(cr);
    const char32_t things[] = {0x1F9F8, 0x1F34E, 0x1F511, 0x1F3B8, 0x1F4DA, 0x1F9E9,
                               0x1F382, 0x1F6F8, 0x1F3A8, 0x1F36D, 0x2602,  0x1F45F};
    int k = 0;
    for (char32_t cp : things) {
        const int band = k / 4;
        const double rotation = rng.range(-25, 25), size = rng.range(130, 190), dy = rng.range(-30, 30),
                     dx = rng.range(-30, 30);
        ctx.emoji.draw(cr, cp, 150 + (k % 4) * 250 + dx, 180 + band * 280 + dy, size, rotation);
        ++k;
    }
    cairo_save(cr);
    cairo_translate(cr, 560, 400);
    IconArt::draw(cr, "find", 300);
    cairo_restore(cr);
}

void storyStars(cairo_t* cr, Rng& rng, const Context&) {
    Sketch stars;
    for (int k = 0; k < 14; ++k) {
        const double size = rng.range(14, 30), y = rng.range(80, 520), x = rng.range(80, 1000);
        stars += {fill(star(x, y, size, 7), hex(0xffd23f))};
    }
    stars.draw(cr);
}

const std::vector<StoryScene>& storyScenes() {
    static const std::vector<StoryScene> scenes = {
        {storyRoom(2, 1, {{"window", 640, 160, 320, 320, 1}}), storyLetter, "kaixin", 480,
         "米拉收到一封信：奶奶把乡下的老房子留给了她。",
         "Mira gets a letter: Grandma has left her the old house in the country."},
        {storyRoom(0, 0, {{"sofa", 120, 560, 520, 260, 0}, {"bookshelf", 700, 360, 240, 460, 0}}), storyDust,
         "kunhuo", 480, "可是老房子积满了灰尘，家具又旧又破。",
         "But the old house is dusty, and the furniture is worn out."},
        {{},
         storyHiddenThings,
         "dianji1",
         220,
         "在凌乱的房间里找出藏起来的物品，赢得星星！",
         "Find the hidden objects in messy rooms to win stars!"},
        {storyRoom(1, 1,
                   {{"sofa", 120, 560, 520, 260, 1},
                    {"bookshelf", 700, 360, 240, 460, 1},
                    {"painting", 200, 200, 260, 200, 2}}),
         storyStars, "huanhu", 480, "用星星装修房子，让米拉的家焕然一新！",
         "Spend your stars to decorate, and make Mira's home shine again!"},
    };
    return scenes;
}
} // namespace

void UiBuilder::save(const std::string& path, SurfacePtr surface) {
    ctx.out.writePicture("packaged/" + path, surface.get());
    sheetItems.push_back({path, std::move(surface)});
}

void UiBuilder::buildPictures() {
    for (const auto& art : {buttonArt, panelArt, iconArt, barArt, tutorialArt, levelMarkArt, comfortArt})
        for (const Picture& p : art())
            save(p.path, draw(p).finish());
}

void UiBuilder::buildTitle() {
    const std::pair<const char*, const char*> titles[] = {{"Title/titleCN", "米拉的家"},
                                                          {"Title/titleEN", "Mira's Home"}};
    const Sketch backdrop = titleBackdrop();
    for (const auto& [path, text] : titles) {
        const bool cn = std::string(path) == "Title/titleCN";
        Drawing crPic = begin(1200, 520);
        cairo_t* cr = crPic.cr();
        backdrop.draw(cr);
        const double size = cn ? 230 : 170;
        P::text(cr, ctx.fonts, text, 604, 322, size, Rgba::hex(0x7a2440), true, Rgba::hex(0x7a2440), 44);
        P::text(cr, ctx.fonts, text, 600, 310, size, Rgba::hex(0xffffff), true, Rgba::hex(0xffffff), 30);
        // fill with a pink-to-gold gradient through the letter shapes
        cairo_save(cr);
        cairo_set_font_face(cr, ctx.fonts.face(FontSet::pick(text, true)));
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text, &ext);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        cairo_move_to(cr, 600 - ext.x_advance / 2, 310 + (fe.ascent - fe.descent) / 2);
        cairo_text_path(cr, text);
        P::gradientV(cr, 300 - size * 0.5, 300 + size * 0.4, Rgba::hex(0xff7aa2), Rgba::hex(0xffb347));
        cairo_fill(cr);
        cairo_restore(cr);
        save(path, crPic.finish());
    }
}

void UiBuilder::buildStory() {
    const auto& mira = ctx.characters["characters"][0];
    const double W = storyWidth, H = storyHeight;
    for (size_t i = 0; i < storyScenes().size(); ++i) {
        const StoryScene& scene = storyScenes()[i];
        for (int lang = 0; lang < 2; ++lang) {
            Drawing crPic = begin(static_cast<int>(W), static_cast<int>(H));
            cairo_t* cr = crPic.cr();
            P::roundedRect(cr, 0, 0, W, H, 60);
            P::set(cr, Rgba::hex(0xfff4dc));
            cairo_fill(cr);
            // picture area
            cairo_save(cr);
            P::roundedRect(cr, 50, 50, W - 100, 1000, 40);
            cairo_clip(cr);
            Rng rng(100 + i);
            for (const StoryPiece& p : scene.pieces)
                FurnitureArt::draw(cr, p.kind, p.x, p.y, p.w, p.h, FurnitureArt::lookFor(p.kind, p.style));
            scene.extras(cr, rng, ctx);
            // Mira in every picture
            SkeletonDoc rig("", 1, 1);
            CharacterBuilder(ctx).buildRig(rig, mira["palette"], true, 1.0);
            CharacterBuilder::addHomeAnimations(rig);
            rig.draw(cr, scene.anim, 0.5, scene.miraX, 1010, 1.9);
            cairo_restore(cr);
            P::roundedRect(cr, 50, 50, W - 100, 1000, 40);
            P::set(cr, Rgba::hex(0xe0a060));
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            // caption
            P::textBlock(cr, ctx.fonts, lang == 0 ? scene.cn : scene.en, W / 2.0, 1110, W - 160,
                         lang == 0 ? 64 : 56, ink, true);
            P::text(cr, ctx.fonts, std::to_string(i + 1) + " / 4", W / 2.0, 1380, 36, Rgba::hex(0xb0906a));
            save(std::string("UI/Story/story") + std::to_string(i + 1) + (lang == 0 ? "_CN" : "_EN"),
                 crPic.finish());
        }
    }
}

void UiBuilder::buildAnimations() {
    std::vector<std::pair<std::string, std::unique_ptr<SkeletonDoc>>> docs;
    for (const UiSkeleton& u :
         {curtain(), finishStar(), smoke(), taskStamp(), reward("Skeleton/reward_hint", "find"),
          reward("Skeleton/reward_scan", "scan"), upgradeRing()}) {
        auto d = std::make_unique<SkeletonDoc>(u.path + "/", u.width, u.height);
        for (const UiBone& b : u.bones)
            d->addBone(b.name, b.parent, b.x, b.y, b.rotation);
        for (const UiSlot& s : u.slots)
            d->addSlot(s.name, s.bone, s.attachment, s.colour);
        for (const UiPart& p : u.parts)
            d->addAttachment(p.slot, p.picture.path, draw(p.picture).finish(), 0, 0, p.rotation, p.width,
                             p.height);
        u.animate(*d);
        docs.push_back({u.path, std::move(d)});
    }
    // write all, and frame strips for review
    int rows = 0;
    for (const auto& [path, d] : docs)
        rows += static_cast<int>(d->animationNames().size());
    const int cell = 200, frames = 8;
    Drawing sheet(P::newSurface(260 + frames * cell, rows * cell + 10));
    cairo_t* cr = sheet.cr();
    P::set(cr, Rgba::hex(0x2b2d33));
    cairo_paint(cr);
    int row = 0;
    for (auto& [path, d] : docs) {
        d->write(ctx.out, path);
        const bool curtain = path == "Skeleton/curtain";
        for (const std::string& anim : d->animationNames()) {
            const SurfacePtr strip = d->strip(anim, frames, cell, cell, curtain ? 0.06 : 0.3, cell / 2.0);
            cairo_set_source_surface(cr, strip.get(), 260, 5 + row * cell);
            cairo_paint(cr);
            P::text(cr, ctx.fonts, path.substr(9) + " " + anim, 130, 5 + (row + 0.5) * cell, 20,
                    Rgba::hex(0xffffff));
            ++row;
        }
    }
    ctx.out.writePng("sheets/animations.png", sheet.finish().get());
}

void UiBuilder::writeSheet() {
    // every UI picture on a chequer, so transparency shows
    const int cell = 240, cols = 8;
    const int rows = (static_cast<int>(sheetItems.size()) + cols - 1) / cols;
    Drawing sheet(P::newSurface(cols * cell, rows * (cell + 30)));
    cairo_t* cr = sheet.cr();
    P::set(cr, Rgba::hex(0xd8d8d8));
    cairo_paint(cr);
    for (int y = 0; y < rows * (cell + 30); y += 20)
        for (int x = (y / 20) % 2 * 20; x < cols * cell; x += 40)
            cairo_rectangle(cr, x, y, 20, 20);
    P::set(cr, Rgba::hex(0xbcbcbc));
    cairo_fill(cr);
    for (size_t i = 0; i < sheetItems.size(); ++i) {
        const std::string& path = sheetItems[i].first;
        cairo_surface_t* s = sheetItems[i].second.get();
        const std::size_t row = i / cols, column = i % cols;
        const double x = double(column) * cell, y = double(row) * (cell + 30);
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const double k = std::min((cell - 16) / w, (cell - 16) / h);
        cairo_save(cr);
        cairo_translate(cr, x + cell / 2.0 - w * k / 2, y + cell / 2.0 - h * k / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        P::text(cr, ctx.fonts, path, x + cell / 2.0, y + cell + 12, 14, Rgba::hex(0x222222), false);
    }
    ctx.out.writePng("sheets/ui.png", sheet.finish().get());
    sheetItems.clear();
}

void UiBuilder::build() {
    buildPictures();
    buildTitle();
    buildStory();
    writeSheet();
    buildAnimations();
}

} // namespace artgen

#include "CharacterBuilder.h"

#include "Painter.h"

#include <cmath>

namespace artgen {

using nlohmann::ordered_json;

namespace {
constexpr double px = 3; // picture pixels per skeleton unit at scale 1, so close-ups stay crisp

Rgba colorOf(const ordered_json& palette, const char* key) {
    const std::string s = palette.value(key, std::string("888888FF"));
    return Rgba::hex(static_cast<uint32_t>(std::stoul(s.substr(0, 6), nullptr, 16)));
}

struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(double w, double h) {
        surface =
            Painter::newSurface(static_cast<int>(std::lround(w * px)), static_cast<int>(std::lround(h * px)));
        cr = cairo_create(surface);
        cairo_scale(cr, px, px);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    cairo_surface_t* take() {
        cairo_destroy(cr);
        return surface;
    }
};

const Rgba outline = Rgba::hex(0x4a3228);

void limb(cairo_t* cr, double w, double h, const Rgba& c, bool hand, const Rgba& skin) {
    Painter::roundedRect(cr, 2, 1, w - 4, h - (hand ? 8 : 2), (w - 4) / 2);
    Painter::set(cr, c);
    cairo_fill_preserve(cr);
    Painter::set(cr, outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (hand) {
        Painter::ellipse(cr, w / 2, h - 8, w * 0.42, 7.5);
        Painter::set(cr, skin);
        cairo_fill_preserve(cr);
        Painter::set(cr, outline);
        cairo_stroke(cr);
    }
}
} // namespace

void CharacterBuilder::buildRig(SkeletonDoc& doc, const ordered_json& pal, bool girl, double scale) const {
    const Rgba skin = colorOf(pal, "skin"), hair = colorOf(pal, "hair"), top = colorOf(pal, "top"),
               bottom = colorOf(pal, "bottom"), shoes = colorOf(pal, "shoes"),
               accent = colorOf(pal, "accent");
    doc.addBone("root", "", 0, 0, 0, scale, scale);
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

    doc.addSlot("shadow", "root", "shadow");
    doc.addSlot("hairback", "head", "hairback");
    doc.addSlot("legL", "legL", "legL");
    doc.addSlot("shinL", "shinL", "shinL");
    doc.addSlot("legR", "legR", "legR");
    doc.addSlot("shinR", "shinR", "shinR");
    doc.addSlot("body", "body", "body");
    doc.addSlot("armL", "armL", "armL");
    doc.addSlot("foreL", "foreL", "foreL");
    doc.addSlot("armR", "armR", "armR");
    doc.addSlot("foreR", "foreR", "foreR");
    doc.addSlot("head", "head", "head");
    doc.addSlot("eyes", "head", "eyes_open");
    doc.addSlot("fx", "head", "");

    // a soft shadow on the floor under the feet
    {
        Canvas c(90, 24);
        Painter::shadow(c.cr, 45, 12, 44, 11, 0.35);
        doc.addAttachment("shadow", "shadow", c.take(), 0, 2, 0, 90, 24);
    }
    // long hair or a short cut behind the head
    {
        const double w = 104, h = girl ? 120 : 90;
        Canvas c(w, h);
        if (girl) {
            Painter::roundedRect(c.cr, 8, 6, w - 16, h - 10, 40);
        } else {
            Painter::ellipse(c.cr, w / 2, h / 2, w / 2 - 8, h / 2 - 6);
        }
        Painter::set(c.cr, hair);
        cairo_fill_preserve(c.cr);
        Painter::set(c.cr, outline);
        cairo_set_line_width(c.cr, 2.2);
        cairo_stroke(c.cr);
        doc.addAttachment("hairback", "hairback", c.take(), 0, girl ? 28 : 44, 0, w, h);
    }
    // head: face, ears, fringe, cheeks, mouth; a bow or a cap
    {
        const double w = 110, h = 112;
        Canvas c(w, h);
        cairo_t* cr = c.cr;
        const double cx = w / 2, cy = 62;
        for (int s = -1; s <= 1; s += 2) {
            Painter::ellipse(cr, cx + s * 40, cy + 4, 9, 11);
            Painter::set(cr, skin.darker(0.05));
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        Painter::ellipse(cr, cx, cy, 40, 40);
        Painter::gradientV(cr, cy - 40, cy + 40, skin.lighter(0.08), skin.darker(0.04));
        cairo_fill_preserve(cr);
        Painter::set(cr, outline);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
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
        cairo_arc_negative(cr, cx + 4, cy + 20, 7, M_PI * 0.9, M_PI * 0.1);
        cairo_stroke(cr);
        if (girl) {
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
        } else {
            // cap with a brim to the right
            cairo_move_to(cr, cx - 41, cy - 22);
            cairo_curve_to(cr, cx - 40, cy - 62, cx + 40, cy - 62, cx + 41, cy - 22);
            cairo_close_path(cr);
            Painter::set(cr, accent);
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_stroke(cr);
            Painter::roundedRect(cr, cx + 6, cy - 28, 48, 9, 4);
            Painter::set(cr, accent.darker(0.15));
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_stroke(cr);
        }
        doc.addAttachment("head", "head", c.take(), 0, 42, 0, w, h);
    }
    // eyes open and closed, looking a little to the right (the walk mirrors them)
    for (int closed = 0; closed <= 1; ++closed) {
        const double w = 56, h = 22;
        Canvas c(w, h);
        for (int s = -1; s <= 1; s += 2) {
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
    // body: a dress for Mira, shirt and shorts for the friend
    {
        const double w = 72, h = 82;
        Canvas c(w, h);
        cairo_t* cr = c.cr;
        if (girl) {
            cairo_move_to(cr, 20, 4);
            cairo_line_to(cr, w - 20, 4);
            cairo_curve_to(cr, w - 14, 30, w - 4, 58, w - 2, h - 4);
            cairo_line_to(cr, 2, h - 4);
            cairo_curve_to(cr, 4, 58, 14, 30, 20, 4);
            cairo_close_path(cr);
            Painter::gradientV(cr, 0, h, top.lighter(0.12), top.darker(0.06));
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            Painter::set(cr, Rgba::hex(0xffffff, 0.9));
            for (int i = 0; i < 5; ++i) {
                Painter::ellipse(cr, 14 + i * 11, h - 14, 3, 3);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 8, h - 8, w - 16, 3);
            cairo_fill(cr);
        } else {
            Painter::roundedRect(cr, 10, 4, w - 20, h * 0.66, 12);
            Painter::gradientV(cr, 0, h * 0.7, top.lighter(0.12), top.darker(0.06));
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            Painter::roundedRect(cr, 9, h * 0.62, w - 18, h * 0.34, 8);
            Painter::set(cr, bottom);
            cairo_fill_preserve(cr);
            Painter::set(cr, outline);
            cairo_stroke(cr);
            Painter::set(cr, Rgba::hex(0xffffff, 0.85));
            Painter::starPath(cr, w / 2, h * 0.33, 9, 4, 5);
            cairo_fill(cr);
        }
        // collar
        cairo_move_to(cr, w / 2 - 14, 4);
        cairo_line_to(cr, w / 2, 14);
        cairo_line_to(cr, w / 2 + 14, 4);
        cairo_close_path(cr);
        Painter::set(cr, Rgba::hex(0xffffff));
        cairo_fill_preserve(cr);
        Painter::set(cr, outline);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        doc.addAttachment("body", "body", c.take(), 0, 34, 0, w, h);
    }
    for (const char* side : {"L", "R"}) {
        const std::string s = side;
        Canvas up(20, 38);
        limb(up.cr, 20, 38, top, false, skin);
        doc.addAttachment("arm" + s, "arm" + s, up.take(), 0, -15, 0, 20, 38);
        Canvas fore(19, 40);
        limb(fore.cr, 19, 40, skin, true, skin);
        doc.addAttachment("fore" + s, "fore" + s, fore.take(), 0, -16, 0, 19, 40);
        Canvas thigh(24, 50);
        limb(thigh.cr, 24, 50, girl ? skin : bottom, false, skin);
        doc.addAttachment("leg" + s, "leg" + s, thigh.take(), 0, -21, 0, 24, 50);
        Canvas shin(30, 54);
        limb(shin.cr, 30, 50, girl ? Rgba::hex(0xffffff) : skin, false, skin);
        // shoe
        Painter::roundedRect(shin.cr, s == "L" ? 0 : 2, 38, 28, 15, 7);
        Painter::set(shin.cr, shoes);
        cairo_fill_preserve(shin.cr);
        Painter::set(shin.cr, outline);
        cairo_set_line_width(shin.cr, 2);
        cairo_stroke(shin.cr);
        doc.addAttachment("shin" + s, "shin" + s, shin.take(), 0, -24, 0, 30, 54);
    }
    // effect pictures over the head
    {
        Canvas q(44, 56);
        Painter::text(q.cr, ctx.fonts, "?", 22, 28, 50, Rgba::hex(0xffc21a), true, outline, 5);
        doc.addAttachment("fx", "fx_question", q.take(), 46, 100, 0, 44, 56);
        Canvas h(48, 44);
        Painter::heartPath(h.cr, 24, 24, 34);
        Painter::set(h.cr, Rgba::hex(0xff5d8f));
        cairo_fill_preserve(h.cr);
        Painter::set(h.cr, outline);
        cairo_set_line_width(h.cr, 2.4);
        cairo_stroke(h.cr);
        doc.addAttachment("fx", "fx_heart", h.take(), 44, 98, 0, 48, 44);
        Canvas st(52, 52);
        Painter::starPath(st.cr, 26, 27, 23, 10, 5);
        Painter::set(st.cr, Rgba::hex(0xffd23f));
        cairo_fill_preserve(st.cr);
        Painter::set(st.cr, outline);
        cairo_set_line_width(st.cr, 2.4);
        cairo_stroke(st.cr);
        doc.addAttachment("fx", "fx_star", st.take(), 46, 102, 0, 52, 52);
    }
}

void CharacterBuilder::addHomeAnimations(SkeletonDoc& doc) {
    using K = SkeletonDoc::Key;
    using N = SkeletonDoc::NameKey;
    {
        auto& a = doc.animation("daiji", 2.0);
        a.translate["body"] = {K{0, 0, 0}, K{1, 0, 2.5}, K{2, 0, 0}};
        a.rotate["head"] = {K{0, 0, 0}, K{1, 3, 0}, K{2, 0, 0}};
        a.rotate["armL"] = {K{0, -3, 0}, K{1, -6, 0}, K{2, -3, 0}};
        a.rotate["armR"] = {K{0, 3, 0}, K{1, 6, 0}, K{2, 3, 0}};
        a.attachment["eyes"] = {N{0, "eyes_open"}, N{1.5, "eyes_closed"}, N{1.62, "eyes_open"}};
    }
    {
        auto& a = doc.animation("zou", 0.8);
        a.rotate["legL"] = {K{0, 24, 0}, K{0.4, -24, 0}, K{0.8, 24, 0}};
        a.rotate["legR"] = {K{0, -24, 0}, K{0.4, 24, 0}, K{0.8, -24, 0}};
        a.rotate["shinL"] = {K{0, 0, 0}, K{0.2, -6, 0}, K{0.4, 0, 0}, K{0.6, -28, 0}, K{0.8, 0, 0}};
        a.rotate["shinR"] = {K{0, 0, 0}, K{0.2, -28, 0}, K{0.4, 0, 0}, K{0.6, -6, 0}, K{0.8, 0, 0}};
        a.rotate["armL"] = {K{0, -22, 0}, K{0.4, 22, 0}, K{0.8, -22, 0}};
        a.rotate["armR"] = {K{0, -22, 0}, K{0.4, 22, 0}, K{0.8, -22, 0}};
        a.rotate["foreL"] = {K{0, 10, 0}, K{0.4, 20, 0}, K{0.8, 10, 0}};
        a.rotate["foreR"] = {K{0, 10, 0}, K{0.4, 20, 0}, K{0.8, 10, 0}};
        a.translate["hip"] = {K{0, 0, 0}, K{0.2, 0, 4}, K{0.4, 0, 0}, K{0.6, 0, 4}, K{0.8, 0, 0}};
        a.rotate["head"] = {K{0, -2, 0}, K{0.4, 2, 0}, K{0.8, -2, 0}};
    }
    {
        auto& a = doc.animation("dianji1", 1.2); // wave
        a.rotate["armR"] = {K{0, 0, 0}, K{0.2, 150, 0}, K{1.0, 150, 0}, K{1.2, 0, 0}};
        a.rotate["foreR"] = {K{0.2, 0, 0},   K{0.35, 30, 0}, K{0.5, -15, 0}, K{0.65, 30, 0},
                             K{0.8, -15, 0}, K{0.95, 30, 0}, K{1.1, 0, 0}};
        a.rotate["head"] = {K{0, 0, 0}, K{0.3, -6, 0}, K{1.0, -6, 0}, K{1.2, 0, 0}};
        a.attachment["eyes"] = {N{0, "eyes_open"}, N{0.3, "eyes_closed"}, N{0.9, "eyes_open"}};
    }
    {
        auto& a = doc.animation("dianji2", 1.0); // hop
        a.translate["hip"] = {K{0, 0, 0}, K{0.15, 0, 0}, K{0.4, 0, 46}, K{0.62, 0, 0}, K{1.0, 0, 0}};
        a.scale["root"] = {K{0, 1, 1}, K{0.15, 1.07, 0.9}, K{0.3, 0.95, 1.06}, K{0.62, 1.06, 0.92},
                           K{0.8, 1, 1}};
        a.rotate["armL"] = {K{0, 0, 0}, K{0.15, 10, 0}, K{0.4, -120, 0}, K{0.7, 0, 0}};
        a.rotate["armR"] = {K{0, 0, 0}, K{0.15, -10, 0}, K{0.4, 120, 0}, K{0.7, 0, 0}};
        a.rotate["legL"] = {K{0.3, 0, 0}, K{0.4, 14, 0}, K{0.55, 0, 0}};
        a.rotate["legR"] = {K{0.3, 0, 0}, K{0.4, -14, 0}, K{0.55, 0, 0}};
    }
    {
        auto& a = doc.animation("dianji3", 1.4); // turn around and bow
        a.scale["root"] = {K{0, 1, 1},      K{0.18, 0.1, 1}, K{0.35, -1, 1},
                           K{0.52, 0.1, 1}, K{0.7, 1, 1},    K{1.4, 1, 1}};
        a.rotate["armL"] = {K{0, 0, 0}, K{0.35, -60, 0}, K{0.7, 0, 0}};
        a.rotate["armR"] = {K{0, 0, 0}, K{0.35, 60, 0}, K{0.7, 0, 0}};
        a.translate["head"] = {K{0.7, 0, 0}, K{0.9, 0, -8}, K{1.2, 0, -8}, K{1.4, 0, 0}};
        a.scale["body"] = {K{0.7, 1, 1}, K{0.9, 1, 0.92}, K{1.2, 1, 0.92}, K{1.4, 1, 1}};
        a.attachment["eyes"] = {N{0, "eyes_open"}, N{0.85, "eyes_closed"}, N{1.25, "eyes_open"}};
    }
    {
        auto& a = doc.animation("kunhuo", 1.6); // scratches the head at a locked piece
        a.rotate["armR"] = {K{0, 0, 0}, K{0.3, 165, 0}, K{1.3, 165, 0}, K{1.6, 0, 0}};
        a.rotate["foreR"] = {K{0.3, 0, 0}, K{0.45, 35, 0}, K{0.6, 5, 0}, K{0.75, 35, 0},
                             K{0.9, 5, 0}, K{1.05, 35, 0}, K{1.2, 5, 0}, K{1.4, 0, 0}};
        a.rotate["head"] = {K{0.2, 0, 0}, K{0.4, 10, 0}, K{1.3, 10, 0}, K{1.6, 0, 0}};
        a.attachment["fx"] = {N{0, ""}, N{0.3, "fx_question"}, N{1.45, ""}};
        a.scale["head"] = {K{0, 1, 1}, K{1.6, 1, 1}};
    }
    {
        auto& a = doc.animation("kaixin", 1.4); // claps
        a.rotate["armL"] = {K{0, 0, 0},    K{0.2, 62, 0},  K{0.35, 45, 0}, K{0.5, 62, 0}, K{0.65, 45, 0},
                            K{0.8, 62, 0}, K{0.95, 45, 0}, K{1.1, 62, 0},  K{1.4, 0, 0}};
        a.rotate["armR"] = {K{0, 0, 0},     K{0.2, -62, 0},  K{0.35, -45, 0}, K{0.5, -62, 0}, K{0.65, -45, 0},
                            K{0.8, -62, 0}, K{0.95, -45, 0}, K{1.1, -62, 0},  K{1.4, 0, 0}};
        a.rotate["foreL"] = {K{0, 0, 0}, K{0.2, 60, 0}, K{1.1, 60, 0}, K{1.4, 0, 0}};
        a.rotate["foreR"] = {K{0, 0, 0}, K{0.2, -60, 0}, K{1.1, -60, 0}, K{1.4, 0, 0}};
        a.translate["hip"] = {K{0, 0, 0}, K{0.3, 0, 10}, K{0.5, 0, 0}, K{0.7, 0, 10}, K{0.9, 0, 0}};
        a.attachment["fx"] = {N{0, ""}, N{0.2, "fx_heart"}, N{1.25, ""}};
        a.attachment["eyes"] = {N{0, "eyes_open"}, N{0.25, "eyes_closed"}, N{1.1, "eyes_open"}};
    }
    {
        auto& a = doc.animation("huanhu", 1.6); // cheers when a task completes
        a.rotate["armL"] = {K{0, 0, 0}, K{0.25, -160, 0}, K{1.3, -160, 0}, K{1.6, 0, 0}};
        a.rotate["armR"] = {K{0, 0, 0}, K{0.25, 160, 0}, K{1.3, 160, 0}, K{1.6, 0, 0}};
        a.rotate["foreL"] = {K{0.25, 0, 0},   K{0.45, -20, 0}, K{0.65, 15, 0},
                             K{0.85, -20, 0}, K{1.05, 15, 0},  K{1.3, 0, 0}};
        a.rotate["foreR"] = {K{0.25, 0, 0},  K{0.45, 20, 0},  K{0.65, -15, 0},
                             K{0.85, 20, 0}, K{1.05, -15, 0}, K{1.3, 0, 0}};
        a.translate["hip"] = {K{0, 0, 0},   K{0.3, 0, 0},  K{0.5, 0, 40},
                              K{0.7, 0, 0}, K{0.9, 0, 40}, K{1.1, 0, 0}};
        a.attachment["fx"] = {N{0, ""}, N{0.3, "fx_star"}, N{1.4, ""}};
        a.attachment["eyes"] = {N{0, "eyes_open"}, N{0.3, "eyes_closed"}, N{1.3, "eyes_open"}};
    }
}

void CharacterBuilder::writeStrips(const SkeletonDoc& doc, const std::string& name, double scale,
                                   int cellHeight, double originY) const {
    const auto names = doc.animationNames();
    const int frames = 8, cellWidth = static_cast<int>(cellHeight * 0.8);
    cairo_surface_t* sheet =
        Painter::newSurface(180 + frames * cellWidth, static_cast<int>(names.size()) * cellHeight + 10);
    cairo_t* cr = cairo_create(sheet);
    Painter::set(cr, Rgba::hex(0x2b2d33));
    cairo_paint(cr);
    for (size_t i = 0; i < names.size(); ++i) {
        cairo_surface_t* strip = doc.strip(names[i], frames, cellWidth, cellHeight, scale, originY);
        cairo_set_source_surface(cr, strip, 180, 5 + static_cast<double>(i) * cellHeight);
        cairo_paint(cr);
        cairo_surface_destroy(strip);
        Painter::text(cr, ctx.fonts, names[i], 90, 5 + (i + 0.5) * cellHeight, 26, Rgba::hex(0xffffff));
    }
    cairo_destroy(cr);
    ctx.out.writePng("sheets/" + name + ".png", sheet);
    cairo_surface_destroy(sheet);
}

void CharacterBuilder::build() {
    for (const auto& c : ctx.characters["characters"]) {
        const std::string name = c["name"];
        const std::string path = c["skeleton"];
        SkeletonDoc doc(path + "/", 220, 320);
        buildRig(doc, c["palette"], c["roleID"].get<int>() == 1, 1.0);
        addHomeAnimations(doc);
        doc.write(ctx.out, path);
        writeStrips(doc, "character_" + name, 1.0, 300, 280);
    }
    // finish screen character: Mira, large, popping in and cheering
    const auto& mira = ctx.characters["characters"][0];
    SkeletonDoc role("Skeleton/finish_role/", 600, 820);
    buildRig(role, mira["palette"], true, 2.6);
    using K = SkeletonDoc::Key;
    using N = SkeletonDoc::NameKey;
    {
        auto& a = role.animation("chuxian", 0.6);
        a.scale["root"] = {K{0, 0.05, 0.05}, K{0.3, 1.12, 1.12}, K{0.45, 0.95, 0.95}, K{0.6, 1, 1}};
        a.rotate["armL"] = {K{0, 0, 0}, K{0.4, -150, 0}, K{0.6, -150, 0}};
        a.rotate["armR"] = {K{0, 0, 0}, K{0.4, 150, 0}, K{0.6, 150, 0}};
        a.attachment["fx"] = {N{0, ""}, N{0.4, "fx_star"}};
    }
    {
        auto& a = role.animation("xunhuan", 1.2);
        a.rotate["armL"] = {K{0, -150, 0}, K{0.3, -165, 0}, K{0.6, -150, 0}, K{0.9, -165, 0},
                            K{1.2, -150, 0}};
        a.rotate["armR"] = {K{0, 150, 0}, K{0.3, 165, 0}, K{0.6, 150, 0}, K{0.9, 165, 0}, K{1.2, 150, 0}};
        a.rotate["foreL"] = {K{0, 0, 0}, K{0.3, -20, 0}, K{0.6, 0, 0}, K{0.9, -20, 0}, K{1.2, 0, 0}};
        a.rotate["foreR"] = {K{0, 0, 0}, K{0.3, 20, 0}, K{0.6, 0, 0}, K{0.9, 20, 0}, K{1.2, 0, 0}};
        a.translate["hip"] = {K{0, 0, 0}, K{0.3, 0, 30}, K{0.6, 0, 0}, K{0.9, 0, 30}, K{1.2, 0, 0}};
        a.attachment["fx"] = {N{0, "fx_star"}};
        a.attachment["eyes"] = {N{0, "eyes_closed"}, N{0.6, "eyes_open"}};
    }
    role.write(ctx.out, "Skeleton/finish_role");
    writeStrips(role, "finish_role", 0.5, 380, 340);
}

} // namespace artgen

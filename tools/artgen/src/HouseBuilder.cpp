/*
 * Turns the house description in the context into a layout document, a walkable-area document,
 * sprites, task icons and optional contact sheets. One pass over the slots does most of the work:
 * each look becomes a layout slot, a drawing job and a piece with its draw order. The jobs are
 * then rendered to picture files, and the sheets at the end use the jobs and pieces again to show
 * the assembled house. That pass must therefore finish before anything is rendered, and a look's
 * name ties its layout entry, picture file and style together.
 */
#include "HouseBuilder.h"

#include "FurnitureArt.h"
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

using nlohmann::ordered_json;

namespace {
// Case-sensitive match anywhere in the name, so a short fragment such as "po" also matches in the
// middle of a longer word.
bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}
bool hasAny(const std::string& s, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (has(s, p)) return true;
    return false;
}

// One look placed in the house. It is filled by position in build(), so the order of the fields
// matters there.
struct Piece {
    std::string slot, look, kind;
    double x, y, w, h; // layout pixels, centre, y up
    int order;
    int index;
    bool lockedTint;
};

// The box covers the whole surface, so the picture has exactly the slot's size in pixels.
SurfacePtr renderLook(const std::string& kind, int style, int w, int h) {
    Drawing d(Painter::newSurface(w, h));
    FurnitureArt::draw(d.cr(), kind, 0, 0, w, h, FurnitureArt::lookFor(kind, style));
    return d.finish();
}

// A task icon's round tile, lighter at the top, with its rim.
constexpr int taskIconSize = 160;
// Returns the drawing still open, so the caller paints its subject over the tile and finishes it.
Drawing taskIconTile(const Rgba& top, const Rgba& bottom, const Rgba& rim) {
    const int size = taskIconSize;
    Drawing d(Painter::newSurface(size, size));
    cairo_t* cr = d.cr();
    Painter::roundedRect(cr, 6, 6, size - 12, size - 12, 34);
    Painter::gradientV(cr, 6, size - 6, top, bottom);
    // Keeps the path, which the rim then strokes. With a 6 px inset and a 5 px line, the rim's
    // outer edge lies 3.5 px inside the picture.
    cairo_fill_preserve(cr);
    Painter::set(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return d;
}
} // namespace

// Converts only the origin, from view pixels to world units. Polygons and zones must already be in
// world units, because they are just moved by that origin. The keys read here have to exist in
// `house`.
ordered_json HouseBuilder::walkableArea(const ordered_json& house) {
    const ordered_json& source = house["navigation"];
    const ordered_json& view = house["view"];
    const double ppu = view["pixelsPerUnit"];
    // Pixels from the view's centre, divided by the scale, plus the camera's place. With a width
    // of 1000, 100 pixels per unit and the camera at 0, view x 700 gives world x 2.
    const double originX =
        (source["originViewPoint"][0].get<double>() - view["width"].get<double>() / 2) / ppu +
        view["cameraWorldX"].get<double>();
    const double originY =
        (source["originViewPoint"][1].get<double>() - view["height"].get<double>() / 2) / ppu +
        view["cameraWorldY"].get<double>();
    // Builds new arrays and leaves the source alone. Points keep their order, so the winding is
    // unchanged, and only the first two numbers of a point are kept.
    auto shifted = [&](const ordered_json& polygons) {
        ordered_json out = ordered_json::array();
        for (const auto& polygon : polygons) {
            ordered_json points = ordered_json::array();
            for (const auto& p : polygon)
                points.push_back({p[0].get<double>() - originX, p[1].get<double>() - originY});
            out.push_back(points);
        }
        return out;
    };
    ordered_json nav;
    nav["about"] =
        "Walkable polygons of the home in world units (x right, y up), counter-clockwise, relative to "
        "the walkable area's origin (world point \"origin\"); stairs share their end edges with the "
        "floors they join. Zones: the floor zones (centre, size) in the same frame; a character's "
        "draw-order base follows the name of the zone it stands in.";
    nav["origin"] = {originX, originY};
    // Each entry is copied whole and just its polygons are replaced, so any other field passes
    // through as it is.
    for (const char* group : {"floors", "stairs"}) {
        ordered_json list = ordered_json::array();
        for (const auto& entry : source[group]) {
            ordered_json copy = entry;
            copy["polygons"] = shifted(entry["polygons"]);
            list.push_back(copy);
        }
        nav[group] = list;
    }
    // Moving the frame changes a zone's centre but not its size, so x and y are the only fields
    // rewritten.
    ordered_json zones = ordered_json::array();
    for (const auto& zone : source["zones"]) {
        ordered_json copy = zone;
        copy["x"] = zone["x"].get<double>() - originX;
        copy["y"] = zone["y"].get<double>() - originY;
        zones.push_back(copy);
    }
    nav["zones"] = zones;
    return nav;
}

// A name without a known fragment keeps the order from its slot index, where earlier slots lie
// higher. A known name gets a base, lowered by its height. "2l_loudiban" at worldY 2.3 starts at
// 2000, loses 300 and then ceil(2.3) = 3, giving 1697.
int HouseBuilder::drawOrder(const std::string& n, int slotIndex, int slotCount, double worldY) {
    int order = slotCount + 7 - slotIndex;
    bool sorted = false;
    int base = 0;
    // The first matching branch wins, so a name holding both "1l" and "2l" is treated as "1l".
    // Inside a branch the deductions add up: "louti" and "bizh" together give 3000 - 50 - 100 =
    // 2850.
    if (hasAny(n, {"1l", "po", "damenkou", "menpai"})) {
        base = 3000;
        if (hasAny(n, {"louti", "lianzi", "chuang"})) base -= 50;
        if (hasAny(n, {"louditan", "bizh", "dian"})) base -= 100;
        if (hasAny(n, {"loudiban", "zhiwu"})) base -= 200;
        if (has(n, "loujiegou")) base -= 250;
        sorted = true;
    } else if (has(n, "2l")) {
        base = 2000;
        if (hasAny(n, {"louditan", "bizh", "xiedian"})) base -= 200;
        if (has(n, "loudiban") || has(n, "loujiegou")) base -= 300;
        sorted = true;
    } else if (has(n, "3l")) {
        base = 1000;
        // This fragment also contains "zhiwu", so both steps apply: 1000 + 300 - 200 = 1100.
        if (has(n, "3louqianzhiwu1")) base += 300;
        if (hasAny(n, {"louditan", "bizh"})) base -= 100;
        if (has(n, "loudiban") || has(n, "loujiegou") || has(n, "zhiwu")) base -= 200;
        sorted = true;
    }
    // These bases replace whatever the branches above chose. The loop has no break, so if two
    // fragments match, the later row decides.
    const std::pair<const char*, int> trees[] = {
        {"dong_3tree1", 3180}, {"dong_4tree1", 3179}, {"dong_3tree2", 3178}, {"dong_4tree2", 3177},
        {"dong_4tree3", 3176}, {"dong_3tree3", 3175}, {"dong_1tree1", 1690}, {"dong_1tree3", 1690},
        {"dong_1tree6", 780},  {"dong_1tree8", 780},  {"dong_2tree6", 780}};
    for (const auto& [part, b] : trees)
        if (has(n, part)) {
            base = b;
            sorted = true;
        }
    // Runs after the table and so overrides it. The next test overrides this one in turn, and its
    // 99 is the lowest base of all.
    if (has(n, "2tree1") || has(n, "1tree4")) {
        base = 1000;
        sorted = true;
    }
    if (has(n, "3tree4") || has(n, "4tree4")) {
        base = 99;
        sorted = true;
    }
    // Lower pieces come out in front. Rounding up means heights within the same unit share an
    // order, and a negative height raises it: -1.5 adds 1.
    if (sorted) order = base - static_cast<int>(std::ceil(worldY));
    return order;
}

void HouseBuilder::build() {
    const ordered_json& house = ctx.house;
    // Joined to the look's name with no separator when sprites are written, so a custom prefix
    // needs its own trailing slash.
    const std::string prefix = house.value("imagesPrefix", std::string("Home/"));
    const ordered_json& slots = house["slots"];

    // Layout document in the skeleton-export shape; each look is a slot right after its furniture slot,
    // so the background stays the last slot (lowest draw order).
    ordered_json layout;
    // The same extent the contact sheet uses further down (1270 + 370 by 2320 + 720), so the two
    // need to change together.
    layout["skeleton"] = {{"images", prefix}, {"width", 1640}, {"height", 3040}};
    layout["bones"] = ordered_json::array({{{"name", "root"}}});
    ordered_json slotList = ordered_json::array();
    ordered_json skin = ordered_json::object();
    std::vector<Piece> defaults, fresh;
    struct LookJob {
        std::string name, kind;
        int style, w, h;
    };
    std::vector<LookJob> jobs;
    // Counts looks, not house slots, and must be complete before the main loop because drawOrder
    // needs the total. Pieces with 3 and 1 looks give a count of 4, indices 0 to 3 and fallback
    // orders 11, 10, 9 and 8.
    int slotCount = 0;
    for (const auto& s : slots)
        slotCount += static_cast<int>(s["looks"].size());
    int index = 0;
    for (const auto& s : slots) {
        const std::string name = s["name"];
        const std::string kind = s["art"];
        const auto& looks = s["looks"];
        for (size_t i = 0; i < looks.size(); ++i) {
            const std::string look = looks[i];
            ordered_json att;
            att["x"] = s["x"];
            att["y"] = s["y"];
            att["width"] = s["width"];
            att["height"] = s["height"];
            if (i == 0) att["canClick"] = s.value("canClick", false);
            // Every look of a piece is used from the same spot.
            if (s.contains("movePostion")) att["movePostion"] = s["movePostion"];
            // The look's name serves as slot, attachment and skin key, so it must be unique in the
            // house: a repeat would replace the earlier skin entry and picture file.
            slotList.push_back({{"name", look}, {"bone", "root"}, {"attachment", look}});
            skin[look] = {{look, att}};
            // structure, sky and garden pieces have one look that is not worn
            const bool single = looks.size() == 1;
            // With several looks the position in the list is the style number, so the first one is
            // drawn worn.
            jobs.push_back({look, kind, single ? 1 : static_cast<int>(i), s["width"].get<int>(),
                            s["height"].get<int>()});
            // 100 layout pixels make a world unit and layout y 800 is world zero, so y 1030
            // becomes 2.3.
            const double worldY = (s["y"].get<double>() - 800.0) / 100.0;
            // The draw order is judged by the look's name, while the tint below is judged by the
            // slot's name.
            Piece p{name,   look,       kind,        s["x"],
                    s["y"], s["width"], s["height"], drawOrder(look, index, slotCount, worldY),
                    index,  false};
            if (i == 0) {
                // Must be set before the piece is copied into `defaults`, the list drawn with the
                // locked tint.
                p.lockedTint = (has(name, "2lou")) || (has(name, "3lou") && !has(name, "3louhouzhiwu") &&
                                                       !has(name, "3louqianzhiwu"));
                defaults.push_back(p);
            }
            // Takes the second look, or the sole look of a single-look piece, which thus appears
            // in both lists.
            if (i == (looks.size() > 1 ? 1 : 0)) fresh.push_back(p);
            ++index;
        }
    }
    layout["slots"] = slotList;
    layout["skins"] = {{"default", skin}};
    layout["animations"] = ordered_json::object();
    ctx.out.writeJson("packaged/Config/locaPostion.json", layout);

    ctx.out.writeJson("packaged/Config/navPolygons.json", walkableArea(house));

    // Look sprites, 100 px per world unit.
    for (const LookJob& j : jobs) {
        // Rendered once and written to two places, so both copies show the same picture.
        const SurfacePtr s = renderLook(j.kind, j.style, j.w, j.h);
        ctx.out.writePicture("packaged/" + prefix + j.name, s.get());
        ctx.out.writePicture("packaged/Images/" + j.name, s.get());
    }
    ctx.out.writePng("packaged/Images/defaultSprite.png", Painter::newSurface(4, 4).get());

    // Task icons: the new look of each piece on a round tile; floors get a house tile.
    for (const auto& s : slots) {
        if (s["looks"].size() < 2) continue;
        const std::string name = s["name"];
        const int size = taskIconSize;
        Drawing icon = taskIconTile(Rgba::hex(0xfff7e6), Rgba::hex(0xffe2b8), Rgba::hex(0xd9a066));
        cairo_t* cr = icon.cr();
        double w = s["width"], h = s["height"];
        // The largest scale that fits a 118 px square without distortion. A 590 by 236 piece gets
        // min(0.2, 0.5) = 0.2 and becomes 118 by 47.2.
        const double k = std::min(118.0 / w, 118.0 / h);
        const std::string kind = s["art"];
        cairo_save(cr);
        // Translating before scaling keeps the offset in tile pixels. The piece in the example
        // above starts at (21, 56.4), centred on the 160 px tile.
        cairo_translate(cr, size / 2.0 - w * k / 2, size / 2.0 - h * k / 2);
        cairo_scale(cr, k, k);
        FurnitureArt::draw(cr, kind, 0, 0, w, h, FurnitureArt::lookFor(kind, 1));
        cairo_restore(cr);
        ctx.out.writePng("packaged/TaskIcon/" + name + ".png", icon.finish().get());
    }
    for (int floor = 2; floor <= 3; ++floor) {
        Drawing icon = taskIconTile(Rgba::hex(0xe6f4ff), Rgba::hex(0xb8dcff), Rgba::hex(0x5d8fc9));
        cairo_t* cr = icon.cr();
        cairo_move_to(cr, 30, 78);
        cairo_line_to(cr, 80, 32);
        cairo_line_to(cr, 130, 78);
        cairo_close_path(cr);
        Painter::fillStroke(cr, Rgba::hex(0xe8605a), 4);
        cairo_rectangle(cr, 42, 76, 76, 56);
        Painter::fillStroke(cr, Rgba::hex(0xfff1d6), 4);
        for (int f = 0; f < 3; ++f) {
            cairo_rectangle(cr, 50, 80 + f * 17, 60, 13);
            // Rows run from the top down, so the lit one is counted from the other end: floor 3
            // lights row 0 and floor 2 lights row 1.
            Painter::set(cr, f == 3 - floor ? Rgba::hex(0xffc94a) : Rgba::hex(0xd8c8b0));
            cairo_fill(cr);
        }
        Painter::text(cr, ctx.fonts, std::to_string(floor), 122, 126, 40, Rgba::hex(0xffffff), true,
                      Rgba::hex(0x3d6fa8), 6);
        ctx.out.writePng("packaged/TaskIcon/" + std::to_string(floor) + "lou.png", icon.finish().get());
    }

    // Everything the game data needs is written by now, so leaving here drops nothing but the
    // contact sheets.
    if (!sheets) return;
    // Contact sheet: the house as the home draws it, in default looks (floors locked and unlocked) and new
    // looks.
    auto compose = [&](std::vector<Piece> pieces, bool tintLocked, double scale) {
        // Sorts its own copy, lowest order first, so higher pieces paint over lower ones. Being
        // stable, it keeps pieces of equal order in slot order.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.order < b.order; });
        // the house spans layout x -370..1270, y -720..2320
        const double minX = -370, maxY = 2320;
        const int W = static_cast<int>(1640 * scale), H = static_cast<int>(3040 * scale);
        Drawing sheet(Painter::newSurface(W, H));
        cairo_t* cr = sheet.cr();
        for (const Piece& p : pieces) {
            int style = 0;
            // The style is looked up rather than taken from the position, because single-look
            // pieces are drawn with style 1 at position 0.
            for (const LookJob& j : jobs)
                if (j.name == p.look) style = j.style;
            const SurfacePtr picture =
                renderLook(p.kind, style, static_cast<int>(p.w), static_cast<int>(p.h));
            cairo_surface_t* img = picture.get();
            cairo_save(cr);
            cairo_scale(cr, scale, scale);
            // Turns a centre with y up into a top left corner with y down. A 200 by 100 piece at
            // (130, 1270) lands at (400, 1000) before scaling.
            const double left = p.x - p.w / 2 - minX, top = maxY - (p.y + p.h / 2);
            cairo_set_source_surface(cr, img, left, top);
            cairo_paint(cr);
            if (tintLocked && p.lockedTint) {
                // multiply by (92,92,92): darken what was just drawn
                cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
                // Masking with the piece's own picture darkens just the pixels it covers, while
                // what shows through its transparent parts stays bright. On an opaque pixel a
                // channel of 200 becomes about 72.
                cairo_set_source_rgb(cr, 92 / 255.0, 92 / 255.0, 92 / 255.0);
                cairo_mask_surface(cr, img, left, top);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            }
            cairo_restore(cr);
        }
        return sheet.finish();
    };
    const double scale = 0.45;
    const SurfacePtr panels[3] = {compose(defaults, true, scale), compose(defaults, false, scale),
                                  compose(fresh, false, scale)};
    // All panels share one scale, so the first one's size holds for the three of them.
    const int pw = cairo_image_surface_get_width(panels[0].get()),
              ph = cairo_image_surface_get_height(panels[0].get());
    // The extra width is four gaps of 20 px. The extra height is 70 px for captions above the
    // panels and 20 px below.
    Drawing sheet(Painter::newSurface(pw * 3 + 80, ph + 90));
    cairo_t* cr = sheet.cr();
    Painter::set(cr, Rgba::hex(0x2b2d33));
    cairo_paint(cr);
    const char* captions[] = {"default looks, floors 2-3 locked", "default looks, all floors open",
                              "new looks (first)"};
    for (int i = 0; i < 3; ++i) {
        cairo_set_source_surface(cr, panels[i].get(), 20 + i * (pw + 20), 70);
        cairo_paint(cr);
        Painter::text(cr, ctx.fonts, captions[i], 20 + i * (pw + 20) + pw / 2.0, 36, 26, Rgba::hex(0xffffff));
    }
    ctx.out.writePng("sheets/house.png", sheet.finish().get());

    // Every look of every replaceable slot, for review.
    std::vector<const ordered_json*> multi;
    // Stores pointers into the house document, which stay valid because it is not changed during
    // the build.
    for (const auto& s : slots)
        if (s["looks"].size() > 1) multi.push_back(&s);
    const int cell = 200, cols = 5;
    const int rows = static_cast<int>(multi.size());
    // The left 260 px hold the piece names, followed by five columns of 210 px, gaps included.
    Drawing looksSheet(Painter::newSurface(260 + cols * (cell + 10), rows * (cell + 10) + 20));
    cr = looksSheet.cr();
    Painter::set(cr, Rgba::hex(0xf3efe8));
    cairo_paint(cr);
    for (int r = 0; r < rows; ++r) {
        const auto& s = *multi[r];
        Painter::text(cr, ctx.fonts, s["name"].get<std::string>(), 130, 10 + r * (cell + 10) + cell / 2.0, 22,
                      Rgba::hex(0x333333), true);
        double w = s["width"], h = s["height"];
        // Fits the piece into 184 px, leaving at least 8 px on each side of its 200 px cell.
        const double k = std::min(static_cast<double>(cell - 16) / w, static_cast<double>(cell - 16) / h);
        // The sheet has five columns, so looks after the fifth are left off.
        for (size_t i = 0; i < s["looks"].size() && static_cast<int>(i) < cols; ++i) {
            const double cx = 260 + static_cast<double>(i) * (cell + 10), cy = 10 + r * (cell + 10);
            Painter::roundedRect(cr, cx, cy, cell, cell, 14);
            // A darker tile marks the first look, the worn one.
            Painter::set(cr, i == 0 ? Rgba::hex(0xd8d0c4) : Rgba::hex(0xffffff));
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, cx + cell / 2.0 - w * k / 2, cy + cell / 2.0 - h * k / 2);
            cairo_scale(cr, k, k);
            const std::string kind = s["art"];
            // These rows have two looks or more, so the position equals the style used for the
            // sprite files.
            FurnitureArt::draw(cr, kind, 0, 0, w, h, FurnitureArt::lookFor(kind, static_cast<int>(i)));
            cairo_restore(cr);
        }
    }
    ctx.out.writePng("sheets/house_looks.png", looksSheet.finish().get());
}

} // namespace artgen

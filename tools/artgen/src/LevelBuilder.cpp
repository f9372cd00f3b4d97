#include "LevelBuilder.h"

#include "FurnitureArt.h"
#include "Painter.h"
#include "Rng.h"
#include "Sketch.h"
#include "ZipWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>

namespace artgen {

using nlohmann::ordered_json;

namespace {

constexpr double mapSize = 4000; // map units
constexpr int mapPixels = 2048;  // background picture
constexpr double itemPxPerUnit = 0.64;
constexpr int packagedLevels = 3; // the tutorial levels
constexpr int replayLayouts = 2;
constexpr double minReplayMove = 700; // map units between an item's places in any two layouts

struct Prop {
    const char* kind;
    double w, h;
};

enum class Ground { Planks, Tiles, Carpet, Grass, Sand, Snow, Water };

struct Theme {
    const char* name;
    std::vector<std::string> tags;
    bool indoor;
    uint32_t wall, wallLow, floor;
    Ground ground;
    std::vector<Prop> props;
};

const std::vector<Theme>& themes() {
    static const std::vector<Theme> t = {
        {"kitchen",
         {"food", "kitchen"},
         true,
         0xF6E7C1,
         0xE9D3A1,
         0xD9C7A7,
         Ground::Tiles,
         {{"fridge", 560, 1200}, {"stove", 800, 820}, {"bookshelf", 640, 1250}}},
        {"livingroom",
         {"home", "toy"},
         true,
         0xDDEBD6,
         0xC9DDBF,
         0xB98A5E,
         Ground::Planks,
         {{"floorlamp", 320, 1150}, {"sofa", 1350, 680}, {"bookshelf", 660, 1300}}},
        {"bedroom",
         {"clothes", "toy"},
         true,
         0xE7DDF3,
         0xD6C8EA,
         0xC49A6C,
         Ground::Planks,
         {{"wardrobe", 620, 1300}, {"bed", 1350, 700}, {"nightstand", 380, 700}}},
        {"garden",
         {"garden"},
         false,
         0,
         0,
         0x7CC45E,
         Ground::Grass,
         {{"roundtree", 900, 1700}, {"bush", 700, 520}}},
        {"bathroom",
         {"bath"},
         true,
         0xD5EEF2,
         0xBFE2E8,
         0xEAF4F4,
         Ground::Tiles,
         {{"sink", 480, 760}, {"bathtub", 1200, 660}, {"plant", 360, 600}}},
        {"playroom",
         {"toy"},
         true,
         0xFFE0E6,
         0xF9CCD6,
         0xBFD7EA,
         Ground::Carpet,
         {{"toybox", 650, 560}, {"rockingchair", 700, 760}, {"bookshelf", 640, 1250}}},
        {"study",
         {"office"},
         true,
         0xE8E0D0,
         0xD8CDB8,
         0xA9774E,
         Ground::Planks,
         {{"bookshelf", 660, 1350}, {"floorlamp", 300, 1100}, {"bookshelf", 660, 1350}}},
        {"bakery",
         {"food"},
         true,
         0xFCE8D8,
         0xF3D3BB,
         0xE3CDB0,
         Ground::Tiles,
         {{"stove", 800, 820}, {"bookshelf", 660, 1300}, {"fridge", 560, 1200}}},
        {"musicroom",
         {"music"},
         true,
         0xE6E1F7,
         0xD3CBEF,
         0xB07F56,
         Ground::Planks,
         {{"piano", 1000, 900}, {"floorlamp", 300, 1100}, {"bookshelf", 640, 1250}}},
        {"beach",
         {"sea"},
         false,
         0,
         0,
         0xF1D9A4,
         Ground::Sand,
         {{"talltree", 700, 1600}, {"bush", 600, 420}}},
        {"artstudio",
         {"art", "office"},
         true,
         0xF5F0E6,
         0xE8DFCF,
         0xB88D64,
         Ground::Planks,
         {{"easel", 620, 1150}, {"bookshelf", 640, 1250}, {"easel", 560, 1050}}},
        {"attic",
         {"home", "toy", "clothes"},
         true,
         0xD9C6A8,
         0xC9B28E,
         0x9C7450,
         Ground::Planks,
         {{"rockingchair", 700, 760}, {"wardrobe", 620, 1300}, {"toybox", 650, 560}}},
        {"workshop",
         {"tool"},
         true,
         0xCFC4B2,
         0xBDB09A,
         0x8A6A4C,
         Ground::Planks,
         {{"bookshelf", 660, 1300}, {"fridge", 520, 1100}, {"bookshelf", 660, 1300}}},
        {"winter",
         {"winter", "clothes"},
         false,
         0,
         0,
         0xF4F8FC,
         Ground::Snow,
         {{"pine", 800, 1800}, {"pine", 600, 1300}}},
        {"library",
         {"office"},
         true,
         0xE3D5C0,
         0xD1BFA3,
         0x8F6546,
         Ground::Carpet,
         {{"bookshelf", 700, 1400}, {"bookshelf", 700, 1400}, {"bookshelf", 700, 1400}}},
        {"greenhouse",
         {"garden"},
         false,
         0,
         0,
         0x9ACD6E,
         Ground::Grass,
         {{"plant", 500, 800}, {"smalltree", 600, 1300}}},
        {"toyshop",
         {"toy"},
         true,
         0xFFF0C7,
         0xFBE3A5,
         0xD6B48A,
         Ground::Tiles,
         {{"bookshelf", 660, 1300}, {"toybox", 650, 560}, {"bookshelf", 660, 1300}}},
        {"party",
         {"party", "food"},
         true,
         0xFFE3F1,
         0xF8CCE2,
         0xC99A72,
         Ground::Planks,
         {{"sofa", 1300, 660}, {"floorlamp", 300, 1100}, {"plant", 380, 640}}},
        {"diner",
         {"food", "kitchen"},
         true,
         0xF7D9D9,
         0xEEC1C1,
         0xEDEDED,
         Ground::Tiles,
         {{"fridge", 560, 1200}, {"stove", 800, 820}, {"plant", 380, 640}}},
        {"sportsroom",
         {"sport"},
         true,
         0xDCEBFA,
         0xC5DCF4,
         0xC79B6B,
         Ground::Planks,
         {{"bookshelf", 660, 1300}, {"toybox", 650, 560}, {"wardrobe", 620, 1300}}},
        {"market",
         {"food", "garden"},
         false,
         0,
         0,
         0xE7D3A8,
         Ground::Sand,
         {{"roundtree", 800, 1500}, {"flowerbush", 600, 460}}},
        {"laboratory",
         {"office", "tool"},
         true,
         0xE3F2F0,
         0xCDE7E3,
         0xDDE6E6,
         Ground::Tiles,
         {{"bookshelf", 660, 1300}, {"fridge", 560, 1200}, {"sink", 480, 760}}},
        {"campsite",
         {"travel", "garden", "sport"},
         false,
         0,
         0,
         0x86C25A,
         Ground::Grass,
         {{"pine", 700, 1600}, {"roundtree", 800, 1500}}},
        {"closet",
         {"clothes"},
         true,
         0xF2E6F0,
         0xE6D2E2,
         0xCBA27A,
         Ground::Carpet,
         {{"wardrobe", 640, 1350}, {"nightstand", 380, 700}, {"wardrobe", 640, 1350}}},
        {"aquarium",
         {"sea"},
         false,
         0,
         0,
         0x4FA8D8,
         Ground::Water,
         {{"plant", 500, 900}, {"plant", 420, 700}}},
    };
    return t;
}

struct Emoji {
    char32_t cp;
    std::string name;
    std::vector<std::string> tags;
};

struct Placed {
    Emoji e;
    double cx, cy;   // map units, y down
    double box;      // side of the item rectangle
    double size;     // emoji size inside it
    double rotation; // degrees
};

// A place where decoys rest: a line they stand on, or an area they lie in.
struct Shelf {
    double x0, x1, y; // baseline from x0 to x1 at y
    double maxSize;
};
struct Area {
    double x0, y0, x1, y1;
};

bool overlaps(const Placed& a, double cx, double cy, double box, double margin) {
    return std::abs(a.cx - cx) < (a.box + box) / 2 + margin &&
           std::abs(a.cy - cy) < (a.box + box) / 2 + margin;
}

void drawShelfPlank(cairo_t* cr, double x0, double x1, double y, const Rgba& wood) {
    cairo_rectangle(cr, x0, y, x1 - x0, 38);
    Painter::fillStroke(cr, wood, 6);
    for (double x : {x0 + 60, x1 - 90}) {
        cairo_move_to(cr, x, y + 38);
        cairo_line_to(cr, x + 30, y + 38);
        cairo_line_to(cr, x + 30, y + 110);
        cairo_close_path(cr);
        Painter::fillStroke(cr, wood.darker(0.1), 5);
    }
}

// The floor's patterns in perspective, between the horizon and the map's foot, their lines meeting at
// (vx, floorVanish) above the horizon.
constexpr double floorVanish = 1400;

void floorTiles(cairo_t* cr, const Rgba& base, double horizon, double vx) {
    const double vy = floorVanish;
    // a checker: rows by depth, columns converging
    std::vector<double> rows;
    for (double t = 0; t < 1.01; t += 0.09)
        rows.push_back(horizon + (4000 - horizon) * t * t * 0.4 + (4000 - horizon) * t * 0.6);
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        for (int c = -12; c < 12; ++c) {
            if ((c + static_cast<int>(r)) % 2) continue;
            auto xAt = [&](double col, double y) {
                return vx + (col * 240 - 0) * (y - vy) / (horizon - vy) * 1.0;
            };
            cairo_move_to(cr, xAt(c, rows[r]), rows[r]);
            cairo_line_to(cr, xAt(c + 1, rows[r]), rows[r]);
            cairo_line_to(cr, xAt(c + 1, rows[r + 1]), rows[r + 1]);
            cairo_line_to(cr, xAt(c, rows[r + 1]), rows[r + 1]);
            cairo_close_path(cr);
        }
    }
    Painter::set(cr, base.darker(0.12).withAlpha(0.8));
    cairo_fill(cr);
}

void floorPlanks(cairo_t* cr, const Rgba& base, Rng& rng, double horizon, double vx) {
    const double vy = floorVanish;
    Painter::set(cr, base.darker(0.3).withAlpha(0.7));
    cairo_set_line_width(cr, 7);
    for (int c = -20; c <= 20; ++c) {
        cairo_move_to(cr, vx + c * 150, horizon);
        cairo_line_to(cr, vx + c * 150 * (4000 - vy) / (horizon - vy), 4000);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < 60; ++i) {
        const int c = rng.between(-20, 19);
        const double t = rng.unit();
        const double y = horizon + (4000 - horizon) * t;
        const double k = (y - vy) / (horizon - vy);
        cairo_move_to(cr, vx + c * 150 * k, y);
        cairo_line_to(cr, vx + (c + 1) * 150 * k, y);
    }
    cairo_stroke(cr);
}

// soft speckles of a carpet
void floorSpeckles(cairo_t* cr, const Rgba& base, Rng& rng, double horizon) {
    for (int i = 0; i < 900; ++i) {
        Painter::set(cr, (i % 2 ? base.darker(0.08) : base.lighter(0.08)).withAlpha(0.6));
        const double y = horizon + rng.unit() * (4000 - horizon), x = rng.unit() * 4000;
        Painter::ellipse(cr, x, y, 14, 8);
        cairo_fill(cr);
    }
}

void perspectiveFloor(cairo_t* cr, const Theme& th, Rng& rng, double horizon, double vx) {
    using namespace sketch;
    const Rgba base = Rgba::hex(th.floor);
    cairo_save(cr);
    Sketch{poly({550, horizon, 3450, horizon, 4000, 3300, 4000, 4000, 0, 4000, 0, 3300})}.draw(cr);
    cairo_clip(cr);
    Sketch{fill(whole(), vertical(horizon, 4000, base.darker(0.15), base.lighter(0.08)))}.draw(cr);
    if (th.ground == Ground::Tiles)
        floorTiles(cr, base, horizon, vx);
    else if (th.ground == Ground::Planks)
        floorPlanks(cr, base, rng, horizon, vx);
    else
        floorSpeckles(cr, base, rng, horizon);
    cairo_restore(cr);
}

// The room every indoor level is drawn in, seen from the front: the back wall from x 550 to 3450 between the
// ceiling line and the horizon, side walls and ceiling in perspective, a door on the left wall and a window
// on the right one.
constexpr double roomTop = 380, roomHorizon = 2350;

Sketch backWall(const Rgba& wall, const Rgba& low) {
    using namespace sketch;
    return {fill(rect(550, roomTop, 2900, roomHorizon - roomTop),
                 vertical(roomTop, roomHorizon, wall.lighter(0.08), low))};
}

Sketch roomShell(const Rgba& wall, const Rgba& low) {
    using namespace sketch;
    const double top = roomTop, horizon = roomHorizon;
    return {// wainscot
            fill(rect(550, horizon - 420, 2900, 420), low.darker(0.12)), rect(550, horizon - 430, 2900, 26),
            fill(rect(550, horizon - 60, 2900, 60), hex(0xffffff, 0.7)),
            // side walls and ceiling in perspective
            fill(poly({0, 0, 550, top, 550, horizon, 0, 3300}),
                 horizontal(0, 550, wall.darker(0.2), wall.darker(0.08))),
            fill(poly({4000, 0, 3450, top, 3450, horizon, 4000, 3300}),
                 horizontal(3450, 4000, wall.darker(0.1), wall.darker(0.25))),
            fill(poly({0, 0, 4000, 0, 3450, top, 550, top}),
                 vertical(0, top, wall.darker(0.3), wall.darker(0.12))),
            stroke(poly({550, top, 3450, top, 3450, horizon, 550, horizon}), wall.darker(0.4), side(8))};
}

// left wall door, right wall window, in perspective
Sketch doorAndWindow() {
    using namespace sketch;
    return {fillStroke(poly({120, 900, 420, 1050, 420, 2420, 120, 2850}), hex(0xb5835a), 10),
            fill(poly({170, 1000, 380, 1110, 380, 2380, 170, 2760}), hex(0xc99a6d)),
            fill(ellipse(350, 1850, 22, 28), hex(0xffd35c)),
            fillStroke(poly({3620, 800, 3880, 680, 3880, 1700, 3620, 1650}), hex(0xffffff), 12),
            fill(poly({3650, 830, 3850, 740, 3850, 1660, 3650, 1620}),
                 vertical(700, 1700, hex(0x8fd3ff), hex(0xe4f6ff)))};
}

// The back wall's wallpaper: a motif in every cell of a grid whose rows are shifted by half a cell in turn,
// dots, stars or stripes as `pattern` says.
Sketch wallpaper(const Rgba& colour, int pattern) {
    using namespace sketch;
    const double top = roomTop, horizon = roomHorizon;
    Sketch paper;
    for (double y = top + 60; y < horizon; y += 150)
        for (double x = 550 + (static_cast<int>(y / 150) % 2) * 75; x < 3450; x += 150)
            paper += {fill(pattern == 0   ? circle(x, y, 14)
                           : pattern == 1 ? star(x, y, 22, 10)
                                          : rect(x - 4, top, 8, horizon - top),
                           colour)};
    return paper;
}

// Where decoys stand on a piece along the back wall: inset from its sides, at `share` of its height above
// its foot less `drop`, up to maxSize. Pieces not named stand them on top.
struct Resting {
    const char* kind;
    double inset, share, drop, maxSize;
};
const Resting restingOnTop{"", 20, 1, 2, 240};
const Resting restingPlaces[] = {
    {"sofa", 60, 0.55, 0, 300},  {"bed", 60, 0.55, 0, 300},        {"toybox", 60, 0.55, 0, 300},
    {"stove", 60, 0.55, 0, 300}, {"nightstand", 60, 0.55, 0, 300}, {"piano", 60, 1.0, 0, 300},
    {"sink", 60, 0.55, 0, 300},  {"bathtub", 60, 0.55, 0, 300},    {"rockingchair", 60, 0.55, 0, 300},
};

// The theme's furniture shared out along the back wall, standing on the floor line `foot`; the places on
// it where decoys stand go to `shelves`.
void furnitureRow(cairo_t* cr, const std::vector<Prop>& props, Rng& rng, double foot,
                  std::vector<Shelf>& shelves) {
    double total = 0;
    for (const Prop& p : props)
        total += p.w;
    const double gap = std::max(60.0, (2800 - total) / (props.size() + 1));
    double x = 600 + gap;
    for (const Prop& p : props) {
        Painter::shadow(cr, x + p.w / 2, foot, p.w * 0.6, 70, 0.35);
        FurnitureArt::draw(cr, p.kind, x, foot - p.h, p.w, p.h,
                           FurnitureArt::lookFor(p.kind, 1 + static_cast<int>(rng.between(0, 3))));
        const std::string kind = p.kind;
        if (kind == "bookshelf") {
            // on its three upper shelves
            for (int s = 1; s <= 3; ++s)
                shelves.push_back(
                    {x + 80, x + p.w - 80, foot - p.h + p.h * 0.04 + s * (p.h * 0.92 / 4) - 20, 200});
        } else {
            const Resting* r = &restingOnTop;
            for (const Resting& place : restingPlaces)
                if (kind == place.kind) r = &place;
            shelves.push_back(
                {x + r->inset, x + p.w - r->inset, foot - p.h * r->share - r->drop, r->maxSize});
        }
        x += p.w + gap;
    }
}

void drawIndoor(cairo_t* cr, const Theme& th, Rng& rng, std::vector<Shelf>& shelves,
                std::vector<Area>& areas) {
    using namespace sketch;
    const Rgba wall = Rgba::hex(th.wall), low = Rgba::hex(th.wallLow);
    const double top = roomTop, horizon = roomHorizon, vx = 2000;
    // back wall with wallpaper
    backWall(wall, low).draw(cr);
    const int pattern = rng.between(0, 2);
    cairo_save(cr);
    cairo_rectangle(cr, 550, top, 2900, horizon - top);
    cairo_clip(cr);
    wallpaper(low.darker(0.08).withAlpha(0.55), pattern).draw(cr);
    cairo_restore(cr);
    roomShell(wall, low).draw(cr);
    perspectiveFloor(cr, th, rng, horizon, vx);
    doorAndWindow().draw(cr);
    // a window on the back wall
    const double wx = rng.range(1450, 2200);
    FurnitureArt::draw(cr, "window", wx, 560, 760, 760,
                       FurnitureArt::lookFor("window", 1 + rng.between(0, 3)));
    // a painting and a clock
    const double px = wx > 1800 ? rng.range(700, 1100) : rng.range(2600, 3000);
    FurnitureArt::draw(cr, "painting", px, 620, 460, 380,
                       FurnitureArt::lookFor("painting", 1 + rng.between(0, 5)));
    FurnitureArt::draw(cr, "clock", wx > 1800 ? 3000 : 1000, 520, 240, 240,
                       FurnitureArt::lookFor("clock", 1 + rng.between(0, 3)));
    // wall shelves for decoys, where the window leaves room
    const Rgba wood = Rgba::hex(0xb5835a);
    for (int i = 0; i < 2; ++i) {
        const double sx0 = i == 0 ? 620 : 2500, sx1 = sx0 + 820;
        const double sy = 1220 + i * 90;
        if (std::abs((sx0 + sx1) / 2 - (wx + 380)) < 900) continue;
        drawShelfPlank(cr, sx0, sx1, sy, wood);
        shelves.push_back({sx0 + 30, sx1 - 30, sy + 6, 260});
    }
    furnitureRow(cr, th.props, rng, horizon + 40, shelves);
    // a lamp from the ceiling and a plant in the corner
    const FurnitureArt::Look lampLook = FurnitureArt::lookFor("pendantlamp", 1 + rng.between(0, 2));
    FurnitureArt::draw(cr, "pendantlamp", rng.range(1700, 2100), 120, 300, 560, lampLook);
    Painter::shadow(cr, 3300, 3000, 260, 60, 0.35);
    FurnitureArt::draw(cr, "plant", 3060, 2160, 480, 860,
                       FurnitureArt::lookFor("plant", 1 + rng.between(0, 1)));
    // rug and a big table in front
    const Rgba rug = Rgba::hex(th.wall).darker(0.25).mix(Rgba::hex(0xd86f6f), 0.3);
    Sketch{fillStroke(ellipse(2000, 3350, 1500, 380), rug, 10),
           stroke(ellipse(2000, 3350, 1250, 300), rug.lighter(0.3), side(26))}
        .draw(cr);
    const double tx = rng.range(1100, 1700), tw = 1300;
    Painter::shadow(cr, tx + tw / 2, 3560, tw * 0.6, 90, 0.4);
    FurnitureArt::draw(cr, "coffeetable", tx, 2980, tw, 600,
                       FurnitureArt::lookFor("coffeetable", 1 + rng.between(0, 4)));
    shelves.push_back({tx + 80, tx + tw - 80, 3100, 300});
    // floor and wall areas for scattered decoys
    areas.push_back({150, 2500, 3850, 3550});
    areas.push_back({650, 450, 3350, 2150});
    // warm light from the window
    Sketch{fill(poly({wx, 1320, wx + 760, 1320, wx + 1400, 4000, wx - 500, 4000}),
                vertical(1320, 4000, Rgba{1, 0.97, 0.8, 0.22}, Rgba{1, 0.97, 0.8, 0}))}
        .draw(cr);
}

// Puffy clouds of four puffs each, placed by the random source across the sky.
void clouds(cairo_t* cr, Rng& rng, int count) {
    for (int i = 0; i < count; ++i) {
        const double cx = rng.range(200, 3800), cy = rng.range(150, 900);
        Painter::cloud(cr, cx, cy, 110, 50, 150, 90, Rgba{1, 1, 1, 0.85});
    }
}

// Light rays falling through the water and bubbles rising.
void raysAndBubbles(cairo_t* cr, Rng& rng) {
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(200, 3800);
        Sketch{
            sketch::fill(sketch::poly({x, 0, x + 260, 0, x + 900, 4000, x + 300, 4000}), Rgba{1, 1, 1, 0.07})}
            .draw(cr);
    }
    for (int i = 0; i < 80; ++i) {
        Painter::set(cr, Rgba{1, 1, 1, 0.3});
        const double y = rng.unit() * 4000, x = rng.unit() * 4000;
        Painter::ellipse(cr, x, y, 18, 18);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

// Seaweed swaying up from the sand.
void seaweed(cairo_t* cr, Rng& rng) {
    for (int i = 0; i < 16; ++i) {
        const double x = rng.range(80, 3920), top = rng.range(1900, 2900);
        cairo_move_to(cr, x, 3400);
        for (double y = 3400; y > top; y -= 120)
            cairo_line_to(cr, x + std::sin((3400 - y) / 180.0 + i) * 40, y);
        Painter::set(cr, (i % 3 ? Rgba::hex(0x3f9b5f) : Rgba::hex(0x6cc26a)).withAlpha(0.9));
        cairo_set_line_width(cr, rng.range(22, 40));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

// A pile of three rocks around (cx, cy) with a coral fan on it, in the given colour.
void rockPile(cairo_t* cr, Rng& rng, double cx, double cy, const Rgba& coral) {
    using namespace sketch;
    for (int k = 0; k < 3; ++k) {
        const double rx = rng.range(160, 260), ry = rx * 0.62;
        const double bx = cx + (k - 1) * 200 + rng.range(-30, 30), by = cy + (k == 1 ? -60 : 30);
        Sketch{edgeOver(ellipse(bx, by, rx, ry), vertical(by - ry, by + ry, hex(0xa9b4c2), hex(0x5f6b7a)),
                        hex(0x3f4752), side(10)),
               fill(ellipse(bx - rx * 0.3, by - ry * 0.45, rx * 0.35, ry * 0.18), Rgba{1, 1, 1, 0.25})}
            .draw(cr);
    }
    const double fx = cx + rng.range(-220, 220), fy = cy - 120;
    Painter::set(cr, coral);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, fx, fy);
        cairo_curve_to(cr, fx + k * 40, fy - 120, fx + k * 90, fy - 180, fx + k * 110, fy - 260);
        cairo_set_line_width(cr, 26);
        cairo_stroke(cr);
        Painter::ellipse(cr, fx + k * 110, fy - 260, 22, 22);
        cairo_fill(cr);
    }
}

// The sea floor: water, rays and bubbles, the sand with its seaweed, rock piles to rest things on.
void drawUnderwater(cairo_t* cr, Rng& rng, std::vector<Shelf>& shelves, std::vector<Area>& areas) {
    using namespace sketch;
    Sketch{fill(whole(), vertical(0, 4000, hex(0x6cc6f0), hex(0x1f6fa8)))}.draw(cr);
    raysAndBubbles(cr, rng);
    std::vector<Q> dunes{0, 3300};
    for (int i = 0; i <= 10; ++i)
        dunes.insert(dunes.end(), {i * 400.0, 3250.0 + (i % 2) * 120});
    dunes.insert(dunes.end(), {4000, 4000, 0, 4000});
    Sketch{fill(poly(dunes), vertical(3250, 4000, hex(0xf0d9a0), hex(0xd8b878)))}.draw(cr);
    seaweed(cr, rng);
    for (int i = 0; i < 4; ++i) {
        const double cx = 500 + i * 1000 + rng.range(-150, 150), cy = rng.range(1500, 2700);
        rockPile(cr, rng, cx, cy, i % 2 ? Rgba::hex(0xff7f7f) : Rgba::hex(0xffa94d));
        shelves.push_back({cx - 380, cx + 380, cy - 150, 300});
    }
    areas.push_back({150, 450, 3850, 3550});
    areas.push_back({150, 3200, 3850, 3600});
}

// Blades of grass or specks of sand and snow all over the ground below the horizon.
void groundSpeckles(cairo_t* cr, Rng& rng, double horizon, const Rgba& ground, bool grass) {
    for (int i = 0; i < 1400; ++i) {
        const double x = rng.unit() * 4000, y = horizon + rng.unit() * (4000 - horizon);
        Painter::set(cr, (i % 2 ? ground.darker(0.12) : ground.lighter(0.12)).withAlpha(0.7));
        if (grass) {
            cairo_move_to(cr, x, y);
            const double rise = rng.range(20, 46), lean = rng.range(-12, 12);
            cairo_line_to(cr, x + lean, y - rise);
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        } else {
            Painter::ellipse(cr, x, y, 10, 6);
            cairo_fill(cr);
        }
    }
}

// What lies at the foot of the sky: the sea (beyond sand) or hills.
Sketch distance(double horizon, bool snow, bool sea) {
    using namespace sketch;
    if (sea)
        return {fill(rect(0, horizon - 250, 4000, 260),
                     vertical(horizon - 250, horizon, hex(0x3aa6d8), hex(0x7fd0ee)))};
    std::vector<Q> hills{0, horizon};
    for (int i = 0; i <= 8; ++i)
        hills.insert(hills.end(), {i * 500.0, horizon - 200 - (i % 2) * 180});
    hills.insert(hills.end(), {4000, horizon + 20});
    return {fill(poly(hills), snow ? hex(0xdfe9f2) : hex(0xa8dba8))};
}

// A fence along the back: posts and two rails.
Sketch fence(double horizon, const Rgba& colour) {
    using namespace sketch;
    Sketch posts;
    for (double x = 40; x < 4000; x += 160)
        posts += {fillStroke(roundRect(x, horizon + 330, 70, 330, 30), colour, 6, 0.25)};
    return posts + Sketch{rect(0, horizon + 420, 4000, 40),
                          fillStroke(rect(0, horizon + 560, 4000, 40), colour, 5, 0.25)};
}

void drawOutdoor(cairo_t* cr, const Theme& th, Rng& rng, std::vector<Shelf>& shelves,
                 std::vector<Area>& areas) {
    using namespace sketch;
    if (th.ground == Ground::Water) {
        drawUnderwater(cr, rng, shelves, areas);
        return;
    }
    const double horizon = 1500;
    const Rgba ground = Rgba::hex(th.floor);
    const bool snow = th.ground == Ground::Snow;
    Sketch{fill(rect(0, 0, 4000, horizon + 10), vertical(0, horizon, snow ? hex(0xb9d4ea) : hex(0x7cc6f2),
                                                         snow ? hex(0xe8f1f8) : hex(0xd9f1ff)))}
        .draw(cr);
    clouds(cr, rng, 6);
    distance(horizon, snow, th.ground == Ground::Sand).draw(cr);
    Sketch{fill(rect(0, horizon, 4000, 4000 - horizon),
                vertical(horizon, 4000, ground.darker(0.08), ground.lighter(0.1)))}
        .draw(cr);
    groundSpeckles(cr, rng, horizon, ground, th.ground == Ground::Grass);
    // a path
    Sketch{fill(poly({1700, horizon, 2300, horizon, 3000, 4000, 1000, 4000}),
                snow ? hex(0xe3ecf5) : hex(0xe8d6b0, 0.85))}
        .draw(cr);
    // trees and bushes at the back, a fence, a bench-like table
    for (int i = 0; i < 5; ++i) {
        const Prop& p = th.props[i % th.props.size()];
        const double x = 150 + i * 800 + rng.range(-100, 100);
        const double y = horizon + 250 + rng.range(0, 150);
        Painter::shadow(cr, x + p.w / 2, y, p.w * 0.55, 60, 0.3);
        FurnitureArt::draw(cr, p.kind, x, y - p.h, p.w, p.h, FurnitureArt::lookFor(p.kind, 1 + i % 3));
    }
    fence(horizon, snow ? Rgba::hex(0x9b6b4a) : Rgba::hex(0xffffff)).draw(cr);
    shelves.push_back({100, 3900, horizon + 330, 220});
    const double tx = rng.range(900, 1800);
    Painter::shadow(cr, tx + 650, 3420, 800, 90, 0.35);
    FurnitureArt::draw(cr, "coffeetable", tx, 2850, 1300, 600, FurnitureArt::lookFor("coffeetable", 2));
    shelves.push_back({tx + 80, tx + 1220, 2970, 300});
    areas.push_back({150, horizon + 650, 3850, 3550});
    areas.push_back({150, 450, 3850, horizon - 100});
}

std::vector<Emoji> loadEmoji(const Context& ctx) {
    std::vector<Emoji> list;
    for (const auto& e : ctx.emojiTable["emoji"]) {
        Emoji em{static_cast<char32_t>(std::stoul(e["cp"].get<std::string>(), nullptr, 16)), e["name"], {}};
        for (const auto& t : e["tags"])
            em.tags.push_back(t);
        if (ctx.emoji.has(em.cp)) list.push_back(em);
    }
    return list;
}

bool hasTag(const Emoji& e, const std::vector<std::string>& tags) {
    for (const auto& t : e.tags)
        if (std::find(tags.begin(), tags.end(), t) != tags.end()) return true;
    return false;
}

SurfacePtr renderItem(const EmojiSet& emoji, const Placed& p) {
    const int px = static_cast<int>(std::lround(p.box * itemPxPerUnit));
    const double s = p.size * itemPxPerUnit;
    Drawing shadowDrawing(Painter::newSurface(px, px));
    emoji.drawSilhouette(shadowDrawing.cr(), p.e.cp, px * 0.52, px * 0.55, s, p.rotation, 0.12, 0.08, 0.04,
                         0.45);
    const SurfacePtr shadow = shadowDrawing.finish();
    Painter::blur(shadow.get(), std::max(1, px / 40));
    Drawing picture(Painter::newSurface(px, px));
    cairo_t* cr = picture.cr();
    cairo_set_source_surface(cr, shadow.get(), 0, 0);
    cairo_paint(cr);
    emoji.draw(cr, p.e.cp, px * 0.5, px * 0.5, s, p.rotation);
    return picture.finish();
}

SurfacePtr opaqueSurface(int width, int height) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}

// The picture at half its width and height, each pixel the mean of the four it stands for: the map as
// the zoomed-out views show it, without the aliasing of skipping pixels.
SurfacePtr halved(cairo_surface_t* full) {
    cairo_surface_flush(full);
    const int w = cairo_image_surface_get_width(full) / 2, h = cairo_image_surface_get_height(full) / 2;
    SurfacePtr halfPicture(cairo_image_surface_create(cairo_image_surface_get_format(full), w, h));
    cairo_surface_t* half = halfPicture.get();
    const unsigned char* from = cairo_image_surface_get_data(full);
    unsigned char* to = cairo_image_surface_get_data(half);
    const int fromStride = cairo_image_surface_get_stride(full),
              toStride = cairo_image_surface_get_stride(half);
    for (int y = 0; y < h; ++y) {
        const unsigned char* top = from + std::ptrdiff_t(2 * y) * fromStride;
        const unsigned char* bottom = top + fromStride;
        unsigned char* row = to + std::ptrdiff_t(y) * toStride;
        for (int x = 0; x < w * 4; ++x) {
            const int a = (x / 4) * 8 + x % 4; // byte x of pixel x / 4 in the half, from pixels 2x and 2x + 1
            row[x] = static_cast<unsigned char>((top[a] + top[a + 4] + bottom[a] + bottom[a + 4] + 2) / 4);
        }
    }
    cairo_surface_mark_dirty(half);
    return halfPicture;
}

// The items a level hides: mostly from the theme, some from anywhere. `used` gets their code points.
std::vector<Emoji> chooseItems(const std::vector<Emoji>& pool, const Theme& th, int number, Rng& rng,
                               std::set<char32_t>& used) {
    const int count = 12 + (number - 1) * 18 / 24;
    std::vector<Emoji> themed, other;
    for (const Emoji& e : pool)
        (hasTag(e, th.tags) ? themed : other).push_back(e);
    std::vector<Emoji> chosen;
    auto pick = [&](std::vector<Emoji>& from) {
        for (int guard = 0; guard < 200 && !from.empty(); ++guard) {
            const Emoji& e = from[rng.between(0, static_cast<int>(from.size()) - 1)];
            if (used.insert(e.cp).second) {
                chosen.push_back(e);
                return;
            }
        }
    };
    while (static_cast<int>(chosen.size()) < count) {
        if (rng.chance(0.72) && themed.size() > chosen.size() + 4)
            pick(themed);
        else
            pick(other);
    }
    return chosen;
}

// The first layout: each item somewhere clear of the others and of the bars; sizes shrink in later levels.
std::vector<Placed> placeItems(const std::vector<Emoji>& chosen, int number, Rng& rng) {
    const double t = (number - 1) / 24.0;
    const double minBox = 230 - 80 * t, maxBox = 320 - 70 * t;
    std::vector<Placed> items;
    for (const Emoji& e : chosen) {
        double box = rng.range(minBox, maxBox);
        const double rot = rng.range(-20, 20);
        for (int attempt = 0; attempt < 2000; ++attempt) {
            if (attempt % 400 == 399) box = std::max(150.0, box * 0.9);
            const double cx = rng.range(box / 2 + 40, mapSize - box / 2 - 40);
            const double cy = rng.range(400 + box / 2 + 20, 3600 - box / 2 - 20);
            bool ok = true;
            for (const Placed& o : items)
                if (overlaps(o, cx, cy, box, 50)) ok = false;
            if (!ok) continue;
            const double r = rot * M_PI / 180;
            items.push_back(
                {e, cx, cy, box, box / (std::abs(std::cos(r)) + std::abs(std::sin(r))) * 0.94, rot});
            break;
        }
    }
    return items;
}

// Replays hide the same items elsewhere: each alternative layout puts every item far from where any
// earlier layout has it, clear of the other items and of the bars, as the first layout does.
std::vector<std::vector<Placed>> layoutsFor(const std::vector<Placed>& items, const std::string& name) {
    std::vector<std::vector<Placed>> layouts{items};
    for (int k = 1; k <= replayLayouts; ++k) {
        Rng lr(Rng::hash(name + "/layout" + std::to_string(k)));
        std::vector<Placed> alt;
        for (size_t i = 0; i < items.size(); ++i) {
            Placed p = items[i];
            double move = minReplayMove;
            for (int attempt = 0; attempt < 6000; ++attempt) {
                if (attempt % 1000 == 999) move *= 0.7;
                const double cx = lr.range(p.box / 2 + 40, mapSize - p.box / 2 - 40);
                const double cy = lr.range(400 + p.box / 2 + 20, 3600 - p.box / 2 - 20);
                bool ok = true;
                for (const Placed& o : alt)
                    if (overlaps(o, cx, cy, p.box, 50)) ok = false;
                for (const auto& earlier : layouts)
                    if (std::hypot(earlier[i].cx - cx, earlier[i].cy - cy) < move) ok = false;
                if (!ok) continue;
                p.cx = cx;
                p.cy = cy;
                alt.push_back(p);
                break;
            }
            if (alt.size() != i + 1) break;
        }
        if (alt.size() == items.size()) layouts.push_back(std::move(alt));
    }
    return layouts;
}

// The room or the outdoors, with the shelves and areas decoys rest on in map units. Every other level is
// drawn mirrored, so the door and windows change sides.
void drawScene(cairo_t* cr, const Theme& th, bool mirrored, Rng& rng, std::vector<Shelf>& shelves,
               std::vector<Area>& areas) {
    cairo_save(cr);
    if (mirrored) {
        cairo_translate(cr, mapSize, 0);
        cairo_scale(cr, -1, 1);
    }
    if (th.indoor)
        drawIndoor(cr, th, rng, shelves, areas);
    else
        drawOutdoor(cr, th, rng, shelves, areas);
    cairo_restore(cr);
    if (!mirrored) return;
    for (Shelf& sh : shelves) {
        const double x0 = mapSize - sh.x1, x1 = mapSize - sh.x0;
        sh.x0 = x0;
        sh.x1 = x1;
    }
    for (Area& a : areas) {
        const double x0 = mapSize - a.x1, x1 = mapSize - a.x0;
        a.x0 = x0;
        a.x1 = x1;
    }
}

// Random draws that were once arguments of one call are named, in the order the first builds took them (the
// last argument first), so a map keeps its bytes whatever order a compiler gives arguments.

// Decoys: never an emoji of a hidden item; they may touch items but never sit right under one, in any
// layout, so a replay moves an item to a place no decoy covers either.
class Decoys {
public:
    Decoys(const Context& context, cairo_t* target, Rng& random, const std::vector<Emoji>& pool,
           const std::set<char32_t>& used, const Theme& th, const std::vector<std::vector<Placed>>& all,
           LevelBuilder::Plan* record)
        : ctx(context), cr(target), rng(random), layouts(all), plan(record) {
        for (const Emoji& e : pool)
            if (!used.count(e.cp)) candidates.push_back(e);
        for (const Emoji& e : candidates)
            if (hasTag(e, th.tags)) themed.push_back(e);
        themedShare = std::min(0.6, static_cast<double>(themed.size()) / 60.0);
    }
    // standing on shelves and tables
    void onShelves(const std::vector<Shelf>& shelves) {
        for (const Shelf& s : shelves) {
            double x = s.x0;
            while (x < s.x1) {
                const double size = rng.range(140, s.maxSize);
                if (x + size > s.x1 + 40) break;
                const double cx = x + size / 2, cy = s.y - size * 0.45;
                if (allowed(cx, cy, size)) {
                    const double rotation = rng.range(-8, 8);
                    draw(pick(), cx, cy, size, rotation);
                }
                x += size * rng.range(0.75, 1.05);
            }
        }
    }
    // clutter around every place of a hidden item, so none sits alone on a bare wall
    void aroundItems() {
        std::vector<Placed> places;
        for (const auto& layout : layouts)
            places.insert(places.end(), layout.begin(), layout.end());
        for (const Placed& p : places) {
            const int around = 2 + rng.between(0, 1);
            for (int k = 0; k < around; ++k) {
                const double size = rng.range(150, 300);
                const double angle = rng.range(0, 2 * M_PI);
                const double dist = (p.box + size) * rng.range(0.32, 0.44);
                const double cx = p.cx + std::cos(angle) * dist, cy = p.cy + std::sin(angle) * dist;
                if (cx < 100 || cx > mapSize - 100 || cy < 300 || cy > 3700 || !allowed(cx, cy, size))
                    continue;
                const double rotation = rng.range(-25, 25);
                draw(pick(), cx, cy, size, rotation);
            }
        }
    }
    // scattered across floor and walls, every third one on the wall area
    void scattered(const std::vector<Area>& areas, int count) {
        for (int i = 0; i < count; ++i) {
            const Area& a = areas[i % 3 == 2 ? 1 : 0];
            const double size = rng.range(130, 360);
            const double cx = rng.range(a.x0, a.x1), cy = rng.range(a.y0, a.y1);
            if (!allowed(cx, cy, size)) continue;
            const double rotation = rng.range(-28, 28);
            draw(pick(), cx, cy, size, rotation);
        }
    }

private:
    bool allowed(double cx, double cy, double size) const {
        for (const auto& layout : layouts)
            for (const Placed& p : layout)
                if (std::hypot(p.cx - cx, p.cy - cy) < (p.box + size) * 0.3) return false;
        return true;
    }
    // themed as often as the theme has pictures for; of three candidates the least used, so few repeat
    const Emoji& pick() {
        const Emoji* best = nullptr;
        for (int k = 0; k < 3; ++k) {
            const bool fromTheme = !themed.empty() && rng.chance(themedShare);
            const std::vector<Emoji>& from = fromTheme ? themed : candidates;
            const Emoji& e = from[rng.between(0, static_cast<int>(from.size()) - 1)];
            if (!best || uses[e.cp] < uses[best->cp]) best = &e;
        }
        ++uses[best->cp];
        return *best;
    }
    void draw(const Emoji& e, double cx, double cy, double size, double rot) {
        if (plan) plan->decoys.push_back({e.cp, cx, cy, size});
        ctx.emoji.drawSilhouette(cr, e.cp, cx + size * 0.04, cy + size * 0.06, size, rot, 0.12, 0.08, 0.04,
                                 0.25);
        ctx.emoji.draw(cr, e.cp, cx, cy, size, rot);
    }

    const Context& ctx;
    cairo_t* cr;
    Rng& rng;
    const std::vector<std::vector<Placed>>& layouts;
    LevelBuilder::Plan* plan;
    std::vector<Emoji> candidates, themed;
    double themedShare = 0;
    std::map<char32_t, int> uses;
};

// The level package: the level file with every layout, the map at full and half size, the items' pictures
// (returned, in find order). Written to the server folder, and among the packaged resources for the first
// levels.
std::vector<SurfacePtr> writePackage(const Context& ctx, const LevelBuilder::Level& level,
                                     const std::vector<std::vector<Placed>>& layouts, cairo_surface_t* map) {
    const std::string dir = "Assets/Game1/Resources/" + level.name + "/";
    ZipWriter zip;
    ordered_json doc;
    doc["skeleton"] = {{"images", "./"}, {"width", mapSize}, {"height", mapSize}};
    // "default" is the first layout; "layout1", "layout2" the replays', the same items in the same order
    for (size_t k = 0; k < layouts.size(); ++k) {
        ordered_json groups = ordered_json::object();
        groups["map"]["background"] = {
            {"x", mapSize / 2}, {"y", mapSize / 2}, {"width", mapSize}, {"height", mapSize}};
        for (size_t i = 0; i < layouts[k].size(); ++i) {
            const Placed& p = layouts[k][i];
            const std::string group = "items" + std::to_string(i / 10 + 1);
            // centre of the picture, y up from the bottom edge of the map
            groups[group][p.e.name] = {{"x", std::lround(p.cx)},
                                       {"y", std::lround(mapSize - p.cy)},
                                       {"width", std::lround(p.box)},
                                       {"height", std::lround(p.box)}};
        }
        doc["skins"][k == 0 ? std::string("default") : "layout" + std::to_string(k)] = groups;
    }
    zip.add(dir + level.name + ".json", doc.dump(1) + "\n");
    // JPEG where smaller: the map is opaque, and its decode is the longest of the level's.
    auto [mapBytes, mapExtension] = FileOut::encodePicture(map);
    zip.add(dir + "background" + mapExtension, mapBytes);
    auto [halfBytes, halfExtension] = FileOut::encodePicture(halved(map).get());
    zip.add(dir + "background_half" + halfExtension, halfBytes);
    std::vector<SurfacePtr> itemPictures;
    for (const Placed& p : layouts.front()) {
        itemPictures.push_back(renderItem(ctx.emoji, p));
        zip.add(dir + p.e.name + ".png", FileOut::encodePng(itemPictures.back().get()));
    }
    const std::string packageBytes = zip.finish();
    ctx.out.writeBytes("server/resource/inookfind/test/Android/" + level.name, packageBytes);
    // The first levels also ship with the game: a fresh install with no network still plays them.
    if (level.number <= packagedLevels)
        ctx.out.writeBytes("packaged/Levels/" + level.name + ".zip", packageBytes);
    return itemPictures;
}

// How the contact picture marks each layout's places: the first layout's with the items' pictures in red,
// the replays' in blue (layout 1) and green (layout 2).
struct LayoutMark {
    Rgba edge;
    double line;
    double numberSize;
    Rgba numberOutline;
    double outlineWidth;
};
const std::vector<LayoutMark>& layoutMarks() {
    static const std::vector<LayoutMark> marks = {
        {Rgba::hex(0xff2d55, 0.9), 2.5, 13, Rgba::hex(0xff2d55), 4},
        {Rgba::hex(0x3a86ff, 0.9), 2, 11, Rgba::hex(0x3a86ff, 0.9), 3},
        {Rgba::hex(0x2ec45a, 0.9), 2, 11, Rgba::hex(0x2ec45a, 0.9), 3},
    };
    return marks;
}

// The contact picture: the map as the player sees it, items outlined and numbered in find order in every
// layout, and the item bar below.
SurfacePtr drawContact(const Context& ctx, const LevelBuilder::Level& level,
                       const std::vector<std::vector<Placed>>& layouts, cairo_surface_t* map,
                       const std::vector<SurfacePtr>& itemPictures) {
    const int cs = 1024;
    Drawing contact(opaqueSurface(cs, cs + 300));
    cairo_t* cr = contact.cr();
    Painter::set(cr, Rgba::hex(0x24262b));
    cairo_paint(cr);
    cairo_save(cr);
    cairo_scale(cr, static_cast<double>(cs) / mapPixels, static_cast<double>(cs) / mapPixels);
    cairo_set_source_surface(cr, map, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    const double k = cs / mapSize;
    for (size_t n = 0; n < layouts.size(); ++n) {
        const LayoutMark& mark = layoutMarks()[n];
        for (size_t i = 0; i < layouts[n].size(); ++i) {
            const Placed& p = layouts[n][i];
            if (n == 0) {
                const double w = cairo_image_surface_get_width(itemPictures[i].get());
                cairo_save(cr);
                cairo_translate(cr, (p.cx - p.box / 2) * k, (p.cy - p.box / 2) * k);
                cairo_scale(cr, p.box * k / w, p.box * k / w);
                cairo_set_source_surface(cr, itemPictures[i].get(), 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_rectangle(cr, (p.cx - p.box / 2) * k, (p.cy - p.box / 2) * k, p.box * k, p.box * k);
            Painter::set(cr, mark.edge);
            cairo_set_line_width(cr, mark.line);
            cairo_stroke(cr);
            Painter::text(cr, ctx.fonts, std::to_string(i + 1), (p.cx - p.box / 2) * k + 9,
                          (p.cy - p.box / 2) * k + 9, mark.numberSize, Rgba::hex(0xffffff), true,
                          mark.numberOutline, mark.outlineWidth);
        }
    }
    // UI bands the bars cover
    const std::vector<Placed>& items = layouts.front();
    Painter::set(cr, Rgba{0, 0, 0, 0.25});
    cairo_rectangle(cr, 0, 0, cs, cs * 0.1);
    cairo_rectangle(cr, 0, cs * 0.9, cs, cs * 0.1);
    cairo_fill(cr);
    Painter::text(cr, ctx.fonts, level.name + "  (" + std::to_string(items.size()) + " items)", cs / 2.0,
                  cs + 26, 24, Rgba::hex(0xffffff));
    // the item bar: every hidden item's picture in find order
    const int per = 15;
    for (size_t i = 0; i < itemPictures.size(); ++i) {
        const double cell = cs / static_cast<double>(per);
        const std::size_t row = i / per, column = i % per;
        const double x = double(column) * cell, y = cs + 56 + double(row) * (cell + 30);
        Painter::roundedRect(cr, x + 3, y, cell - 6, cell - 6, 8);
        Painter::set(cr, Rgba::hex(0xf5efe4));
        cairo_fill(cr);
        const double w = cairo_image_surface_get_width(itemPictures[i].get());
        cairo_save(cr);
        cairo_translate(cr, x + 6, y + 3);
        cairo_scale(cr, (cell - 12) / w, (cell - 12) / w);
        cairo_set_source_surface(cr, itemPictures[i].get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        Painter::text(cr, ctx.fonts, items[i].e.name, x + cell / 2, y + cell + 6, 10, Rgba::hex(0xdddddd),
                      false);
    }
    return contact.finish();
}

} // namespace

LevelBuilder::LevelBuilder(const Context& context) : ctx(context) {
    const auto& th = themes();
    for (size_t i = 0; i < th.size(); ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "g1-%02d-%s", static_cast<int>(i + 1), th[i].name);
        all.push_back({buf, static_cast<int>(i), static_cast<int>(i + 1)});
    }
}

SurfacePtr LevelBuilder::buildLevel(const Level& level, Plan* plan) const {
    const Theme& th = themes()[level.theme];
    Rng rng(Rng::hash(level.name));
    const std::vector<Emoji> pool = loadEmoji(ctx);
    std::set<char32_t> used;
    const std::vector<Emoji> chosen = chooseItems(pool, th, level.number, rng, used);
    const std::vector<std::vector<Placed>> layouts =
        layoutsFor(placeItems(chosen, level.number, rng), level.name);
    if (plan)
        for (const auto& layout : layouts) {
            plan->layouts.emplace_back();
            for (const Placed& p : layout)
                plan->layouts.back().push_back({p.e.cp, p.cx, p.cy, p.box});
        }

    Drawing mapDrawing(opaqueSurface(mapPixels, mapPixels));
    cairo_t* cr = mapDrawing.cr();
    cairo_scale(cr, mapPixels / mapSize, mapPixels / mapSize);
    std::vector<Shelf> shelves;
    std::vector<Area> areas;
    drawScene(cr, th, level.number % 2 == 0, rng, shelves, areas);
    Decoys decoys(ctx, cr, rng, pool, used, th, layouts, plan);
    decoys.onShelves(shelves);
    decoys.aroundItems();
    decoys.scattered(areas, 90 + level.number * 4);
    // corners darker, so the eye goes to the middle
    Painter::glow(cr, 2000, 2000, 1400, 3000, {{0, {0, 0, 0, 0}}, {1, {0.1, 0.05, 0.1, 0.35}}});
    const SurfacePtr map = mapDrawing.finish();

    const std::vector<SurfacePtr> itemPictures = writePackage(ctx, level, layouts, map.get());
    SurfacePtr contactPicture = drawContact(ctx, level, layouts, map.get(), itemPictures);
    ctx.out.writePng("sheets/level_" + level.name + ".png", contactPicture.get());
    return contactPicture;
}

void LevelBuilder::writeCatalogues() const {
    ordered_json packaged = ordered_json::array(), a = ordered_json::array(), b = ordered_json::array();
    for (const Level& l : all) {
        if (l.number <= 20) packaged.push_back({{"name", l.name}});
        a.push_back({{"name", l.name}});
    }
    // variant B: the first three stay (the tutorials rely on level 1 and 2), the rest in another order
    std::vector<Level> order(all.begin(), all.end());
    Rng rng(0xB0B0);
    for (size_t i = order.size() - 1; i > 3; --i)
        std::swap(order[i], order[3 + rng.next() % (i - 2)]);
    for (const Level& l : order)
        b.push_back({{"name", l.name}});
    ctx.out.writeJson("packaged/Config/levelJsonChina.json", packaged);
    ctx.out.writeJson("server/resource/file/nookfind/seekrow_level_1.0a.json", a);
    ctx.out.writeJson("server/resource/file/nookfind/seekrow_level_1.0b.json", b);
}

void LevelBuilder::writeStartupPackage() const {
    // The splash only checks that this package arrives; it holds a tiny level in the usual shape.
    const std::string name = "g1-00-001aaaa";
    const std::string dir = "Assets/Game1/Resources/" + name + "/";
    ZipWriter zip;
    ordered_json doc;
    doc["skins"]["default"]["map"]["background"] = {{"x", 128}, {"y", 128}, {"width", 256}, {"height", 256}};
    zip.add(dir + name + ".json", doc.dump(1) + "\n");
    Drawing picture(Painter::newSurface(256, 256));
    cairo_t* cr = picture.cr();
    Painter::roundedRect(cr, 8, 8, 240, 240, 40);
    Painter::gradientV(cr, 8, 248, Rgba::hex(0xffd1dc), Rgba::hex(0xff9fb5));
    cairo_fill(cr);
    ctx.emoji.draw(cr, 0x1F3E0, 128, 128, 150, 0);
    zip.add(dir + "background.png", FileOut::encodePng(picture.finish().get()));
    ctx.out.writeBytes("server/resource/inookfind/test/Android/" + name, zip.finish());
}

void LevelBuilder::writeSheets(const std::vector<SurfacePtr>& contacts) const {
    // overview of every map, 5 per row
    const int thumb = 400, cols = 5;
    const int rows = (static_cast<int>(contacts.size()) + cols - 1) / cols;
    Drawing sheet(opaqueSurface(cols * (thumb + 10) + 10, rows * (thumb + 50) + 10));
    cairo_t* cr = sheet.cr();
    Painter::set(cr, Rgba::hex(0x24262b));
    cairo_paint(cr);
    for (size_t i = 0; i < contacts.size(); ++i) {
        const std::size_t row = i / cols, column = i % cols;
        const double x = double(10 + column * (thumb + 10)), y = double(10 + row * (thumb + 50));
        cairo_save(cr);
        cairo_rectangle(cr, x, y, thumb, thumb);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, thumb / 1024.0, thumb / 1024.0);
        cairo_set_source_surface(cr, contacts[i].get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        Painter::text(cr, ctx.fonts, all[i].name, x + thumb / 2.0, y + thumb + 22, 20, Rgba::hex(0xffffff));
    }
    ctx.out.writePng("sheets/levels.png", sheet.finish().get());

    // every item picture of every level, one row per level
    Drawing items(opaqueSurface(1234, static_cast<int>(contacts.size()) * 210 + 10));
    cr = items.cr();
    Painter::set(cr, Rgba::hex(0x24262b));
    cairo_paint(cr);
    for (size_t i = 0; i < contacts.size(); ++i) {
        // the item bar part of each contact picture
        cairo_save(cr);
        Painter::text(cr, ctx.fonts, all[i].name, 100, 5 + i * 210.0 + 100, 18, Rgba::hex(0xffffff));
        cairo_rectangle(cr, 205, 5 + i * 210.0, 1024, 206);
        cairo_clip(cr);
        cairo_translate(cr, 205, 5 + i * 210.0 - 1024 - 52);
        cairo_set_source_surface(cr, contacts[i].get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    ctx.out.writePng("sheets/items.png", items.finish().get());
}

} // namespace artgen

/*
 * Turns an alpha mask into closed polygons. Each solid cell first records the sides that face
 * empty cells as directed edges on a lattice of cell corners; the edges are then walked into
 * loops, consumed on the way, and reduced to fewer corners. Because the solid side is kept on the
 * left, outer loops and holes come out with opposite winding. Sprites take the same path after
 * their alpha is copied out bottom row first, and the result is moved to the pivot and scaled to
 * local units.
 */
#include "platform/physics/OutlineTracer.h"

#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Lattice directions, counter-clockwise: right, up, left, down.
constexpr int kDx[4] = {1, 0, -1, 0};
// The index doubles as the bit number in the edge table; adding 1 modulo 4 turns left and adding 3
// turns right.
constexpr int kDy[4] = {0, 1, 0, -1};

// Projects p onto the line and clamps to the segment, so beyond an end the distance is to that
// end. A segment of almost no length is treated as a point, which avoids dividing by zero.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    if (len2 < 1e-12f) return (p - a).length();
    float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

// Marks the points to keep strictly between first and last; the caller has already marked the
// ends. Each split lies inside the range, so the recursion shrinks until nothing exceeds the
// tolerance.
void simplifyRange(const std::vector<Vec2>& pts, size_t first, size_t last, float tolerance,
                   std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float best = -1;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        // last may equal the point count, which stands for point 0 and closes the path.
        float d = distanceToSegment(pts[i], pts[first], pts[last % pts.size()]);
        if (d > best) {
            best = d;
            index = i;
        }
    }
    if (best <= tolerance) return;
    keep[index] = true;
    simplifyRange(pts, first, index, tolerance, keep);
    simplifyRange(pts, index, last, tolerance, keep);
}

// Douglas-Peucker on a closed path, split at the corner farthest from the first.
std::vector<Vec2> simplifyClosed(const std::vector<Vec2>& pts, float tolerance) {
    size_t n = pts.size();
    if (n <= 3) return pts;
    // A closed path has no natural ends, so point 0 and the point farthest from it serve as the
    // fixed ends of two open halves.
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < n; ++i)
        if (float d = (pts[i] - pts[0]).length(); d > best) {
            best = d;
            far = i;
        }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    simplifyRange(pts, 0, far, tolerance, keep);
    simplifyRange(pts, far, n, tolerance, keep);
    std::vector<Vec2> out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}
} // namespace

// Shoelace sum over each edge, in double to limit rounding. The unit square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and gives 1; reversed it gives -1, and an empty path gives 0.
float OutlineTracer::signedArea(const std::vector<Vec2>& path) {
    double area = 0;
    for (size_t i = 0, n = path.size(), j = n - 1; i < n; j = i++)
        area += double(path[j].x) * path[i].y - double(path[i].x) * path[j].y;
    return float(area / 2);
}

std::vector<std::vector<Vec2>> OutlineTracer::trace(std::span<const uint8_t> alpha, int width, int height,
                                                    const Options& options) {
    std::vector<std::vector<Vec2>> paths;
    if (width <= 0 || height <= 0 || alpha.size() < size_t(width) * size_t(height)) return paths;
    // The default 0.1 gives 25.5, floored to 25, so alpha 26 is solid and 25 is not.
    int threshold = int(std::floor(std::clamp(options.alphaThreshold, 0.0f, 1.0f) * 255.0f));
    // Cells outside the mask count as empty, so shapes touching the border still get closed
    // outlines.
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width &&
               y<height&& int(alpha[size_t(y) * size_t(width) + size_t(x)])> threshold;
    };
    int vw = width + 1;
    // Outgoing boundary edges per lattice vertex, one bit per direction; the solid side is on the left.
    std::vector<uint8_t> out(size_t(vw) * size_t(height + 1), 0);
    auto vertex = [vw](int x, int y) { return size_t(y) * size_t(vw) + size_t(x); };
    size_t edges = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!solid(x, y)) continue;
            // A side shared by two solid cells is never recorded. A lone cell at (0,0) records
            // right at (0,0), up at (1,0), left at (1,1) and down at (0,1), which chain into one
            // loop.
            if (!solid(x, y - 1)) out[vertex(x, y)] |= 1 << 0, ++edges;
            if (!solid(x + 1, y)) out[vertex(x + 1, y)] |= 1 << 1, ++edges;
            if (!solid(x, y + 1)) out[vertex(x + 1, y + 1)] |= 1 << 2, ++edges;
            if (!solid(x - 1, y)) out[vertex(x, y + 1)] |= 1 << 3, ++edges;
        }
    if (edges == 0) return paths;

    for (int sy = 0; sy <= height; ++sy)
        for (int sx = 0; sx <= width; ++sx) {
            // Two pixels meeting at a corner give that vertex two outgoing edges, so it can start
            // more than one loop.
            while (out[vertex(sx, sy)]) {
                int dir = 0;
                while (!(out[vertex(sx, sy)] & (1 << dir)))
                    ++dir;
                std::vector<Vec2> corners;
                int x = sx, y = sy;
                int prevDir = -1;
                const int firstDir = dir;
                while (true) {
                    // Clearing the edge as it is walked means no edge is used twice, which also
                    // ends the outer loops.
                    out[vertex(x, y)] &= uint8_t(~(1 << dir));
                    if (dir != prevDir) corners.push_back({float(x), float(y)});
                    prevDir = dir;
                    x += kDx[dir];
                    y += kDy[dir];
                    if (x == sx && y == sy) break;
                    // Left turn first keeps pixels that meet at a corner apart.
                    uint8_t bits = out[vertex(x, y)];
                    int next = -1;
                    for (int turn : {1, 0, 3})
                        if (bits & (1 << ((dir + turn) % 4))) {
                            next = (dir + turn) % 4;
                            break;
                        }
                    if (next < 0) break; // cannot happen on a closed boundary; defends against a torn one
                    dir = next;
                }
                // The start point is no corner when the loop comes back into it straight.
                if (corners.size() > 1 && prevDir == firstDir) corners.erase(corners.begin());
                // Holes have negative area, hence the absolute value. The loop's edges are already
                // cleared, so skipping it cannot bring it up again.
                if (std::fabs(signedArea(corners)) < options.minAreaPixels) continue;
                float tolerance = std::max(options.tolerancePixels, 0.0f);
                std::vector<Vec2> simple = simplifyClosed(corners, tolerance);
                int cap = std::max(options.maxVerticesPerPath, 3);
                // Every retry starts from the full corners, so errors do not pile up from pass to
                // pass. From 1 the tolerance goes to 1.5, then 2.25; from 0 it starts at 0.5. The
                // guard stops after 32 tries.
                for (int guard = 0; int(simple.size()) > cap && guard < 32; ++guard) {
                    tolerance = tolerance > 0 ? tolerance * 1.5f : 0.5f;
                    simple = simplifyClosed(corners, tolerance);
                }
                // A large tolerance can leave just the two fixed points, which enclose no area.
                if (simple.size() >= 3) paths.push_back(std::move(simple));
            }
        }
    return paths;
}

std::vector<std::vector<Vec2>> OutlineTracer::traceSprite(const Sprite& sprite, const Options& options) {
    // The stored outline holds for the default options alone; other options need a fresh trace.
    if (sprite.outline() && options == Options{}) return *sprite.outline();
    const auto& texture = sprite.texture();
    if (!texture || texture->isEmpty()) return {};
    const SDL_Surface* s = texture->pixels();
    Rect r = sprite.rect();
    int x0 = std::max(0, int(std::lround(r.x))), w = int(std::lround(r.width));
    int yBottom = std::max(0, int(std::lround(r.y))), h = int(std::lround(r.height));
    // Trims the rectangle to the surface, since reading past its right or top edge would leave the
    // pixel data.
    w = std::min(w, s->w - x0);
    h = std::min(h, s->h - yBottom);
    if (w <= 0 || h <= 0) return {};
    // The surface is ARGB8888 with rows from the top; the sprite rect counts rows from the bottom.
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    const auto* bytes = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        // With a surface 100 rows high and yBottom 10, y 0 reads row 89.
        int row = s->h - 1 - (yBottom + y);
        // Rows are stepped by pitch in bytes, because a surface row may be padded beyond its
        // pixels.
        const auto* px = reinterpret_cast<const uint32_t*>(bytes + size_t(row) * size_t(s->pitch));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = uint8_t(px[x0 + x] >> 24);
    }
    auto paths = trace(alpha, w, h, options);
    // The pivot is a fraction of the size. At width 100, pivot 0.5 and 100 pixels per unit, x 100
    // becomes 0.5.
    Vec2 pivot{sprite.pivot().x * float(w), sprite.pivot().y * float(h)};
    float ppu = sprite.pixelsPerUnit();
    for (auto& path : paths)
        for (auto& p : path)
            p = (p - pivot) / ppu;
    return paths;
}

} // namespace engine

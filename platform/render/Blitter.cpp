#include "platform/render/Blitter.h"

#include "platform/render/BlitterKernels.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// The colour a copy is multiplied by, one factor a channel (0..255), in the pixels' byte order.
struct Modulation {
    std::uint32_t factor[4]; // blue, green, red, alpha
    explicit Modulation(SDL_Color c) : factor{c.b, c.g, c.r, c.a} {}
    bool isNone() const {
        return factor[0] == 255 && factor[1] == 255 && factor[2] == 255 && factor[3] == 255;
    }
};

// The widest kernels this processor runs.
const BlitterRows& rows() {
    static const BlitterRows* const chosen = [] {
#if defined(__GNUC__) && defined(__x86_64__)
        if (__builtin_cpu_supports("avx2"))
            if (const BlitterRows* wide = avx2BlitterRows()) return wide;
#endif
        static const BlitterRows plain = rowsOf<Widest>();
        return &plain;
    }();
    return *chosen;
}

enum class Kernel : std::uint8_t { Copy, Modulate, BlendPlain, BlendGeneral, BlendModulated };

void runKernel(Kernel kernel, std::uint32_t* d, const std::uint32_t* s, int n, const Modulation& m) {
    switch (kernel) {
    case Kernel::Copy:
        std::memcpy(d, s, std::size_t(n) * sizeof(std::uint32_t));
        return;
    case Kernel::Modulate:
        rows().modulate(d, s, n, m.factor);
        return;
    case Kernel::BlendPlain:
        rows().blendPlain(d, s, n);
        return;
    case Kernel::BlendGeneral:
        rows().blendGeneral(d, s, n, m.factor);
        return;
    case Kernel::BlendModulated:
        rows().blendModulated(d, s, n, m.factor);
        return;
    }
}

// The end of the run of blocks from first on that hold the same as first, at most end.
int sameRunEnd(const std::uint8_t* coverage, int first, int end) {
    const std::uint8_t kind = coverage[first];
    int b = first + 1;
#if defined(__SSE2__)
    const __m128i same = _mm_set1_epi8(char(kind));
    for (; b + 16 <= end; b += 16) {
        const int equal = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + b)), same));
        if (equal != 0xFFFF) return b + std::countr_zero(unsigned(~equal));
    }
#endif
    while (b < end && coverage[b] == kind)
        ++b;
    return b;
}

// One row of a blend, source column x0 on: the coverage map's transparent runs skipped, its opaque runs
// copied (or only modulated), the rest blended.
void blendRow(Kernel kernel, std::uint32_t* d, const std::uint32_t* s, int n, const std::uint8_t* coverage,
              int x0, const Modulation& m) {
    if (!coverage) {
        runKernel(kernel, d, s, n, m);
        return;
    }
    const Kernel opaqueRun = kernel != Kernel::BlendModulated ? Kernel::Copy
                             : m.factor[3] == 255             ? Kernel::Modulate
                                                              : kernel;
    constexpr int block = Blitter::blockPixels;
    const int endBlock = (x0 + n - 1) / block + 1;
    for (int b = x0 / block; b < endBlock;) {
        const int e = sameRunEnd(coverage, b, endBlock);
        const int i0 = std::max(b * block - x0, 0), i1 = std::min(e * block - x0, n);
        if (coverage[b] == Blitter::Opaque)
            runKernel(opaqueRun, d + i0, s + i0, i1 - i0, m);
        else if (coverage[b] == Blitter::Mixed)
            runKernel(kernel, d + i0, s + i0, i1 - i0, m);
        b = e;
    }
}

// d[x] = s[columns[x]], four at a time so the loads overlap.
void gatherRow(std::uint32_t* d, const std::uint32_t* s, const int* columns, int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const std::uint32_t a = s[columns[x]], b = s[columns[x + 1]], c = s[columns[x + 2]],
                            e = s[columns[x + 3]];
        d[x] = a;
        d[x + 1] = b;
        d[x + 2] = c;
        d[x + 3] = e;
    }
    for (; x < n; ++x)
        d[x] = s[columns[x]];
}

// Short rows (a turned sparkle's, a small item's) would end in pixels blended one channel at a time. A
// blend's gathered texels are padded with clear ones up to whole groups of four, as far as the target row
// goes: a clear texel leaves its target pixel exactly as it was. Returns the length to blend.
constexpr int groupPixels = 4;
int padToGroups(Kernel kernel, std::uint32_t* texels, int n, int roomInRow) {
    if (kernel != Kernel::BlendPlain && kernel != Kernel::BlendGeneral && kernel != Kernel::BlendModulated)
        return n;
    const int padded = std::min((n + groupPixels - 1) / groupPixels * groupPixels, std::max(roomInRow, n));
    std::fill(texels + n, texels + padded, 0u);
    return padded;
}

std::uint32_t packed(SDL_Color c) {
    return (std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

} // namespace

std::vector<std::uint8_t> Blitter::coverageOf(const std::uint32_t* pixels, int pitchPixels, int width,
                                              int height) {
    const int stride = coverageStride(width);
    std::vector<std::uint8_t> map(std::size_t(stride) * std::size_t(std::max(height, 0)));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + std::ptrdiff_t(y) * pitchPixels;
        int b = 0;
#if defined(__SSE2__)
        using V = Sse2::V;
        const V alpha = Sse2::each32(alphaBits), zero = Sse2::zero();
        for (; (b + 1) * blockPixels <= width; ++b) {
            const std::uint32_t* p = row + b * blockPixels;
            const V v0 = Sse2::load(p), v1 = Sse2::load(p + 4), v2 = Sse2::load(p + 8),
                    v3 = Sse2::load(p + 12);
            const V all = Sse2::bitAnd(Sse2::bitAnd(v0, v1), Sse2::bitAnd(v2, v3));
            const V any = Sse2::bitOr(Sse2::bitOr(v0, v1), Sse2::bitOr(v2, v3));
            const bool opaque = Sse2::allSet(Sse2::equal32(Sse2::bitAnd(all, alpha), alpha));
            const bool clear = Sse2::allSet(Sse2::equal32(Sse2::bitAnd(any, alpha), zero));
            map[std::size_t(y) * std::size_t(stride) + std::size_t(b)] = opaque  ? Opaque
                                                                         : clear ? Transparent
                                                                                 : Mixed;
        }
#endif
        for (; b < stride; ++b) {
            std::uint32_t all = alphaBits, any = 0;
            for (int x = b * blockPixels, end = std::min(width, x + blockPixels); x < end; ++x) {
                all &= row[x];
                any |= row[x];
            }
            all &= alphaBits;
            any &= alphaBits;
            map[std::size_t(y) * std::size_t(stride) + std::size_t(b)] = all == alphaBits ? Opaque
                                                                         : any == 0       ? Transparent
                                                                                          : Mixed;
        }
    }
    return map;
}

bool Blitter::setTarget(SDL_Surface* surface) {
    pixels_ = nullptr;
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0 ||
        SDL_MUSTLOCK(surface) || !surface->pixels)
        return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    pixels_ = static_cast<std::uint32_t*>(surface->pixels);
    pitchPixels_ = surface->pitch / 4;
    width_ = surface->w;
    height_ = surface->h;
    setClip(nullptr);
    return true;
}

void Blitter::setClip(const SDL_Rect* clip) {
    const SDL_Rect whole{0, 0, width_, height_};
    if (!clip || !SDL_IntersectRect(clip, &whole, &clip_)) clip_ = clip ? SDL_Rect{0, 0, 0, 0} : whole;
}

bool Blitter::copy(const Picture& picture, SDL_Rect source, const SDL_Rect& destination, SDL_Color color,
                   bool blend) {
    if (!pixels_ || !picture.pixels) return false;
    // SDL clips the source rect to the picture and keeps the destination as it is.
    const SDL_Rect bounds{0, 0, picture.width, picture.height};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&source, &bounds, &source) || destination.w <= 0 || destination.h <= 0 ||
        !SDL_IntersectRect(&destination, &clip_, &visible))
        return true;
    const bool scaled = source.w != destination.w || source.h != destination.h;
    const bool insideTarget = destination.x >= 0 && destination.y >= 0 &&
                              destination.x + destination.w <= width_ &&
                              destination.y + destination.h <= height_;
    // Cut by the clip rect, SDL picks the texels of the part that shows anew.
    if (scaled && insideTarget && !SDL_RectEquals(&visible, &destination)) return false;

    const Modulation m(color);
    Kernel kernel = Kernel::Copy;
    if (!blend)
        kernel = m.isNone() ? Kernel::Copy : Kernel::Modulate;
    else if (!m.isNone())
        kernel = Kernel::BlendModulated;
    else
        // SDL scales a copy that leaves the target into a scratch picture first, then blits that plainly.
        kernel = scaled && insideTarget ? Kernel::BlendGeneral : Kernel::BlendPlain;
    // An opaque picture blends as it copies, unless its alpha is modulated.
    if (blend && picture.opaque && m.factor[3] == 255)
        kernel = kernel == Kernel::BlendModulated ? Kernel::Modulate : Kernel::Copy;
    const std::uint8_t* coverage = blend && !picture.opaque ? picture.coverage : nullptr;
    const int stride = coverageStride(picture.width);

    if (!scaled) {
        const int x0 = source.x + visible.x - destination.x;
        for (int y = visible.y; y < visible.y + visible.h; ++y) {
            const int sy = source.y + y - destination.y;
            const std::uint32_t* s = picture.pixels + std::ptrdiff_t(sy) * picture.pitchPixels + x0;
            blendRow(kernel, row(y) + visible.x, s, visible.w,
                     coverage ? coverage + std::ptrdiff_t(sy) * stride : nullptr, x0, m);
        }
        return true;
    }
    // The nearest texel as SDL steps to it: 16.16 fixed point from half a step in.
    const std::int64_t stepX = (std::int64_t(source.w) << 16) / destination.w;
    const std::int64_t stepY = (std::int64_t(source.h) << 16) / destination.h;
    columns_.resize(std::size_t(visible.w));
    gathered_.resize(std::size_t(visible.w) + groupPixels);
    int* columns = columns_.data();
    std::uint32_t* gathered = gathered_.data();
    for (int x = 0; x < visible.w; ++x)
        columns[x] = source.x + int((stepX / 2 + std::int64_t(visible.x - destination.x + x) * stepX) >> 16);
    // A row of texels is gathered once for all the target rows that show it (a picture scaled up).
    int gatheredRow = -1;
    const std::uint32_t* copiedRow = nullptr;
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        const int sy = source.y + int((stepY / 2 + std::int64_t(y - destination.y) * stepY) >> 16);
        std::uint32_t* d = row(y) + visible.x;
        if (kernel == Kernel::Copy) {
            // A plain copy gathers straight into the target, and repeats a target row it has written.
            if (sy == gatheredRow)
                std::memcpy(d, copiedRow, std::size_t(visible.w) * sizeof(std::uint32_t));
            else
                gatherRow(d, picture.pixels + std::ptrdiff_t(sy) * picture.pitchPixels, columns, visible.w);
            copiedRow = d;
        } else {
            if (sy != gatheredRow)
                gatherRow(gathered, picture.pixels + std::ptrdiff_t(sy) * picture.pitchPixels, columns,
                          visible.w);
            blendRow(kernel, d, gathered, padToGroups(kernel, gathered, visible.w, width_ - visible.x),
                     nullptr, 0, m);
        }
        gatheredRow = sy;
    }
    return true;
}

namespace {

// SDL's fixed point for triangle corners: whole pixels doubled, so pixel centres are odd.
constexpr int halfPixelBits = 1;

// Twice the signed area of a, b, c: which side of a -> b the point c is on.
int cross(SDL_Point a, SDL_Point b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixels exactly on a top or left edge are in, those on the others out.
bool isTopLeft(SDL_Point a, SDL_Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Rounding toward minus infinity, whatever the signs.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The first x >= 0 from which value + x * step >= 0 (step > 0), or the end past which it is (step < 0):
// narrows [lo, hi) to where one edge function holds.
void narrowToEdge(std::int64_t value, std::int64_t step, std::int64_t& lo, std::int64_t& hi) {
    if (step > 0)
        lo = std::max(lo, -floorDiv(value, step));
    else if (step < 0)
        hi = std::min(hi, floorDiv(value, -step) + 1);
    else if (value < 0)
        hi = lo;
}

// A step of a texel coordinate along a row, numerator / area a pixel: its whole texels and the rest.
struct TexelStep {
    std::int32_t whole, rest;
    TexelStep(std::int64_t step, std::int64_t area) {
        const std::int64_t q = floorDiv(step, area);
        whole = std::int32_t(q);
        rest = std::int32_t(step - q * area);
    }
};

// Corners farther out make SDL's edge sums overflow.
constexpr int farthestCorner = 16000;

} // namespace

bool Blitter::triangles(const Picture& picture, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount, SDL_Color color, bool blend) {
    if (!pixels_ || !picture.pixels || indexCount % 3 != 0 || vertexCount < 3) return false;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint uv = vertices[i].tex_coord;
        if (uv.x < 0 || uv.y < 0 || uv.x > 1 || uv.y > 1) return false;
    }
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    // SDL draws two triangles that make an unturned rect as a rect copy.
    auto position = [&](int k) { return vertices[k].position; };
    for (int i = 0, prev[3] = {-1, -1, -1}; i < indexCount; i += 3) {
        const int k[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        const int shared =
            int(std::count_if(prev, prev + 3, [&](int p) { return p == k[0] || p == k[1] || p == k[2]; }));
        if (shared == 2) {
            const SDL_FPoint p0 = position(k[0]), p1 = position(k[1]), p2 = position(k[2]);
            const int a = (p0.x <= p1.x && p0.y <= p1.y) ? (p0.x <= p2.x && p0.y <= p2.y ? k[0] : k[2])
                                                         : (p1.x <= p2.x && p1.y <= p2.y ? k[1] : k[2]);
            const int b = (p0.x >= p1.x && p0.y >= p1.y) ? (p0.x >= p2.x && p0.y >= p2.y ? k[0] : k[2])
                                                         : (p1.x >= p2.x && p1.y >= p2.y ? k[1] : k[2]);
            auto third = [&](const int* t) {
                return t[0] != a && t[0] != b ? t[0] : t[1] != a && t[1] != b ? t[1] : t[2];
            };
            const SDL_FPoint pa = position(a), pb = position(b);
            auto rightAngled = [&](SDL_FPoint pc) {
                return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
            };
            if (rightAngled(position(third(k))) && rightAngled(position(third(prev)))) return false;
        }
        std::copy(k, k + 3, prev);
    }

    corners_.clear();
    for (int i = 0; i < indexCount; ++i) {
        const SDL_Vertex& v = vertices[indices[i]];
        Corner c{{int(v.position.x) << halfPixelBits, int(v.position.y) << halfPixelBits},
                 {int(v.tex_coord.x * float(picture.width)), int(v.tex_coord.y * float(picture.height))}};
        if (std::abs(c.target.x) > farthestCorner || std::abs(c.target.y) > farthestCorner) return false;
        corners_.push_back(c);
    }
    for (std::size_t i = 0; i < corners_.size(); i += 3) {
        Corner* c = &corners_[i];
        // SDL interpolates up to the largest texel included, so it steps the largest back by one.
        const int maxX = std::max({c[0].source.x, c[1].source.x, c[2].source.x});
        const int maxY = std::max({c[0].source.y, c[1].source.y, c[2].source.y});
        const bool wide = maxX > std::min({c[0].source.x, c[1].source.x, c[2].source.x});
        const bool high = maxY > std::min({c[0].source.y, c[1].source.y, c[2].source.y});
        for (int k = 0; k < 3; ++k) {
            if (wide && c[k].source.x == maxX) --c[k].source.x;
            if (high && c[k].source.y == maxY) --c[k].source.y;
            if (c[k].source.x < 0 || c[k].source.y < 0 || c[k].source.x >= picture.width ||
                c[k].source.y >= picture.height)
                return false;
        }
        const std::int64_t area =
            std::abs(std::int64_t(cross(c[0].target, c[1].target, c[2].target.x, c[2].target.y)));
        if (area * std::max(picture.width, picture.height) > std::numeric_limits<int>::max()) return false;
    }
    for (std::size_t i = 0; i < corners_.size(); i += 3)
        triangle(picture, corners_[i], corners_[i + 1], corners_[i + 2], color, blend);
    return true;
}

void Blitter::triangle(const Picture& picture, Corner c0, Corner c1, Corner c2, SDL_Color color, bool blend) {
    const SDL_Point d0 = c0.target, d1 = c1.target, d2 = c2.target;
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    const SDL_Rect bounds{minX >> halfPixelBits, minY >> halfPixelBits, (maxX - minX) >> halfPixelBits,
                          (maxY - minY) >> halfPixelBits};
    SDL_Rect rect;
    if (!SDL_IntersectRect(&bounds, &clip_, &rect)) return;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Each edge function's step a pixel right and a row down, and its value at the first pixel's centre.
    const std::int64_t stepX[3] = {std::int64_t(sign) * ((d1.y - d2.y) << halfPixelBits),
                                   std::int64_t(sign) * ((d2.y - d0.y) << halfPixelBits),
                                   std::int64_t(sign) * ((d0.y - d1.y) << halfPixelBits)};
    const std::int64_t stepY[3] = {std::int64_t(sign) * ((d2.x - d1.x) << halfPixelBits),
                                   std::int64_t(sign) * ((d0.x - d2.x) << halfPixelBits),
                                   std::int64_t(sign) * ((d1.x - d0.x) << halfPixelBits)};
    const int px = (rect.x << halfPixelBits) + (1 << halfPixelBits) / 2;
    const int py = (rect.y << halfPixelBits) + (1 << halfPixelBits) / 2;
    std::int64_t edge[3] = {std::int64_t(sign) * cross(d1, d2, px, py),
                            std::int64_t(sign) * cross(d2, d0, px, py),
                            std::int64_t(sign) * cross(d0, d1, px, py)};
    const std::int64_t bias[3] = {isTopLeft(d1, d2, clockwise) ? 0 : -1,
                                  isTopLeft(d2, d0, clockwise) ? 0 : -1,
                                  isTopLeft(d0, d1, clockwise) ? 0 : -1};
    const SDL_Point s0 = c0.source, s1 = c1.source, s2 = c2.source;
    const std::int64_t s20x = s0.x - s2.x, s21x = s1.x - s2.x, s20y = s0.y - s2.y, s21y = s1.y - s2.y;
    // Each pixel's texel is numerator / area, the numerators linear along a row; they are stepped as whole
    // texels and a remainder, without a division a pixel.
    const TexelStep stepU(stepX[0] * s20x + stepX[1] * s21x, area),
        stepV(stepX[0] * s20y + stepX[1] * s21y, area);
    const std::ptrdiff_t pitch = picture.pitchPixels;
    const std::ptrdiff_t wholeStep = stepU.whole + std::ptrdiff_t(stepV.whole) * pitch;

    const Modulation m(color);
    const Kernel kernel = blend ? (m.isNone() ? Kernel::BlendGeneral : Kernel::BlendModulated)
                                : (m.isNone() ? Kernel::Copy : Kernel::Modulate);
    gathered_.resize(std::size_t(rect.w) + groupPixels);
    for (int y = 0; y < rect.h; ++y) {
        std::int64_t lo = 0, hi = rect.w;
        for (int e = 0; e < 3 && lo < hi; ++e)
            narrowToEdge(edge[e] + bias[e], stepX[e], lo, hi);
        if (lo < hi) {
            const std::int64_t w0 = edge[0] + lo * stepX[0], w1 = edge[1] + lo * stepX[1];
            // Inside the triangle the numerators are never negative.
            const std::int64_t u = w0 * s20x + w1 * s21x + std::int64_t(s2.x) * area;
            const std::int64_t v = w0 * s20y + w1 * s21y + std::int64_t(s2.y) * area;
            std::int32_t restU = std::int32_t(u % area), restV = std::int32_t(v % area);
            std::ptrdiff_t texel = std::ptrdiff_t(v / area) * pitch + std::ptrdiff_t(u / area);
            const int n = int(hi - lo);
            std::uint32_t* d = row(rect.y + y) + rect.x + lo;
            std::uint32_t* texels = kernel == Kernel::Copy ? d : gathered_.data();
            for (int x = 0; x < n; ++x) {
                texels[x] = picture.pixels[texel];
                restU += stepU.rest;
                restV += stepV.rest;
                const std::int32_t carryU = restU >= area, carryV = restV >= area;
                restU -= area & -carryU;
                restV -= area & -carryV;
                texel += wholeStep + carryU + (pitch & -std::ptrdiff_t(carryV));
            }
            if (kernel != Kernel::Copy)
                runKernel(kernel, d, texels, padToGroups(kernel, texels, n, width_ - (rect.x + int(lo))), m);
        }
        for (int e = 0; e < 3; ++e)
            edge[e] += stepY[e];
    }
}

void Blitter::fill(const SDL_Rect& rect, SDL_Color color, bool blend) {
    SDL_Rect visible;
    if (!pixels_ || !SDL_IntersectRect(&rect, &clip_, &visible)) return;
    if (blend && color.a == 0) return;
    const bool store = !blend || color.a == 255;
    const std::uint32_t pixel = packed(color);
    // A blended fill's colour premultiplied once; the target keeps rest / 255 of each pixel.
    const std::uint32_t a = color.a, rest = 255 - a;
    const std::uint32_t term[4] = {div255(color.b * a), div255(color.g * a), div255(color.r * a), a};
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        std::uint32_t* d = row(y) + visible.x;
        if (store)
            std::fill_n(d, visible.w, pixel);
        else
            rows().fillBlend(d, visible.w, term, rest);
    }
}

void Blitter::clear(SDL_Color color) {
    if (!pixels_) return;
    const std::uint32_t pixel = packed(color);
    for (int y = 0; y < height_; ++y)
        std::fill_n(row(y), width_, pixel);
}

} // namespace engine

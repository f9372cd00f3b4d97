#pragma once
// The blitter's row kernels, written once over a vector of pixels and built twice: four pixels at a time
// with SSE2 (Blitter.cpp) and eight with AVX2 (BlitterAvx2.cpp, compiled for it and taken at run time where
// the processor has it). Only the two blitter files include this. Everything in it has internal linkage,
// so the AVX2 build of a helper can never stand in for the plain one; the two meet only through the plain
// function pointers of BlitterRows.
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// One file's kernels, over plain types.
struct BlitterRows {
    // factor, term: blue, green, red, alpha (0..255), in the pixels' byte order.
    void (*blendPlain)(std::uint32_t* d, const std::uint32_t* s, int n);
    void (*blendGeneral)(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint32_t* factor);
    void (*blendModulated)(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint32_t* factor);
    void (*modulate)(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint32_t* factor);
    void (*fillBlend)(std::uint32_t* d, int n, const std::uint32_t* term, std::uint32_t rest);
};

// The AVX2 kernels, null when the build has none. Only to be called once the processor has reported AVX2.
const BlitterRows* avx2BlitterRows();

namespace {

constexpr std::uint32_t alphaBits = 0xFF000000u;

// x / 255 rounded down, exact for x up to 255 * 255.
constexpr std::uint32_t div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

// What SDL's blit of a picture with its own alpha over the target does (its MMX path, the one taken for an
// unscaled, unmodulated copy): each term shifted down on its own, full alpha copied, none left alone. The
// alpha channel blends toward 255.
std::uint32_t blendPlain(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = shift == 24 ? 255 : channel(s, shift);
        out |= (((sc * a) >> 8) + ((channel(d, shift) * (255 - a)) >> 8)) << shift;
    }
    return out;
}

std::uint32_t modulate(std::uint32_t s, const std::uint32_t* factor) {
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= div255(channel(s, i * 8) * factor[i]) << (i * 8);
    return out;
}

// What SDL's general blitter does (scaled or modulated copies, blended fills): the source premultiplied
// by its alpha and the target by the rest, each divided by 255 on its own.
std::uint32_t blendGeneral(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = shift == 24 ? 255 : channel(s, shift);
        out |= (div255(sc * a) + div255(channel(d, shift) * (255 - a))) << shift;
    }
    return out;
}

// No vector unit: the kernels run one pixel at a time.
struct NoVectors {
    static constexpr int pixels = 0;
    using Narrower = void;
};

#if defined(__SSE2__)
// Four pixels in a vector, two in each half once widened to 16-bit lanes.
struct Sse2 {
    using V = __m128i;
    static constexpr int pixels = 4;
    using Narrower = void;
    static V load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(std::uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V zero() { return _mm_setzero_si128(); }
    static V each32(std::uint32_t x) { return _mm_set1_epi32(int(x)); }
    static V each16(int x) { return _mm_set1_epi16(short(x)); }
    // Four values a pixel (blue, green, red, alpha) in the 16-bit lanes of every pixel.
    static V lanes(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
        return _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
    }
    static V bitAnd(V a, V b) { return _mm_and_si128(a, b); }
    static V bitOr(V a, V b) { return _mm_or_si128(a, b); }
    static V andNot(V mask, V b) { return _mm_andnot_si128(mask, b); }
    static V equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    static bool allSet(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static V low8(V a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
    static V high8(V a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
    static V pack(V low, V high) { return _mm_packus_epi16(low, high); }
    static V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V shiftDown8(V a) { return _mm_srli_epi16(a, 8); }
    // Each pixel's alpha (16-bit lane 3 of 4) in all four of its lanes.
    static V spreadAlpha(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
};
using Widest = Sse2;
#else
using Widest = NoVectors;
#endif

template <class Ops>
typename Ops::V div255(typename Ops::V x) {
    return Ops::shiftDown8(Ops::add16(x, Ops::add16(Ops::each16(1), Ops::shiftDown8(x))));
}
template <class Ops>
typename Ops::V select(typename Ops::V mask, typename Ops::V whereSet, typename Ops::V elsewhere) {
    return Ops::bitOr(Ops::bitAnd(mask, whereSet), Ops::andNot(mask, elsewhere));
}
template <class Ops>
typename Ops::V lanesOf(const std::uint32_t* v) {
    return Ops::lanes(v[0], v[1], v[2], v[3]);
}

template <class Ops>
void blendPlainRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
    if constexpr (Ops::pixels > 0) {
        using V = typename Ops::V;
        const V zero = Ops::zero(), alpha = Ops::each32(alphaBits), full = Ops::each16(255);
        for (; i + Ops::pixels <= n; i += Ops::pixels) {
            const V src = Ops::load(s + i);
            const V srcAlpha = Ops::bitAnd(src, alpha);
            const V opaque = Ops::equal32(srcAlpha, alpha), clear = Ops::equal32(srcAlpha, zero);
            if (Ops::allSet(clear)) continue;
            if (Ops::allSet(opaque)) {
                Ops::store(d + i, src);
                continue;
            }
            const V dst = Ops::load(d + i);
            const V toward = Ops::bitOr(src, alpha);
            const V aLow = Ops::spreadAlpha(Ops::low8(src)), aHigh = Ops::spreadAlpha(Ops::high8(src));
            const V low = Ops::add16(Ops::shiftDown8(Ops::mul16(Ops::low8(toward), aLow)),
                                     Ops::shiftDown8(Ops::mul16(Ops::low8(dst), Ops::sub16(full, aLow))));
            const V high = Ops::add16(Ops::shiftDown8(Ops::mul16(Ops::high8(toward), aHigh)),
                                      Ops::shiftDown8(Ops::mul16(Ops::high8(dst), Ops::sub16(full, aHigh))));
            Ops::store(d + i, select<Ops>(opaque, src, select<Ops>(clear, dst, Ops::pack(low, high))));
        }
    }
    if constexpr (!std::is_void_v<typename Ops::Narrower>) {
        blendPlainRow<typename Ops::Narrower>(d + i, s + i, n - i);
    } else {
        for (; i < n; ++i)
            d[i] = blendPlain(s[i], d[i]);
    }
}

// The general blend, the source first multiplied by the factors when Modulated.
template <class Ops, bool Modulated>
void blendGeneralRow(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint32_t* factor) {
    int i = 0;
    if constexpr (Ops::pixels > 0) {
        using V = typename Ops::V;
        const V zero = Ops::zero(), alpha = Ops::each32(alphaBits), full = Ops::each16(255);
        const V colourLanes = Ops::lanes(0xFFFF, 0xFFFF, 0xFFFF, 0),
                fullAlphaLanes = Ops::lanes(0, 0, 0, 255);
        const V factors = lanesOf<Ops>(factor);
        auto half = [&](V src16, V dst16) {
            if constexpr (Modulated) src16 = div255<Ops>(Ops::mul16(src16, factors));
            const V a = Ops::spreadAlpha(src16);
            const V toward = Ops::bitOr(Ops::bitAnd(src16, colourLanes), fullAlphaLanes);
            return Ops::add16(div255<Ops>(Ops::mul16(toward, a)),
                              div255<Ops>(Ops::mul16(dst16, Ops::sub16(full, a))));
        };
        for (; i + Ops::pixels <= n; i += Ops::pixels) {
            const V src = Ops::load(s + i);
            if (Ops::allSet(Ops::equal32(Ops::bitAnd(src, alpha), zero))) continue;
            const V dst = Ops::load(d + i);
            Ops::store(d + i, Ops::pack(half(Ops::low8(src), Ops::low8(dst)),
                                        half(Ops::high8(src), Ops::high8(dst))));
        }
    }
    if constexpr (!std::is_void_v<typename Ops::Narrower>) {
        blendGeneralRow<typename Ops::Narrower, Modulated>(d + i, s + i, n - i, factor);
    } else {
        for (; i < n; ++i)
            d[i] = blendGeneral(Modulated ? modulate(s[i], factor) : s[i], d[i]);
    }
}

template <class Ops>
void modulateRow(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint32_t* factor) {
    int i = 0;
    if constexpr (Ops::pixels > 0) {
        using V = typename Ops::V;
        const V factors = lanesOf<Ops>(factor);
        for (; i + Ops::pixels <= n; i += Ops::pixels) {
            const V src = Ops::load(s + i);
            Ops::store(d + i, Ops::pack(div255<Ops>(Ops::mul16(Ops::low8(src), factors)),
                                        div255<Ops>(Ops::mul16(Ops::high8(src), factors))));
        }
    }
    if constexpr (!std::is_void_v<typename Ops::Narrower>) {
        modulateRow<typename Ops::Narrower>(d + i, s + i, n - i, factor);
    } else {
        for (; i < n; ++i)
            d[i] = modulate(s[i], factor);
    }
}

// A blended fill: the colour's premultiplied terms, plus the target's share (rest / 255) of each pixel.
template <class Ops>
void fillBlendRow(std::uint32_t* d, int n, const std::uint32_t* term, std::uint32_t rest) {
    int i = 0;
    if constexpr (Ops::pixels > 0) {
        using V = typename Ops::V;
        const V terms = lanesOf<Ops>(term), keep = Ops::each16(int(rest));
        for (; i + Ops::pixels <= n; i += Ops::pixels) {
            const V dst = Ops::load(d + i);
            Ops::store(d + i, Ops::pack(Ops::add16(terms, div255<Ops>(Ops::mul16(Ops::low8(dst), keep))),
                                        Ops::add16(terms, div255<Ops>(Ops::mul16(Ops::high8(dst), keep)))));
        }
    }
    if constexpr (!std::is_void_v<typename Ops::Narrower>) {
        fillBlendRow<typename Ops::Narrower>(d + i, n - i, term, rest);
    } else {
        for (; i < n; ++i) {
            std::uint32_t out = 0;
            for (int k = 0; k < 4; ++k)
                out |= (term[k] + div255(channel(d[i], k * 8) * rest)) << (k * 8);
            d[i] = out;
        }
    }
}

template <class Ops>
BlitterRows rowsOf() {
    return {blendPlainRow<Ops>, blendGeneralRow<Ops, false>, blendGeneralRow<Ops, true>, modulateRow<Ops>,
            fillBlendRow<Ops>};
}

} // namespace
} // namespace engine

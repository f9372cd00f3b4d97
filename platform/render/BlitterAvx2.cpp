// The blitter's row kernels eight pixels at a time. This file alone is compiled for AVX2 (where the
// compiler targets x86-64); the blitter calls in only after the processor has reported AVX2, since any code
// here may use it.
#include "platform/render/BlitterKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

#if defined(__AVX2__)
// Eight pixels: the 16-bit widening, the alpha spread and the packing all work within each 128-bit half,
// so every pixel meets the same arithmetic as in the four-pixel kernels.
struct Avx2 {
    using V = __m256i;
    static constexpr int pixels = 8;
    using Narrower = Sse2;
    static V load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void store(std::uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V zero() { return _mm256_setzero_si256(); }
    static V each32(std::uint32_t x) { return _mm256_set1_epi32(int(x)); }
    static V each16(int x) { return _mm256_set1_epi16(short(x)); }
    static V lanes(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
        return _mm256_set1_epi64x(std::int64_t((std::uint64_t(a) << 48) | (std::uint64_t(r) << 32) |
                                               (std::uint64_t(g) << 16) | std::uint64_t(b)));
    }
    static V bitAnd(V a, V b) { return _mm256_and_si256(a, b); }
    static V bitOr(V a, V b) { return _mm256_or_si256(a, b); }
    static V andNot(V mask, V b) { return _mm256_andnot_si256(mask, b); }
    static V equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static bool allSet(V mask) { return _mm256_movemask_epi8(mask) == -1; }
    static V low8(V a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
    static V high8(V a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
    static V pack(V low, V high) { return _mm256_packus_epi16(low, high); }
    static V mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V shiftDown8(V a) { return _mm256_srli_epi16(a, 8); }
    static V spreadAlpha(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
};
#endif

} // namespace

const BlitterRows* avx2BlitterRows() {
#if defined(__AVX2__)
    static const BlitterRows rows = rowsOf<Avx2>();
    return &rows;
#else
    return nullptr;
#endif
}

} // namespace engine

// What packs (Pack.h) need of the target itself: how many lanes it gives them, a test of a whole
// mask at once, the lanes whose values are all finite, a gather across N rows and the packing of
// chosen lanes into memory. Per target (README.md): included from SmoothPoints.cpp's per-target
// part.
//
// A header read once for every target cannot have an include guard: its toggle lets it through
// once per target instead. HWY_TARGET_TOGGLE is defined and undefined by foreach_target.h on
// each new target, so the two definitions differ exactly when this target has not read it yet.
#if defined(VANTREL_SMOOTHING_SIMD_PACK_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_PACK_INL_H_
#undef VANTREL_SMOOTHING_SIMD_PACK_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_PACK_INL_H_
#endif

#include <cstddef>
#include <cstdint>
#include <limits>

#include <hwy/highway.h>

#include "core/smoothing/simd/Pack.h"

// Everything up to HWY_AFTER_NAMESPACE is compiled with the current target's instructions.
HWY_BEFORE_NAMESPACE();
// Each target's functions live in a namespace of their own (N_AVX2, N_AVX3, ...), so that the
// copies of one function for different targets do not collide.
namespace vantrel::smoothing_detail::HWY_NAMESPACE {
// Highway's operations for this target.
namespace hn = hwy::HWY_NAMESPACE;

// Points side by side on this target: as many doubles as its vectors hold (at least two, which
// Highway's scalar target would not), so that a new target needs no list to be extended.
constexpr int kLanes = HWY_LANES(double) < 2 ? 2 : static_cast<int>(HWY_LANES(double));

// Comparisons, lane by lane, as the scalar ones (false wherever a NaN takes part), and the
// choice by their masks: here, in the target's code, where GCC keeps them whole (Pack.h).
template <int N>
HWY_INLINE Mask<N> operator<(Pack<N> a, Pack<N> b) {
    return a.v < b.v;
}
template <int N>
HWY_INLINE Mask<N> operator<=(Pack<N> a, Pack<N> b) {
    return a.v <= b.v;
}
template <int N>
HWY_INLINE Mask<N> operator>(Pack<N> a, Pack<N> b) {
    return a.v > b.v;
}
template <int N>
HWY_INLINE Mask<N> operator>=(Pack<N> a, Pack<N> b) {
    return a.v >= b.v;
}
template <int N>
HWY_INLINE Mask<N> operator==(Pack<N> a, Pack<N> b) {
    return a.v == b.v;
}
template <int N>
HWY_INLINE Mask<N> IsNaN(Pack<N> a) {
    return a.v != a.v;
}
// The lanes where a and b have the same bits (-0 and 0 differ, a NaN can equal itself).
template <int N>
HWY_INLINE Mask<N> SameBits(Pack<N> a, Pack<N> b) {
    return (Mask<N>)a.v == (Mask<N>)b.v;
}

// a where the mask holds, b elsewhere.
template <int N>
HWY_INLINE Pack<N> Select(Mask<N> mask, Pack<N> a, Pack<N> b) {
    Pack<N> chosen;
    chosen.v = mask ? a.v : b.v;
    return chosen;
}

// A double's 64 bits as an integer, and back.
template <int N>
HWY_INLINE Mask<N> BitsOf(Pack<N> a) {
    return (Mask<N>)a.v;
}
template <int N>
HWY_INLINE Pack<N> PackOfBits(Mask<N> bits) {
    Pack<N> p;
    p.v = (typename Pack<N>::Raw)bits;
    return p;
}

// Whether no lane of the mask is set, in one test of the whole vector.
template <int N>
HWY_INLINE bool NoneSet(Mask<N> mask) {
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
    // Highway's portable targets have no vector test: they look at one lane at a time anyway.
    bool none = true;
    for (int l = 0; l < N; ++l) none &= mask[l] == 0;
    return none;
#else
    const hn::FixedTag<std::int64_t, N> d;
    const auto v = hn::Load(d, reinterpret_cast<const std::int64_t*>(&mask));
    return hn::AllTrue(d, hn::Eq(v, hn::Zero(d)));
#endif
}

// The lanes where every one of the D + 1 coefficients c is finite.
template <int D, int N>
HWY_INLINE Mask<N> FiniteLanes(const Pack<N> (&c)[D + 1]) {
    const Pack<N> inf(std::numeric_limits<double>::infinity());
    Mask<N> finite = Abs(c[0]) < inf;
    for (int j = 1; j <= D; ++j) finite &= Abs(c[j]) < inf;
    return finite;
}

// Lane l's value k of N rows (rows[l][k]) as one pack.
template <int N>
[[gnu::always_inline]] inline Pack<N> Across(const double* const (&rows)[N], std::size_t k) {
    Pack<N> p;
    for (int l = 0; l < N; ++l) p.Set(l, rows[l][k]);
    return p;
}

// Each lane's index, 0 to N - 1.
template <int N>
HWY_INLINE Mask<N> LaneIndices() {
    Mask<N> index;
    for (int l = 0; l < N; ++l) index[l] = l;
    return index;
}

// Stores the lanes of p where keep is set at out, packed in their order (out has room for N);
// returns how many. AVX-512 packs them in a register; elsewhere each lane is stored and the
// ones kept are stepped past.
template <int N>
HWY_INLINE std::size_t CompressInto(Pack<N> p, Mask<N> keep, double* out) {
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3  // every AVX-512 target
    if constexpr (N == 8) {
        const __mmask8 bits = _mm512_movepi64_mask(reinterpret_cast<__m512i>(keep));
        _mm512_storeu_pd(out, _mm512_maskz_compress_pd(bits, reinterpret_cast<__m512d>(p.v)));
        return static_cast<std::size_t>(__builtin_popcount(bits));
    }
#endif
    std::size_t n = 0;
    for (int i = 0; i < N; ++i) {
        out[n] = p[i];
        n += keep[i] & 1;
    }
    return n;
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_SIMD_PACK_INL_H_

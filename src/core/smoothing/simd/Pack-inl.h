// The operations on Pack<N> (Pack.h) that need the target's own instructions: a test of a whole
// mask at once, the lanes whose values are all finite, and a gather across N rows. Per target
// (README.md): included from SmoothPoints.cpp's per-target part.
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

// Whether no lane of bits is set, in one test of the whole vector.
template <int N>
HWY_INLINE bool NoneSet(typename Pack<N>::Bits bits) {
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
    // Highway's portable targets have no vector test: they look at one lane at a time anyway.
    bool none = true;
    for (int l = 0; l < N; ++l) none &= bits[l] == 0;
    return none;
#else
    const hn::FixedTag<std::int64_t, N> d;
    const auto v = hn::Load(d, reinterpret_cast<const std::int64_t*>(&bits));
    return hn::AllTrue(d, hn::Eq(v, hn::Zero(d)));
#endif
}

// The lanes where every one of the D + 1 coefficients c is finite, as a mask.
template <int D, int N>
HWY_INLINE typename Pack<N>::Bits FiniteLanes(const Pack<N> (&c)[D + 1]) {
    using Raw = typename Pack<N>::Raw;
    const Raw inf = Raw{} + std::numeric_limits<double>::infinity();
    typename Pack<N>::Bits finite = Abs(c[0]).v < inf;
    for (int j = 1; j <= D; ++j) finite &= Abs(c[j]).v < inf;
    return finite;
}

// Lane l's value k of N windows (wx[l][k]) as one vector.
template <int N>
[[gnu::always_inline]] inline Pack<N> Across(const double* const (&wx)[N], std::size_t k) {
    Pack<N> v;
    for (int l = 0; l < N; ++l) v.v[l] = wx[l][k];
    return v;
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_SIMD_PACK_INL_H_

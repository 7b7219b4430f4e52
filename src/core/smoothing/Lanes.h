// N points side by side, one in each lane of a vector: each lane runs exactly the scalar
// sequence of operations of its own point, so the lanes only share the instructions and every
// result is the one the scalar step gives. N is 2 (SSE2), 4 (AVX2) or 8 (AVX-512), chosen at
// run time by the caller; the operations are the compiler's own vector arithmetic, which the
// function that inlines them compiles for its target (never contracted: -ffp-contract=off).
#pragma once

#include <cstdint>

#include "core/numeric/PolyKernels.h"

namespace vantrel::smoothing_detail {

// The compiler's vector types of N doubles (and of as many 64-bit integers, for the bits).
template <int N>
struct RawLanes;
template <>
struct RawLanes<2> {
    using Raw = double __attribute__((vector_size(16)));
    using Bits = std::int64_t __attribute__((vector_size(16)));
};
template <>
struct RawLanes<4> {
    using Raw = double __attribute__((vector_size(32)));
    using Bits = std::int64_t __attribute__((vector_size(32)));
};
template <>
struct RawLanes<8> {
    using Raw = double __attribute__((vector_size(64)));
    using Bits = std::int64_t __attribute__((vector_size(64)));
};

// Aligned to its whole width everywhere, as the widest code that loads it expects (without this
// the compiler would give the type only the alignment of the base target's vectors).
template <int N>
struct alignas(8 * N) Lanes {
    using Raw = typename RawLanes<N>::Raw;
    using Bits = typename RawLanes<N>::Bits;
    Raw v;

    Lanes() = default;
    VANTREL_KERNEL explicit Lanes(Raw raw) : v(raw) {}
    // The same value in every lane.
    VANTREL_KERNEL explicit Lanes(double all) {
        for (int i = 0; i < N; ++i) v[i] = all;
    }
    // Lane i from values[i].
    VANTREL_KERNEL static Lanes Of(const double* values) {
        Lanes l;
        for (int i = 0; i < N; ++i) l.v[i] = values[i];
        return l;
    }
    VANTREL_KERNEL double operator[](int i) const { return v[i]; }
};

template <int N>
VANTREL_KERNEL Lanes<N> operator+(Lanes<N> a, Lanes<N> b) {
    return Lanes<N>(a.v + b.v);
}
template <int N>
VANTREL_KERNEL Lanes<N> operator-(Lanes<N> a, Lanes<N> b) {
    return Lanes<N>(a.v - b.v);
}
template <int N>
VANTREL_KERNEL Lanes<N> operator*(Lanes<N> a, Lanes<N> b) {
    return Lanes<N>(a.v * b.v);
}
template <int N>
VANTREL_KERNEL Lanes<N> operator/(Lanes<N> a, Lanes<N> b) {
    return Lanes<N>(a.v / b.v);
}
// u where u < 1, else 1 (NaN included), as the scalar step clips.
template <int N>
VANTREL_KERNEL Lanes<N> ClipAtOne(Lanes<N> u) {
    const typename Lanes<N>::Raw one = Lanes<N>(1.0).v;
    return Lanes<N>(u.v < one ? u.v : one);
}
// fabs: the sign bit cleared (NaN and -0 included).
template <int N>
VANTREL_KERNEL Lanes<N> Abs(Lanes<N> a) {
    using Bits = typename Lanes<N>::Bits;
    const Bits magnitude = Bits{} + INT64_MAX;
    return Lanes<N>((typename Lanes<N>::Raw)((Bits)a.v & magnitude));
}
// a > b ? a : b, so a NaN a is passed over.
template <int N>
VANTREL_KERNEL Lanes<N> Larger(Lanes<N> a, Lanes<N> b) {
    return Lanes<N>(a.v > b.v ? a.v : b.v);
}
// The scalar compare-exchange of the sorting networks (WindowMedian.h), lane by lane.
template <int N>
VANTREL_KERNEL void CompareExchange(Lanes<N>& lo, Lanes<N>& hi) {
    const typename Lanes<N>::Raw a = lo.v;
    const typename Lanes<N>::Raw b = hi.v;
    lo.v = b < a ? b : a;
    hi.v = b < a ? a : b;
}

}  // namespace vantrel::smoothing_detail

// Pack<N>: N doubles side by side, one point of the smoother in each lane. Each lane runs exactly
// the scalar sequence of operations of its own point, so the lanes only share the instructions
// and every result is the one the scalar step gives. N is the vector width of the target the
// smoother runs on (2, 4 or 8, chosen at run time, see README.md); the operations are the
// compiler's own vector arithmetic, which the function that inlines them compiles for its target
// (never contracted: -ffp-contract=off). This header is not per target: the same code serves
// every width.
#pragma once

#include <cstdint>

#include "core/numeric/PolyKernels.h"

namespace vantrel::smoothing_detail {

// The compiler's vector of N doubles, and of as many 64-bit integers for masks (-1 where a lane's
// test holds, 0 where it does not). (GCC takes a vector size that depends on N only in a typedef
// of a template of its own.)
template <int N>
struct PackVectors {
    typedef double Raw __attribute__((vector_size(8 * N)));
    typedef std::int64_t Bits __attribute__((vector_size(8 * N)));
};

// Aligned to its whole width everywhere, as the widest code that loads it expects (without this
// the compiler would give the type only the alignment of the base target's vectors).
template <int N>
struct alignas(8 * N) Pack {
    using Raw = typename PackVectors<N>::Raw;
    using Bits = typename PackVectors<N>::Bits;
    Raw v;

    Pack() = default;
    VANTREL_KERNEL explicit Pack(Raw raw) : v(raw) {}
    // The same value in every lane.
    VANTREL_KERNEL explicit Pack(double all) {
        for (int i = 0; i < N; ++i) v[i] = all;
    }
    // Lane i from values[i].
    VANTREL_KERNEL static Pack Of(const double* values) {
        Pack p;
        for (int i = 0; i < N; ++i) p.v[i] = values[i];
        return p;
    }
    VANTREL_KERNEL double operator[](int i) const { return v[i]; }
};

template <int N>
VANTREL_KERNEL Pack<N> operator+(Pack<N> a, Pack<N> b) {
    return Pack<N>(a.v + b.v);
}
template <int N>
VANTREL_KERNEL Pack<N> operator-(Pack<N> a, Pack<N> b) {
    return Pack<N>(a.v - b.v);
}
template <int N>
VANTREL_KERNEL Pack<N> operator*(Pack<N> a, Pack<N> b) {
    return Pack<N>(a.v * b.v);
}
template <int N>
VANTREL_KERNEL Pack<N> operator/(Pack<N> a, Pack<N> b) {
    return Pack<N>(a.v / b.v);
}
// u where u < 1, else 1 (NaN included), as the scalar step clips.
template <int N>
VANTREL_KERNEL Pack<N> ClipAtOne(Pack<N> u) {
    const typename Pack<N>::Raw one = Pack<N>(1.0).v;
    return Pack<N>(u.v < one ? u.v : one);
}
// fabs: the sign bit cleared (NaN and -0 included).
template <int N>
VANTREL_KERNEL Pack<N> Abs(Pack<N> a) {
    using Bits = typename Pack<N>::Bits;
    const Bits magnitude = Bits{} + INT64_MAX;
    return Pack<N>((typename Pack<N>::Raw)((Bits)a.v & magnitude));
}
// a > b ? a : b, so a NaN a is passed over.
template <int N>
VANTREL_KERNEL Pack<N> Larger(Pack<N> a, Pack<N> b) {
    return Pack<N>(a.v > b.v ? a.v : b.v);
}
// The scalar compare-exchange of the sorting networks (WindowMedian.h), lane by lane.
template <int N>
VANTREL_KERNEL void CompareExchange(Pack<N>& lo, Pack<N>& hi) {
    const typename Pack<N>::Raw a = lo.v;
    const typename Pack<N>::Raw b = hi.v;
    lo.v = b < a ? b : a;
    hi.v = b < a ? a : b;
}

}  // namespace vantrel::smoothing_detail

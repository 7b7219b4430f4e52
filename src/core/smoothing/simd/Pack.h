// Pack<N>: N doubles side by side, one point of the smoother in each lane, and Mask<N>: one test
// of each lane (-1 where it holds, 0 where it does not). Each lane runs exactly the scalar
// sequence of operations of its own point, so the lanes only share the instructions and every
// result is the one the scalar step gives. N is the vector width of the target the smoother runs
// on (2, 4 or 8, chosen at run time, see README.md); the operations are the compiler's own vector
// arithmetic, which the function that inlines them compiles for its target (never contracted:
// -ffp-contract=off). This header is not per target: the same code serves every width.
//
// The vocabulary of all vector code here: packs are added, multiplied and so on, read or written
// lane by lane ([], Set) and clipped, compared and chosen between with the functions below and in
// Pack-inl.h; masks are the compiler's integer vectors, combined with & | ^ ~.
//
// What is written here is compiled outside any target and inlined into each target's code: the
// arithmetic, and choices made in the same expression as their comparison (ClipAtOne, Larger,
// CompareExchange), which every target compiles to a compare and a blend. A comparison that gives
// a mask, and a choice by a mask, must be compiled in the target's own code (Pack-inl.h): outside
// it, GCC splits them into one lane at a time before they are inlined anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "core/numeric/PolyKernels.h"

namespace vantrel::smoothing_detail {

// The compiler's vector of N doubles, and of as many 64-bit integers. (GCC takes a vector size
// that depends on N only in a typedef of a template of its own.)
template <int N>
struct PackVectors {
    typedef double Raw __attribute__((vector_size(8 * N)));
    typedef std::int64_t Bits __attribute__((vector_size(8 * N)));
};

// A test of each of N lanes: -1 where it holds, 0 where it does not.
template <int N>
using Mask = typename PackVectors<N>::Bits;

// Aligned to its whole width everywhere, as the widest code that loads it expects (without this
// the compiler would give the type only the alignment of the base target's vectors).
//
// Only the per-target code may hold a pack's value (README.md): GCC gives the type the machine
// mode of the target where it is first used, and code of the base target that copies or zeroes
// a pack (std::vector's own functions, say) then makes GCC 12 crash, or, were the type laid out
// there first, every pack of every target would live in memory instead of in registers.
template <int N>
struct alignas(8 * N) Pack {
    using Raw = typename PackVectors<N>::Raw;
    Raw v;

    Pack() = default;
    VANTREL_KERNEL explicit Pack(Raw raw) : v(raw) {}
    // The same value in every lane.
    VANTREL_KERNEL explicit Pack(double all) {
        for (int i = 0; i < N; ++i) v[i] = all;
    }
    // N consecutive values, lane i from values[i].
    VANTREL_KERNEL static Pack Load(const double* values) {
        Pack p;
        std::memcpy(&p.v, values, sizeof p.v);
        return p;
    }
    VANTREL_KERNEL void Store(double* values) const { std::memcpy(values, &v, sizeof v); }
    VANTREL_KERNEL double operator[](int i) const { return v[i]; }
    VANTREL_KERNEL void Set(int i, double value) { v[i] = value; }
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
    return Pack<N>((typename Pack<N>::Raw)((Mask<N>)a.v & (Mask<N>{} + INT64_MAX)));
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

// Room for `size` packs that the base target's code never reads or writes (unlike a
// std::vector's): aligned to a pack and left unwritten; the per-target code fills it.
template <int N>
class PackBuffer {
  public:
    PackBuffer() = default;
    explicit PackBuffer(std::size_t size)
        : m_packs(size == 0 ? nullptr
                            : static_cast<Pack<N>*>(::operator new(size * sizeof(Pack<N>), kAlignment))),
          m_size(size) {}

    std::size_t size() const { return m_size; }
    Pack<N>* data() { return m_packs.get(); }
    const Pack<N>* data() const { return m_packs.get(); }
    VANTREL_KERNEL Pack<N>& operator[](std::size_t k) { return m_packs.get()[k]; }
    VANTREL_KERNEL const Pack<N>& operator[](std::size_t k) const { return m_packs.get()[k]; }

  private:
    static constexpr std::align_val_t kAlignment{alignof(Pack<N>)};
    struct Free {
        void operator()(Pack<N>* packs) const { ::operator delete(packs, kAlignment); }
    };
    std::unique_ptr<Pack<N>, Free> m_packs;
    std::size_t m_size = 0;
};

}  // namespace vantrel::smoothing_detail

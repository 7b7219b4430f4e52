// Steps 4 and 6's solves for N points side by side: each lane's normal equations inverted and
// multiplied out as PolyFit does in one point, all lanes at once while their eliminations agree.
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_SOLVE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_SOLVE_INL_H_
#undef VANTREL_SMOOTHING_SIMD_SOLVE_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_SOLVE_INL_H_
#endif

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <hwy/highway.h>

#include "core/numeric/Mat.h"
#include "core/numeric/PolyKernels.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The pivot row of column k in every lane, chosen as GaussJordan chooses it (the largest
// magnitude from row k down, the first of equals), all lanes compared at once. Returns the row
// where every lane chooses the same one and passes or fails the pivot test with the others
// (fails then tells which), otherwise -1.
template <int U, int N>
HWY_INLINE int CommonPivot(const Pack<N>* a, int k, bool& fails) {
    Pack<N> best = Abs(a[k * U + k]);
    Mask<N> row = Mask<N>{} + k;
    for (int i = k + 1; i < U; ++i) {
        const Pack<N> v = Abs(a[i * U + k]);
        const Mask<N> greater = v > best;
        best = Select(greater, v, best);
        row = greater ? Mask<N>{} + i : row;
    }
    const Mask<N> low = best < Pack<N>(kPivotTolerance);
    if (!NoneSet<N>((row ^ (Mask<N>{} + row[0])) | (low ^ (Mask<N>{} + low[0])))) return -1;
    fails = low[0] != 0;
    return static_cast<int>(row[0]);
}

// InvertFixed on every lane at once. The lanes' eliminations are the same steps as long as they
// choose the same pivot rows and pass or fail the pivot test together. Returns false where they
// part (a is then half done, and each lane must be inverted on its own); otherwise ok tells
// whether every lane's inversion succeeded (they all did or none did). Rows and columns are
// exchanged at indices known when the loops are unrolled, so that a stays in registers.
template <int U, int N>
HWY_INLINE bool InvertLanes(Pack<N>* a, bool& ok) {
    int perm[U];
    for (int i = 0; i < U; ++i) perm[i] = i;
    bool exchanged = false;
    for (int k = 0; k < U; ++k) {
        bool fails = false;
        const int p = CommonPivot<U, N>(a, k, fails);
        if (p < 0) return false;
        if (fails) {
            ok = false;
            return true;
        }
        for (int i = k + 1; i < U; ++i) {
            if (i != p) continue;
            for (int c = 0; c < U; ++c) std::swap(a[k * U + c], a[i * U + c]);
            std::swap(perm[k], perm[i]);
            exchanged = true;
        }
        Pack<N>* rowK = a + k * U;
        const Pack<N> reciprocal = Pack<N>(1.0) / rowK[k];
        rowK[k] = Pack<N>(1.0);
        for (int c = 0; c < U; ++c) rowK[c] = rowK[c] * reciprocal;
        for (int j = 0; j < U; ++j) {
            if (j == k) continue;
            Pack<N>* rowJ = a + j * U;
            const Pack<N> f = rowJ[k];
            rowJ[k] = Pack<N>(0.0);
            for (int c = 0; c < U; ++c) rowJ[c] = rowJ[c] - f * rowK[c];
        }
    }
    // detail::UndoColumnExchanges, step for step.
    for (int j = 0; exchanged && j < U; ++j) {
        if (perm[j] == j) continue;
        for (int l = j + 1; l < U; ++l) {
            if (perm[l] != j) continue;
            for (int r = 0; r < U; ++r) std::swap(a[r * U + j], a[r * U + l]);
            std::swap(perm[j], perm[l]);
            break;
        }
    }
    ok = true;
    return true;
}

// The Hankel matrices of the lanes' normal equations inverted each on its own, as InvertFixed
// does, where their eliminations part: into inverse, by rows; ok tells which succeeded.
template <int U, int N>
void InvertEachLane(const Pack<N>* power, Pack<N>* inverse, Mask<N>& ok) {
    LoadHankel(power, std::integral_constant<int, U>{}, inverse);
    for (int l = 0; l < N; ++l) {
        double lane[U * U];
        for (int i = 0; i < U * U; ++i) lane[i] = inverse[i][l];
        ok[l] = InvertFixed<U>(lane) ? -1 : 0;
        for (int i = 0; i < U * U; ++i) inverse[i].Set(l, lane[i]);
    }
}

// The normal equations of every lane solved as PolyFit does in each: invert the Hankel matrix,
// multiply. c receives the lanes' coefficients side by side; a lane whose matrix fails the pivot
// test gets NaN. When inverse is not null it receives the lanes' inverses, (D + 1)^2 elements by
// rows (meaningless in a lane whose coefficients are NaN).
template <int D, int N>
HWY_INLINE void SolveLanes(const PowerSums<D, Pack<N>>& sums, Pack<N> (&c)[D + 1],
                           Pack<N>* inverse = nullptr) {
    constexpr int u = D + 1;
    Pack<N> normal[u * u];
    LoadHankel(sums.power, std::integral_constant<int, u>{}, normal);
    bool all = false;
    Mask<N> ok;
    if (InvertLanes<u>(normal, all)) {
        ok = Mask<N>{} - (all ? 1 : 0);
    } else {
        // The lanes parted: each from the start on its own (apart, so that normal stays in registers).
        Pack<N> each[u * u];
        InvertEachLane<u, N>(sums.power, each, ok);
        std::copy(each, each + u * u, normal);
    }
    if (inverse != nullptr) std::copy(normal, normal + u * u, inverse);
    const Pack<N> nan(std::numeric_limits<double>::quiet_NaN());
    for (int r = 0; r < u; ++r) {
        Pack<N> sum(0.0);
        for (int e = 0; e < u; ++e) sum = sum + normal[r * u + e] * sums.rhs[e];
        c[r] = Select(ok, sum, nan);
    }
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_SOLVE_INL_H_

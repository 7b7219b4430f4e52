// The passes of the smoother's steps 4 and 6 over the windows of G groups of N points: the power
// sums of the distance-weighted fits, and of the refits with bisquare weights.
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_PASSES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_PASSES_INL_H_
#undef VANTREL_SMOOTHING_SIMD_PASSES_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_PASSES_INL_H_
#endif

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include <hwy/highway.h>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/WindowMedian.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/PointState.h"
#include "core/smoothing/simd/Workspace.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The y and t of window point k in every lane of a group: side by side, or (One) where one long
// window serves every lane (Group::shared), the first lane's own row read into every lane.
template <int D, int N, bool One>
struct WindowPoints {
    const Group<N>& group;
    const PointState<D>& first;

    Pack<N> Y(std::size_t k) const {
        if constexpr (One)
            return Pack<N>(first.y[k]);
        else
            return group.y[k];
    }
    Pack<N> T(std::size_t k) const {
        if constexpr (One)
            return Pack<N>(first.t[k]);
        else
            return group.t[k];
    }
};

// Each pass sums into sums of its own, which stay in registers (the compiler keeps sums whose
// address it has seen taken in memory, as the window's vectors might be them), and hands them
// over at its end.

// Step 4: the sums of the distance-weighted fits.
template <int D, int G, int N, bool One>
void FitPass(const Workspace<N>& ws, const PointState<D> (&lane)[G][N], std::size_t count,
             PowerSums<D, Pack<N>> (&sums)[G]) {
    PowerSums<D, Pack<N>> s[G];
    for (std::size_t k = 0; k < count; ++k)
        for (int g = 0; g < G; ++g) {
            const WindowPoints<D, N, One> at{ws.groups[g], lane[g][0]};
            s[g].Add(ws.groups[g].tricube[k], at.Y(k), at.T(k));
        }
    std::copy(s, s + G, sums);
}

template <int D, int G, int N>
void FitSums(const Workspace<N>& ws, const PointState<D> (&lane)[G][N], std::size_t count, bool shared,
             PowerSums<D, Pack<N>> (&sums)[G]) {
    if (shared)
        FitPass<D, G, N, true>(ws, lane, count, sums);
    else
        FitPass<D, G, N, false>(ws, lane, count, sums);
}

// Step 6: the bisquare weights of the residuals r for the cutoffs of step 5 times the distance
// weights, and the sums of the refits with these weights. The residuals r of
// short windows were kept by step 5 (Kept); longer ones are made again with its steps (cheaper
// than storing them there). RowsToo: the sums of the squared weights too, for the rows of fits
// known to be final.
template <int D, int G, int N, bool Kept, bool One, bool RowsToo>
void ReweighPass(const Workspace<N>& ws, const PointState<D> (&lane)[G][N], std::size_t count,
                 const Pack<N> (&c)[G][D + 1], const Pack<N> (&cutoff)[G], PowerSums<D, Pack<N>> (&sums)[G],
                 SquareSums<D, Pack<N>> (&squares)[G]) {
    PowerSums<D, Pack<N>> s[G];
    // The squares' sums only where they are gathered (made for nothing, they cost a share of a
    // short window).
    std::conditional_t<RowsToo, SquareSums<D, Pack<N>>, std::false_type> q[G];
    for (std::size_t k = 0; k < count; ++k)
        for (int g = 0; g < G; ++g) {
            const Group<N>& grp = ws.groups[g];
            const WindowPoints<D, N, One> at{grp, lane[g][0]};
            const Pack<N> y = at.Y(k);
            const Pack<N> t = at.T(k);
            const Pack<N> r = Kept ? grp.residual[k] : AbsoluteResidual<D>(c[g], y, t);
            const Pack<N> w = BisquareWeight(r / cutoff[g]) * grp.tricube[k];
            s[g].Add(w, y, t);
            if constexpr (RowsToo) q[g].Add(w, t);
        }
    std::copy(s, s + G, sums);
    if constexpr (RowsToo) std::copy(q, q + G, squares);
}

template <int D, int G, int N, bool Kept, bool One>
void ReweighFor(const Workspace<N>& ws, const PointState<D> (&lane)[G][N], std::size_t count, bool rowsToo,
                const Pack<N> (&c)[G][D + 1], const Pack<N> (&cutoff)[G], PowerSums<D, Pack<N>> (&sums)[G],
                SquareSums<D, Pack<N>> (&squares)[G]) {
    if (rowsToo)
        ReweighPass<D, G, N, Kept, One, true>(ws, lane, count, c, cutoff, sums, squares);
    else
        ReweighPass<D, G, N, Kept, One, false>(ws, lane, count, c, cutoff, sums, squares);
}

// Step 6's sums for every group, from the lanes' current fits c (side by side) and their cutoffs.
template <int D, int G, int N>
void ReweighSums(const Workspace<N>& ws, const PointState<D> (&lane)[G][N], std::size_t count, bool shared,
                 bool rowsToo, const Pack<N> (&c)[G][D + 1], const Pack<N> (&cutoff)[G],
                 PowerSums<D, Pack<N>> (&sums)[G], SquareSums<D, Pack<N>> (&squares)[G]) {
    if (count <= kNetworkWindow)
        ReweighFor<D, G, N, true, false>(ws, lane, count, rowsToo, c, cutoff, sums, squares);
    else if (shared)
        ReweighFor<D, G, N, false, true>(ws, lane, count, rowsToo, c, cutoff, sums, squares);
    else
        ReweighFor<D, G, N, false, false>(ws, lane, count, rowsToo, c, cutoff, sums, squares);
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_PASSES_INL_H_

// The passes of the smoother's steps 4 and 6 over the windows of G groups of N points: the power
// sums of the distance-weighted fits, and of the refits with bisquare weights. One pass, SumsPass,
// with the weights of each step as a small policy of its own: another kind of weights (robustness
// weights of the whole curve, say) is another such policy.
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
#include "core/smoothing/simd/LaneWindow.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/Workspace.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The y and t of window point k in every lane of a group: side by side, or (One) where one long
// window serves every lane (Group::shared), the first lane's own row read into every lane.
template <int N, bool One>
struct WindowPoints {
    const Group<N>& group;
    const LaneWindow& first;

    HWY_INLINE Pack<N> Y(std::size_t k) const {
        if constexpr (One)
            return Pack<N>(first.y[k]);
        else
            return group.y[k];
    }
    HWY_INLINE Pack<N> T(std::size_t k) const {
        if constexpr (One)
            return Pack<N>(first.t[k]);
        else
            return group.t[k];
    }
};

// The weights of the passes: weight(g, k, y, t) is that of window point k of group g, whose y and
// t the pass hands over.

// Step 4: the distance weights.
template <int N>
struct DistanceWeights {
    const Workspace<N>& ws;

    HWY_INLINE Pack<N> operator()(int g, std::size_t k, Pack<N>, Pack<N>) const {
        return ws.groups[g].tricube[k];
    }
};

// Step 6: the bisquare weights of the residuals of the lanes' fits c for their cutoffs, times the
// distance weights. Short windows' residuals were kept by step 5 (Kept); longer ones are made
// again (cheaper than storing them there).
template <int D, int G, int N, bool Kept>
struct BisquareTimesDistance {
    const Workspace<N>& ws;
    const Pack<N> (&c)[G][D + 1];
    const Pack<N> (&cutoff)[G];

    HWY_INLINE Pack<N> operator()(int g, std::size_t k, Pack<N> y, Pack<N> t) const {
        const Group<N>& group = ws.groups[g];
        const Pack<N> r = Kept ? group.residual[k] : AbsoluteResidual<D>(c[g], y, t);
        return BisquareWeight(r / cutoff[g]) * group.tricube[k];
    }
};

// One pass over the windows of G groups: the power sums of each group's weighted fits and, with
// Squares, the sums of the squared weights too (for the rows of fits known to be final). Each pass
// sums into sums of its own, which stay in registers (the compiler keeps sums whose address it
// has seen taken in memory, as the window's vectors might be them), and hands them over at its end.
template <int D, int G, int N, bool One, bool Squares, class Weights>
void SumsPass(const Workspace<N>& ws, const LaneWindow (&lane)[G][N], std::size_t count,
              const Weights& weight, PowerSums<D, Pack<N>> (&sums)[G], SquareSums<D, Pack<N>> (&squares)[G]) {
    PowerSums<D, Pack<N>> s[G];
    // The squares' sums only where they are gathered (made for nothing, they cost a share of a
    // short window).
    std::conditional_t<Squares, SquareSums<D, Pack<N>>, std::false_type> q[G];
    for (std::size_t k = 0; k < count; ++k)
        for (int g = 0; g < G; ++g) {
            const WindowPoints<N, One> at{ws.groups[g], lane[g][0]};
            const Pack<N> y = at.Y(k);
            const Pack<N> t = at.T(k);
            const Pack<N> w = weight(g, k, y, t);
            s[g].Add(w, y, t);
            if constexpr (Squares) q[g].Add(w, t);
        }
    std::copy(s, s + G, sums);
    if constexpr (Squares) std::copy(q, q + G, squares);
}

// Step 4's sums for every group.
template <int D, int G, int N>
void FitSums(const Workspace<N>& ws, const LaneWindow (&lane)[G][N], std::size_t count, bool shared,
             PowerSums<D, Pack<N>> (&sums)[G]) {
    const DistanceWeights<N> weights{ws};
    SquareSums<D, Pack<N>> none[G];
    if (shared)
        SumsPass<D, G, N, true, false>(ws, lane, count, weights, sums, none);
    else
        SumsPass<D, G, N, false, false>(ws, lane, count, weights, sums, none);
}

template <int D, int G, int N, bool Kept, bool One>
void ReweighFor(const Workspace<N>& ws, const LaneWindow (&lane)[G][N], std::size_t count, bool squaresToo,
                const Pack<N> (&c)[G][D + 1], const Pack<N> (&cutoff)[G], PowerSums<D, Pack<N>> (&sums)[G],
                SquareSums<D, Pack<N>> (&squares)[G]) {
    const BisquareTimesDistance<D, G, N, Kept> weights{ws, c, cutoff};
    if (squaresToo)
        SumsPass<D, G, N, One, true>(ws, lane, count, weights, sums, squares);
    else
        SumsPass<D, G, N, One, false>(ws, lane, count, weights, sums, squares);
}

// Step 6's sums for every group, from the lanes' current fits c (side by side) and their cutoffs;
// with squaresToo the sums of the squared weights too.
template <int D, int G, int N>
void ReweighSums(const Workspace<N>& ws, const LaneWindow (&lane)[G][N], std::size_t count, bool shared,
                 bool squaresToo, const Pack<N> (&c)[G][D + 1], const Pack<N> (&cutoff)[G],
                 PowerSums<D, Pack<N>> (&sums)[G], SquareSums<D, Pack<N>> (&squares)[G]) {
    if (count <= kNetworkWindow)
        ReweighFor<D, G, N, true, false>(ws, lane, count, squaresToo, c, cutoff, sums, squares);
    else if (shared)
        ReweighFor<D, G, N, false, true>(ws, lane, count, squaresToo, c, cutoff, sums, squares);
    else
        ReweighFor<D, G, N, false, false>(ws, lane, count, squaresToo, c, cutoff, sums, squares);
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_PASSES_INL_H_

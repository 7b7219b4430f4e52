// The rows of the smoother matrix behind the smoother's final fits, for the fit statistics: row
// i's own entry and its sum of squares, from the fit's row polynomial and either the sums of its
// squared weights or one pass over its weights, without the matrix itself.
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_ROWS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_ROWS_INL_H_
#undef VANTREL_SMOOTHING_SIMD_ROWS_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_ROWS_INL_H_
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <hwy/highway.h>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/PointState.h"
#include "core/smoothing/simd/Rounds-inl.h"
#include "core/smoothing/simd/SmoothPoints.h"
#include "core/smoothing/simd/Workspace.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The row state of a group's lanes, side by side: each lane's row polynomial g of its current fit
// (the row entry of window point k is then w_k g(t_k), g read as a polynomial) and, where the
// pass that made the fit was known to make the final one (kept), the sums of its squared weights.
template <int D, int N>
struct GroupRows {
    Pack<N> row[D + 1];
    Pack<N> squares[2 * D + 1];
    bool kept[N] = {};
    Pack<N> v[D + 1];  // v(t0) = (1, t0, ..., t0^D) at each lane's own point, made once

    GroupRows() {
        for (Pack<N>& q : squares) q = Pack<N>(0.0);
    }
};

// g = A^-1 v(t0) for the lanes' fits at once, A^-1 their inverse normal matrices and t0 each
// lane's own point, v(t) = (1, t, ..., t^D).
template <int D, int N>
void RowPolynomials(const Pack<N>* inverse, const GroupRows<D, N>& rows, Pack<N>* g) {
    constexpr int u = D + 1;
    for (int j = 0; j < u; ++j) {
        Pack<N> s(0.0);
        for (int e = 0; e < u; ++e) s = s + inverse[j * u + e] * rows.v[e];
        g[j] = s;
    }
}

// The rows of the lanes' first fits: v(t0) made, then g.
template <int D, int N>
void FirstRows(const Pack<N>* inverse, const PointState<D> (&lane)[N], GroupRows<D, N>& rows) {
    Pack<N> t0;
    for (int i = 0; i < N; ++i) t0.Set(i, lane[i].t[lane[i].target]);
    rows.v[0] = Pack<N>(1.0);
    for (int j = 1; j <= D; ++j) rows.v[j] = rows.v[j - 1] * t0;
    RowPolynomials<D, N>(inverse, rows, rows.row);
}

// The weight of window point k in a lane's final fit: its distance weight tricube, times the
// bisquare weight from the fit before it after a robustness round. The same steps as the round
// that made the fit, so the same bits.
template <int D>
double FinalWeight(const PointState<D>& l, double tricube, std::size_t k) {
    if (!l.refitted) return tricube;
    return BisquareWeight(AbsoluteResidual<D>(l.previous, l.y[k], l.t[k]) / l.cutoff) * tricube;
}

// The lanes whose next refit is their last: when rows are asked for, the pass that makes it
// gathers the sums of their squared weights. Whether any lane is one.
template <int D, int G, int N>
bool LastRounds(const Mask<N> (&active)[G], const RoundCyclesLanes<D, N> (&rounds)[G], bool (&last)[G][N]) {
    bool any = false;
    for (int g = 0; g < G; ++g) {
        const Mask<N> lastRound = active[g] & rounds[g].LastRound();
        for (int i = 0; i < N; ++i) {
            last[g][i] = lastRound[i] != 0;
            any |= last[g][i];
        }
    }
    return any;
}

// Lane i refitted: it keeps the fit whose residuals weighted the refit and their cutoff, and its
// row takes lane i's share of g, the lanes' row polynomials of their new fits, and of the sums of
// the squared weights when the pass that made the fit gathered them (squares not null).
template <int D, int N>
void KeepRow(const Pack<N>* g, const SquareSums<D, Pack<N>>* squares, int i, double cutoff, PointState<D>& l,
             GroupRows<D, N>& rows) {
    std::copy(l.c, l.c + D + 1, l.previous);
    l.cutoff = cutoff;
    l.refitted = true;
    for (int j = 0; j <= D; ++j) rows.row[j].Set(i, g[j][i]);
    rows.kept[i] = squares != nullptr;
    if (squares != nullptr)
        for (int m = 0; m <= 2 * D; ++m) rows.squares[m].Set(i, squares->power[m][i]);
}

// The rows of the smoother matrix behind the lanes' final fits, from the row polynomials and,
// after rounds, the sums of the squared weights kept with the fits. The others take one pass over
// the group's windows: a fit without rounds, whose weights are the distance weights at hand (a
// pass that costs less than gathering the sums in the fit's own pass), and a fit from a round not
// known in advance to be the last (one that closed a cycle, or the fit before a refit that
// failed), its weights recomputed.
template <int D, int N>
void FinalRows(const SmoothingRun& run, const std::size_t* point, const PointState<D> (&lane)[N],
               const Group<N>& grp, const GroupRows<D, N>& rows) {
    bool finite[N];
    bool anyFinite = false;
    bool anyPass = false;
    bool anyRefitted = false;
    for (int i = 0; i < N; ++i) {
        finite[i] = Finite<D>(lane[i].c);
        anyFinite |= finite[i];
        const bool pass = finite[i] && !rows.kept[i];
        anyPass |= pass;
        anyRefitted |= pass && lane[i].refitted;
    }
    if (!anyFinite) return;  // no value, no row
    // A lane without a value has no row: whatever its lanes hold is passed over.
    const Pack<N>* gp = rows.row;
    Pack<N> t0(0.0), w0(0.0);
    for (int i = 0; i < N; ++i) {
        if (!finite[i]) continue;
        const PointState<D>& l = lane[i];
        t0.Set(i, l.t[l.target]);
        w0.Set(i, FinalWeight<D>(l, grp.tricube[l.target][i], l.target));
    }
    const Pack<N> own = w0 * Horner<D>(gp, t0);
    const Pack<N> kept = RowSumOfSquares<D>(rows.squares, gp);
    Pack<N> squares(0.0);
    if (anyPass) {
        const std::size_t count = 2 * run.h + 1;
        if (!anyRefitted) {
            // Two sums, so the pass is not held up by the latency of each addition.
            Pack<N> other(0.0);
            std::size_t k = 0;
            for (; k + 1 < count; k += 2) {
                const Pack<N> l = grp.tricube[k] * Horner<D>(gp, grp.t[k]);
                squares = squares + l * l;
                const Pack<N> m = grp.tricube[k + 1] * Horner<D>(gp, grp.t[k + 1]);
                other = other + m * m;
            }
            for (; k < count; ++k) {
                const Pack<N> l = grp.tricube[k] * Horner<D>(gp, grp.t[k]);
                squares = squares + l * l;
            }
            squares = squares + other;
        } else {
            // A lane without a round keeps its distance weights: its bisquare factor is 1.
            Pack<N> previous[D + 1];
            Pack<N> cutoff;
            Mask<N> refitted;
            for (int i = 0; i < N; ++i) {
                const bool r = lane[i].refitted;
                for (int j = 0; j <= D; ++j) previous[j].Set(i, r ? lane[i].previous[j] : 0.0);
                cutoff.Set(i, r ? lane[i].cutoff : 1.0);
                refitted[i] = r ? -1 : 0;
            }
            for (std::size_t k = 0; k < count; ++k) {
                const Pack<N> bisquare =
                    BisquareWeight(AbsoluteResidual<D>(previous, grp.y[k], grp.t[k]) / cutoff);
                const Pack<N> l =
                    Select(refitted, bisquare, Pack<N>(1.0)) * grp.tricube[k] * Horner<D>(gp, grp.t[k]);
                squares = squares + l * l;
            }
        }
    }
    for (int i = 0; i < N; ++i)
        if (finite[i]) run.rows->Set(point[i], {own[i], rows.kept[i] ? kept[i] : squares[i]});
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_ROWS_INL_H_

// The statistics' rows as a policy of the smoother's loop: NoRows where none are asked for, and
// KeptRows, the rows of the smoother matrix behind the final fits.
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
#include "core/smoothing/simd/LaneWindow.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/Rounds-inl.h"
#include "core/smoothing/simd/SmoothPoints.h"
#include "core/smoothing/simd/Workspace.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The smoother's loop (SmoothPoints.cpp) tells a rows policy what happens to the fits of G groups
// of N points, and the policy keeps what the rows need:
//   Inverse()               where a solve puts the inverse normal matrices of its fits (or not);
//   Fitted(g, lane)         group g's first fits were made, their inverses in Inverse();
//   GatherSquares(active, rounds)
//                           before a round's pass: whether it gathers the sums of the squared
//                           weights too (for the lanes whose refit will be their last);
//   Refitted(g, refitted, before, cutoff, squares)
//                           the lanes `refitted` of group g took new fits, which the weights of
//                           the fits `before` and the cutoffs made (inverses in Inverse());
//   Finish(run, g, point, fit, lane, group)
//                           group g's final fits are `fit`: their rows go to run.rows.
// kWindowsSideBySide: the policy reads the windows' x, y and t side by side, even where every
// lane has the same window.

// No rows asked for: every call is empty, and the loop compiles as if they were not there.
template <int D, int G, int N>
struct NoRows {
    static constexpr bool kWindowsSideBySide = false;

    HWY_INLINE Pack<N>* Inverse() { return nullptr; }
    HWY_INLINE void Fitted(int, const LaneWindow (&)[N]) {}
    HWY_INLINE bool GatherSquares(const Mask<N> (&)[G], const RoundCyclesLanes<D, N> (&)[G]) { return false; }
    HWY_INLINE void Refitted(int, Mask<N>, const Pack<N> (&)[D + 1], Pack<N>, const SquareSums<D, Pack<N>>&) {
    }
    HWY_INLINE void Finish(const SmoothingRun&, int, const std::size_t*, const Pack<N> (&)[D + 1],
                           const LaneWindow (&)[N], const Group<N>&) {}
};

// The rows of the smoother matrix behind the final fits, for the fit statistics: row i's own
// entry and its sum of squares, from the fit's row polynomial g (the row's entry for window point
// k is w_k g(t_k), g read as a polynomial, w_k the fit's weight) and either the sums of its
// squared weights, gathered in the pass that made the fit, or one pass over its weights, without
// the matrix itself. Every lane's state is kept side by side.
template <int D, int G, int N>
class KeptRows {
  public:
    static constexpr bool kWindowsSideBySide = true;

    KeptRows() {
        for (int g = 0; g < G; ++g) {
            for (Pack<N>& q : m_squares[g]) q = Pack<N>(0.0);
            for (Pack<N>& c : m_before[g]) c = Pack<N>(0.0);
            m_cutoff[g] = Pack<N>(1.0);
            m_refitted[g] = Mask<N>{};
            m_kept[g] = Mask<N>{};
            m_last[g] = Mask<N>{};
        }
    }

    HWY_INLINE Pack<N>* Inverse() { return m_inverse; }

    // v(t0) = (1, t0, ..., t0^D) at each lane's own point, made once, and the first fits' rows.
    void Fitted(int g, const LaneWindow (&lane)[N]) {
        Pack<N> t0;
        for (int i = 0; i < N; ++i) t0.Set(i, lane[i].t[lane[i].target]);
        m_v[g][0] = Pack<N>(1.0);
        for (int j = 1; j <= D; ++j) m_v[g][j] = m_v[g][j - 1] * t0;
        RowPolynomials(g, m_row[g]);
    }

    // The lanes whose next refit is their last (RoundCycles::LastRound in each).
    bool GatherSquares(const Mask<N> (&active)[G], const RoundCyclesLanes<D, N> (&rounds)[G]) {
        bool any = false;
        for (int g = 0; g < G; ++g) {
            m_last[g] = active[g] & rounds[g].LastRound();
            any |= !NoneSet<N>(m_last[g]);
        }
        return any;
    }

    // A refitted lane keeps the fit whose residuals weighted the refit and their cutoff, its new
    // row polynomial and, where the pass gathered them, the sums of the squared weights.
    void Refitted(int g, Mask<N> refitted, const Pack<N> (&before)[D + 1], Pack<N> cutoff,
                  const SquareSums<D, Pack<N>>& squares) {
        Pack<N> row[D + 1];
        RowPolynomials(g, row);
        for (int j = 0; j <= D; ++j) {
            m_row[g][j] = Select(refitted, row[j], m_row[g][j]);
            m_before[g][j] = Select(refitted, before[j], m_before[g][j]);
        }
        m_cutoff[g] = Select(refitted, cutoff, m_cutoff[g]);
        m_refitted[g] |= refitted;
        const Mask<N> kept = refitted & m_last[g];
        m_kept[g] = kept | (~refitted & m_kept[g]);
        for (int m = 0; m <= 2 * D; ++m) m_squares[g][m] = Select(kept, squares.power[m], m_squares[g][m]);
    }

    // The rows behind the final fits: a lane without a value (fit not finite) has none. The
    // lanes whose sums of squared weights were not kept take one pass over the group's windows:
    // a fit without rounds, whose weights are the distance weights at hand (a pass that costs less
    // than gathering the sums in the fit's own pass), and a fit from a round not known in advance
    // to be the last (one that closed a cycle, or the fit before a refit that failed), its
    // weights made again.
    void Finish(const SmoothingRun& run, int g, const std::size_t* point, const Pack<N> (&fit)[D + 1],
                const LaneWindow (&lane)[N], const Group<N>& group) const {
        const Mask<N> finite = FiniteLanes<D, N>(fit);
        if (NoneSet<N>(finite)) return;
        Pack<N> t0, y0, tricube0;
        for (int i = 0; i < N; ++i) {
            const std::size_t k = lane[i].target;
            t0.Set(i, lane[i].t[k]);
            y0.Set(i, lane[i].y[k]);
            tricube0.Set(i, group.tricube[k][i]);
        }
        const Pack<N> own = FinalWeight(g, y0, t0, tricube0) * Horner<D>(m_row[g], t0);
        const Pack<N> kept = RowSumOfSquares<D>(m_squares[g], m_row[g]);
        const Mask<N> pass = finite & ~m_kept[g];
        const std::size_t count = 2 * run.h + 1;
        Pack<N> squares(0.0);
        if (!NoneSet<N>(pass))
            squares = NoneSet<N>(pass & m_refitted[g]) ? DistanceWeightedSquares(g, group, count)
                                                       : FinalWeightedSquares(g, group, count);
        for (int i = 0; i < N; ++i)
            if (finite[i] != 0) run.rows->Set(point[i], {own[i], m_kept[g][i] != 0 ? kept[i] : squares[i]});
    }

  private:
    // g = A^-1 v(t0) for the lanes' fits at once, A^-1 their inverse normal matrices (in
    // m_inverse) and t0 each lane's own point.
    HWY_INLINE void RowPolynomials(int g, Pack<N> (&row)[D + 1]) const {
        constexpr int u = D + 1;
        for (int j = 0; j < u; ++j) {
            Pack<N> s(0.0);
            for (int e = 0; e < u; ++e) s = s + m_inverse[j * u + e] * m_v[g][e];
            row[j] = s;
        }
    }

    // The weight of a window point (y, t) in the lanes' final fits: its distance weight times,
    // after a robustness round, the bisquare weight from the fit before it. The same steps as the
    // round that made the fit, so the same bits.
    HWY_INLINE Pack<N> FinalWeight(int g, Pack<N> y, Pack<N> t, Pack<N> tricube) const {
        const Pack<N> bisquare = BisquareWeight(AbsoluteResidual<D>(m_before[g], y, t) / m_cutoff[g]);
        return Select(m_refitted[g], bisquare, Pack<N>(1.0)) * tricube;
    }

    // sum_k (w_k g(t_k))^2 where every weight is the distance weight. Two sums, so the pass is not
    // held up by the latency of each addition.
    Pack<N> DistanceWeightedSquares(int g, const Group<N>& group, std::size_t count) const {
        const Pack<N>* row = m_row[g];
        Pack<N> squares(0.0);
        Pack<N> other(0.0);
        std::size_t k = 0;
        for (; k + 1 < count; k += 2) {
            const Pack<N> l = group.tricube[k] * Horner<D>(row, group.t[k]);
            squares = squares + l * l;
            const Pack<N> m = group.tricube[k + 1] * Horner<D>(row, group.t[k + 1]);
            other = other + m * m;
        }
        for (; k < count; ++k) {
            const Pack<N> l = group.tricube[k] * Horner<D>(row, group.t[k]);
            squares = squares + l * l;
        }
        return squares + other;
    }

    // sum_k (w_k g(t_k))^2 with the final fits' own weights.
    Pack<N> FinalWeightedSquares(int g, const Group<N>& group, std::size_t count) const {
        Pack<N> squares(0.0);
        for (std::size_t k = 0; k < count; ++k) {
            const Pack<N> l =
                FinalWeight(g, group.y[k], group.t[k], group.tricube[k]) * Horner<D>(m_row[g], group.t[k]);
            squares = squares + l * l;
        }
        return squares;
    }

    Pack<N> m_inverse[(D + 1) * (D + 1)];  // of the last solve
    Pack<N> m_v[G][D + 1];                 // v(t0) of each lane's own point
    Pack<N> m_row[G][D + 1];               // the row polynomial of each lane's current fit
    Pack<N> m_before[G][D + 1];            // the fit whose residuals weighted it (after a round)
    Pack<N> m_cutoff[G];                   // and their cutoff
    Pack<N> m_squares[G][2 * D + 1];       // the sums of its squared weights, where kept
    Mask<N> m_refitted[G];                 // the lanes whose current fit is a robustness refit
    Mask<N> m_kept[G];                     // the lanes whose squared weights' sums are kept
    Mask<N> m_last[G];                     // the lanes whose refit in this round is their last
};

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_ROWS_INL_H_

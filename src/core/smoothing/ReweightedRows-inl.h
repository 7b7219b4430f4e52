// The rows of the smoother matrix behind SmoothLocalReweighted's final fits, for the fit
// statistics: row i's own entry and its sum of squares, from the fit's inverse normal matrix and
// weights, without the matrix itself. Per target, as Lanes-inl.h (included from the smoother's
// per-target part).
#if defined(VANTREL_SMOOTHING_REWEIGHTED_ROWS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_REWEIGHTED_ROWS_INL_H_
#undef VANTREL_SMOOTHING_REWEIGHTED_ROWS_INL_H_
#else
#define VANTREL_SMOOTHING_REWEIGHTED_ROWS_INL_H_
#endif

#include <cmath>
#include <cstddef>

#include "core/numeric/PolyKernels.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/Lanes.h"
#include "core/smoothing/ReweightedLane.h"
#include "core/smoothing/ReweightedWorkspace.h"

HWY_BEFORE_NAMESPACE();
namespace vantrel::smoothing_detail::HWY_NAMESPACE {

// g = A^-1 v(t0), v(t) = (1, t, ..., t^D): the row entry of window point k is then w_k g(t_k),
// g read as a polynomial.
template <int D>
void RowPolynomial(const Lane<D>& l, double* g) {
    constexpr int u = D + 1;
    const double t0 = l.t[l.target];
    double v[u];
    double p = 1.0;
    for (int j = 0; j < u; ++j, p *= t0) v[j] = p;
    for (int j = 0; j < u; ++j) {
        double s = 0.0;
        for (int e = 0; e < u; ++e) s += l.inverse[j * u + e] * v[e];
        g[j] = s;
    }
}

// The weight of window point k in a lane's final fit: its distance weight tricube, times the bisquare
// weight from the fit before it after a robustness round. The same steps as the round that
// made the fit, so the same bits.
template <int D>
double FinalWeight(const Lane<D>& l, double tricube, std::size_t k) {
    if (!l.refitted) return tricube;
    double u = std::fabs(l.y[k] - Horner<D>(l.previous, l.t[k])) / l.cutoff;
    if (!(u < 1.0)) u = 1.0;
    const double v = 1.0 - u * u;
    return v * v * tricube;
}

// Keeps lane i's share of the lanes' inverses with the fit they belong to.
template <int D, int N>
void KeepInverse(const Lanes<N>* inverse, int i, Lane<D>& l) {
    for (int e = 0; e < (D + 1) * (D + 1); ++e) l.inverse[e] = inverse[e][i];
}

// The rows of the smoother matrix behind the lanes' final fits, in one pass over the group's
// windows: the fits' own inverses and weights, recomputed only where a round reweighted them.
template <int D, int N>
void FinalRows(const Job& job, const std::size_t* point, const Lane<D> (&lane)[N], const Group<N>& grp) {
    bool finite[N];
    bool anyFinite = false;
    bool anyRefitted = false;
    for (int i = 0; i < N; ++i) {
        finite[i] = Finite<D>(lane[i].c);
        anyFinite |= finite[i];
        anyRefitted |= lane[i].refitted;
    }
    if (!anyFinite) return;  // no value, no row
    const std::size_t count = 2 * job.h + 1;
    double g[N][D + 1];
    for (int i = 0; i < N; ++i) RowPolynomial<D>(lane[i], g[i]);
    Lanes<N> gp[D + 1];
    for (int j = 0; j <= D; ++j)
        for (int i = 0; i < N; ++i) gp[j].v[i] = g[i][j];
    Lanes<N> squares(0.0);
    if (!anyRefitted) {
        for (std::size_t k = 0; k < count; ++k) {
            const Lanes<N> l = grp.tricube[k] * Horner<D>(gp, grp.t[k]);
            squares = squares + l * l;
        }
    } else {
        // A lane without a round keeps its distance weights: its bisquare factor is masked to 1.
        Lanes<N> previous[D + 1];
        Lanes<N> cutoff, mask;
        for (int i = 0; i < N; ++i) {
            const bool r = lane[i].refitted;
            for (int j = 0; j <= D; ++j) previous[j].v[i] = r ? lane[i].previous[j] : 0.0;
            cutoff.v[i] = r ? lane[i].cutoff : 1.0;
            mask.v[i] = r ? 1.0 : 0.0;
        }
        const Lanes<N> keep = Lanes<N>(1.0) - mask;
        for (std::size_t k = 0; k < count; ++k) {
            const Lanes<N> u = ClipAtOne(Abs(grp.y[k] - Horner<D>(previous, grp.t[k])) / cutoff);
            const Lanes<N> v = Lanes<N>(1.0) - u * u;
            const Lanes<N> l = (v * v * mask + keep) * grp.tricube[k] * Horner<D>(gp, grp.t[k]);
            squares = squares + l * l;
        }
    }
    for (int i = 0; i < N; ++i) {
        if (!finite[i]) continue;
        const std::size_t target = lane[i].target;
        const double own =
            FinalWeight<D>(lane[i], grp.tricube[target][i], target) * Horner<D>(g[i], lane[i].t[target]);
        job.rows->Set(point[i], {own, squares[i]});
    }
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_REWEIGHTED_ROWS_INL_H_

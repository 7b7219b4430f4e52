// Each x86-64 machine runs the widest of these that it has: AVX-512 (8 points side by side),
// AVX2 (4) or the SSE2 of every x86-64 (2); the other targets Highway knows would only repeat
// SSE2's two lanes.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#include "core/smoothing/SmoothLocalReweighted.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/RoundCycles.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/Lanes.h"
#include "core/smoothing/ParallelChunks.h"
#include "core/smoothing/ReweightedWorkspace.h"
#include "core/smoothing/SmoothingWindow.h"
#include "core/smoothing/WindowMedian.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/smoothing/SmoothLocalReweighted.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

// The method, for every point: (1) its window of 2h + 1 points, (2) tricube distance weights,
// (3) the change of variable t = (x - mean) / s, (4) the weighted polynomial fit, then each
// robustness round (5) the absolute residuals and their median, (6) bisquare weights times the
// distance weights and the refit; (7) the fit's value at the point.
//
// Every step repeats, operation for operation, what TricubeWeights, PolyFit, PolyVal,
// BisquareWeights and Median do on Vecs, so the result is that of SmoothLocalReweightedPlain
// bit for bit. Speed comes from several points side by side in the lanes of a vector (Lanes.h,
// as wide as the machine allows, chosen at run time), two such groups interleaved in small
// windows, the median by sorting network or band (WindowMedian.h), the skipping of whole cycles
// of rounds (RoundCycles.h), buffers made once per thread, and the points spread over the cores.
//
// This file is compiled once for every vector target (Highway's foreach_target): what follows
// up to the per-target part is shared.

#ifndef VANTREL_SMOOTH_LOCAL_REWEIGHTED_SHARED
#define VANTREL_SMOOTH_LOCAL_REWEIGHTED_SHARED

namespace vantrel::smoothing_detail {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below this many point-fits over all windows a second thread costs more than it saves.
constexpr double kWorkPerThread = 20000.0;
// Window points times fits of rounds in one chunk at most: some tens of milliseconds.
constexpr double kChunkWork = 4.0e6;

// (1 - (d / D)^3)^3, with D the largest distance (NaN distances passed over, as max() does).
void TricubeInto(const double* wx, std::size_t count, std::size_t target, double* weights) {
    const double xt = wx[target];
    double largest = kNaN;
    for (std::size_t k = 0; k < count; ++k) {
        const double d = std::fabs(wx[k] - xt);
        weights[k] = d;
        if (!(d <= largest)) largest = std::isnan(d) ? largest : d;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const double q = weights[k] / largest;
        const double v = 1.0 - q * q * q;
        weights[k] = v * v * v;
    }
}

template <int D>
bool Finite(const double* c) {
    for (int k = 0; k <= D; ++k)
        if (!std::isfinite(c[k])) return false;
    return true;
}

struct Job {
    const double* x;
    const double* y;
    double* out;
    std::size_t n;
    std::size_t h;
    int rounds;
    SmootherRows* rows;     // the rows of the final fits, when asked for
    FitProgress* progress;  // polled for a stop between groups and rounds, when given
};

bool Stopped(const Job& job) { return job.progress != nullptr && job.progress->StopRequested(); }

// One lane's point: its window, its buffers and its current fit.
template <int D>
struct Lane {
    const double* y = nullptr;
    const double* t = nullptr;
    double* residual = nullptr;
    std::size_t target = 0;
    double c[D + 1] = {};
    // Rows only: the inverse normal matrix of the fit in c, the fit whose residuals weighted it
    // and 6 x the median of those residuals.
    double inverse[(D + 1) * (D + 1)];
    double previous[D + 1] = {};
    double cutoff = 0.0;
    bool refitted = false;  // c is a robustness refit
    bool active = false;    // still refitting
    RoundCycles<D + 1> rounds;
};

// Step 1: the window of a point, the first or last 2h + 1 points at the ends.
std::size_t WindowStart(const Job& job, std::size_t point) {
    if (point < job.h) return 0;
    if (point + job.h >= job.n) return job.n - (2 * job.h + 1);
    return point - job.h;
}

// Step 3 for one lane, unless its window has not moved.
void ScaledWindow(const double* wx, std::size_t count, std::size_t start, LaneBuffers& b) {
    if (b.tStart == start) return;
    double total = 0.0;
    for (std::size_t k = 0; k < count; ++k) total += wx[k];
    const VariableChange change = ChangeOfVariable(wx, count, total / static_cast<double>(count));
    for (std::size_t k = 0; k < count; ++k) b.t[k] = (wx[k] - change.centre) / change.scale;
    b.tStart = start;
}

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

// The weight of window point k in a lane's final fit: its distance weight, times the bisquare
// weight from the fit before it after a robustness round. The same steps as the round that
// made the fit, so the same bits.
template <int D>
double FinalWeight(const Lane<D>& l, const LaneBuffers& b, std::size_t k) {
    if (!l.refitted) return b.tricube[k];
    double u = std::fabs(l.y[k] - Horner<D>(l.previous, l.t[k])) / l.cutoff;
    if (!(u < 1.0)) u = 1.0;
    const double v = 1.0 - u * u;
    return v * v * b.tricube[k];
}

}  // namespace
}  // namespace vantrel::smoothing_detail

#endif  // VANTREL_SMOOTH_LOCAL_REWEIGHTED_SHARED

#include "core/smoothing/Lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace vantrel::smoothing_detail::HWY_NAMESPACE {
namespace {

#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
constexpr int kLanes = 8;
#elif HWY_TARGET == HWY_AVX2
constexpr int kLanes = 4;
#else
constexpr int kLanes = 2;
#endif

// Steps 1 to 3 for N points, and their data side by side.
template <int D, int N>
void Prepare(const Job& job, const std::size_t (&point)[N], Group<N>& group, Lane<D> (&lane)[N]) {
    const std::size_t count = 2 * job.h + 1;
    std::size_t start[N];
    std::size_t target[N];
    const double* wx[N];
    double* tricube[N];
    double* t[N];
    bool allMoved = true;
    for (int l = 0; l < N; ++l) {
        start[l] = WindowStart(job, point[l]);
        target[l] = point[l] - start[l];
        wx[l] = job.x + start[l];
        tricube[l] = group.lanes[l].tricube.data();
        t[l] = group.lanes[l].t.data();
        allMoved &= group.lanes[l].tStart != start[l];
    }
    TricubeLanes<N>(wx, target, count, tricube);
    if (allMoved) {
        ScaledLanes<N>(wx, count, t);
        for (int l = 0; l < N; ++l) group.lanes[l].tStart = start[l];
    } else {
        for (int l = 0; l < N; ++l) ScaledWindow(wx[l], count, start[l], group.lanes[l]);
    }
    const double* y[N];
    const double* tc[N];
    const double* wc[N];
    for (int l = 0; l < N; ++l) {
        y[l] = job.y + start[l];
        tc[l] = t[l];
        wc[l] = tricube[l];
        lane[l].y = y[l];
        lane[l].t = t[l];
        lane[l].residual = group.lanes[l].residual.data();
        lane[l].target = target[l];
    }
    for (std::size_t k = 0; k < count; ++k) {
        group.y[k] = Across(y, k);
        group.t[k] = Across(tc, k);
        group.tricube[k] = Across(wc, k);
    }
}

// The medians of the lanes whose band holds their median in at most kNetworkWindow values, all
// through one sorting network: each lane's band side by side, padded with +inf, and each lane's
// median taken from its own place in the sorted order. done tells which lanes were taken.
template <int N, class LaneArray>
void BandsByNetwork(const LaneArray& lane, const bool (&anyNaN)[N], std::size_t count,
                    const BandCounts (&counts)[N], BandMedian* const (&guesses)[N], double (&median)[N],
                    bool (&done)[N]) {
    std::size_t most = 0;
    bool any = false;
    for (int l = 0; l < N; ++l) {
        done[l] = lane[l].active && !anyNaN[l] && counts[l].inBand <= kNetworkWindow &&
                  guesses[l]->Holds(count, counts[l].below, counts[l].inBand);
        any |= done[l];
        if (done[l]) most = std::max(most, counts[l].inBand);
    }
    if (!any) return;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Lanes<N> a[kNetworkWindow];
    const std::size_t size = most <= 8 ? 8 : kNetworkWindow;
    for (std::size_t i = 0; i < size; ++i)
        for (int l = 0; l < N; ++l)
            a[i].v[l] = done[l] && i < counts[l].inBand ? guesses[l]->Band()[i] : kInf;
    if (size == 8)
        RunNetwork<kNetwork8>(a, std::make_index_sequence<kNetwork8.size()>{});
    else
        RunNetwork<kNetwork16>(a, std::make_index_sequence<kNetwork16.size()>{});
    const std::size_t k = count / 2 + 1;
    for (int l = 0; l < N; ++l) {
        if (!done[l]) continue;
        median[l] = a[k - counts[l].below - 1][l];
        guesses[l]->Found(count, counts[l].inBand, median[l]);
    }
}

// Step 5: the absolute residuals of the lanes' fits and their medians (1 for a lane that is
// done). guess holds the lanes' median guesses.
template <int D, int N>
void ResidualMedians(const Lane<D> (&lane)[N], std::size_t count, Group<N>& group, BandMedian* guess,
                     double (&median)[N]) {
    Lanes<N> c[D + 1];
    for (int k = 0; k <= D; ++k)
        for (int l = 0; l < N; ++l) c[k].v[l] = lane[l].c[k];
    double* residual[N];
    BandMedian* guesses[N];
    for (int l = 0; l < N; ++l) {
        residual[l] = lane[l].residual;
        guesses[l] = guess + l;
    }
    BandCounts counts[N];
    const bool banded = count > kNetworkWindow;
    const Lanes<N> probe =
        banded ? ResidualsLanes<D, N, true>(c, group.y.data(), group.t.data(), count, group.residual.data(),
                                            residual, guesses, counts)
               : ResidualsLanes<D, N, false>(c, group.y.data(), group.t.data(), count, group.residual.data(),
                                             residual, guesses, counts);
    bool anyNaN[N];
    bool network = !banded;
    for (int l = 0; l < N; ++l) {
        anyNaN[l] = std::isnan(probe[l]);
        network &= lane[l].active && !anyNaN[l];
    }
    if (network) {
        NetworkMediansLanes<N>(group.residual.data(), count, median);
        return;
    }
    bool done[N] = {};
    if (banded) BandsByNetwork<N>(lane, anyNaN, count, counts, guesses, median, done);
    for (int l = 0; l < N; ++l) {
        if (done[l]) continue;
        if (!lane[l].active) {
            median[l] = 1.0;
            continue;
        }
        // The banded pass left the lane's own values only side by side: a selection of them all
        // takes them out.
        if (banded && (anyNaN[l] || !guesses[l]->Holds(count, counts[l].below, counts[l].inBand)))
            for (std::size_t k = 0; k < count; ++k) lane[l].residual[k] = group.residual[k][l];
        median[l] = WindowMedianOf(lane[l].residual, count, counts[l], anyNaN[l], *guesses[l]);
    }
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
        const double own = FinalWeight<D>(lane[i], grp.lanes[i], target) * Horner<D>(g[i], lane[i].t[target]);
        job.rows->Set(point[i], {own, squares[i]});
    }
}

// Smooths N * G points at once, G groups (a point may stand in several places where few are left).
template <int D, int G, int N>
void SmoothGroups(const Job& job, const std::size_t (&point)[N * G], Workspace<N>& ws) {
    const std::size_t count = 2 * job.h + 1;
    Lane<D> lane[G][N];
    for (int g = 0; g < G; ++g) {
        std::size_t points[N];
        for (int l = 0; l < N; ++l) points[l] = point[N * g + l];
        Prepare<D, N>(job, points, ws.groups[g], lane[g]);
    }
    // Step 4: the distance-weighted fits.
    {
        PowerSums<D, Lanes<N>> sums[G];
        for (std::size_t k = 0; k < count; ++k)
            for (int g = 0; g < G; ++g) {
                const Group<N>& grp = ws.groups[g];
                sums[g].Add(grp.tricube[k], grp.y[k], grp.t[k]);
            }
        for (int g = 0; g < G; ++g) {
            double c[N][D + 1];
            Lanes<N> inverse[(D + 1) * (D + 1)];
            SolveLanes<D, N>(sums[g], c, job.rows != nullptr ? inverse : nullptr);
            for (int l = 0; l < N; ++l) {
                std::copy(c[l], c[l] + D + 1, lane[g][l].c);
                if (job.rows != nullptr) KeepInverse<D, N>(inverse, l, lane[g][l]);
            }
        }
    }
    // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
    bool any = false;
    for (auto& group : lane)
        for (Lane<D>& l : group) {
            l.active = job.rounds > 0 && Finite<D>(l.c);
            l.rounds.Start(job.rounds, l.c);
            any |= l.active;
        }
    for (int round = 0; any; round = std::min(round + 1, kGuessedRounds - 1)) {
        // A stopped fit is thrown away, so its rounds may end anywhere.
        if (Stopped(job)) break;
        // Step 5.
        Lanes<N> cutoff[G];
        for (int g = 0; g < G; ++g) {
            double median[N];
            const std::size_t slot = N * (static_cast<std::size_t>(round) * G + static_cast<std::size_t>(g));
            ResidualMedians<D, N>(lane[g], count, ws.groups[g], &ws.medians[slot], median);
            for (int l = 0; l < N; ++l) cutoff[g].v[l] = kBisquareCutoff * median[l];
        }
        // Step 6: (1 - u^2)^2 with u = |r| / (6 median) clipped at 1, times the distance weight.
        PowerSums<D, Lanes<N>> sums[G];
        for (std::size_t k = 0; k < count; ++k)
            for (int g = 0; g < G; ++g) {
                const Group<N>& grp = ws.groups[g];
                const Lanes<N> u = ClipAtOne(grp.residual[k] / cutoff[g]);
                const Lanes<N> v = Lanes<N>(1.0) - u * u;
                sums[g].Add(v * v * grp.tricube[k], grp.y[k], grp.t[k]);
            }
        any = false;
        for (int g = 0; g < G; ++g) {
            double refit[N][D + 1];
            Lanes<N> inverse[(D + 1) * (D + 1)];
            SolveLanes<D, N>(sums[g], refit, job.rows != nullptr ? inverse : nullptr);
            for (int i = 0; i < N; ++i) {
                Lane<D>& l = lane[g][i];
                if (!l.active) continue;
                // A refit that fails (all weights 0 on exactly fitting data, say) leaves the fit before it.
                l.active = Finite<D>(refit[i]);
                if (!l.active) continue;
                if (job.rows != nullptr) {
                    std::copy(l.c, l.c + D + 1, l.previous);
                    l.cutoff = cutoff[g][i];
                    l.refitted = true;
                    KeepInverse<D, N>(inverse, i, l);
                }
                std::copy(refit[i], refit[i] + D + 1, l.c);
                l.active = l.rounds.More(l.c);
                any |= l.active;
            }
        }
    }
    // Step 7.
    for (int g = 0; g < G; ++g) {
        for (int i = 0; i < N; ++i) {
            const Lane<D>& l = lane[g][i];
            job.out[point[N * g + i]] = Horner<D>(l.c, l.t[l.target]);
        }
        if (job.rows != nullptr) FinalRows<D, N>(job, point + N * g, lane[g], ws.groups[g]);
    }
}

template <int D, int G>
void SmoothRangeIn(const Job& job, std::size_t first, std::size_t last, Workspace<kLanes>& ws) {
    // Each place in the groups walks its own stretch of the range point by point, so that its
    // median guesses and kept t come from the window next to its own.
    constexpr std::size_t kPoints = kLanes * G;
    const std::size_t stretch = (last - first + kPoints - 1) / kPoints;
    for (std::size_t j = 0; j < stretch && !Stopped(job); ++j) {
        std::size_t point[kPoints];
        for (std::size_t i = 0; i < kPoints; ++i) point[i] = std::min(first + i * stretch + j, last - 1);
        SmoothGroups<D, G, kLanes>(job, point, ws);
    }
}

void SmoothRange(int degree, const Job& job, std::size_t first, std::size_t last, Workspace<kLanes>& ws) {
    static_assert(kMaxSmoothingDegree <= kMostFixedDegree, "every smoothing degree has its kernels");
    ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            if (2 * job.h + 1 <= kGroupedWindow)
                SmoothRangeIn<D, kGroups>(job, first, last, ws);
            else
                SmoothRangeIn<D, 1>(job, first, last, ws);
        },
        [] {});
}

}  // namespace

// Every point, spread over at most `threads` threads (0: all cores), kLanes points side by side.
void SmoothAllPoints(int degree, const Job& job, int threads) {
    const std::size_t count = job.n;
    const std::size_t length = 2 * job.h + 1;
    const double work = static_cast<double>(count) * static_cast<double>(length) * (job.rounds + 1.0);
    const unsigned parts = std::min<std::size_t>(ThreadsFor(work, kWorkPerThread, threads), count);
    // Every buffer exists before any thread starts: a worker never allocates, so never throws.
    std::vector<Workspace<kLanes>> spaces;
    spaces.reserve(parts);
    for (unsigned i = 0; i < parts; ++i) spaces.emplace_back(length, job.rounds);
    // Chunks of whole groups keep neighbouring points together; in long windows or many rounds
    // they hold fewer groups, so a progress bar moves often and a stop is seen soon.
    const std::size_t groupsByWork = static_cast<std::size_t>(
        std::max(1.0, kChunkWork / (kLanes * kGroups * static_cast<double>(length) * (job.rounds + 1.0))));
    const std::size_t chunk =
        kLanes * kGroups * std::min(groupsByWork, std::clamp<std::size_t>(count / (64 * parts), 1, 64));
    ForEachChunk(
        0, count, chunk, parts,
        [&](unsigned thread, std::size_t first, std::size_t last) {
            SmoothRange(degree, job, first, last, spaces[thread]);
        },
        job.progress);
}

int LanesOfTarget() { return kLanes; }

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vantrel {

namespace smoothing_detail {
HWY_EXPORT(SmoothAllPoints);
HWY_EXPORT(LanesOfTarget);
}  // namespace smoothing_detail

using smoothing_detail::kNaN;

Vec TricubeWeights(const Vec& windowX, std::size_t target) {
    Vec w(windowX.size());
    if (target < windowX.size())
        smoothing_detail::TricubeInto(windowX.data(), windowX.size(), target, w.data());
    return w;
}

int SmoothingLanes() { return HWY_DYNAMIC_DISPATCH(smoothing_detail::LanesOfTarget)(); }

void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, 0);
}

void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds, int threads) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, threads, nullptr);
}

void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds, int threads, SmootherRows* rows) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, threads, rows, nullptr);
}

bool SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds, int threads, SmootherRows* rows, FitProgress* progress) {
    if (progress != nullptr && progress->StopRequested()) return false;
    if (n <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(n);
    if (progress != nullptr) progress->AddTotal(count);
    // A fit that may be stopped works on its own copies of the outputs.
    std::vector<double> scratchOut;
    SmootherRows scratchRows;
    double* const target = out;
    SmootherRows* const targetRows = rows;
    if (progress != nullptr) {
        scratchOut.resize(count);
        out = scratchOut.data();
        if (rows != nullptr) rows = &scratchRows;
    }
    if (rows != nullptr) rows->Reset(count);
    const smoothing_detail::Job job{
        x, y, out, count, smoothing_detail::HalfWindow(window, count), std::max(rounds, 0), rows, progress};
    const bool atOnce = degree < 0 || degree > kMaxSmoothingDegree || job.h == 0;
    if (degree < 0 || degree > kMaxSmoothingDegree)
        std::fill(out, out + count, kNaN);
    else if (job.h == 0)
        std::copy(y, y + count, out);  // a window of one point: its own value
    else
        HWY_DYNAMIC_DISPATCH(smoothing_detail::SmoothAllPoints)(degree, job, threads);
    if (progress == nullptr) return true;
    if (progress->StopRequested()) return false;
    std::copy(scratchOut.begin(), scratchOut.end(), target);
    if (targetRows != nullptr) *targetRows = std::move(scratchRows);
    if (atOnce) progress->Advance(count);
    return true;
}

}  // namespace vantrel
#endif  // HWY_ONCE

#include "core/smoothing/SmoothLocalReweighted.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/ParallelChunks.h"
#include "core/smoothing/ReweightedWorkspace.h"
#include "core/smoothing/RoundCycles.h"
#include "core/smoothing/SmoothingWindow.h"
#include "core/smoothing/TwoLane.h"
#include "core/smoothing/WindowMedian.h"

// The method, for every point: (1) its window of 2h + 1 points, (2) tricube distance weights,
// (3) the change of variable t = (x - mean) / s, (4) the weighted polynomial fit, then each
// robustness round (5) the absolute residuals and their median, (6) bisquare weights times the
// distance weights and the refit; (7) the fit's value at the point.
//
// Every step repeats, operation for operation, what TricubeWeights, PolyFit, PolyVal,
// BisquareWeights and Median do on Vecs, so the result is that of SmoothLocalReweightedPlain
// bit for bit. Speed comes from two points side by side in the lanes of a Pair (TwoLane.h),
// two such pairs interleaved in small windows, the median by sorting network or band
// (WindowMedian.h), the skipping of whole cycles of rounds (RoundCycles.h), buffers made once
// per thread, and the points spread over the cores.

namespace vantrel {

using smoothing_detail::BandMedian;
using smoothing_detail::Both;
using smoothing_detail::ClipAtOne;
using smoothing_detail::Group;
using smoothing_detail::kGroupedWindow;
using smoothing_detail::kGroups;
using smoothing_detail::kGuessedRounds;
using smoothing_detail::Lane0;
using smoothing_detail::Lane1;
using smoothing_detail::LaneBuffers;
using smoothing_detail::Pair;
using smoothing_detail::Workspace;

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
    FitProgress* progress;  // polled for a stop between pairs and rounds, when given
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
    smoothing_detail::RoundCycles<D + 1> rounds;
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

// Steps 1 to 3 for a pair of points, and the pair's data side by side.
template <int D>
void Prepare(const Job& job, std::size_t point0, std::size_t point1, Group& group, Lane<D> (&lane)[2]) {
    const std::size_t count = 2 * job.h + 1;
    const std::size_t point[2] = {point0, point1};
    const std::size_t start[2] = {WindowStart(job, point0), WindowStart(job, point1)};
    LaneBuffers& b0 = group.lanes[0];
    LaneBuffers& b1 = group.lanes[1];
    smoothing_detail::TricubePair(job.x + start[0], point0 - start[0], job.x + start[1], point1 - start[1],
                                  count, b0.tricube.data(), b1.tricube.data());
    if (start[0] != start[1] && b0.tStart != start[0] && b1.tStart != start[1]) {
        smoothing_detail::ScaledPair(job.x + start[0], job.x + start[1], count, b0.t.data(), b1.t.data());
        b0.tStart = start[0];
        b1.tStart = start[1];
    } else {
        ScaledWindow(job.x + start[0], count, start[0], b0);
        ScaledWindow(job.x + start[1], count, start[1], b1);
    }
    for (int i = 0; i < 2; ++i) {
        lane[i].y = job.y + start[i];
        lane[i].t = group.lanes[i].t.data();
        lane[i].residual = group.lanes[i].residual.data();
        lane[i].target = point[i] - start[i];
    }
    for (std::size_t k = 0; k < count; ++k) {
        group.y[k] = Both(lane[0].y[k], lane[1].y[k]);
        group.t[k] = Both(b0.t[k], b1.t[k]);
        group.tricube[k] = Both(b0.tricube[k], b1.tricube[k]);
    }
}

// Step 5: the absolute residuals of both lanes' fits and their medians (1 for a lane that is
// done). guess holds the lanes' two median guesses.
template <int D>
void ResidualMedians(const Lane<D> (&lane)[2], std::size_t count, Group& group, BandMedian* guess,
                     double (&median)[2]) {
    Pair c[D + 1];
    for (int k = 0; k <= D; ++k) c[k] = Both(lane[0].c[k], lane[1].c[k]);
    double* residual[2] = {lane[0].residual, lane[1].residual};
    smoothing_detail::BandCounts counts[2];
    const bool banded = count > smoothing_detail::kNetworkWindow;
    const Pair probe =
        banded ? smoothing_detail::ResidualsPair<D, true>(c, group.y.data(), group.t.data(), count,
                                                          group.residual.data(), residual, guess, counts)
               : smoothing_detail::ResidualsPair<D, false>(c, group.y.data(), group.t.data(), count,
                                                           group.residual.data(), residual, guess, counts);
    const bool anyNaN[2] = {std::isnan(Lane0(probe)), std::isnan(Lane1(probe))};
    if (!banded && lane[0].active && lane[1].active && !anyNaN[0] && !anyNaN[1]) {
        smoothing_detail::NetworkMedians(lane[0].residual, lane[1].residual, count, median[0], median[1]);
        return;
    }
    for (int i = 0; i < 2; ++i)
        median[i] = lane[i].active ? smoothing_detail::WindowMedianOf(lane[i].residual, count, counts[i],
                                                                      anyNaN[i], guess[i])
                                   : 1.0;
}

// Keeps lane i's half of a pair of inverses with the fit they belong to.
template <int D>
void KeepInverse(const Pair* inverse, int i, Lane<D>& l) {
    for (int e = 0; e < (D + 1) * (D + 1); ++e) l.inverse[e] = i == 0 ? Lane0(inverse[e]) : Lane1(inverse[e]);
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

// The rows of the smoother matrix behind both lanes' final fits, in one pass over the pair's
// window: the fits' own inverses and weights, recomputed only where a round reweighted them.
template <int D>
void FinalRows(const Job& job, std::size_t point0, std::size_t point1, const Lane<D> (&lane)[2],
               const Group& grp) {
    const bool finite[2] = {Finite<D>(lane[0].c), Finite<D>(lane[1].c)};
    if (!finite[0] && !finite[1]) return;  // no value, no row
    const std::size_t count = 2 * job.h + 1;
    double g[2][D + 1];
    for (int i = 0; i < 2; ++i) RowPolynomial<D>(lane[i], g[i]);
    Pair gp[D + 1];
    for (int j = 0; j <= D; ++j) gp[j] = Both(g[0][j], g[1][j]);
    Pair squares(0.0);
    if (!lane[0].refitted && !lane[1].refitted) {
        for (std::size_t k = 0; k < count; ++k) {
            const Pair l = grp.tricube[k] * Horner<D>(gp, grp.t[k]);
            squares = squares + l * l;
        }
    } else {
        // A lane without a round keeps its distance weights: its bisquare factor is masked to 1.
        Pair previous[D + 1];
        for (int j = 0; j <= D; ++j)
            previous[j] = Both(lane[0].refitted ? lane[0].previous[j] : 0.0,
                               lane[1].refitted ? lane[1].previous[j] : 0.0);
        const Pair cutoff =
            Both(lane[0].refitted ? lane[0].cutoff : 1.0, lane[1].refitted ? lane[1].cutoff : 1.0);
        const Pair mask = Both(lane[0].refitted ? 1.0 : 0.0, lane[1].refitted ? 1.0 : 0.0);
        const Pair keep = Pair(1.0) - mask;
        for (std::size_t k = 0; k < count; ++k) {
            const Pair u = ClipAtOne(Abs(grp.y[k] - Horner<D>(previous, grp.t[k])) / cutoff);
            const Pair v = Pair(1.0) - u * u;
            const Pair l = (v * v * mask + keep) * grp.tricube[k] * Horner<D>(gp, grp.t[k]);
            squares = squares + l * l;
        }
    }
    const std::size_t point[2] = {point0, point1};
    const double sumSquares[2] = {Lane0(squares), Lane1(squares)};
    for (int i = 0; i < 2; ++i) {
        if (!finite[i]) continue;
        const std::size_t target = lane[i].target;
        const double own = FinalWeight<D>(lane[i], grp.lanes[i], target) * Horner<D>(g[i], lane[i].t[target]);
        job.rows->Set(point[i], {own, sumSquares[i]});
    }
}

// Smooths 2 * G points at once, G pairs (a point may stand in several places where few are left).
template <int D, int G>
void SmoothGroups(const Job& job, const std::size_t (&point)[2 * G], Workspace& ws) {
    const std::size_t count = 2 * job.h + 1;
    Lane<D> lane[G][2];
    for (int g = 0; g < G; ++g) Prepare<D>(job, point[2 * g], point[2 * g + 1], ws.groups[g], lane[g]);
    // Step 4: the distance-weighted fits.
    {
        PowerSums<D, Pair> sums[G];
        for (std::size_t k = 0; k < count; ++k)
            for (int g = 0; g < G; ++g) {
                const Group& grp = ws.groups[g];
                sums[g].Add(grp.tricube[k], grp.y[k], grp.t[k]);
            }
        for (int g = 0; g < G; ++g) {
            if (job.rows == nullptr) {
                smoothing_detail::SolvePair<D>(sums[g], lane[g][0].c, lane[g][1].c);
                continue;
            }
            Pair inverse[(D + 1) * (D + 1)];
            smoothing_detail::SolvePair<D>(sums[g], lane[g][0].c, lane[g][1].c, inverse);
            for (int i = 0; i < 2; ++i) KeepInverse<D>(inverse, i, lane[g][i]);
        }
    }
    // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
    bool any = false;
    for (auto& pair : lane)
        for (Lane<D>& l : pair) {
            l.active = job.rounds > 0 && Finite<D>(l.c);
            l.rounds.Start(job.rounds, l.c);
            any |= l.active;
        }
    for (int round = 0; any; round = std::min(round + 1, kGuessedRounds - 1)) {
        // A stopped fit is thrown away, so its rounds may end anywhere.
        if (Stopped(job)) break;
        // Step 5.
        Pair cutoff[G];
        for (int g = 0; g < G; ++g) {
            double median[2];
            const std::size_t slot = 2 * (static_cast<std::size_t>(round) * G + static_cast<std::size_t>(g));
            ResidualMedians<D>(lane[g], count, ws.groups[g], &ws.medians[slot], median);
            cutoff[g] = Both(kBisquareCutoff * median[0], kBisquareCutoff * median[1]);
        }
        // Step 6: (1 - u^2)^2 with u = |r| / (6 median) clipped at 1, times the distance weight.
        PowerSums<D, Pair> sums[G];
        for (std::size_t k = 0; k < count; ++k)
            for (int g = 0; g < G; ++g) {
                const Group& grp = ws.groups[g];
                const Pair u = ClipAtOne(grp.residual[k] / cutoff[g]);
                const Pair v = Pair(1.0) - u * u;
                sums[g].Add(v * v * grp.tricube[k], grp.y[k], grp.t[k]);
            }
        any = false;
        for (int g = 0; g < G; ++g) {
            double refit[2][D + 1];
            Pair inverse[(D + 1) * (D + 1)];
            smoothing_detail::SolvePair<D>(sums[g], refit[0], refit[1],
                                           job.rows != nullptr ? inverse : nullptr);
            for (int i = 0; i < 2; ++i) {
                Lane<D>& l = lane[g][i];
                if (!l.active) continue;
                // A refit that fails (all weights 0 on exactly fitting data, say) leaves the fit before it.
                l.active = Finite<D>(refit[i]);
                if (!l.active) continue;
                if (job.rows != nullptr) {
                    std::copy(l.c, l.c + D + 1, l.previous);
                    l.cutoff = i == 0 ? Lane0(cutoff[g]) : Lane1(cutoff[g]);
                    l.refitted = true;
                    KeepInverse<D>(inverse, i, l);
                }
                std::copy(refit[i], refit[i] + D + 1, l.c);
                l.active = l.rounds.More(l.c);
                any |= l.active;
            }
        }
    }
    // Step 7.
    for (int g = 0; g < G; ++g) {
        for (int i = 0; i < 2; ++i) {
            const Lane<D>& l = lane[g][i];
            job.out[point[2 * g + i]] = Horner<D>(l.c, l.t[l.target]);
        }
        if (job.rows != nullptr) FinalRows<D>(job, point[2 * g], point[2 * g + 1], lane[g], ws.groups[g]);
    }
}

template <int D, int G>
void SmoothRangeIn(const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
    constexpr std::size_t kPoints = 2 * G;
    for (std::size_t p = first; p < last && !Stopped(job); p += kPoints) {
        std::size_t point[kPoints];
        for (std::size_t i = 0; i < kPoints; ++i) point[i] = std::min(p + i, last - 1);
        SmoothGroups<D, G>(job, point, ws);
    }
}

void SmoothRange(int degree, const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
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

// Every point, spread over at most `threads` threads (0: all cores).
void SmoothAll(int degree, const Job& job, int threads) {
    const std::size_t count = job.n;
    const std::size_t length = 2 * job.h + 1;
    const double work = static_cast<double>(count) * static_cast<double>(length) * (job.rounds + 1.0);
    const unsigned parts =
        std::min<std::size_t>(smoothing_detail::ThreadsFor(work, kWorkPerThread, threads), count);
    // Every buffer exists before any thread starts: a worker never allocates, so never throws.
    std::vector<Workspace> spaces;
    spaces.reserve(parts);
    for (unsigned i = 0; i < parts; ++i) spaces.emplace_back(length, job.rounds);
    // Chunks of whole groups keep neighbouring points together; in long windows or many rounds
    // they hold fewer groups, so a progress bar moves often and a stop is seen soon.
    const std::size_t groupsByWork = static_cast<std::size_t>(
        std::max(1.0, kChunkWork / (2.0 * kGroups * static_cast<double>(length) * (job.rounds + 1.0))));
    const std::size_t chunk =
        2 * kGroups * std::min(groupsByWork, std::clamp<std::size_t>(count / (64 * parts), 1, 64));
    smoothing_detail::ForEachChunk(
        0, count, chunk, parts,
        [&](unsigned thread, std::size_t first, std::size_t last) {
            SmoothRange(degree, job, first, last, spaces[thread]);
        },
        job.progress);
}

}  // namespace

Vec TricubeWeights(const Vec& windowX, std::size_t target) {
    Vec w(windowX.size());
    if (target < windowX.size()) TricubeInto(windowX.data(), windowX.size(), target, w.data());
    return w;
}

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
    const Job job{x,    y,       out, count, smoothing_detail::HalfWindow(window, count), std::max(rounds, 0),
                  rows, progress};
    const bool atOnce = degree < 0 || degree > kMaxSmoothingDegree || job.h == 0;
    if (degree < 0 || degree > kMaxSmoothingDegree)
        std::fill(out, out + count, kNaN);
    else if (job.h == 0)
        std::copy(y, y + count, out);  // a window of one point: its own value
    else
        SmoothAll(degree, job, threads);
    if (progress == nullptr) return true;
    if (progress->StopRequested()) return false;
    std::copy(scratchOut.begin(), scratchOut.end(), target);
    if (targetRows != nullptr) *targetRows = std::move(scratchRows);
    if (atOnce) progress->Advance(count);
    return true;
}

}  // namespace vantrel

// Each x86-64 machine runs the widest of these that it has: AVX-512 (8 points side by side),
// AVX2 (4) or the SSE2 of every x86-64 (2); the other targets Highway knows would only repeat
// SSE2's two lanes.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#include "core/smoothing/SmoothLocalReweighted.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/Lanes.h"
#include "core/smoothing/ParallelChunks.h"
#include "core/smoothing/ReweightedLane.h"
#include "core/smoothing/ReweightedWorkspace.h"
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
// of rounds (ReweightedRounds-inl.h, as RoundCycles.h counts them), buffers made once per thread, and the
// points spread over the cores. Steps 1 to 3 are in ReweightedWindow-inl.h, the passes of steps 4 and 6 in
// ReweightedPasses-inl.h, step 5's medians in ReweightedMedians-inl.h, the rows of the smoother
// matrix (for the fit statistics) in ReweightedRows-inl.h; the entry point, its arguments and a
// stop are in SmoothLocalReweightedEntry.cpp.
//
// This file is compiled once for every vector target (Highway's foreach_target): what follows
// up to the per-target part is shared.

#ifndef VANTREL_SMOOTH_LOCAL_REWEIGHTED_SHARED
#define VANTREL_SMOOTH_LOCAL_REWEIGHTED_SHARED

namespace vantrel::smoothing_detail {
namespace {

// Below this many point-fits over all windows a second thread costs more than it saves.
constexpr double kWorkPerThread = 20000.0;
// Window points times fits of rounds in one chunk at most: some tens of milliseconds.
constexpr double kChunkWork = 4.0e6;

}  // namespace
}  // namespace vantrel::smoothing_detail

#endif  // VANTREL_SMOOTH_LOCAL_REWEIGHTED_SHARED

#include "core/smoothing/Lanes-inl.h"
#include "core/smoothing/ReweightedMedians-inl.h"
#include "core/smoothing/ReweightedPasses-inl.h"
#include "core/smoothing/ReweightedRounds-inl.h"
#include "core/smoothing/ReweightedRows-inl.h"
#include "core/smoothing/ReweightedWindow-inl.h"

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

// Smooths N * G points at once, G groups (a point may stand in several places where few are left).
template <int D, int G, int N>
void SmoothGroups(const Job& job, const std::size_t (&point)[N * G], Workspace<N>& ws) {
    using Bits = typename Lanes<N>::Bits;
    const std::size_t count = 2 * job.h + 1;
    Lane<D> lane[G][N];
    GroupRows<D, N> rows[G];  // rows only
    for (int g = 0; g < G; ++g) {
        std::size_t points[N];
        for (int l = 0; l < N; ++l) points[l] = point[N * g + l];
        Prepare<D, N>(job, points, ws.groups[g], lane[g]);
    }
    const bool shared = G == 1 && ws.groups[0].shared;
    // The lanes' fits side by side, and the lanes still refitting.
    Lanes<N> fit[G][D + 1];
    Bits active[G];
    RoundCyclesLanes<D, N> rounds[G];
    // Step 4: the distance-weighted fits.
    {
        PowerSums<D, Lanes<N>> sums[G];
        FitSums<D, G, N>(ws, lane, count, shared, sums);
        for (int g = 0; g < G; ++g) {
            Lanes<N> inverse[(D + 1) * (D + 1)];
            SolveLanes<D, N>(sums[g], fit[g], job.rows != nullptr ? inverse : nullptr);
            if (job.rows != nullptr) FirstRows<D, N>(inverse, lane[g], rows[g]);
        }
    }
    // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
    bool any = false;
    for (int g = 0; g < G; ++g) {
        active[g] = job.rounds > 0 ? FiniteLanes<D, N>(fit[g]) : Bits{};
        rounds[g].Start(job.rounds, fit[g]);
        any |= !NoneSet<N>(active[g]);
    }
    // The refits' sums, made once: each pass hands over all of them (the squares where it gathers them).
    PowerSums<D, Lanes<N>> sums[G];
    SquareSums<D, Lanes<N>> squares[G];
    for (int round = 0; any; round = std::min(round + 1, kGuessedRounds - 1)) {
        // A stopped fit is thrown away, so its rounds may end anywhere.
        if (Stopped(job)) break;
        // Step 5: the median of the absolute residuals; 6 times it is the bisquare cutoff.
        Lanes<N> cutoff[G];
        for (int g = 0; g < G; ++g) {
            Lanes<N> median;
            const std::size_t slot = N * (static_cast<std::size_t>(round) * G + static_cast<std::size_t>(g));
            ResidualMedians<D, N>(fit[g], active[g], lane[g], count, ws.groups[g], &ws.medians[slot], median);
            cutoff[g] = Lanes<N>(kBisquareCutoff) * median;
        }
        // Step 6: the bisquare weights times the distance weights, and the refits. A lane's last
        // round makes its final fit: the sums for its row gather in the same pass.
        bool last[G][N] = {};
        const bool anyLast = job.rows != nullptr && LastRounds<D, G, N>(active, rounds, last);
        ReweighSums<D, G, N>(ws, lane, count, shared, anyLast, fit, cutoff, sums, squares);
        any = false;
        for (int g = 0; g < G; ++g) {
            Lanes<N> refit[D + 1];
            Lanes<N> inverse[(D + 1) * (D + 1)];
            SolveLanes<D, N>(sums[g], refit, job.rows != nullptr ? inverse : nullptr);
            // A refit that fails (all weights 0 on exactly fitting data, say) leaves the fit before it.
            const Bits refitted = active[g] & FiniteLanes<D, N>(refit);
            if (job.rows != nullptr) {
                Lanes<N> row[D + 1];
                RowPolynomials<D, N>(inverse, rows[g], row);
                for (int i = 0; i < N; ++i) {
                    if (refitted[i] == 0) continue;
                    for (int j = 0; j <= D; ++j) lane[g][i].c[j] = fit[g][j][i];
                    KeepRow<D, N>(row, last[g][i] ? &squares[g] : nullptr, i, cutoff[g][i], lane[g][i],
                                  rows[g]);
                }
            }
            for (int j = 0; j <= D; ++j) fit[g][j].v = refitted ? refit[j].v : fit[g][j].v;
            active[g] = rounds[g].More(refit, refitted);
            any |= !NoneSet<N>(active[g]);
        }
    }
    // Step 7.
    for (int g = 0; g < G; ++g) {
        Lanes<N> t0;
        for (int i = 0; i < N; ++i) t0.v[i] = lane[g][i].t[lane[g][i].target];
        const Lanes<N> value = Horner<D>(fit[g], t0);
        for (int i = 0; i < N; ++i) job.out[point[N * g + i]] = value[i];
        if (job.rows == nullptr) continue;
        for (int i = 0; i < N; ++i)
            for (int j = 0; j <= D; ++j) lane[g][i].c[j] = fit[g][j][i];
        FinalRows<D, N>(job, point + N * g, lane[g], ws.groups[g], rows[g]);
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
    const bool oneWindow = length == count && length > kNetworkWindow && job.rows == nullptr;
    for (unsigned i = 0; i < parts; ++i) spaces.emplace_back(length, job.rounds, oneWindow);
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

void SmoothEveryPoint(int degree, const Job& job, int threads) {
    HWY_DYNAMIC_DISPATCH(SmoothAllPoints)(degree, job, threads);
}
}  // namespace smoothing_detail

int SmoothingLanes() { return HWY_DYNAMIC_DISPATCH(smoothing_detail::LanesOfTarget)(); }

}  // namespace vantrel
#endif  // HWY_ONCE

// The smoother's work on every point, compiled once for each vector target of the machine's
// kind; the widest one the machine has runs (README.md says how this file is read per target).
//
// The method, for every point: (1) its window of 2h + 1 points, (2) tricube distance weights,
// (3) the change of variable t = (x - mean) / s, (4) the weighted polynomial fit, then each
// robustness round (5) the absolute residuals and their median, (6) bisquare weights times the
// distance weights and the refit; (7) the fit's value at the point.
//
// Every step repeats, operation for operation, what TricubeWeights, PolyFit, PolyVal,
// BisquareWeights and Median do on Vecs, so the result is that of SmoothLocalReweightedPlain
// bit for bit. Speed comes from several points side by side in the lanes of a vector (Pack.h,
// as wide as the machine allows, chosen at run time), two such groups interleaved in small
// windows, the median by sorting network or band (WindowMedian.h), the skipping of whole cycles
// of rounds (Rounds-inl.h, as RoundCycles.h counts them), buffers made once per thread
// (Workspace.h), and the points spread over the cores. Steps 1 to 3 are in Window-inl.h, the
// solves of steps 4 and 6 in Solve-inl.h and their passes in Passes-inl.h, step 5's medians in
// Medians-inl.h and LaneBand-inl.h, the rows of the smoother matrix (for the fit statistics) in
// Rows-inl.h; the entry point, its arguments and a stop are in SmoothLocalReweightedEntry.cpp.

// The targets compiled: AVX-512 (8 points side by side), AVX2 (4) and Highway's portable 128-bit
// target (2, for the SSE2 of every x86-64). SSSE3 and SSE4 would only repeat its two lanes.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/ParallelChunks.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/WindowMedian.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/PointState.h"
#include "core/smoothing/simd/SmoothPoints.h"
#include "core/smoothing/simd/Workspace.h"

// foreach_target.h includes the file named here once for every target to compile (then this
// file carries on for the base target): this file itself, so that everything from here on is
// compiled once per target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/smoothing/simd/SmoothPoints.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
// Sets HWY_TARGET and HWY_NAMESPACE to the target being compiled.
#include <hwy/highway.h>

// Constants of this file, not per target: an include guard lets them through once.
#ifndef VANTREL_SMOOTHING_SIMD_SMOOTH_POINTS_SHARED
#define VANTREL_SMOOTHING_SIMD_SMOOTH_POINTS_SHARED

namespace vantrel::smoothing_detail {
namespace {

// Below this many point-fits over all windows a second thread costs more than it saves.
constexpr double kWorkPerThread = 20000.0;
// Window points times fits of rounds in one chunk at most: some tens of milliseconds.
constexpr double kChunkWork = 4.0e6;

}  // namespace
}  // namespace vantrel::smoothing_detail

#endif  // VANTREL_SMOOTHING_SIMD_SMOOTH_POINTS_SHARED

// The steps for several points at once, read again for each target (their toggles let them).
#include "core/smoothing/simd/Medians-inl.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Passes-inl.h"
#include "core/smoothing/simd/Rounds-inl.h"
#include "core/smoothing/simd/Rows-inl.h"
#include "core/smoothing/simd/Solve-inl.h"
#include "core/smoothing/simd/Window-inl.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)
namespace {

// Smooths N * G points at once, G groups (a point may stand in several places where few are left).
template <int D, int G, int N>
void SmoothGroups(const SmoothingRun& run, const std::size_t (&point)[N * G], Workspace<N>& ws) {
    const std::size_t count = 2 * run.h + 1;
    PointState<D> lane[G][N];
    GroupRows<D, N> rows[G];  // rows only
    for (int g = 0; g < G; ++g) {
        std::size_t points[N];
        for (int l = 0; l < N; ++l) points[l] = point[N * g + l];
        Prepare<D, N>(run, points, ws.groups[g], lane[g]);
    }
    const bool shared = G == 1 && ws.groups[0].shared;
    // The lanes' fits side by side, and the lanes still refitting.
    Pack<N> fit[G][D + 1];
    Mask<N> active[G];
    RoundCyclesLanes<D, N> rounds[G];
    // Step 4: the distance-weighted fits.
    {
        PowerSums<D, Pack<N>> sums[G];
        FitSums<D, G, N>(ws, lane, count, shared, sums);
        for (int g = 0; g < G; ++g) {
            Pack<N> inverse[(D + 1) * (D + 1)];
            SolveLanes<D, N>(sums[g], fit[g], run.rows != nullptr ? inverse : nullptr);
            if (run.rows != nullptr) FirstRows<D, N>(inverse, lane[g], rows[g]);
        }
    }
    // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
    bool any = false;
    for (int g = 0; g < G; ++g) {
        active[g] = run.rounds > 0 ? FiniteLanes<D, N>(fit[g]) : Mask<N>{};
        rounds[g].Start(run.rounds, fit[g]);
        any |= !NoneSet<N>(active[g]);
    }
    // The refits' sums, made once: each pass hands over all of them (the squares where it gathers them).
    PowerSums<D, Pack<N>> sums[G];
    SquareSums<D, Pack<N>> squares[G];
    for (int round = 0; any; round = std::min(round + 1, kGuessedRounds - 1)) {
        // A stopped fit is thrown away, so its rounds may end anywhere.
        if (Stopped(run)) break;
        // Step 5: the median of the absolute residuals; 6 times it is the bisquare cutoff.
        Pack<N> cutoff[G];
        for (int g = 0; g < G; ++g) {
            Pack<N> median;
            const std::size_t slot = N * (static_cast<std::size_t>(round) * G + static_cast<std::size_t>(g));
            ResidualMedians<D, N>(fit[g], active[g], lane[g], count, ws.groups[g], &ws.medians[slot], median);
            cutoff[g] = BisquareCutoff(median);
        }
        // Step 6: the bisquare weights times the distance weights, and the refits. A lane's last
        // round makes its final fit: the sums for its row gather in the same pass.
        bool last[G][N] = {};
        const bool anyLast = run.rows != nullptr && LastRounds<D, G, N>(active, rounds, last);
        ReweighSums<D, G, N>(ws, lane, count, shared, anyLast, fit, cutoff, sums, squares);
        any = false;
        for (int g = 0; g < G; ++g) {
            Pack<N> refit[D + 1];
            Pack<N> inverse[(D + 1) * (D + 1)];
            SolveLanes<D, N>(sums[g], refit, run.rows != nullptr ? inverse : nullptr);
            // A refit that fails (all weights 0 on exactly fitting data, say) leaves the fit before it.
            const Mask<N> refitted = active[g] & FiniteLanes<D, N>(refit);
            if (run.rows != nullptr) {
                Pack<N> row[D + 1];
                RowPolynomials<D, N>(inverse, rows[g], row);
                for (int i = 0; i < N; ++i) {
                    if (refitted[i] == 0) continue;
                    for (int j = 0; j <= D; ++j) lane[g][i].c[j] = fit[g][j][i];
                    KeepRow<D, N>(row, last[g][i] ? &squares[g] : nullptr, i, cutoff[g][i], lane[g][i],
                                  rows[g]);
                }
            }
            for (int j = 0; j <= D; ++j) fit[g][j] = Select(refitted, refit[j], fit[g][j]);
            active[g] = rounds[g].More(refit, refitted);
            any |= !NoneSet<N>(active[g]);
        }
    }
    // Step 7.
    for (int g = 0; g < G; ++g) {
        Pack<N> t0;
        for (int i = 0; i < N; ++i) t0.Set(i, lane[g][i].t[lane[g][i].target]);
        const Pack<N> value = Horner<D>(fit[g], t0);
        for (int i = 0; i < N; ++i) run.out[point[N * g + i]] = value[i];
        if (run.rows == nullptr) continue;
        for (int i = 0; i < N; ++i)
            for (int j = 0; j <= D; ++j) lane[g][i].c[j] = fit[g][j][i];
        FinalRows<D, N>(run, point + N * g, lane[g], ws.groups[g], rows[g]);
    }
}

template <int D, int G>
void SmoothRangeIn(const SmoothingRun& run, std::size_t first, std::size_t last, Workspace<kLanes>& ws) {
    // Each place in the groups walks its own stretch of the range point by point, so that its
    // median guesses and kept t come from the window next to its own.
    constexpr std::size_t kPoints = kLanes * G;
    const std::size_t stretch = (last - first + kPoints - 1) / kPoints;
    for (std::size_t j = 0; j < stretch && !Stopped(run); ++j) {
        std::size_t point[kPoints];
        for (std::size_t i = 0; i < kPoints; ++i) point[i] = std::min(first + i * stretch + j, last - 1);
        SmoothGroups<D, G, kLanes>(run, point, ws);
    }
}

void SmoothRange(int degree, const SmoothingRun& run, std::size_t first, std::size_t last,
                 Workspace<kLanes>& ws) {
    static_assert(kMaxSmoothingDegree <= kMostFixedDegree, "every smoothing degree has its kernels");
    ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            if (2 * run.h + 1 <= kGroupedWindow)
                SmoothRangeIn<D, kGroups>(run, first, last, ws);
            else
                SmoothRangeIn<D, 1>(run, first, last, ws);
        },
        [] {});
}

}  // namespace

// Every point, spread over at most `threads` threads (0: all cores), kLanes points side by side.
void SmoothAllPoints(int degree, const SmoothingRun& run, int threads) {
    const std::size_t count = run.n;
    const std::size_t length = 2 * run.h + 1;
    const double work = static_cast<double>(count) * static_cast<double>(length) * (run.rounds + 1.0);
    const unsigned parts = std::min<std::size_t>(ThreadsFor(work, kWorkPerThread, threads), count);
    // Every buffer exists before any thread starts: a worker never allocates, so never throws.
    std::vector<Workspace<kLanes>> spaces;
    spaces.reserve(parts);
    const bool oneWindow = length == count && length > kNetworkWindow && run.rows == nullptr;
    for (unsigned i = 0; i < parts; ++i) {
        spaces.emplace_back(length, run.rounds, oneWindow);
        for (Group<kLanes>& group : spaces.back().groups) FillNetworkRoom(group);
    }
    // Chunks of whole groups keep neighbouring points together; in long windows or many rounds
    // they hold fewer groups, so a progress bar moves often and a stop is seen soon.
    const std::size_t groupsByWork = static_cast<std::size_t>(
        std::max(1.0, kChunkWork / (kLanes * kGroups * static_cast<double>(length) * (run.rounds + 1.0))));
    const std::size_t chunk =
        kLanes * kGroups * std::min(groupsByWork, std::clamp<std::size_t>(count / (64 * parts), 1, 64));
    ForEachChunk(
        0, count, chunk, parts,
        [&](unsigned thread, std::size_t first, std::size_t last) {
            SmoothRange(degree, run, first, last, spaces[thread]);
        },
        run.progress);
}

int LanesOfTarget() { return kLanes; }

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

// What follows is compiled once, after the last target.
#if HWY_ONCE
namespace vantrel {

namespace smoothing_detail {
// Tables of every target's SmoothAllPoints and LanesOfTarget, for the dispatch below.
HWY_EXPORT(SmoothAllPoints);
HWY_EXPORT(LanesOfTarget);

void SmoothEveryPoint(int degree, const SmoothingRun& run, int threads) {
    // The copy of the best target this machine supports (chosen once, at the first call).
    HWY_DYNAMIC_DISPATCH(SmoothAllPoints)(degree, run, threads);
}
}  // namespace smoothing_detail

int SmoothingLanes() { return HWY_DYNAMIC_DISPATCH(smoothing_detail::LanesOfTarget)(); }

}  // namespace vantrel
#endif  // HWY_ONCE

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
#include "core/smoothing/simd/LaneWindow.h"
#include "core/smoothing/simd/Pack.h"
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

// Step 4 for G groups: the distance-weighted fits.
template <int D, int G, int N, class Rows>
void FirstFits(const Workspace<N>& ws, const LaneWindow (&lane)[G][N], std::size_t count, bool shared,
               Rows& rows, Pack<N> (&fit)[G][D + 1]) {
    PowerSums<D, Pack<N>> sums[G];
    FitSums<D, G, N>(ws, lane, count, shared, sums);
    for (int g = 0; g < G; ++g) {
        SolveLanes<D, N>(sums[g], fit[g], rows.Inverse());
        rows.Fitted(g, lane[g]);
    }
}

// Step 5 for G groups: the medians of the lanes' absolute residuals, and 6 times them, the
// bisquare cutoffs. round picks the median guesses (a lane's medians drift slowly from one window
// to the next, round by round).
template <int D, int G, int N>
void Cutoffs(const Pack<N> (&fit)[G][D + 1], const Mask<N> (&active)[G], const LaneWindow (&lane)[G][N],
             std::size_t count, int round, Workspace<N>& ws, Pack<N> (&cutoff)[G]) {
    for (int g = 0; g < G; ++g) {
        Pack<N> median;
        const std::size_t slot = N * (static_cast<std::size_t>(round) * G + static_cast<std::size_t>(g));
        ResidualMedians<D, N>(fit[g], active[g], lane[g], count, ws.groups[g], &ws.medians[slot], median);
        cutoff[g] = BisquareCutoff(median);
    }
}

// Steps 5 and 6 for G groups, round after round: the cutoffs, the bisquare weights times the
// distance weights, and the refits, as long as any lane has rounds to make (RoundCyclesLanes
// counts them, skipping whole cycles). A refit that fails (all weights 0 on exactly fitting data,
// say) leaves the fit before it, and that lane's rounds end.
template <int D, int G, int N, class Rows>
void RobustnessRounds(const SmoothingRun& run, Workspace<N>& ws, const LaneWindow (&lane)[G][N],
                      std::size_t count, bool shared, Rows& rows, Pack<N> (&fit)[G][D + 1]) {
    Mask<N> active[G];
    RoundCyclesLanes<D, N> rounds[G];
    bool any = false;
    for (int g = 0; g < G; ++g) {
        // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
        active[g] = run.rounds > 0 ? FiniteLanes<D, N>(fit[g]) : Mask<N>{};
        rounds[g].Start(run.rounds, fit[g]);
        any |= !NoneSet<N>(active[g]);
    }
    // The refits' sums, made once: each pass hands over all of them (the squares where it gathers
    // them). A stopped fit is thrown away, so its rounds may end anywhere.
    PowerSums<D, Pack<N>> sums[G];
    SquareSums<D, Pack<N>> squares[G];
    for (int round = 0; any && !Stopped(run); round = std::min(round + 1, kGuessedRounds - 1)) {
        Pack<N> cutoff[G];
        Cutoffs<D, G, N>(fit, active, lane, count, round, ws, cutoff);
        ReweighSums<D, G, N>(ws, lane, count, shared, rows.GatherSquares(active, rounds), fit, cutoff, sums,
                             squares);
        any = false;
        for (int g = 0; g < G; ++g) {
            Pack<N> refit[D + 1];
            SolveLanes<D, N>(sums[g], refit, rows.Inverse());
            const Mask<N> refitted = active[g] & FiniteLanes<D, N>(refit);
            rows.Refitted(g, refitted, fit[g], cutoff[g], squares[g]);
            for (int j = 0; j <= D; ++j) fit[g][j] = Select(refitted, refit[j], fit[g][j]);
            active[g] = rounds[g].More(refit, refitted);
            any |= !NoneSet<N>(active[g]);
        }
    }
}

// The method for N * G points at once, G groups of N side by side (a point may stand in several
// places where few are left): steps 1 to 3 (Prepare), 4, 5 and 6, and 7, the fits' values at
// the points. The statistics' rows, where asked for, follow the fits (Rows, Rows-inl.h).
template <int D, int G, int N, template <int, int, int> class RowsPolicy>
void SmoothGroups(const SmoothingRun& run, const std::size_t (&point)[N * G], Workspace<N>& ws) {
    using Rows = RowsPolicy<D, G, N>;
    const std::size_t count = 2 * run.h + 1;
    LaneWindow lane[G][N];
    for (int g = 0; g < G; ++g) {
        std::size_t points[N];
        for (int l = 0; l < N; ++l) points[l] = point[N * g + l];
        Prepare<N>(run, points, Rows::kWindowsSideBySide, ws.groups[g], lane[g]);
    }
    const bool shared = G == 1 && ws.groups[0].shared;
    Rows rows;
    Pack<N> fit[G][D + 1];  // the lanes' fits side by side
    FirstFits<D, G, N>(ws, lane, count, shared, rows, fit);
    RobustnessRounds<D, G, N>(run, ws, lane, count, shared, rows, fit);
    for (int g = 0; g < G; ++g) {
        Pack<N> t0;
        for (int i = 0; i < N; ++i) t0.Set(i, lane[g][i].t[lane[g][i].target]);
        const Pack<N> value = Horner<D>(fit[g], t0);
        for (int i = 0; i < N; ++i) run.out[point[N * g + i]] = value[i];
        rows.Finish(run, g, point + N * g, fit[g], lane[g], ws.groups[g]);
    }
}

template <int D, int G, template <int, int, int> class Rows>
void SmoothRangeIn(const SmoothingRun& run, std::size_t first, std::size_t last, Workspace<kLanes>& ws) {
    // Each place in the groups walks its own stretch of the range point by point, so that its
    // median guesses and kept t come from the window next to its own.
    constexpr std::size_t kPoints = static_cast<std::size_t>(kLanes) * G;
    const std::size_t stretch = (last - first + kPoints - 1) / kPoints;
    for (std::size_t j = 0; j < stretch && !Stopped(run); ++j) {
        std::size_t point[kPoints];
        for (std::size_t i = 0; i < kPoints; ++i) point[i] = std::min(first + i * stretch + j, last - 1);
        SmoothGroups<D, G, kLanes, Rows>(run, point, ws);
    }
}

template <template <int, int, int> class Rows>
void SmoothRange(int degree, const SmoothingRun& run, std::size_t first, std::size_t last,
                 Workspace<kLanes>& ws) {
    static_assert(kMaxSmoothingDegree <= kMostFixedDegree, "every smoothing degree has its kernels");
    ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            if (2 * run.h + 1 <= kGroupedWindow)
                SmoothRangeIn<D, kGroups, Rows>(run, first, last, ws);
            else
                SmoothRangeIn<D, 1, Rows>(run, first, last, ws);
        },
        [] {});
}

// Every point, spread over at most `threads` threads (0: all cores), kLanes points side by side.
template <template <int, int, int> class Rows>
void SmoothAllPointsWith(int degree, const SmoothingRun& run, int threads) {
    const std::size_t count = run.n;
    const std::size_t length = 2 * run.h + 1;
    const double work = static_cast<double>(count) * static_cast<double>(length) * (run.rounds + 1.0);
    const unsigned parts = std::min<std::size_t>(ThreadsFor(work, kWorkPerThread, threads), count);
    // Every buffer exists before any thread starts: a worker never allocates, so never throws.
    std::vector<Workspace<kLanes>> spaces;
    spaces.reserve(parts);
    const bool oneWindow =
        length == count && length > kNetworkWindow && !Rows<0, 1, kLanes>::kWindowsSideBySide;
    for (unsigned i = 0; i < parts; ++i) {
        spaces.emplace_back(length, run.rounds, oneWindow);
        for (Group<kLanes>& group : spaces.back().groups) FillNetworkRoom(group);
    }
    // Chunks of whole groups keep neighbouring points together; in long windows or many rounds
    // they hold fewer groups, so a progress bar moves often and a stop is seen soon.
    constexpr std::size_t kGroupPoints = static_cast<std::size_t>(kLanes) * kGroups;
    const std::size_t groupsByWork = static_cast<std::size_t>(
        std::max(1.0, kChunkWork / (kGroupPoints * static_cast<double>(length) * (run.rounds + 1.0))));
    const std::size_t chunk =
        kGroupPoints * std::min(groupsByWork, std::clamp<std::size_t>(
                                                  count / (64 * static_cast<std::size_t>(parts)), 1, 64));
    ForEachChunk(
        0, count, chunk, parts,
        [&](unsigned thread, std::size_t first, std::size_t last) {
            SmoothRange<Rows>(degree, run, first, last, spaces[thread]);
        },
        run.progress);
}

}  // namespace

void SmoothAllPoints(int degree, const SmoothingRun& run, int threads) {
    // The statistics' rows ride along where they are asked for; elsewhere their code is not there.
    if (run.rows != nullptr)
        SmoothAllPointsWith<KeptRows>(degree, run, threads);
    else
        SmoothAllPointsWith<NoRows>(degree, run, threads);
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

// Step 5 of the smoother for N points side by side: the absolute residuals of their fits and the
// median of each window, by one sorting network for all lanes where it can, by each lane's band
// guess, or by a selection beside the band where it misses (WindowMedian.h, LaneBand-inl.h).
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_MEDIANS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_MEDIANS_INL_H_
#undef VANTREL_SMOOTHING_SIMD_MEDIANS_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_MEDIANS_INL_H_
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include <hwy/highway.h>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyKernels.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/WindowMedian.h"
#include "core/smoothing/simd/LaneBand-inl.h"
#include "core/smoothing/simd/LaneWindow.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/Workspace.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The group's room for the residuals of a short window, +inf throughout: the passes overwrite the
// window's values, and the networks find +inf past them (which leaves those values in front).
// Once, when the workspace is made.
template <int N>
void FillNetworkRoom(Group<N>& group) {
    for (std::size_t k = 0; k < group.residual.size(); ++k)
        group.residual[k] = Pack<N>(std::numeric_limits<double>::infinity());
}

// The absolute residuals |y - fit(t)| of the lanes' fits c, side by side into residual. Returns
// their sums, which are NaN exactly where a residual is NaN (they are all >= 0).
template <int D, int N>
HWY_INLINE Pack<N> ResidualsLanes(const Pack<N>* c, const Pack<N>* y, const Pack<N>* t, std::size_t count,
                                  Pack<N>* residual) {
    Pack<N> probe(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Pack<N> r = AbsoluteResidual<D>(c, y[k], t[k]);
        residual[k] = r;
        probe = probe + r;
    }
    return probe;
}

// Element `at` of M values side by side sorted by Network, all of it in registers: the values
// read at once, the element taken by comparing its index with each place.
template <std::size_t M, const auto& Network, int N>
HWY_INLINE Pack<N> SortedLanesAt(const Pack<N>* values, std::size_t at) {
    Pack<N> a[M];
    for (std::size_t i = 0; i < M; ++i) a[i] = values[i];
    RunNetwork<Network>(a, std::make_index_sequence<Network.size()>{});
    Pack<N> r = a[0];
    for (std::size_t i = 1; i < M; ++i)
        if (i == at) r = a[i];
    return r;
}

// The medians of N windows of the same n <= kNetworkWindow values without NaN, through one
// network. values (the residuals side by side, as ResidualsLanes left them) has room for
// kNetworkWindow, +inf past the first n (which leaves the n smallest in front).
template <int N>
HWY_INLINE Pack<N> NetworkMediansLanes(const Pack<N>* values, std::size_t n) {
    static_assert(kNetworkWindow == 16, "the networks of 8 and 16 values cover every short window");
    return n <= 8 ? SortedLanesAt<8, kNetwork8>(values, n / 2) : SortedLanesAt<16, kNetwork16>(values, n / 2);
}

// The medians of the lanes whose band holds their median in at most kNetworkBand values, all
// through one sorting network: each lane's band side by side, padded with +inf, and each lane's
// median taken from its own place in the sorted order. done tells which lanes were taken.
template <int N>
void BandsByNetwork(const bool (&active)[N], const bool (&anyNaN)[N], std::size_t count,
                    const BandCounts (&counts)[N], BandMedian* const (&guesses)[N], double (&median)[N],
                    bool (&done)[N]) {
    std::size_t most = 0;
    bool any = false;
    for (int l = 0; l < N; ++l) {
        done[l] = active[l] && !anyNaN[l] && counts[l].inBand <= kNetworkBand &&
                  guesses[l]->Holds(count, counts[l].below, counts[l].inBand);
        any |= done[l];
        if (done[l]) most = std::max(most, counts[l].inBand);
    }
    if (!any) return;
    // Without branches: every lane reads the first values of its band (which has room for more
    // than the network takes), and those past its count (all in a lane not taken) become +inf.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Pack<N> a[kNetworkBand];
    const std::size_t size = most <= 8 ? 8 : most <= 16 ? 16 : kNetworkBand;
    const double* band[N];
    Pack<N> taken;
    for (int l = 0; l < N; ++l) {
        band[l] = guesses[l]->Band();
        taken.Set(l, done[l] ? static_cast<double>(counts[l].inBand) : 0.0);
    }
    for (std::size_t i = 0; i < size; ++i)
        a[i] = Select(Pack<N>(static_cast<double>(i)) < taken, Across(band, i), Pack<N>(kInf));
    if (size == 8)
        RunNetwork<kNetwork8>(a, std::make_index_sequence<kNetwork8.size()>{});
    else if (size == 16)
        RunNetwork<kNetwork16>(a, std::make_index_sequence<kNetwork16.size()>{});
    else
        RunNetwork<kNetwork32>(a, std::make_index_sequence<kNetwork32.size()>{});
    const std::size_t k = count / 2 + 1;
    for (int l = 0; l < N; ++l) {
        if (!done[l]) continue;
        median[l] = a[k - counts[l].below - 1][l];
        guesses[l]->Found(count, counts[l].inBand, median[l]);
    }
}

// Step 5: the absolute residuals of the lanes' fits c (side by side) and their medians (1 for a
// lane not in active). guess holds the lanes' median guesses. Short windows go side by side
// through one network; longer ones lane by lane against their band guesses (LaneBand-inl.h).
template <int D, int N>
void ResidualMedians(const Pack<N> (&c)[D + 1], Mask<N> active, const LaneWindow (&lane)[N],
                     std::size_t count, Group<N>& group, BandMedian* guess, Pack<N>& median) {
    if (count <= kNetworkWindow) {
        const Pack<N> probe =
            ResidualsLanes<D, N>(c, group.y.data(), group.t.data(), count, group.residual.data());
        const Mask<N> nan = IsNaN(probe);
        if (NoneSet<N>(~active | nan)) {
            median = NetworkMediansLanes<N>(group.residual.data(), count);
            return;
        }
        // Selection among NaNs depends on the order of the work: Median's own, on the values in
        // order, each lane's taken from the side-by-side residuals into its own row.
        for (int l = 0; l < N; ++l) {
            if (active[l] == 0) {
                median.Set(l, 1.0);
                continue;
            }
            for (std::size_t k = 0; k < count; ++k) lane[l].residual[k] = group.residual[k][l];
            median.Set(l, nan[l] != 0 ? MedianInPlace(lane[l].residual, count)
                                      : NetworkMedian(lane[l].residual, count));
        }
        return;
    }
    BandMedian* guesses[N];
    double fit[N][D + 1];
    bool on[N];
    bool anyNaN[N] = {};
    BandCounts counts[N];
    for (int l = 0; l < N; ++l) {
        guesses[l] = guess + l;
        for (int j = 0; j <= D; ++j) fit[l][j] = c[j][l];
        on[l] = active[l] != 0;
        if (on[l]) anyNaN[l] = CountBand<D>(fit[l], lane[l].y, lane[l].t, count, *guesses[l], counts[l]);
    }
    double found[N];
    bool done[N] = {};
    BandsByNetwork<N>(on, anyNaN, count, counts, guesses, found, done);
    for (int l = 0; l < N; ++l) {
        const LaneWindow& a = lane[l];
        BandMedian& g = *guesses[l];
        if (done[l])
            median.Set(l, found[l]);
        else if (!on[l])
            median.Set(l, 1.0);
        else if (anyNaN[l])
            median.Set(l, MedianInPlace(AllResiduals<D>(fit[l], a.y, a.t, count, g.Band()), count));
        else if (g.Holds(count, counts[l].below, counts[l].inBand))
            median.Set(l, g.FinishInBand(count, counts[l].below, counts[l].inBand));
        else
            median.Set(l, MissedMedian<D>(fit[l], a.y, a.t, count, counts[l], g));
    }
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_MEDIANS_INL_H_

// Step 5 of SmoothLocalReweighted for N points side by side: the absolute residuals of their
// fits and the median of each window, by one sorting network for all lanes where it can, by each
// lane's band guess or by a full selection otherwise (WindowMedian.h). Per target, as
// Lanes-inl.h (included from the smoother's per-target part).
#if defined(VANTREL_SMOOTHING_REWEIGHTED_MEDIANS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_REWEIGHTED_MEDIANS_INL_H_
#undef VANTREL_SMOOTHING_REWEIGHTED_MEDIANS_INL_H_
#else
#define VANTREL_SMOOTHING_REWEIGHTED_MEDIANS_INL_H_
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "core/smoothing/Lanes-inl.h"
#include "core/smoothing/Lanes.h"
#include "core/smoothing/ReweightedLane.h"
#include "core/smoothing/ReweightedWorkspace.h"
#include "core/smoothing/WindowMedian.h"

HWY_BEFORE_NAMESPACE();
namespace vantrel::smoothing_detail::HWY_NAMESPACE {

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

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_REWEIGHTED_MEDIANS_INL_H_

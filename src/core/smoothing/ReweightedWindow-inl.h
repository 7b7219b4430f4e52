// Steps 1 to 3 of SmoothLocalReweighted for N points side by side: their windows, distance
// weights and change of variable. Per target, as Lanes-inl.h (included from the smoother's
// per-target part).
#if defined(VANTREL_SMOOTHING_REWEIGHTED_WINDOW_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_REWEIGHTED_WINDOW_INL_H_
#undef VANTREL_SMOOTHING_REWEIGHTED_WINDOW_INL_H_
#else
#define VANTREL_SMOOTHING_REWEIGHTED_WINDOW_INL_H_
#endif

#include <cstddef>

#include "core/smoothing/Lanes-inl.h"
#include "core/smoothing/Lanes.h"
#include "core/smoothing/ReweightedLane.h"
#include "core/smoothing/ReweightedWorkspace.h"

HWY_BEFORE_NAMESPACE();
namespace vantrel::smoothing_detail::HWY_NAMESPACE {

// Steps 1 to 3 for N points, and their data side by side. x, y and t are made again only where
// a lane's window has moved (the same windows at the ends, or everywhere when the window holds
// all points); the x and y of the lanes are gathered once. Where every lane has the same long
// window they stay in a row, unless the rows of the smoother are asked for (those read them
// side by side).
template <int D, int N>
void Prepare(const Job& job, const std::size_t (&point)[N], Group<N>& group, Lane<D> (&lane)[N]) {
    const std::size_t count = 2 * job.h + 1;
    std::size_t start[N];
    std::size_t target[N];
    bool moved = false;
    bool shared = count > kNetworkWindow && job.rows == nullptr;
    for (int l = 0; l < N; ++l) {
        start[l] = WindowStart(job, point[l]);
        target[l] = point[l] - start[l];
        moved |= group.lanes[l].tStart != start[l];
        shared &= start[l] == start[0];
    }
    for (int l = 0; l < N; ++l) {
        lane[l].y = job.y + start[l];
        lane[l].t = group.lanes[shared ? 0 : l].t.data();
        lane[l].residual = group.lanes[l].residual.data();
        lane[l].target = target[l];
    }
    if (moved) {
        const double* wx[N];
        const double* wy[N];
        double* t[N];
        for (int l = 0; l < N; ++l) {
            wx[l] = job.x + start[l];
            wy[l] = job.y + start[l];
            t[l] = group.lanes[l].t.data();
            group.lanes[l].tStart = start[l];
        }
        if (shared) {
            ScaledRow(wx[0], count, t[0]);
        } else {
            for (std::size_t k = 0; k < count; ++k) {
                group.x[k] = Across(wx, k);
                group.y[k] = Across(wy, k);
            }
            ScaledLanes<N>(wx, group.x.data(), count, group.t.data(), t);
        }
        group.shared = shared;
    }
    if (shared) {
        const double* x = job.x + start[0];
        TricubeLanes<N>([&](std::size_t k) { return Lanes<N>(x[k]); }, target, count, group.tricube.data());
    } else {
        TricubeLanes<N>([&](std::size_t k) { return group.x[k]; }, target, count, group.tricube.data());
    }
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_REWEIGHTED_WINDOW_INL_H_

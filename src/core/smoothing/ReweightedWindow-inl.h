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

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_REWEIGHTED_WINDOW_INL_H_

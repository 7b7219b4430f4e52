// One point of SmoothLocalReweighted on its way through the method's steps, and what all points
// share: the same on every vector target.
#pragma once

#include <cmath>
#include <cstddef>

#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/ReweightedWorkspace.h"

namespace vantrel::smoothing_detail {

template <int D>
inline bool Finite(const double* c) {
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

inline bool Stopped(const Job& job) { return job.progress != nullptr && job.progress->StopRequested(); }

// One lane's point: its window, its buffers and, for the rows, its fit (the smoother keeps the
// lanes' fits side by side and copies them here only where the rows read them).
template <int D>
struct Lane {
    const double* y = nullptr;
    const double* t = nullptr;
    double* residual = nullptr;
    std::size_t target = 0;
    double c[D + 1] = {};
    // Rows only: the fit whose residuals weighted the fit in c, and 6 x the median of those
    // residuals.
    double previous[D + 1] = {};
    double cutoff = 0.0;
    bool refitted = false;  // c is a robustness refit
};

// Step 1: the window of a point, the first or last 2h + 1 points at the ends.
inline std::size_t WindowStart(const Job& job, std::size_t point) {
    if (point < job.h) return 0;
    if (point + job.h >= job.n) return job.n - (2 * job.h + 1);
    return point - job.h;
}

// Every point of the job, on the widest vector target of this machine (SmoothLocalReweighted.cpp).
void SmoothEveryPoint(int degree, const Job& job, int threads);

}  // namespace vantrel::smoothing_detail

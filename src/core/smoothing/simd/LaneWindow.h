// One point of the smoother on its way through the method's steps: the same on every vector
// target.
#pragma once

#include <cmath>
#include <cstddef>

namespace vantrel::smoothing_detail {

template <int D>
inline bool Finite(const double* c) {
    for (int k = 0; k <= D; ++k)
        if (!std::isfinite(c[k])) return false;
    return true;
}

// One lane's point: its window, its buffers and, for the rows, its fit (the smoother keeps the
// lanes' fits side by side and copies them here only where the rows read them).
template <int D>
struct PointState {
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

}  // namespace vantrel::smoothing_detail

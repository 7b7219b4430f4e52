// What the smoother's entry (SmoothLocalReweightedEntry.cpp) hands to its vector part: one run
// over all points, and the call that makes it on the widest vectors of the machine.
#pragma once

#include <cstddef>

#include "core/numeric/FitProgress.h"
#include "core/numeric/SmootherRow.h"

namespace vantrel::smoothing_detail {

// One run of the smoother: the points, the half-window and rounds every point is fitted with,
// and where the values (and rows) go. Shared read-only by all threads; each writes only its
// own points' values and rows.
struct SmoothingRun {
    const double* x;
    const double* y;
    double* out;
    std::size_t n;
    std::size_t h;
    int rounds;
    SmootherRows* rows;                    // the rows of the final fits, when asked for
    FitProgress* progress;                 // polled for a stop between groups and rounds, when given
    const double* pointWeights = nullptr;  // multiply the distance weights of every window, when given
};

inline bool Stopped(const SmoothingRun& run) {
    return run.progress != nullptr && run.progress->StopRequested();
}

// Every point of the run, on the widest vector target of this machine (SmoothPoints.cpp).
void SmoothEveryPoint(int degree, const SmoothingRun& run, int threads);

}  // namespace vantrel::smoothing_detail

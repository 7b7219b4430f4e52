// The smoother's entry: its arguments, a stop and the progress, around the work on every point
// (simd/SmoothPoints.cpp).
#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "core/numeric/SmootherRow.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothingWindow.h"
#include "core/smoothing/simd/SmoothPoints.h"

namespace vantrel {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

bool SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds, int threads, SmootherRows* rows, FitProgress* progress,
                           StopLeaves stopLeaves) {
    if (progress != nullptr && progress->StopRequested()) return false;
    if (n <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(n);
    if (progress != nullptr) progress->AddTotal(count);
    // A fit that may be stopped works on its own copies of the outputs, unless the caller drops
    // them when it is.
    const bool apart = progress != nullptr && stopLeaves == StopLeaves::Untouched;
    std::vector<double> scratchOut;
    SmootherRows scratchRows;
    double* const target = out;
    SmootherRows* const targetRows = rows;
    if (apart) {
        scratchOut.resize(count);
        out = scratchOut.data();
        if (rows != nullptr) rows = &scratchRows;
    }
    if (rows != nullptr) rows->Reset(count);
    const smoothing_detail::SmoothingRun run{
        x, y, out, count, smoothing_detail::HalfWindow(window, count), std::max(rounds, 0), rows, progress};
    const bool atOnce = degree < 0 || degree > kMaxSmoothingDegree || run.h == 0;
    if (degree < 0 || degree > kMaxSmoothingDegree)
        std::fill(out, out + count, kNaN);
    else if (run.h == 0)
        std::copy(y, y + count, out);  // a window of one point: its own value
    else
        smoothing_detail::SmoothEveryPoint(degree, run, threads);
    if (progress == nullptr) return true;
    if (progress->StopRequested()) return false;
    if (apart) {
        std::copy(scratchOut.begin(), scratchOut.end(), target);
        if (targetRows != nullptr) *targetRows = std::move(scratchRows);
    }
    if (atOnce) progress->Advance(count);
    return true;
}

}  // namespace vantrel

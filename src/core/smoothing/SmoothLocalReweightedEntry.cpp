// The smoother's entry: its arguments, a stop and the progress, around the work on every point
// (simd/SmoothPoints.cpp, or the plain smoother when VANTREL_SMOOTHER=plain asks for it).
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "core/numeric/SmootherRow.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalReweightedPlain.h"
#include "core/smoothing/SmoothingWindow.h"
#include "core/smoothing/simd/SmoothPoints.h"

namespace vantrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The work itself, into out and rows (which a fit that may be stopped keeps apart): false when
// it was done all at once, without reporting points done on the way.
bool SmoothInto(int n, const double* x, const double* y, double* out, SmootherRows* rows,
                const ReweightedSmoothing& how) {
    const std::size_t count = static_cast<std::size_t>(n);
    if (PlainSmootherAskedFor()) {
        ReweightedSmoothing plain = how;
        plain.rows = rows;
        SmoothLocalReweightedPlain(n, x, y, out, plain);
        return false;
    }
    if (rows != nullptr) rows->Reset(count);
    const smoothing_detail::SmoothingRun run{x,
                                             y,
                                             out,
                                             count,
                                             smoothing_detail::HalfWindow(how.window, count),
                                             std::max(how.rounds, 0),
                                             rows,
                                             how.progress};
    if (how.degree < 0 || how.degree > kMaxSmoothingDegree) {
        std::fill(out, out + count, kNaN);
        return false;
    }
    if (run.h == 0) {
        std::copy(y, y + count, out);  // a window of one point: its own value
        return false;
    }
    smoothing_detail::SmoothEveryPoint(how.degree, run, how.threads);
    return true;
}

}  // namespace

bool PlainSmootherAskedFor() {
    const char* smoother = std::getenv("VANTREL_SMOOTHER");
    return smoother != nullptr && std::strcmp(smoother, "plain") == 0;
}

bool SmoothLocalReweighted(int n, const double* x, const double* y, double* out,
                           const ReweightedSmoothing& how) {
    FitProgress* const progress = how.progress;
    if (progress != nullptr && progress->StopRequested()) return false;
    if (n <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(n);
    if (progress != nullptr) progress->AddTotal(count);
    // A fit that may be stopped works on its own copies of the outputs, unless the caller drops
    // them when it is.
    const bool apart = progress != nullptr && how.stopLeaves == StopLeaves::Untouched;
    std::vector<double> scratchOut;
    SmootherRows scratchRows;
    double* target = out;
    SmootherRows* targetRows = how.rows;
    if (apart) {
        scratchOut.resize(count);
        target = scratchOut.data();
        if (how.rows != nullptr) targetRows = &scratchRows;
    }
    const bool counted = SmoothInto(n, x, y, target, targetRows, how);
    if (progress == nullptr) return true;
    if (progress->StopRequested()) return false;
    if (apart) {
        std::copy(scratchOut.begin(), scratchOut.end(), out);
        if (how.rows != nullptr) *how.rows = std::move(scratchRows);
    }
    if (!counted) progress->Advance(count);
    return true;
}

}  // namespace vantrel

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
#include "core/smoothing/CurveRounds.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalReweightedPlain.h"
#include "core/smoothing/SmoothingWindow.h"
#include "core/smoothing/simd/SmoothPoints.h"

namespace vantrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The passes over every point a fit makes: one, or one and a pass per round over the whole curve.
std::size_t PassesOf(const ReweightedSmoothing& how) {
    const bool curve = how.robustWeights == RobustWeights::WholeCurve && how.pointWeights == nullptr;
    return curve ? static_cast<std::size_t>(std::max(how.rounds, 0)) + 1 : 1;
}

// The work itself, into out and rows (which a fit that may be stopped keeps apart): how many
// points it reported done on the way (none where it was done all at once).
std::size_t SmoothInto(int n, const double* x, const double* y, double* out, SmootherRows* rows,
                       const ReweightedSmoothing& how) {
    const std::size_t count = static_cast<std::size_t>(n);
    if (PlainSmootherAskedFor()) {
        ReweightedSmoothing plain = how;
        plain.rows = rows;
        SmoothLocalReweightedPlain(n, x, y, out, plain);
        return 0;
    }
    if (PassesOf(how) > 1) {
        // The rounds over the whole curve, each pass the fast distance-weighted fits.
        std::size_t reported = 0;
        CurveRounds(count, y, how.rounds, out, rows,
                    [&](double* into, SmootherRows* passRows, const double* weights) {
                        ReweightedSmoothing pass = how;
                        pass.rounds = 0;
                        pass.robustWeights = RobustWeights::PerWindow;
                        pass.pointWeights = weights;
                        reported += SmoothInto(n, x, y, into, passRows, pass);
                        return how.progress == nullptr || !how.progress->StopRequested();
                    });
        return reported;
    }
    if (rows != nullptr) rows->Reset(count);
    const smoothing_detail::SmoothingRun run{x,
                                             y,
                                             out,
                                             count,
                                             smoothing_detail::HalfWindow(how.window, count),
                                             std::max(how.rounds, 0),
                                             rows,
                                             how.progress,
                                             how.pointWeights};
    if (how.degree < 0 || how.degree > kMaxSmoothingDegree) {
        std::fill(out, out + count, kNaN);
        return 0;
    }
    if (run.h == 0) {
        std::copy(y, y + count, out);  // a window of one point: its own value
        return 0;
    }
    smoothing_detail::SmoothEveryPoint(how.degree, run, how.threads);
    return count;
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
    const std::size_t total = count * PassesOf(how);
    if (progress != nullptr) progress->AddTotal(total);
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
    const std::size_t reported = SmoothInto(n, x, y, target, targetRows, how);
    if (progress == nullptr) return true;
    if (progress->StopRequested()) return false;
    if (apart) {
        std::copy(scratchOut.begin(), scratchOut.end(), out);
        if (how.rows != nullptr) *how.rows = std::move(scratchRows);
    }
    // Passes the plain smoother made, or rounds the curve did not need, as done.
    if (reported < total) progress->Advance(total - reported);
    return true;
}

}  // namespace vantrel

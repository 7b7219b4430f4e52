// Local polynomial smoothing over windows of 2h + 1 points counted by index, with tricube
// distance weights and a fixed number of bisquare robustness rounds inside each window.
#pragma once

#include <cstddef>

#include "core/numeric/FitProgress.h"
#include "core/numeric/Vec.h"

namespace vantrel {

struct SmootherRows;

inline constexpr int kMaxSmoothingDegree = 6;

// Where the robustness rounds take their weights from: each window from the median of its own
// residuals, or every point one weight from the median of the whole curve's residuals.
enum class RobustWeights { PerWindow, WholeCurve };

// Distance weights of a window relative to its element `target`: (1 - (d_k / D)^3)^3 with
// d_k = |x_k - x_target| and D the largest d_k. Not normalised; the farthest point weighs 0.
Vec TricubeWeights(const Vec& windowX, std::size_t target);

// What to smooth with, and how to run it: the caller fills in what it needs, as
//   SmoothLocalReweighted(n, x, y, out, {.window = 7, .degree = 1, .rounds = 10});
struct ReweightedSmoothing {
    // The method.
    int window = 1;  // 2h + 1 points in each local fit (h = window / 2)
    int degree = 1;  // of the local polynomials, 0 to kMaxSmoothingDegree
    int rounds = 0;  // bisquare robustness rounds (none below 1)
    RobustWeights robustWeights = RobustWeights::PerWindow;
    // Each point's weight from an earlier round of the whole curve (n values): every window's
    // distance weights are multiplied by those of its points. None: all weigh 1.
    const double* pointWeights = nullptr;
    // The run.
    int threads = 0;                  // at most this many (0: all cores; 1: the calling thread only)
    SmootherRows* rows = nullptr;     // the rows of the smoother matrix behind the values, when wanted
    FitProgress* progress = nullptr;  // reported to (points done) and polled for a stop, when given
    StopLeaves stopLeaves = StopLeaves::Untouched;  // what a stop leaves in out and rows
};

// Replaces every y by the value at its x of a degree-`degree` polynomial fitted by weighted
// least squares to its window of `window` = 2h + 1 points, refitted `rounds` times with bisquare
// weights from that window's own residuals. x, y and out hold n values; every element of out is
// written. Each fit is made in t = (x - c) / s with c the mean of the window's X and s a power of
// two; a refit whose coefficients are not finite is dropped and the fit before it stands. Points
// are independent and run on all cores, with results identical to one core. rounds has no upper
// bound: a window whose fits come round to an earlier fit skips the whole cycles that remain,
// which gives the same result.
//
// Callers refuse windows longer than the data; should one arrive, h is reduced to (n - 1) / 2
// so nothing is read outside the arrays. With h = 0 (one-point windows) out is a copy of y.
// Degrees outside 0..kMaxSmoothingDegree give NaN.
//
// When rows is not null it receives the row of the smoother matrix behind each fitted value: the
// final local fit's weights are its distance weights, times the bisquare weights of the fit
// before it after a robustness round; a value that is not finite has no row (NaN), nor has a
// value of a one-point window. When progress is not null, the work is reported to it and stops
// soon after a stop is requested there: false then, with out and rows as stopLeaves says (left as
// they were, or partly written for a caller that drops them, which spares a copy of each).
//
// With robustWeights WholeCurve, rounds are made over the whole curve instead (CurveRounds.h):
// after the distance-weighted fits of every point, each round gives every point one bisquare
// weight from the median of all absolute residuals, and every point is fitted again with its
// window's distance weights times those; within a window nothing is reweighted.
//
// With the environment variable VANTREL_SMOOTHER=plain, SmoothLocalReweightedPlain runs in place
// of the fast path (on the calling thread), to find out which of the two a wrong result comes from.
bool SmoothLocalReweighted(int n, const double* x, const double* y, double* out,
                           const ReweightedSmoothing& how);

// Whether VANTREL_SMOOTHER=plain asks for the plain smoother in place of the fast path.
bool PlainSmootherAskedFor();

// How many points the smoother computes side by side on this machine: 8 with AVX-512, 4 with
// AVX2, otherwise 2 (chosen at run time; the results are the same bit for bit).
int SmoothingLanes();

}  // namespace vantrel

// Local polynomial smoothing over windows of 2h + 1 points counted by index, with tricube
// distance weights and a fixed number of bisquare robustness rounds inside each window.
#pragma once

#include <cstddef>

#include "core/numeric/FitProgress.h"
#include "core/numeric/Vec.h"

namespace vantrel {

struct SmootherRows;

// Distance weights of a window relative to its element `target`: (1 - (d_k / D)^3)^3 with
// d_k = |x_k - x_target| and D the largest d_k. Not normalised; the farthest point weighs 0.
Vec TricubeWeights(const Vec& windowX, std::size_t target);

// Replaces every y by the value at its x of a degree-`degree` polynomial fitted by weighted
// least squares to its window of `window` = 2h + 1 points (h = window / 2), refitted `rounds`
// times with bisquare weights from that window's own residuals. x, y and out hold n values;
// every element of out is written. Each fit is made in t = (x - c) / s with c the mean of the
// window's X and s a power of two; a refit whose coefficients are not finite is dropped and
// the fit before it stands. Points are independent and run on all cores, with results
// identical to one core. rounds has no upper bound: a window whose fits come round to an
// earlier fit skips the whole cycles that remain, which gives the same result.
//
// Callers refuse windows longer than the data; should one arrive, h is reduced to (n - 1) / 2
// so nothing is read outside the arrays. With h = 0 (one-point windows) out is a copy of y.
// Degrees outside 0..kMaxSmoothingDegree give NaN.
//
// On at most `threads` threads (0: all cores; 1 runs on the calling thread only). When rows is
// not null it receives the row of the smoother matrix behind each fitted value: the final local
// fit's weights are its distance weights, times the bisquare weights of the fit before it after
// a robustness round; a value that is not finite has no row (NaN). When progress is not null the
// work is reported to it (points done) and stops soon after a stop is requested there: false
// then, with out and rows as stopLeaves says (left as they were, or partly written for a caller
// that drops them, which spares a copy of each).
bool SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds, int threads, SmootherRows* rows, FitProgress* progress,
                           StopLeaves stopLeaves = StopLeaves::Untouched);

// The same without progress, on all cores or `threads`, with or without rows.
inline void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window,
                                  int degree, int rounds, int threads, SmootherRows* rows) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, threads, rows, nullptr);
}
inline void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window,
                                  int degree, int rounds, int threads) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, threads, nullptr, nullptr);
}
inline void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window,
                                  int degree, int rounds) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, 0, nullptr, nullptr);
}

inline constexpr int kMaxSmoothingDegree = 6;

// How many points the smoother computes side by side on this machine: 8 with AVX-512, 4 with
// AVX2, otherwise 2 (chosen at run time; the results are the same bit for bit).
int SmoothingLanes();

}  // namespace vantrel

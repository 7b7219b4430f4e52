// Adaptive robust local smoothing: a robust local fit per point (a robust line for degree 1,
// RobustPolyFit otherwise) turned into bisquare weights, a tricube-weighted final fit in X
// measured from the point, windows that grow where the robust fit fails, and robust end fits.
#pragma once

namespace vantrel {

class FitProgress;
struct SmootherRows;

// Writes n smoothed values of (x, y) to out, for a window of `window` = 2h + 1 points and the
// given degree. A robust local fit or end fit counts as failed unless it gives degree + 1
// finite coefficients (a window or stretch holding a non-finite value fails without being
// fitted); a final fit that is not finite leaves the point at the robust local fit's value.
// End-fit retries stop once the stretch holds all n points, and if that fit fails too those
// end points keep their values.
//
// Callers refuse windows longer than the data; should one arrive, h is reduced to (n - 1) / 2.
// With h = 0 (one-point windows) or a degree outside 0..6 out is a copy of y.
//
// Each interior point's first attempt at half-window h runs on all cores; the pass that follows
// takes those results wherever the half-window has not grown, so they match one core exactly.
void SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree);

// The same with the first attempts on at most `threads` threads (1: the calling thread only).
void SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree,
                       int threads);

// The same, also handing back the smoother row behind each interior point's final weighted fit
// when rows is not null (threads 0: all cores). Points taken from the robust end fits, from a flat
// window, from a window's median, or where the final fit was singular have no row (NaN).
void SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree,
                       int threads, SmootherRows* rows);

// The same, reporting its work to progress (points done) and stopping soon after a stop is
// requested there. False when stopped: out and rows are then left as they were.
bool SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree,
                       int threads, SmootherRows* rows, FitProgress* progress);

}  // namespace vantrel

// Robust polynomial fits: bisquare reweighting with a median-based scale, and the iterated
// fit with a biweight midvariance scale; the two entry routines of polynomial mode.
#pragma once

#include <cstddef>

#include "core/numeric/Vec.h"

namespace vantrel {

class FitProgress;
struct PolyFitBasis;

inline constexpr double kMadConsistency = 0.6745;      // MAD -> normal scale
inline constexpr double kMeanAbsoluteDivisor = 0.8;    // mean |r| -> scale (fallback)
inline constexpr double kBiweightWindow = 6.0;         // x preliminary scale
inline constexpr double kMinScale = 1e-20;             // smaller counts as zero
inline constexpr double kExactFitRelative = 5e-7;      // relative residual of an exact fit
inline constexpr double kBiweightTuning = 6.0;         // weight cut-off in RobustPolyFit
inline constexpr double kToleranceFactor = 0.03;       // convergence tolerance factor
inline constexpr double kNoIterationTolerance = 1e10;  // tolerance above which nothing runs
inline constexpr double kMaxPreviousScale = 1e20;
inline constexpr double kPreviousScaleFactor = 100.0;
inline constexpr int kMinRelativeCount = 3;        // points needed for the relative test
inline constexpr int kMinInsideWindow = 3;         // points needed inside the scale window
inline constexpr int kPolynomialModeMaxFits = 25;  // weighted fits from the Fit command

// The bisquare weights of the residuals y - fitted (FitFormulas.h): w_i = (1 - u_i^2)^2 with
// u_i = |y_i - fitted_i| / (6 median), clipped at 1 (a zero median gives every point weight 0).
Vec BisquareWeights(const Vec& y, const Vec& fitted);
// The same into caller buffers (weights resized to y's length; work is scratch).
void BisquareWeights(const Vec& y, const Vec& fitted, Vec& weights, Vec& work);

// Biweight midvariance of r about zero; 0 when the spread vanishes, -1 when fewer than 3
// residuals lie inside the window.
double BiweightScale(const Vec& r);

// One step of the iterated fit. scale is always written; relativeSpread when the relative
// test runs; inliers and weights (normalised to sum 1) only when the result is true.
// True: new weights were made, go on. False: stop, the current fit stands.
bool BiweightStep(const Vec& y, const Vec& fitted, double& scale, double& relativeSpread, int& inliers,
                  Vec& weights, double minScale, double minRelative, double tuning);

// Iteratively reweighted fit of at most maxFits weighted fits. x and y are read; fitted's
// value on entry is replaced, and it comes back with the final fitted values (n of them, in
// the units of y). scale receives the last scale estimate. Returns the coefficients in the
// units of x, or an empty Vec when fewer than degree + 1 points keep a weight.
Vec RobustPolyFit(const Vec& x, const Vec& y, int degree, Vec& fitted, double& scale, int maxFits);
// The same, also describing the fit that stands (its weights normalised to sum 1, weightScale
// their sum before that) when basis is not null.
Vec RobustPolyFit(const Vec& x, const Vec& y, int degree, Vec& fitted, double& scale, int maxFits,
                  PolyFitBasis* basis);
// The same, advancing progress by n for each of the maxFits weighted fits it may make (those it
// does not make on finishing) and making no more once a stop is requested; the caller then
// throws the result away.
Vec RobustPolyFit(const Vec& x, const Vec& y, int degree, Vec& fitted, double& scale, int maxFits,
                  PolyFitBasis* basis, FitProgress* progress);

// Least squares followed by `rounds` rounds of bisquare reweighting. Writes n fitted values
// and degree + 1 coefficients (NaN where the system is singular). The coefficients are refined
// in extended precision (AccurateCoefficientsInX); the fitted values are those of the fit as
// made. basis, when not null, receives the fit that stands (for its statistics). rounds has no
// upper bound: once the fits come back to earlier coefficients (a fixed point, or a cycle) the
// whole cycles that remain are skipped, which gives the same result.
void FitPolynomialReweighted(int n, const double* x, const double* y, double* fittedOut,
                             double* coefficientsOut, int degree, int rounds);
void FitPolynomialReweighted(int n, const double* x, const double* y, double* fittedOut,
                             double* coefficientsOut, int degree, int rounds, PolyFitBasis* basis);
// The same, reporting its work to progress and stopping between rounds once a stop is requested
// there. False when stopped: fittedOut, coefficientsOut and basis are then left as they were.
bool FitPolynomialReweighted(int n, const double* x, const double* y, double* fittedOut,
                             double* coefficientsOut, int degree, int rounds, PolyFitBasis* basis,
                             FitProgress* progress);

// RobustPolyFit with at most 25 weighted fits. Writes n fitted values and degree + 1
// coefficients (zeros when too few points kept a weight), refined as above.
void FitPolynomialRobust(int n, const double* x, const double* y, double* fittedOut, double* coefficientsOut,
                         int degree);
void FitPolynomialRobust(int n, const double* x, const double* y, double* fittedOut, double* coefficientsOut,
                         int degree, PolyFitBasis* basis);
// The same, reporting its work to progress and stopping between weighted fits once a stop is
// requested there. False when stopped: the outputs are then left as they were.
bool FitPolynomialRobust(int n, const double* x, const double* y, double* fittedOut, double* coefficientsOut,
                         int degree, PolyFitBasis* basis, FitProgress* progress);

}  // namespace vantrel

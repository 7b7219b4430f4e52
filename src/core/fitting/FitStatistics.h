// How good a fit is: the residual spread, R², the equivalent number of parameters, the
// standard errors of the coefficients and of every fitted value, and the 95% pointwise
// confidence band, for polynomial fits and for the local smoothers.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "core/io/ResultsText.h"
#include "core/numeric/PolyFitBasis.h"
#include "core/numeric/SmootherRow.h"

namespace vantrel {

struct FitStatistics {
    bool polynomial = true;
    int n = 0;  // points with a weight above 0
    double residualSd = 0.0;
    double rSquared = 0.0;
    double adjustedRSquared = 0.0;
    double residualDf = 0.0;            // n - p, or delta1 for the smoothers
    double equivalentParameters = 0.0;  // trace of the hat or smoother matrix
    // The coefficient table (polynomial mode), in the order of the coefficients: the standard
    // error, t = estimate / SE, its two-sided p value from Student's t with the residual df, and
    // the 95% confidence interval.
    std::vector<double> coefficientSe;
    std::vector<double> coefficientT;
    std::vector<double> coefficientP;
    std::vector<double> coefficientLower;
    std::vector<double> coefficientUpper;
    // The F test of the fit against the constant model (polynomial mode, degree 1 or more), on
    // modelDf and residualDf degrees of freedom; NaN where it does not apply.
    double fStatistic = std::numeric_limits<double>::quiet_NaN();
    double fPValue = std::numeric_limits<double>::quiet_NaN();
    int modelDf = 0;
    // Why the figures were not computed (some fitted values are missing): every figure but n is
    // then NaN. Empty when they were.
    std::string notComputed;
    std::vector<double> se;     // per point; NaN where it cannot be given
    double bandQuantile = 0.0;  // t(0.975, residual df)
    std::vector<double> lower;  // fitted - quantile * se
    std::vector<double> upper;  // fitted + quantile * se
};

// Arrays for the per-point figures (se and the band) that an earlier fit's statistics leave
// behind: written again from the start, but on pages the process already holds.
struct PointArrays {
    std::vector<double> se, lower, upper;
};

// An earlier fit's per-point arrays for a new fit of n points, taken out of its statistics: each
// array is kept (emptied) unless it is much longer than n needs.
PointArrays ReusedPointArrays(FitStatistics& earlier, std::size_t n);

// The statistics of a polynomial fit from the fit that stands (basis): weights w as given by
// the basis (all 1 when it has none), residuals against the fitted values as made. The per-point
// figures go into arrays (whatever they held is overwritten).
FitStatistics PolynomialStatistics(int n, const double* x, const double* y, const double* fitted,
                                   const PolyFitBasis& basis, PointArrays arrays = {});

// The statistics of a smoothing from its fitted values and the rows of its smoother matrix L
// (y_hat = L y). A point without a row (NaN) counts as if its fitted value did not depend on Y
// (a row of zeros): its residual counts in n, s and R², it adds nothing to trace L or sum L_ij^2,
// and its standard error is NaN. The rows' arrays are taken over for the per-point figures, and
// upper (whatever it holds is overwritten) for the band's upper edge.
FitStatistics SmoothingStatistics(int n, const double* y, const double* fitted, SmootherRows&& rows,
                                  std::vector<double> upper = {});

// The coefficient table of a polynomial fit's statistics from its coefficients: t, p and the
// 95% interval beside the standard errors already there.
void AddCoefficientTable(FitStatistics& statistics, const std::vector<double>& coefficients);

// Makes every figure but n "not computed" (NaN), for the reason given.
void WithdrawFigures(FitStatistics& statistics, std::string reason);

// The two-sided p value of a t value with df degrees of freedom; NaN unless both are numbers
// and df > 0.
double TwoSidedP(double t, double df);

// The names of the coefficients' terms, constant first: "1", "x", "x²" ...
std::vector<std::string> TermNames(int coefficients);

// The coefficient table as text (vantrel-fit --stats, Copy text of the results box): a header
// line, then per coefficient its term, the estimate ("%.10g") and the other figures ("%.6g"),
// separated by single spaces. Empty outside polynomial mode.
std::string CoefficientTableText(const std::vector<double>& coefficients, const FitStatistics& statistics,
                                 LineEnd lineEnd);

// t(0.975, df), the two-sided 95% quantile of Student's t; NaN unless df > 0.
double BandQuantile(double df);

// The Statistics box and the summary of `vantrel-fit --stats`: one "label: value" line per
// figure, numbers as "%.6g" in the C locale; in polynomial mode of degree 1 or more the F test
// last. Figures not computed are left out, with the reason in their place.
std::string StatisticsText(const FitStatistics& statistics, LineEnd lineEnd);

}  // namespace vantrel

// The Fit request without its window: the parameters with their start values and ranges, the
// checks of the parameter texts, the choice of one of the four numerical routines, the
// refusals, and what the user is shown afterwards (the coefficient list, the count of values
// that could not be computed).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fitting/FitStatistics.h"
#include "core/io/LoadOutcome.h"
#include "core/io/ResultsText.h"
#include "core/numeric/FitProgress.h"

namespace vantrel {

struct IntRange {
    int min;
    int max;
};

inline constexpr IntRange kDegreeRange{0, 6};
inline constexpr IntRange kHalfWindowRange{1, 5000};
inline constexpr IntRange kSymbolRange{0, 9};  // symbol types and sizes of both series
inline constexpr int kMaxCoefficients = kDegreeRange.max + 1;

inline constexpr int kModeSmooth = 0;
inline constexpr int kModePolynomial = 1;

// The fit parameters with the dialog's start values.
struct FitParameters {
    int nMode = kModeSmooth;  // any value other than 0 counts as Polynomial
    int nDegree = 1;
    int nHalfWindow = 3;
    int nRobustIter = 10;  // 0 plain, > 0 reweighting rounds, < 0 the iterated robust kind

    bool IsPolynomial() const { return nMode != kModeSmooth; }
};

// ---- Parameter texts ---------------------------------------------------------------------

// Checks one integer box (read by ParseInteger, core/text/NumberText.h): the message to show ("Please enter
// an integer." or the range text with the box's own bounds), or nothing when value now holds the box's value.
std::optional<std::string> CheckIntegerText(std::string_view text, const IntRange* range, int& value);
std::string RangeMessage(const IntRange& range);

// ---- Dispatch ----------------------------------------------------------------------------

enum class FitRoutine {
    PolynomialReweighted,  // FitPolynomialReweighted(n, x, y, fitted, coefficients, degree, rounds)
    PolynomialRobust,      // FitPolynomialRobust(n, x, y, fitted, coefficients, degree)
    SmoothReweighted,      // SmoothLocalReweighted(n, x, y, fitted, {window, degree, rounds})
    SmoothRobust,          // SmoothLocalRobust(n, x, y, fitted, window, degree)
};

FitRoutine ChooseRoutine(const FitParameters& parameters);
// The smoothing window, 2h + 1 points.
int WindowLength(int halfWindow);

// Why a Fit cannot run on n points (no points; fewer points than the smoothing window), or
// nothing when it can.
std::optional<std::string> FitRefusal(const FitParameters& parameters, int n);

// ---- Running it --------------------------------------------------------------------------

struct FitOutcome {
    bool refused = false;    // nothing computed; messages holds the refusal
    bool cancelled = false;  // stopped on request: nothing written, no messages, no statistics
    FitRoutine routine = FitRoutine::SmoothReweighted;
    std::vector<double> coefficients;         // polynomial mode: degree + 1, constant first; else empty
    int nonFinite = 0;                        // fitted values that are NaN or infinite
    std::vector<UserMessage> messages;        // the refusal, or the not-computed message, or nothing
    std::string resultsText;                  // polynomial mode: the results box text; else empty
    std::optional<FitStatistics> statistics;  // when asked for

    bool Polynomial() const {
        return routine == FitRoutine::PolynomialReweighted || routine == FitRoutine::PolynomialRobust;
    }
};

// Checks the refusals, then runs the chosen routine on n points, writing n fitted values to
// fittedOut (untouched when refused). Parameters must already lie in their ranges. With
// wantStatistics the outcome also carries the fit's statistics; without, nothing is spent on
// them. With progress, the routine reports its work there and stops when a stop is requested:
// the outcome is then cancelled and fittedOut as stopLeaves says. The statistics' per-point arrays
// may be taken over from an earlier fit's statistics (reuse, left without them): memory the
// process holds already, where fresh memory costs a page fault for every page on its first touch
// (about as much as the statistics themselves at 10,000 points once the C library has handed
// the last fit's arrays back to the system).
FitOutcome RunFit(const FitParameters& parameters, int n, const double* x, const double* y, double* fittedOut,
                  bool wantStatistics = false, FitProgress* progress = nullptr,
                  StopLeaves stopLeaves = StopLeaves::Untouched, FitStatistics* reuse = nullptr);

// The results box: one "%lf\r\n" line per coefficient, constant term first.
std::string CoefficientText(const std::vector<double>& coefficients);

// Why a polynomial fit of this degree to finite-looking data gave values that are not finite,
// in the order the causes are checked: values that are not finite; fewer distinct X values than
// coefficients; values so large that the fit overflows; else a system too badly conditioned for
// the degree, with the highest lower degree whose plain least squares can be solved.
std::string PolynomialTroubleReason(int n, const double* x, const double* y, int degree);

// The same for the smoothers: values that are not finite; fewer distinct X values in all the
// data than coefficients; windows of halfWindow (0: not a fixed window) with fewer points of
// weight than the degree needs, with the Half-window or Degree that would do; else local fits
// that are singular where the values are missing.
std::string SmoothingTroubleReason(int n, const double* x, const double* y, int degree, int halfWindow = 0);

// "k of n fitted values could not be computed." followed by the reason sentence.
std::string NotComputedMessage(int nonFinite, int n, std::string_view reason);

}  // namespace vantrel

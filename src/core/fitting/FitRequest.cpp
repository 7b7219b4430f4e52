#include "core/fitting/FitRequest.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numeric/LargeArray.h"
#include "core/numeric/PolyFitBasis.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"
#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

namespace vantrel {

std::string RangeMessage(const IntRange& range) {
    return FormatMessage(strings::kEnterIntegerRange, range.min, range.max);
}

std::optional<std::string> CheckIntegerText(std::string_view text, const IntRange* range, int& value) {
    int parsed = 0;
    if (!ParseInteger(text, parsed)) return std::string(strings::kEnterInteger);
    if (range != nullptr && (parsed < range->min || parsed > range->max)) return RangeMessage(*range);
    value = parsed;
    return std::nullopt;
}

FitRoutine ChooseRoutine(const FitParameters& parameters) {
    const bool robust = parameters.nRobustIter < 0;
    if (parameters.IsPolynomial())
        return robust ? FitRoutine::PolynomialRobust : FitRoutine::PolynomialReweighted;
    return robust ? FitRoutine::SmoothRobust : FitRoutine::SmoothReweighted;
}

int WindowLength(int halfWindow) { return 2 * halfWindow + 1; }

static bool InRange(int value, const IntRange& range) { return value >= range.min && value <= range.max; }

std::optional<std::string> FitRefusal(const FitParameters& parameters, int n) {
    // The dialog's checks keep these in range; anything else would overrun the coefficient
    // buffer or the window arithmetic, so it is refused here too.
    if (!InRange(parameters.nDegree, kDegreeRange)) return RangeMessage(kDegreeRange);
    if (!parameters.IsPolynomial() && !InRange(parameters.nHalfWindow, kHalfWindowRange))
        return RangeMessage(kHalfWindowRange);
    if (n <= 0) return std::string(strings::kNoPointsLoaded);
    if (!parameters.IsPolynomial() && WindowLength(parameters.nHalfWindow) > n)
        return FormatMessage(n == 1 ? strings::kSmoothingNeedsPointsOne : strings::kSmoothingNeedsPoints,
                             WindowLength(parameters.nHalfWindow), parameters.nHalfWindow, n);
    return std::nullopt;
}

std::string CoefficientText(const std::vector<double>& coefficients) {
    return ValueLines(static_cast<int>(coefficients.size()), coefficients.data(), LineEnd::CrLf,
                      NumberStyle::Coefficient);
}

namespace {

bool AllFinite(int n, const double* values) {
    return std::all_of(values, values + n, [](double v) { return std::isfinite(v); });
}

int DistinctValues(int n, const double* values) {
    std::vector<double> sorted(values, values + n);
    std::sort(sorted.begin(), sorted.end());
    return static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// Finite data overflow a fit when the sum of |Y| or the largest square of Y does not fit a
// double, or the X range raised to `xPower` does not: the polynomial fits square distances in X
// on the way to X scaled to [-1, 1] (xPower 2), a local fit of degree d sums powers of its
// distances up to 2d.
bool FitOverflows(int n, const double* x, const double* y, int xPower) {
    const auto [xMin, xMax] = std::minmax_element(x, x + n);
    double sumAbsY = 0.0;
    double maxAbsY = 0.0;
    for (int i = 0; i < n; ++i) {
        sumAbsY += std::fabs(y[i]);
        maxAbsY = std::max(maxAbsY, std::fabs(y[i]));
    }
    return !std::isfinite(std::pow(*xMax - *xMin, xPower)) || !std::isfinite(sumAbsY) ||
           !std::isfinite(maxAbsY * maxAbsY);
}

// The highest degree below `degree` whose plain least-squares fit (as the Polynomial mode makes
// it) computes every value; 0 at worst, the mean of finite Y that do not overflow.
int HighestSolvableDegree(int n, const double* x, const double* y, int degree) {
    double coefficients[kMaxCoefficients];
    std::vector<double> fitted(static_cast<std::size_t>(n));
    for (int lower = degree - 1; lower > 0; --lower) {
        FitPolynomialReweighted(n, x, y, fitted.data(), coefficients, lower, 0);
        if (AllFinite(n, fitted.data())) return lower;
    }
    return 0;
}

}  // namespace

std::string PolynomialTroubleReason(int n, const double* x, const double* y, int degree) {
    if (!AllFinite(n, x) || !AllFinite(n, y)) return strings::kPointsNotFinite;
    if (DistinctValues(n, x) < degree + 1) return strings::kPolynomialSingular;
    if (FitOverflows(n, x, y, 2)) return strings::kFitOverflow;
    return FormatMessage(strings::kPolynomialIllConditioned, degree, HighestSolvableDegree(n, x, y, degree));
}

std::string SmoothingTroubleReason(int n, const double* x, const double* y, int degree, int halfWindow) {
    if (!AllFinite(n, x) || !AllFinite(n, y)) return strings::kPointsNotFinite;
    if (DistinctValues(n, x) < degree + 1) return strings::kSmoothingTooFewDistinctX;
    if (FitOverflows(n, x, y, 2 * std::max(degree, 1))) return strings::kFitOverflow;
    // A window of 2h + 1 points gives its two outermost points weight 0 where they lie at the
    // same distance (evenly spaced X): 2h - 1 points with weight, and degree d needs d + 1.
    const int weighted = 2 * halfWindow - 1;
    if (halfWindow > 0 && weighted < degree + 1) {
        const int widest = (degree + 3) / 2;  // the least h with 2h - 1 >= degree + 1
        std::string reason = FormatMessage(strings::kSmoothingTooFewWeighted, weighted,
                                           WindowLength(halfWindow), degree, degree + 1);
        const int highest = weighted - 1;  // the highest degree these windows can fit
        if (WindowLength(widest) <= n)
            reason += highest == 0 ? FormatMessage(strings::kSmoothingWhatHelpsDegreeZero, widest)
                                   : FormatMessage(strings::kSmoothingWhatHelps, widest, highest);
        else
            reason += highest == 0 ? std::string(strings::kSmoothingDegreeZero)
                                   : FormatMessage(strings::kSmoothingLowerDegree, highest);
        return reason;
    }
    return strings::kSmoothingSingular;
}

std::string NotComputedMessage(int nonFinite, int n, std::string_view reason) {
    return FormatMessage(strings::kValuesNotComputed, nonFinite, n) + " " + std::string(reason);
}

namespace {

// The reweighted smoother's request for the parameters; a stop may leave its outputs anything, as
// the fit works in scratch already where the caller's values must stay.
ReweightedSmoothing ReweightedOf(const FitParameters& parameters, SmootherRows* rows, FitProgress* progress) {
    return {.window = WindowLength(parameters.nHalfWindow),
            .degree = parameters.nDegree,
            .rounds = parameters.nRobustIter,
            .rows = rows,
            .progress = progress,
            .stopLeaves = StopLeaves::Anything};
}

}  // namespace

FitOutcome RunFit(const FitParameters& parameters, int n, const double* x, const double* y, double* fittedOut,
                  bool wantStatistics, FitProgress* progress, StopLeaves stopLeaves, FitStatistics* reuse) {
    FitOutcome outcome;
    outcome.routine = ChooseRoutine(parameters);
    if (std::optional<std::string> refusal = FitRefusal(parameters, n)) {
        outcome.refused = true;
        outcome.messages.push_back({std::move(*refusal), false});
        return outcome;
    }

    // A fit that can be stopped works in scratch, so a stop that comes as the routine finishes
    // still leaves the caller's values as they were.
    std::vector<double> scratch;
    double* const callerOut = fittedOut;
    const bool inScratch = progress != nullptr && stopLeaves == StopLeaves::Untouched;
    if (inScratch) {
        ResizeLarge(scratch, static_cast<std::size_t>(n));
        fittedOut = scratch.data();
    }

    const int degree = parameters.nDegree;
    const int window = WindowLength(parameters.nHalfWindow);
    double coefficients[kMaxCoefficients] = {};
    PolyFitBasis basis;
    PolyFitBasis* basisOut = wantStatistics ? &basis : nullptr;
    PointArrays arrays;
    if (wantStatistics && reuse != nullptr) arrays = ReusedPointArrays(*reuse, static_cast<std::size_t>(n));
    SmootherRows rows;
    if (wantStatistics && !outcome.Polynomial()) {
        // The rows' arrays become the standard errors and the band's lower edge.
        rows.own = std::move(arrays.lower);
        rows.sumSquares = std::move(arrays.se);
        ReserveLarge(rows.own, static_cast<std::size_t>(n));
        ReserveLarge(rows.sumSquares, static_cast<std::size_t>(n));
    }
    switch (outcome.routine) {
        case FitRoutine::PolynomialReweighted:
            FitPolynomialReweighted(n, x, y, fittedOut, coefficients, degree, parameters.nRobustIter,
                                    basisOut, progress);
            break;
        case FitRoutine::PolynomialRobust:
            FitPolynomialRobust(n, x, y, fittedOut, coefficients, degree, basisOut, progress);
            break;
        case FitRoutine::SmoothReweighted:
            SmoothLocalReweighted(n, x, y, fittedOut,
                                  ReweightedOf(parameters, wantStatistics ? &rows : nullptr, progress));
            break;
        case FitRoutine::SmoothRobust:
            SmoothLocalRobust(n, x, y, fittedOut, window, degree, 0, wantStatistics ? &rows : nullptr,
                              progress);
            break;
    }

    if (progress != nullptr && progress->StopRequested()) {
        outcome.cancelled = true;
        return outcome;
    }
    if (inScratch) {
        std::copy(scratch.begin(), scratch.end(), callerOut);
        fittedOut = callerOut;
    }

    if (outcome.Polynomial()) {
        outcome.coefficients.assign(coefficients, coefficients + degree + 1);
        outcome.resultsText = CoefficientText(outcome.coefficients);
        if (wantStatistics) {
            outcome.statistics = PolynomialStatistics(n, x, y, fittedOut, basis, std::move(arrays));
            // Coefficients reported as zeros (too few points kept a weight) have no errors.
            if (basis.coefficientsWithheld)
                for (double& se : outcome.statistics->coefficientSe) se = std::nan("");
            AddCoefficientTable(*outcome.statistics, outcome.coefficients);
        }
    } else if (wantStatistics && !rows.own.empty()) {
        outcome.statistics = SmoothingStatistics(n, y, fittedOut, std::move(rows), std::move(arrays.upper));
    }
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(fittedOut[i])) ++outcome.nonFinite;
    }
    if (outcome.nonFinite > 0) {
        const int halfWindow = outcome.routine == FitRoutine::SmoothReweighted ? parameters.nHalfWindow : 0;
        const std::string reason = outcome.Polynomial() ? PolynomialTroubleReason(n, x, y, degree)
                                                        : SmoothingTroubleReason(n, x, y, degree, halfWindow);
        outcome.messages.push_back({NotComputedMessage(outcome.nonFinite, n, reason), false});
        // Every figure rests on every residual: none is shown as if it had been computed.
        if (outcome.statistics)
            WithdrawFigures(*outcome.statistics,
                            FormatMessage(strings::kStatsMissingValues, outcome.nonFinite, n) + " " + reason);
    }
    return outcome;
}

}  // namespace vantrel

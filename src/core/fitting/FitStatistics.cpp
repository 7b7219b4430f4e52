#include "core/fitting/FitStatistics.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>
#include <utility>

#include "core/numeric/ExtendedSums.h"
#include "core/numeric/LargeArray.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kBandTail = 0.025;  // each side of a 95% two-sided band

// Sums of squares about the fit and about the (weighted) mean, the parts every kind shares: in
// long double for the polynomial fits, in double for the smoothers (SmoothingSums).
template <typename Real>
struct ResidualSums {
    Real weightSum = 0;
    Real residualSquares = 0;  // sum w r^2
    Real totalSquares = 0;     // sum w (y - mean_w)^2
    int counted = 0;           // points with w > 0
};

template <typename Weight>
ResidualSums<long double> SumSquares(int n, const double* y, const double* fitted, Weight weightAt) {
    ResidualSums<long double> s;
    long double weightedY = 0.0L;
    for (int i = 0; i < n; ++i) {
        const long double w = weightAt(i);
        if (!(w > 0.0L)) continue;
        ++s.counted;
        s.weightSum += w;
        weightedY += w * y[i];
        const long double r = static_cast<long double>(y[i]) - fitted[i];
        s.residualSquares += w * r * r;
    }
    const long double mean = weightedY / s.weightSum;
    for (int i = 0; i < n; ++i) {
        const long double w = weightAt(i);
        if (!(w > 0.0L)) continue;
        const long double d = y[i] - mean;
        s.totalSquares += w * d * d;
    }
    return s;
}

// Each sum of the smoothers' statistics as kWays partial sums over the points in turn, so that a
// pass does not wait on the latency of every addition (and may run the ways side by side).
constexpr int kWays = 4;
struct PartialSums {
    double way[kWays] = {};
    double Total() const { return (way[0] + way[1]) + (way[2] + way[3]); }
};

// Calls add(i, way) for every point, the ways in turn.
template <typename Add>
void InTurn(int n, const Add& add) {
    int i = 0;
    for (; i + kWays <= n; i += kWays)
        for (int way = 0; way < kWays; ++way) add(i + way, way);
    for (int way = 0; i < n; ++i, ++way) add(i, way);
}

// The smoothers' sums: a point counts (weight 1) where its fitted value is finite, and its row
// adds to trace L and sum L_ij^2 where the row's figures are finite.
struct SmoothingSums {
    ResidualSums<double> residual;
    double trace = 0.0;
    double squares = 0.0;
};

SmoothingSums SumSmoothing(int n, const double* y, const double* fitted, const SmootherRows& rows) {
    PartialSums count, sumY, residual, trace, squares;
    InTurn(n, [&](int i, int way) {
        const bool in = std::isfinite(fitted[i]);
        const double r = y[i] - fitted[i];
        count.way[way] += in ? 1.0 : 0.0;
        sumY.way[way] += in ? y[i] : 0.0;
        residual.way[way] += in ? r * r : 0.0;
        const bool row = std::isfinite(rows.own[i]) && std::isfinite(rows.sumSquares[i]);
        trace.way[way] += row ? rows.own[i] : 0.0;
        squares.way[way] += row ? rows.sumSquares[i] : 0.0;
    });
    SmoothingSums s;
    s.residual.weightSum = count.Total();
    s.residual.counted = static_cast<int>(s.residual.weightSum);
    s.residual.residualSquares = residual.Total();
    s.trace = trace.Total();
    s.squares = squares.Total();
    const double mean = sumY.Total() / s.residual.weightSum;
    PartialSums total;
    InTurn(n, [&](int i, int way) {
        const double d = y[i] - mean;
        total.way[way] += std::isfinite(fitted[i]) ? d * d : 0.0;
    });
    s.residual.totalSquares = total.Total();
    return s;
}

// s, R², adjusted R² and the residual df from the sums. Y without any spread has no R².
template <typename Real>
void SpreadAndRSquared(const ResidualSums<Real>& sums, double df, FitStatistics& out) {
    out.n = sums.counted;
    out.residualDf = df;
    out.rSquared =
        sums.totalSquares > 0 ? static_cast<double>(1 - sums.residualSquares / sums.totalSquares) : kNaN;
    if (df > 0.0) {
        out.residualSd = static_cast<double>(std::sqrt(sums.residualSquares / df));
        out.adjustedRSquared = 1.0 - (1.0 - out.rSquared) * (static_cast<double>(sums.counted) - 1.0) / df;
    } else {
        out.residualSd = kNaN;
        out.adjustedRSquared = kNaN;
    }
}

// An array longer than this many values beyond twice what a fit needs is let go rather than kept
// (the large pages of ReserveLarge round a long one up by as much).
constexpr std::size_t kSpareSlack = (std::size_t{2} << 20) / sizeof(double);

std::vector<double> Reused(std::vector<double>& earlier, std::size_t n) {
    std::vector<double> values;
    values.swap(earlier);
    values.clear();
    if (values.capacity() > 2 * n + kSpareSlack) values = std::vector<double>();
    return values;
}

void AddBand(int n, const double* fitted, FitStatistics& out) {
    out.bandQuantile = BandQuantile(out.residualDf);
    ResizeLarge(out.lower, static_cast<std::size_t>(n));
    ResizeLarge(out.upper, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double half = out.bandQuantile * out.se[i];
        out.lower[i] = fitted[i] - half;
        out.upper[i] = fitted[i] + half;
    }
}

// A figure of the summary: "%.6g", or "not computed" where there is no number to give.
void AppendFigure(std::string& text, double value) {
    if (std::isnan(value))
        text += strings::kStatsFigureNotComputed;
    else
        AppendValue(text, value, NumberStyle::Short);
}

// A figure of the coefficient table, a column of numbers: "%.6g", or NA.
void AppendTableFigure(std::string& text, double value) {
    if (std::isnan(value))
        text += strings::kTableNotComputed;
    else
        AppendValue(text, value, NumberStyle::Short);
}

std::string FormatShort(double value) {
    std::string text;
    AppendValue(text, value, NumberStyle::Short);
    return text;
}

}  // namespace

PointArrays ReusedPointArrays(FitStatistics& earlier, std::size_t n) {
    return {Reused(earlier.se, n), Reused(earlier.lower, n), Reused(earlier.upper, n)};
}

namespace bm = boost::math;
// Figures out of a distribution's reach come back as NaN or infinity, never as an exception.
using Quiet = bm::policies::policy<bm::policies::domain_error<bm::policies::ignore_error>,
                                   bm::policies::overflow_error<bm::policies::ignore_error>,
                                   bm::policies::evaluation_error<bm::policies::ignore_error>>;

double BandQuantile(double df) {
    if (!(df > 0.0) || std::isinf(df)) return kNaN;
    return bm::quantile(bm::complement(bm::students_t_distribution<double, Quiet>(df), kBandTail));
}

double TwoSidedP(double t, double df) {
    if (!(df > 0.0) || std::isinf(df) || std::isnan(t)) return kNaN;
    if (std::isinf(t)) return 0.0;
    return 2.0 * bm::cdf(bm::complement(bm::students_t_distribution<double, Quiet>(df), std::fabs(t)));
}

void AddCoefficientTable(FitStatistics& s, const std::vector<double>& coefficients) {
    const std::size_t u = coefficients.size();
    s.coefficientSe.resize(u, kNaN);
    s.coefficientT.assign(u, kNaN);
    s.coefficientP.assign(u, kNaN);
    s.coefficientLower.assign(u, kNaN);
    s.coefficientUpper.assign(u, kNaN);
    const double quantile = BandQuantile(s.residualDf);
    for (std::size_t j = 0; j < u; ++j) {
        const double estimate = coefficients[j];
        const double se = s.coefficientSe[j];
        if (!std::isfinite(estimate) || !std::isfinite(se)) continue;
        // An exact fit (SE 0) has no t: a number over zero is no test.
        if (se > 0.0) {
            s.coefficientT[j] = estimate / se;
            s.coefficientP[j] = TwoSidedP(s.coefficientT[j], s.residualDf);
        }
        s.coefficientLower[j] = estimate - quantile * se;
        s.coefficientUpper[j] = estimate + quantile * se;
    }
}

void WithdrawFigures(FitStatistics& s, std::string reason) {
    s.residualSd = s.rSquared = s.adjustedRSquared = s.residualDf = s.equivalentParameters = kNaN;
    s.bandQuantile = s.fStatistic = s.fPValue = kNaN;
    for (std::vector<double>* figures : {&s.coefficientSe, &s.coefficientT, &s.coefficientP,
                                         &s.coefficientLower, &s.coefficientUpper, &s.se, &s.lower, &s.upper})
        std::fill(figures->begin(), figures->end(), kNaN);
    s.notComputed = std::move(reason);
}

std::vector<std::string> TermNames(int coefficients) {
    std::vector<std::string> names;
    for (int j = 0; j < coefficients && j < static_cast<int>(std::size(strings::kTermNames)); ++j)
        names.emplace_back(strings::kTermNames[j]);
    return names;
}

std::string CoefficientTableText(const std::vector<double>& coefficients, const FitStatistics& s,
                                 LineEnd lineEnd) {
    // Not computed: the reason stands in the summary instead.
    if (!s.polynomial || !s.notComputed.empty()) return {};
    const char* end = lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    std::string text = std::string(strings::kCoefficientTableHeader) + end;
    const std::vector<std::string> terms = TermNames(static_cast<int>(coefficients.size()));
    auto figure = [](const std::vector<double>& values, std::size_t j) {
        return j < values.size() ? values[j] : kNaN;
    };
    for (std::size_t j = 0; j < terms.size(); ++j) {
        text += terms[j];
        text += ' ';
        if (std::isnan(coefficients[j]))
            text += strings::kTableNotComputed;
        else
            AppendValue(text, coefficients[j], NumberStyle::Coefficient);
        for (const std::vector<double>* column :
             {&s.coefficientSe, &s.coefficientT, &s.coefficientP, &s.coefficientLower, &s.coefficientUpper}) {
            text += ' ';
            AppendTableFigure(text, figure(*column, j));
        }
        text += end;
    }
    return text;
}

FitStatistics PolynomialStatistics(int n, const double* x, const double* y, const double* fitted,
                                   const PolyFitBasis& basis, PointArrays arrays) {
    FitStatistics out;
    out.polynomial = true;
    out.se = std::move(arrays.se);
    out.lower = std::move(arrays.lower);
    out.upper = std::move(arrays.upper);
    const int u = static_cast<int>(basis.coefficientsInT.size());
    const int degree = u - 1;
    auto weightAt = [&](int i) -> long double {
        return basis.weights.empty() ? 1.0L : static_cast<long double>(basis.weights[i]) * basis.weightScale;
    };
    const ResidualSums sums = SumSquares(n, y, fitted, weightAt);
    const double df = static_cast<double>(sums.counted - u);
    SpreadAndRSquared(sums, df, out);
    // F against the constant model: the spread the terms beyond the constant explain, per
    // term, over the residual variance.
    out.modelDf = u - 1;
    if (out.modelDf >= 1 && df > 0.0 && sums.residualSquares > 0 && sums.totalSquares > 0) {
        const long double model = (sums.totalSquares - sums.residualSquares) / out.modelDf;
        out.fStatistic = static_cast<double>(model / (sums.residualSquares / static_cast<long double>(df)));
        if (std::isfinite(out.fStatistic))
            out.fPValue = bm::cdf(
                bm::complement(bm::fisher_f_distribution<double, Quiet>(out.modelDf, df), out.fStatistic));
    }

    out.coefficientSe.assign(u, kNaN);
    out.se.assign(n, kNaN);
    out.equivalentParameters = kNaN;
    std::vector<long double> inverse = basis.normalInverse;
    if (u > 0 && AllFinite(basis.coefficientsInT, u) && inverse.empty() && !basis.normalSingular) {
        // Not made by the fit (its coefficients were withheld): made here.
        const Vec t = ToScaledVariable(Vec(x, static_cast<std::size_t>(n)), basis.change);
        if (!ExtendedNormalInverse(t, degree, basis.weights, inverse)) inverse.clear();
    }
    // The inverse for the weights as the method defines them: (X'WX)^-1 = inverse(fit's) / scale.
    if (u > 0 && AllFinite(basis.coefficientsInT, u) && !inverse.empty()) {
        for (long double& v : inverse) v /= basis.weightScale;
        const long double variance = static_cast<long double>(out.residualSd) * out.residualSd;

        // Coefficients in x: Cov = M Inv M' s^2.
        const std::vector<long double> map = CoefficientMapToX(basis.change, degree);
        for (int j = 0; j < u; ++j) {
            long double q = 0.0L;
            for (int k = 0; k < u; ++k) {
                long double row = 0.0L;
                for (int l = 0; l < u; ++l) row += inverse[k * u + l] * map[j * u + l];
                q += map[j * u + k] * row;
            }
            out.coefficientSe[j] = static_cast<double>(std::sqrt(variance * q));
        }

        // Fitted values: s sqrt(v' Inv v) with v = (1, t, t^2, ...); the trace of the hat
        // matrix sums w_i v' Inv v over the points.
        long double trace = 0.0L;
        ForEachQuadraticForm(
            x, static_cast<std::size_t>(n), basis.change, degree, inverse.data(),
            [&](std::size_t i, long double h) {
                const long double w = weightAt(static_cast<int>(i));
                if (w > 0.0L) trace += w * h;
                out.se[i] = std::isfinite(fitted[i]) ? static_cast<double>(std::sqrt(variance * h)) : kNaN;
            });
        out.equivalentParameters = static_cast<double>(trace);
    }
    AddBand(n, fitted, out);
    return out;
}

FitStatistics SmoothingStatistics(int n, const double* y, const double* fitted, SmootherRows&& rows,
                                  std::vector<double> upper) {
    FitStatistics out;
    out.polynomial = false;
    const SmoothingSums sums = SumSmoothing(n, y, fitted, rows);
    out.equivalentParameters = sums.trace;
    const double delta1 = sums.residual.counted - 2.0 * sums.trace + sums.squares;
    SpreadAndRSquared(sums.residual, delta1, out);
    out.bandQuantile = BandQuantile(out.residualDf);
    // The rows are spent: the sums of squares become the standard errors, the own entries the
    // band's lower edge, so that one array is new.
    out.se = std::move(rows.sumSquares);
    out.lower = std::move(rows.own);
    out.upper = std::move(upper);
    ResizeLarge(out.upper, static_cast<std::size_t>(n));
    const double sd = out.residualSd;
    const double quantile = out.bandQuantile;
    for (int i = 0; i < n; ++i) {
        const double se = std::isfinite(fitted[i]) ? sd * std::sqrt(out.se[i]) : kNaN;
        const double half = quantile * se;
        out.se[i] = se;
        out.lower[i] = fitted[i] - half;
        out.upper[i] = fitted[i] + half;
    }
    return out;
}

std::string StatisticsText(const FitStatistics& s, LineEnd lineEnd) {
    const char* end = lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    std::string text;
    auto line = [&](const char* label, double value) {
        text += label;
        AppendFigure(text, value);
    };
    // A count is written whole: "n: 1000000", not "n: 1e+06".
    text += strings::kStatsCount;
    text += std::to_string(s.n);
    text += end;
    if (!s.notComputed.empty()) {
        text += strings::kStatsNotComputed;
        text += end;
        text += s.notComputed;
        text += end;
        return text;
    }
    line(strings::kStatsResidualSd, s.residualSd);
    text += end;
    line(strings::kStatsRSquared, s.rSquared);
    line(strings::kStatsAdjusted, s.adjustedRSquared);
    text += std::string(strings::kStatsAdjustedEnd) + end;
    line(strings::kStatsResidualDf, s.residualDf);
    text += end;
    if (s.polynomial) {
        // The coefficients' own figures stand in their table.
        if (s.modelDf >= 1) {
            text += strings::kStatsF;
            AppendFigure(text, s.fStatistic);
            if (!std::isnan(s.fStatistic)) {
                text += FormatMessage(strings::kStatsFDegrees, s.modelDf, FormatShort(s.residualDf).c_str());
                AppendFigure(text, s.fPValue);
            }
            text += end;
        }
    } else {
        line(strings::kStatsEquivalentParameters, s.equivalentParameters);
        text += end;
    }
    return text;
}

}  // namespace vantrel

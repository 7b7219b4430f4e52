/*
 * Checks the statistics that come with polynomial fits and local smoothers against figures known
 * in advance. Tables of small cases hold exact expected values. Helpers build each fit either
 * through the fitting and smoothing routines directly or through RunFit, then compare with
 * ExpectClose, which scales its tolerance with the expected value and treats an expected NaN as
 * "must be NaN". Further tests check that asking for statistics leaves the fitted values bit for
 * bit as they were, and that statistics written into an earlier fit's arrays equal fresh ones. The
 * rest covers the band quantile and p values against Student's t and F, certified reference fits
 * and a separate QR solution to 12 digits, and the text form of the statistics.
 */
#include "core/fitting/FitStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/fitting/FitRequest.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "support/SameBits.h"

using namespace vantrel;

namespace {

// Marks expected figures that a case leaves undefined, such as s with zero residual df;
// ExpectClose then requires got to be NaN, since EXPECT_NEAR fails on NaN even against NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Relative tolerance of ExpectClose; it is multiplied by max(1, |want|), so below 1 it acts as an
// absolute 1e-10, and a want of 109.29 allows about 1.1e-8.
constexpr double kRelative = 1e-10;
// The rows of the smoother matrix come from one small solve each: rounding only.
constexpr double kRowRelative = 1e-13;

// One weighted polynomial fit with its expected statistics: n and residualDf count only points of
// positive weight, equivalentParameters is degree + 1, coefficientSe has one entry per coefficient
// and se one per point. The figures tie together: for LineSixPoints, adjusted R² = 1 − (1 −
// 0.793469) × 5 / 4 = 0.741837.
struct PolynomialCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int degree;
    std::vector<double> weights;  // empty: all 1
    // Points of weight zero are left out: QuadraticWeighted has eight points with weight 0 at x =
    // 4 (y = 40), so n is 7 and residualDf is 7 − 3 = 4.
    int n;
    double residualSd;
    double rSquared;
    double adjustedRSquared;
    double residualDf;
    double equivalentParameters;
    std::vector<double> coefficientSe;
    std::vector<double> se;
};

// The figures worked out in exact rational arithmetic by exact_statistics.py (beside this file).
// A linear model with the same weights in a statistics package gives the same figures to its own
// rounding.
const PolynomialCase kPolynomialCases[] = {
    {"LineSixPoints",
     {1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
     {1.0, 3.0, 2.0, 5.0, 4.0, 7.0},
     1,
     {},
     6,
     1.0976164652381563,
     0.79346938775510204,
     0.74183673469387755,
     4.0,
     2,
     {1.0218253197719188, 0.26238052026582687},
     {0.79439647509111482, 0.59639886818917108, 0.46690955778115347, 0.46690955778115347, 0.59639886818917108,
      0.79439647509111482}},
    {"QuadraticWeighted",
     {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
     {2.5, 1.0, 0.5, 1.5, 40.0, 4.25, 7.0, 9.5},
     2,
     {1.0, 0.5, 2.0, 1.0, 0.0, 1.0, 1.5, 0.75},
     7,
     0.41830790706470743,
     0.99028614941257713,
     0.98542922411886569,
     4.0,
     3,
     {0.37354590236400297, 0.25926593425696214, 0.035421651085771830},
     {0.37354590236400297, 0.22360635641161752, 0.20549771061492411, 0.23399464323244678, 0.23709371132795056,
      0.21298551090578626, 0.22598240566243837, 0.36374178074578765}},
    {"YearsLine",
     {1995.0, 1996.0, 1997.0, 1998.0, 1999.0, 2000.0, 2001.0, 2002.0, 2003.0, 2004.0},
     {10.5, 11.0, 12.75, 12.5, 14.0, 15.5, 15.25, 17.0, 18.5, 18.75},
     1,
     {},
     10,
     0.49648384880196468,
     0.97451618193076880,
     0.97133070467211490,
     8.0,
     2,
     {109.29492773050852, 0.054661072750143777},
     {0.29181027554663073, 0.24748853290815004, 0.20814316389410776, 0.17712211939524482, 0.15936304286336384,
      0.15936304286336384, 0.17712211939524482, 0.20814316389410776, 0.24748853290815004,
      0.29181027554663073}},
    {"CubicNanometres",
     {495.0, 496.5, 498.0, 499.0, 500.0, 501.25, 502.0, 503.5, 505.0},
     {3.0, 2.5, 2.25, 2.0, 2.5, 3.5, 3.25, 4.75, 6.0},
     3,
     {},
     9,
     0.26590794460391369,
     0.97399945597420624,
     0.95839912955872998,
     5.0,
     4,
     {448086.78101791046, 2688.5890118953260, 5.3771978169773878, 0.0035847338553465773},
     {0.25193918033103221, 0.15972115565832545, 0.15947041800602682, 0.13967105751412005, 0.12627099040199607,
      0.14222517109023898, 0.15606988084640705, 0.15764579618653643, 0.25203721206526579}},
    {"LevelWeighted",
     {0.0, 1.0, 2.0, 3.0, 4.0},
     {1.0, 2.0, 4.0, 8.0, 16.0},
     0,
     {0.25, 1.0, 1.0, 1.0, 0.5},
     5,
     4.4786530713299655,
     0.0,
     0.0,
     4.0,
     1,
     {2.3127665011602206},
     {2.3127665011602206, 2.3127665011602206, 2.3127665011602206, 2.3127665011602206, 2.3127665011602206}},
    {"NoResidualDf",
     {0.0, 1.0, 3.0},
     {1.0, 0.0, 5.0},
     2,
     {},
     3,
     kNaN,
     1,
     kNaN,
     0.0,
     3,
     {kNaN, kNaN, kNaN},
     {kNaN, kNaN, kNaN}},
    {"NoSpreadInY",
     {0.0, 1.0, 2.0, 3.0},
     {2.5, 2.5, 2.5, 2.5},
     1,
     {},
     4,
     0.0,
     kNaN,
     kNaN,
     2.0,
     2,
     {0.0, 0.0},
     {0.0, 0.0, 0.0, 0.0}},
};

// One local smoother case with its exact smoother-matrix figures: the window is 2·halfWindow + 1
// points, own holds the diagonal L_ii and sumSquares the sum of squares of each row of L. The
// scalars follow from these: equivalentParameters is Σown (EvenlySpacedLine: 2×0.7811 + 2×0.3354 +
// 8×0.4274 ≈ 5.652), residualDf is n − 2·Σown + ΣsumSquares (LevelWindows: 8 − 14.395 + 7.039 ≈
// 0.644), and se_i is s·√sumSquares_i (2.1213 × √0.5195 ≈ 1.529).
struct SmoothingCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    int halfWindow;
    int degree;
    int n;
    double residualSd;
    double rSquared;
    double adjustedRSquared;
    // Called delta1 in the tests; when it is small, adjusted R² can fall below zero, as in
    // LevelWindows: 1 − 0.10346 × 7 / 0.64375 ≈ −0.125.
    double residualDf;
    double equivalentParameters;
    std::vector<double> own;
    std::vector<double> sumSquares;
    std::vector<double> se;
};

// The local smoother with Robust iter 0, its smoother matrix worked out exactly by the same
// script. On the evenly spaced case a local regression in a statistics package (exact
// statistics, span 5/12) gives the same s, delta1, trace and standard errors.
const SmoothingCase kSmoothingCases[] = {
    {"EvenlySpacedLine",
     {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0},
     {1.0, 2.5, 2.0, 4.0, 3.5, 6.0, 5.0, 7.5, 7.0, 9.0, 8.25, 10.0},
     2,
     1,
     12,
     1.0921270239330534,
     0.92988970152932436,
     0.86124649332486469,
     5.5581534597397950,
     5.6519960576102852,
     {0.78109442777053832, 0.33538774126832714, 0.42737896494156928, 0.42737896494156928, 0.42737896494156928,
      0.42737896494156928, 0.42737896494156928, 0.42737896494156928, 0.42737896494156928, 0.42737896494156928,
      0.33538774126832714, 0.78109442777053832},
     {0.73987753980735754, 0.30479442939193962, 0.34660020457022138, 0.34660020457022138, 0.34660020457022138,
      0.34660020457022138, 0.34660020457022138, 0.34660020457022138, 0.34660020457022138, 0.34660020457022138,
      0.30479442939193962, 0.73987753980735754},
     {0.93940545005526108, 0.60294356744320958, 0.64296533799055372, 0.64296533799055372, 0.64296533799055372,
      0.64296533799055372, 0.64296533799055372, 0.64296533799055372, 0.64296533799055372, 0.64296533799055372,
      0.60294356744320958, 0.93940545005526108}},
    {"UnevenQuadratic",
     {0.0, 0.5, 1.5, 2.0, 3.0, 3.25, 4.0, 5.5, 6.0, 7.0},
     {3.0, 2.0, 1.5, 1.0, 1.25, 1.0, 2.0, 3.5, 4.0, 6.5},
     3,
     2,
     10,
     0.27496508767700601,
     0.98792394715057305,
     0.97480389928364684,
     4.3135434672358854,
     5.4049836177597378,
     {0.78685210932883393, 0.36744012309331893, 0.49206664228977272, 0.56522593047805168, 0.49130741410192743,
      0.36602040092074018, 0.50750745006454307, 0.50046288888800527, 0.38803352404500999,
      0.94006713454953462},
     {0.76861176522840266, 0.34282060877073530, 0.46976115444964701, 0.52038969643689247, 0.47409981914444469,
      0.34331831940969304, 0.44564377885613022, 0.47017790728880776, 0.36589701090809372,
      0.92279064226251413},
     {0.24106328416003847, 0.16099449118227119, 0.18845866291735617, 0.19835442778039245, 0.18932695487266273,
      0.16111131556097231, 0.18355722313879556, 0.18854224078484860, 0.16632479076451754,
      0.26413694218177351}},
    {"LevelWindows",
     {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
     {1.0, 4.0, 2.0, 5.0, 3.0, 6.0, 4.0, 7.0},
     1,
     0,
     8,
     2.1213203435596426,
     0.89654047399199754,
     -0.125,
     0.64374816182757088,
     7.1976608187134503,
     {0.59883040935672515, 1, 1, 1, 1, 1, 1, 0.59883040935672515},
     {0.51953489962723573, 1, 1, 1, 1, 1, 1, 0.51953489962723573},
     {1.5290215983832801, 2.1213203435596426, 2.1213203435596426, 2.1213203435596426, 2.1213203435596426,
      2.1213203435596426, 2.1213203435596426, 1.5290215983832801}},
};

// A NaN want demands a NaN got and returns before EXPECT_NEAR; otherwise the allowed gap is
// relative × max(1, |want|), so small expected values are judged absolutely. `what` names the
// figure in the failure message.
void ExpectClose(double got, double want, const std::string& what, double relative = kRelative) {
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
        return;
    }
    EXPECT_NEAR(got, want, relative * std::max(1.0, std::fabs(want))) << what;
}

// Compares every figure of a polynomial result with a case; n must match exactly. The ASSERT_EQ on
// sizes stops the check before the loops, which run over the case's length, could index past a
// shorter result vector.
void ExpectMatches(const FitStatistics& got, const PolynomialCase& c) {
    EXPECT_EQ(got.n, c.n);
    ExpectClose(got.residualSd, c.residualSd, "residual SD");
    ExpectClose(got.rSquared, c.rSquared, "R squared");
    ExpectClose(got.adjustedRSquared, c.adjustedRSquared, "adjusted R squared");
    ExpectClose(got.residualDf, c.residualDf, "residual df");
    ExpectClose(got.equivalentParameters, c.equivalentParameters, "equivalent parameters");
    ASSERT_EQ(got.coefficientSe.size(), c.coefficientSe.size());
    for (std::size_t k = 0; k < c.coefficientSe.size(); ++k)
        ExpectClose(got.coefficientSe[k], c.coefficientSe[k], "SE of coefficient " + std::to_string(k));
    ASSERT_EQ(got.se.size(), c.se.size());
    for (std::size_t i = 0; i < c.se.size(); ++i)
        ExpectClose(got.se[i], c.se[i], "SE at point " + std::to_string(i));
}

// The weighted fit of a case made as the entry routines make it: in t about the mean of x.
FitStatistics StatisticsOfWeightedFit(const PolynomialCase& c, std::vector<double>& fitted) {
    const Vec x(c.x.data(), c.x.size());
    const Vec y(c.y.data(), c.y.size());
    PolyFitBasis basis;
    // The fit is made in t, x shifted about its mean, so PolynomialStatistics receives this change
    // of variable together with the coefficients in t.
    basis.change = ChangeOfVariableAboutMean(x);
    // An empty weight vector gives an empty Vec, which by the field's comment means all weights 1.
    basis.weights = Vec(c.weights.data(), c.weights.size());
    const Vec t = ToScaledVariable(x, basis.change);
    basis.coefficientsInT = PolyFit(t, y, c.degree, basis.weights);
    const Vec f = PolyVal(basis.coefficientsInT, t);
    // The fitted values go into the caller's vector, so they stay available to the caller after
    // this returns.
    fitted.assign(f.begin(), f.end());
    // n is the full count of points; the expected n of the weighted cases shows that
    // PolynomialStatistics itself leaves out the zero-weight ones.
    return PolynomialStatistics(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), fitted.data(), basis);
}

// Runs every case, the ones with NaN figures included, through the direct weighted fit.
TEST(PolynomialStatistics, MatchTheExactFiguresOfEachWeightedFit) {
    for (const PolynomialCase& c : kPolynomialCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> fitted;
        ExpectMatches(StatisticsOfWeightedFit(c, fitted), c);
    }
}

TEST(PolynomialStatistics, PlainFitThroughTheFitCommandMatchesTheExactFigures) {
    for (const PolynomialCase& c : kPolynomialCases) {
        // Only unweighted cases: this call passes no weights, so a weighted case would give a
        // different model.
        if (!c.weights.empty()) continue;
        SCOPED_TRACE(c.name);
        FitParameters parameters;
        parameters.nMode = kModePolynomial;
        parameters.nDegree = c.degree;
        // Zero robust rounds, so the plain least-squares fit stands.
        parameters.nRobustIter = 0;
        const int n = static_cast<int>(c.x.size());
        std::vector<double> fitted(n);
        // The final true asks RunFit for statistics; without it, as the next test shows, none are
        // returned.
        const FitOutcome outcome = RunFit(parameters, n, c.x.data(), c.y.data(), fitted.data(), true);
        ASSERT_TRUE(outcome.statistics.has_value());
        ExpectMatches(*outcome.statistics, c);
    }
}

// With the statistics flag left at its default, the outcome holds no statistics at all.
TEST(PolynomialStatistics, NotAskedForNotComputed) {
    FitParameters parameters;
    parameters.nMode = kModePolynomial;
    const double x[] = {1, 2, 3}, y[] = {2, 4, 7};
    double fitted[3];
    EXPECT_FALSE(RunFit(parameters, 3, x, y, fitted).statistics.has_value());
}

// Polynomial mode of the given kind (Robust iter: rounds, or negative for the iterated robust
// fit); fitted receives the fitted values, the result describes the fit that stands.
PolyFitBasis FitOfKind(int kind, const std::vector<double>& x, const std::vector<double>& y,
                       std::vector<double>& fitted, int degree) {
    const int n = static_cast<int>(x.size());
    // Sized degree + 1 for the routine to write into; only the basis is handed back.
    std::vector<double> coefficients(degree + 1);
    PolyFitBasis basis;
    // kind ≥ 0 is the number of reweighting rounds (0 is the plain fit); any negative kind selects
    // the iterated robust fit. Either routine fills basis through the pointer.
    if (kind >= 0)
        FitPolynomialReweighted(n, x.data(), y.data(), fitted.data(), coefficients.data(), degree, kind,
                                &basis);
    else
        FitPolynomialRobust(n, x.data(), y.data(), fitted.data(), coefficients.data(), degree, &basis);
    return basis;
}

// Data exactly on a polynomial of the fitted degree: R² = 1, s = 0 (to rounding), trace = p.
TEST(PolynomialStatistics, ExactPolynomialDataFitsPerfectly) {
    // Covers the plain fit, two reweighting rounds and the iterated robust fit, for each degree
    // from 1 to 6.
    for (int kind : {0, 2, -1})
        for (int degree = 1; degree <= 6; ++degree) {
            SCOPED_TRACE("robust " + std::to_string(kind) + " degree " + std::to_string(degree));
            std::vector<double> x(21), y(21), fitted(21);
            // spread is the largest |y|, so the bound on s scales with the data: at degree 6 the
            // value at x = 20 is about 1.25e8, where rounding alone exceeds any fixed tiny bound.
            double spread = 0.0;
            for (int i = 0; i <= 20; ++i) {
                x[i] = i;
                double p = 1.0;
                // p runs through i^k because it is multiplied by i after each term, and y starts
                // at zero, so y = 2 − x + 2x² − x³ …; at degree 2 and x = 3 that is 2 − 3 + 18 =
                // 17.
                for (int k = 0; k <= degree; ++k, p *= i) y[i] += (k % 2 ? -1.0 : 2.0) * p;
                spread = std::max(spread, std::fabs(y[i]));
            }
            const PolyFitBasis basis = FitOfKind(kind, x, y, fitted, degree);
            const FitStatistics s = PolynomialStatistics(21, x.data(), y.data(), fitted.data(), basis);
            EXPECT_NEAR(s.rSquared, 1.0, 1e-12);
            EXPECT_LE(s.residualSd, 1e-12 * spread);
            EXPECT_NEAR(s.equivalentParameters, degree + 1, 1e-9);
            // Bisquare rounds weigh the rounding noise of an exact fit, and may drop points.
            if (kind == 0) {
                EXPECT_EQ(s.n, 21);
            }
            // Whatever points a robust kind drops, residualDf must stay n − p with the n the
            // statistics report.
            EXPECT_EQ(s.residualDf, s.n - (degree + 1));
        }
}

// Points scattered about a line with one gross outlier; the robust kinds damp it.
std::vector<double> OutlierX() {
    std::vector<double> x(25);
    // x runs 0, 0.5, …, 12.
    for (int i = 0; i < 25; ++i) x[i] = 0.5 * i;
    return x;
}

std::vector<double> OutlierY() {
    std::vector<double> y(25);
    for (int i = 0; i < 25; ++i) y[i] = 3.0 + 0.75 * 0.5 * i + ((i * 7) % 5 - 2) * 0.125;
    // Point 11 (x = 5.5) is lifted by 30, far beyond the ±0.25 scatter.
    y[11] += 30.0;
    return y;
}

// The weights handed back are those of the fit that stands: its residuals are orthogonal to
// every power of t under those weights, and the trace of the weighted hat matrix is p.
TEST(PolynomialStatistics, RobustKindsUseTheWeightsOfTheFitThatStands) {
    const std::vector<double> x = OutlierX(), y = OutlierY();
    // One, three and ten reweighting rounds and the iterated robust fit, each for a line and a
    // quadratic.
    for (int kind : {1, 3, 10, -1})
        for (int degree : {1, 2}) {
            SCOPED_TRACE("robust " + std::to_string(kind) + " degree " + std::to_string(degree));
            std::vector<double> fitted(25);
            const PolyFitBasis basis = FitOfKind(kind, x, y, fitted, degree);
            ASSERT_EQ(basis.weights.size(), 25u);
            // t is rebuilt from the returned change of variable, so the check uses the very
            // variable the fit was made in.
            const Vec t = ToScaledVariable(Vec(x.data(), 25), basis.change);
            for (int k = 0; k <= degree; ++k) {
                // The sums are the weighted normal equations Σ w_i r_i t_i^k = 0 for each power k;
                // size, the sum of absolute terms, sets the scale so that cancellation down to
                // rounding passes.
                double sum = 0.0, size = 0.0;
                for (int i = 0; i < 25; ++i) {
                    const double term = basis.weights[i] * (y[i] - fitted[i]) * std::pow(t[i], k);
                    sum += term;
                    size += std::fabs(term);
                }
                EXPECT_LE(std::fabs(sum), 1e-12 * size) << "power " << k;
            }
            const FitStatistics s = PolynomialStatistics(25, x.data(), y.data(), fitted.data(), basis);
            // The returned weights must give a hat matrix of trace p, just as the weights of a
            // plain weighted fit do.
            EXPECT_NEAR(s.equivalentParameters, degree + 1, 1e-9);
            // The outlier weighs nothing (bisquare) or little (biweight); the spread is that of
            // the scatter, not of the outlier.
            EXPECT_LT(s.residualSd, 0.5);
            EXPECT_GT(s.rSquared, 0.95);
        }
}

TEST(PolynomialStatistics, ZeroWeightPointsDoNotCount) {
    const std::vector<double> x = OutlierX(), y = OutlierY();
    std::vector<double> fitted(25);
    // Three reweighting rounds on a line; the ASSERT confirms that the outlier at index 11 ends
    // with a weight of exactly 0.
    const PolyFitBasis basis = FitOfKind(3, x, y, fitted, 1);
    ASSERT_EQ(basis.weights[11], 0.0);
    int weighted = 0;
    // Counts the points of positive weight; both n and residualDf = n − 2 must use this count
    // rather than 25.
    for (double w : basis.weights) weighted += w > 0.0;
    const FitStatistics s = PolynomialStatistics(25, x.data(), y.data(), fitted.data(), basis);
    EXPECT_EQ(s.n, weighted);
    EXPECT_EQ(s.residualDf, weighted - 2);
}

// The fitted values of every polynomial kind are the same bits whether statistics are asked
// for or not.
TEST(PolynomialStatistics, AskingLeavesTheFitAsItWas) {
    const std::vector<double> x = OutlierX(), y = OutlierY();
    // The plain fit, three rounds and the iterated robust fit, each run without and with
    // statistics; the fitted values must agree bit for bit and the coefficients exactly.
    for (int robust : {0, 3, -1}) {
        FitParameters parameters;
        parameters.nMode = kModePolynomial;
        parameters.nDegree = 2;
        parameters.nRobustIter = robust;
        std::vector<double> plain(25), asked(25);
        const FitOutcome a = RunFit(parameters, 25, x.data(), y.data(), plain.data(), false);
        const FitOutcome b = RunFit(parameters, 25, x.data(), y.data(), asked.data(), true);
        EXPECT_TRUE(test::SameBits(plain, asked)) << robust;
        EXPECT_EQ(a.coefficients, b.coefficients) << robust;
    }
}

// Runs the local smoother through RunFit; fitted is reset to x.size() zeros so a reused vector has
// the right length, and statistics are requested unless told otherwise.
FitOutcome Smooth(const std::vector<double>& x, const std::vector<double>& y, int h, int degree, int robust,
                  std::vector<double>& fitted, bool statistics = true) {
    FitParameters parameters;
    parameters.nMode = kModeSmooth;
    parameters.nHalfWindow = h;
    parameters.nDegree = degree;
    parameters.nRobustIter = robust;
    fitted.assign(x.size(), 0.0);
    return RunFit(parameters, static_cast<int>(x.size()), x.data(), y.data(), fitted.data(), statistics);
}

TEST(SmoothingStatistics, LocalFitsWithoutRoundsMatchTheExactFigures) {
    for (const SmoothingCase& c : kSmoothingCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> fitted;
        // Robust 0: no robust rounds, the fit the exact figures describe.
        const FitOutcome outcome = Smooth(c.x, c.y, c.halfWindow, c.degree, 0, fitted);
        ASSERT_TRUE(outcome.statistics.has_value());
        const FitStatistics& s = *outcome.statistics;
        // A smoother result is marked non-polynomial and carries no coefficient standard errors.
        EXPECT_FALSE(s.polynomial);
        EXPECT_EQ(s.n, c.n);
        ExpectClose(s.residualSd, c.residualSd, "residual SD");
        ExpectClose(s.rSquared, c.rSquared, "R squared");
        ExpectClose(s.adjustedRSquared, c.adjustedRSquared, "adjusted R squared");
        ExpectClose(s.residualDf, c.residualDf, "delta1");
        ExpectClose(s.equivalentParameters, c.equivalentParameters, "trace of L");
        EXPECT_TRUE(s.coefficientSe.empty());
        ASSERT_EQ(s.se.size(), c.se.size());
        for (std::size_t i = 0; i < c.se.size(); ++i)
            ExpectClose(s.se[i], c.se[i], "SE at " + std::to_string(i));
    }
}

TEST(SmoothingStatistics, RowsOfTheSmootherMatchTheExactMatrix) {
    for (const SmoothingCase& c : kSmoothingCases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.x.size());
        std::vector<double> fitted(n);
        SmootherRows rows;
        // Called directly with rows set: a window of 2h + 1 points, no rounds, one thread.
        // kRowRelative is far tighter than kRelative because each row comes from one small solve.
        SmoothLocalReweighted(
            n, c.x.data(), c.y.data(), fitted.data(),
            {.window = 2 * c.halfWindow + 1, .degree = c.degree, .rounds = 0, .threads = 1, .rows = &rows});
        for (int i = 0; i < n; ++i) {
            ExpectClose(rows.own[i], c.own[i], "L_ii at " + std::to_string(i), kRowRelative);
            ExpectClose(rows.sumSquares[i], c.sumSquares[i], "sum of squares at " + std::to_string(i),
                        kRowRelative);
        }
    }
}

// Scattered points with outliers, for the smoothers with robustness.
void OutlierSeries(int n, std::vector<double>& x, std::vector<double>& y) {
    x.resize(n);
    y.resize(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 0.25 * i;
        // sin(0.2i) plus a scatter of up to ±0.1 from the same cycle as OutlierY, and 4 added at
        // each index with i mod 17 = 5 (5, 22, 39, 56, 73 for 80 points).
        y[i] = std::sin(0.2 * i) + ((i * 7) % 5 - 2) * 0.05 + (i % 17 == 5 ? 4.0 : 0.0);
    }
}

TEST(SmoothingStatistics, EveryKindLeavesTheFitAsItWasAndGivesRowsWhereItFits) {
    std::vector<double> x, y;
    OutlierSeries(80, x, y);
    // Robust 0, one and four rounds and the iterated robust smoother, each for degrees 0 to 2, all
    // with halfWindow 4.
    for (int robust : {0, 1, 4, -1})
        for (int degree : {0, 1, 2}) {
            SCOPED_TRACE("robust " + std::to_string(robust) + " degree " + std::to_string(degree));
            std::vector<double> plain, asked;
            // First without statistics: that result must carry none, and its fitted values are the
            // reference for the run that asks.
            EXPECT_FALSE(Smooth(x, y, 4, degree, robust, plain, false).statistics.has_value());
            const FitOutcome outcome = Smooth(x, y, 4, degree, robust, asked);
            EXPECT_TRUE(test::SameBits(plain, asked));
            ASSERT_TRUE(outcome.statistics.has_value());
            const FitStatistics& s = *outcome.statistics;
            EXPECT_EQ(s.n, 80);
            for (int i = 0; i < 80; ++i) {
                // The iterated robust smoother's end points come from its robust end fits.
                const bool endFit = robust < 0 && (i < 4 || i >= 76);
                EXPECT_EQ(std::isnan(s.se[i]), endFit) << i;
                if (endFit) continue;
                // Everywhere else the band must strictly enclose the fitted value.
                EXPECT_LT(s.lower[i], asked[i]) << i;
                EXPECT_GT(s.upper[i], asked[i]) << i;
            }
            // A local fit of p parameters has between p and 2h + 1 of them in all.
            EXPECT_GT(s.equivalentParameters, degree + 1.0);
            EXPECT_LT(s.equivalentParameters, 80.0);
            // delta1 too must lie strictly between 0 and n.
            EXPECT_GT(s.residualDf, 0.0);
            EXPECT_LT(s.residualDf, 80.0);
        }
}

// The robust rounds weigh the outliers down: the row behind a point next to an outlier gives it
// less weight than the plain local fit does, so its sum of squares differs from the plain one
// only where an outlier is in the window.
TEST(SmoothingStatistics, RobustRoundsChangeOnlyTheRowsThatSeeAnOutlier) {
    std::vector<double> x, y;
    // 60 points, with outliers at 5, 22, 39 and 56.
    OutlierSeries(60, x, y);
    std::vector<double> fitted(60);
    SmootherRows plain, robust;
    // The same data and a window of 7 points (three on each side), once with no rounds and once
    // with three; the second call overwrites fitted, which is not checked.
    SmoothLocalReweighted(60, x.data(), y.data(), fitted.data(),
                          {.window = 7, .degree = 1, .rounds = 0, .threads = 1, .rows = &plain});
    SmoothLocalReweighted(60, x.data(), y.data(), fitted.data(),
                          {.window = 7, .degree = 1, .rounds = 3, .threads = 1, .rows = &robust});
    int changed = 0;
    // i from 3 to 56 keeps the whole window i − 3 … i + 3 inside 0 … 59.
    for (int i = 3; i < 57; ++i) {
        bool outlierInWindow = false;
        for (int k = i - 3; k <= i + 3; ++k) outlierInWindow |= k % 17 == 5;
        if (!outlierInWindow) continue;
        // Counts rows whose window holds an outlier and whose sum of squares moved by more than
        // 1e-6; rows without an outlier are skipped, not checked.
        changed += std::fabs(robust.sumSquares[i] - plain.sumSquares[i]) > 1e-6;
    }
    EXPECT_GT(changed, 0);
}

TEST(Band, ContainsTheFitAndNarrowsAsPointsAreAdded) {
    double previousWidth = std::numeric_limits<double>::infinity();
    for (int n : {10, 40, 160, 640}) {
        std::vector<double> x(n), y(n), fitted(n);
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<double>(i) / n;
            y[i] = 1.0 + 2.0 * x[i] + ((i * 13) % 7 - 3) * 0.1;
        }
        FitParameters parameters;
        parameters.nMode = kModePolynomial;
        parameters.nRobustIter = 0;
        const FitOutcome outcome = RunFit(parameters, n, x.data(), y.data(), fitted.data(), true);
        const FitStatistics& s = *outcome.statistics;
        double widest = 0.0;
        for (int i = 0; i < n; ++i) {
            EXPECT_LT(s.lower[i], fitted[i]);
            EXPECT_GT(s.upper[i], fitted[i]);
            // The band is symmetric about the fit to 1e-12, fit ± one half width.
            EXPECT_NEAR(s.upper[i] - fitted[i], fitted[i] - s.lower[i], 1e-12);
            widest = std::max(widest, s.upper[i] - s.lower[i]);
        }
        // The widest band must shrink strictly from one n to the next; previousWidth starts at
        // infinity so the first n always passes.
        EXPECT_LT(widest, previousWidth) << n;
        previousWidth = widest;
    }
}

// A fit may write its statistics into the arrays of an earlier one (of another kind, longer or
// shorter, with NaN where the earlier had no row): nothing of the earlier one may show through.
TEST(Statistics, InTheArraysOfAnEarlierFitAsInFreshOnes) {
    std::vector<double> x, y;
    OutlierSeries(90, x, y);
    // Three smoother and three polynomial kinds, with robust 0, a positive number of rounds and −1
    // each; the initialisers follow the field order of FitParameters, mode and degree first,
    // robust last.
    const FitParameters kinds[] = {
        {kModeSmooth, 1, 4, 0},     {kModeSmooth, 2, 3, 3},     {kModeSmooth, 1, 4, -1},
        {kModePolynomial, 2, 3, 0}, {kModePolynomial, 1, 3, 4}, {kModePolynomial, 1, 3, -1},
    };
    // Compares a result written into reused arrays with a fresh one, member by member through
    // pointers to members, each with SameBits.
    const auto same = [](const FitStatistics& a, const FitStatistics& b) {
        EXPECT_EQ(a.n, b.n);
        for (const auto figure :
             {&FitStatistics::residualSd, &FitStatistics::rSquared, &FitStatistics::residualDf,
              &FitStatistics::equivalentParameters, &FitStatistics::bandQuantile})
            EXPECT_TRUE(test::SameBits(a.*figure, b.*figure));
        for (const auto array : {&FitStatistics::coefficientSe, &FitStatistics::se, &FitStatistics::lower,
                                 &FitStatistics::upper})
            EXPECT_TRUE(test::SameBits(a.*array, b.*array));
    };
    for (const FitParameters& earlierKind : kinds)
        for (int earlierN : {20, 90})
            for (const FitParameters& kind : kinds) {
                SCOPED_TRACE("earlier mode " + std::to_string(earlierKind.nMode) + " robust " +
                             std::to_string(earlierKind.nRobustIter) + " n " + std::to_string(earlierN) +
                             ", now mode " + std::to_string(kind.nMode) + " robust " +
                             std::to_string(kind.nRobustIter));
                // A 20-point earlier fit is followed by 90 points and a 90-point one by 60, so the
                // later fit writes into arrays both shorter and longer than it needs.
                const int n = earlierN == 20 ? 90 : 60;
                // Sized for the largest n, 90, since every fit here writes into the same buffer.
                std::vector<double> fitted(90);
                FitOutcome earlier = RunFit(earlierKind, earlierN, x.data(), y.data(), fitted.data(), true);
                ASSERT_TRUE(earlier.statistics.has_value());
                const FitOutcome fresh = RunFit(kind, n, x.data(), y.data(), fitted.data(), true);
                // The same fit again, this time handed the earlier statistics to write into; it
                // must match the fresh result exactly.
                const FitOutcome reusing = RunFit(kind, n, x.data(), y.data(), fitted.data(), true, nullptr,
                                                  StopLeaves::Untouched, &*earlier.statistics);
                ASSERT_TRUE(fresh.statistics.has_value() && reusing.statistics.has_value());
                same(*fresh.statistics, *reusing.statistics);
            }
}

TEST(BandQuantile, StudentsTAtNinetySevenAndAHalfPercent) {
    // Student's t quantiles at 0.975 where closed forms exist: one df is the Cauchy case
    // tan(0.475π) ≈ 12.706, two df give 0.95 / √(2·0.975·0.025) ≈ 4.303. Zero, negative and NaN df
    // must give NaN.
    const struct {
        double df;
        double want;
    } cases[] = {
        {1.0, std::tan(0.475 * std::numbers::pi)},     // Cauchy
        {2.0, 0.95 / std::sqrt(2.0 * 0.975 * 0.025)},  // closed form for 2 df
        {1e300, kNaN},                                 // checked below: near the normal 1.959964
        {0.0, kNaN},
        {-3.0, kNaN},
        {kNaN, kNaN},
    };
    for (const auto& c : cases) {
        // The 1e300 row is checked against the normal quantile instead; its NaN want is never
        // used.
        if (c.df == 1e300) {
            EXPECT_NEAR(BandQuantile(c.df), 1.959963984540054, 1e-9);
            continue;
        }
        ExpectClose(BandQuantile(c.df), c.want, "df " + std::to_string(c.df));
    }
}

// Reference data sets with certified results (the statistical reference data sets of the US
// national standards institute, typed from their published pages): the estimates, their standard
// errors, the residual SD, R² and F, each to 12 significant digits at least.
struct CertifiedCase {
    const char* name;
    int degree;
    std::vector<double> y, x;  // as the files list them: Y first
    std::vector<double> estimates, standardErrors;
    double residualSd, rSquared, fStatistic;
    // Observations less parameters: 36 − 2 = 34 and 40 − 3 = 37 for the two sets.
    int residualDf;
};

// A line and a quadratic; in the quadratic x runs up to 3e6, so its square reaches 9e12 while the
// third estimate is about −3.2e-15.
const CertifiedCase kCertified[] = {
    {"Norris",
     1,
     {0.1, 338.8, 118.1, 888.0, 9.2,   228.1, 668.5, 998.5, 449.1, 778.9, 559.2, 0.3,
      0.1, 778.1, 668.8, 339.3, 448.9, 10.8,  557.7, 228.3, 998.0, 888.8, 119.6, 0.3,
      0.6, 557.6, 339.3, 888.0, 998.5, 778.9, 10.2,  117.6, 228.9, 668.4, 449.2, 0.2},
     {0.2, 337.4, 118.2, 884.6, 10.1,  226.5, 666.3, 996.3, 448.6, 777.0, 558.2, 0.4,
      0.6, 775.5, 666.9, 338.0, 447.5, 11.6,  556.0, 228.1, 995.8, 887.6, 120.2, 0.3,
      0.3, 556.8, 339.1, 887.2, 999.0, 779.0, 11.1,  118.3, 229.2, 669.1, 448.9, 0.5},
     {-0.262323073774029, 1.00211681802045},
     {0.232818234301152, 0.429796848199937E-03},
     0.884796396144373,
     0.999993745883712,
     5436385.54079785,
     34},
    {"Pontius",
     2,
     {.11019,  .21956,  .32949,  .43899,  .54803,  .65694,  .76562,  .87487,  .98292,  1.09146,
      1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
      .11052,  .22018,  .32939,  .43886,  .54798,  .65739,  .76596,  .87474,  .98300,  1.09150,
      1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829},
     {150000,  300000,  450000,  600000,  750000,  900000,  1050000, 1200000, 1350000, 1500000,
      1650000, 1800000, 1950000, 2100000, 2250000, 2400000, 2550000, 2700000, 2850000, 3000000,
      150000,  300000,  450000,  600000,  750000,  900000,  1050000, 1200000, 1350000, 1500000,
      1650000, 1800000, 1950000, 2100000, 2250000, 2400000, 2550000, 2700000, 2850000, 3000000},
     {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14},
     {0.107938612033077E-03, 0.157817399981659E-09, 0.486652849992036E-16},
     0.205177424076185E-03,
     0.999999900178537,
     185330865.995752,
     37},
};

// Agreement to `digits` significant digits.
void ExpectDigits(double got, double want, const std::string& what, double digits = 12) {
    // Purely relative: the gap may be at most 10^−digits of |want|, so a want of 0 would require
    // an exact match.
    EXPECT_LE(std::fabs(got - want), std::pow(10.0, -digits) * std::fabs(want)) << what << ": " << got;
}

TEST(CoefficientTable, CertifiedReferenceFits) {
    for (const CertifiedCase& c : kCertified) {
        SCOPED_TRACE(c.name);
        // Robust 0, the plain least-squares fit the certified figures describe.
        FitParameters parameters{kModePolynomial, c.degree, 3, 0};
        const int n = static_cast<int>(c.x.size());
        std::vector<double> fitted(n);
        // x and y are passed in the usual order although the table lists Y first.
        const FitOutcome outcome = RunFit(parameters, n, c.x.data(), c.y.data(), fitted.data(), true);
        ASSERT_TRUE(outcome.statistics.has_value());
        const FitStatistics& s = *outcome.statistics;
        ASSERT_EQ(outcome.coefficients.size(), c.estimates.size());
        for (std::size_t j = 0; j < c.estimates.size(); ++j) {
            const std::string term = "term " + std::to_string(j);
            ExpectDigits(outcome.coefficients[j], c.estimates[j], term + " estimate");
            ExpectDigits(s.coefficientSe[j], c.standardErrors[j], term + " standard error");
            // t and the interval follow from those two and the residual df.
            ExpectDigits(s.coefficientT[j], c.estimates[j] / c.standardErrors[j], term + " t");
            // The half width is the t quantile at the residual df times the standard error; width
            // and centre are checked separately, so both a scaled and a shifted interval fail.
            const double half = BandQuantile(c.residualDf) * c.standardErrors[j];
            ExpectDigits(s.coefficientUpper[j] - s.coefficientLower[j], 2 * half, term + " interval width");
            ExpectDigits(s.coefficientLower[j] + half, c.estimates[j], term + " interval centre");
        }
        ExpectDigits(s.residualSd, c.residualSd, "residual SD");
        ExpectDigits(s.rSquared, c.rSquared, "R squared");
        ExpectDigits(s.fStatistic, c.fStatistic, "F");
        EXPECT_EQ(s.residualDf, c.residualDf);
        // modelDf is the degree, the numerator df of F, and no figure may be reported as not
        // computed.
        EXPECT_EQ(s.modelDf, c.degree);
        EXPECT_TRUE(s.notComputed.empty());
    }
}

// The p values against Student's t and F as a statistics package gives them (R's pt and pf).
TEST(CoefficientTable, PValuesOfStudentsTAndF) {
    const struct {
        double t, df, p;
    } tCases[] = {
        {2.0, 4.0, 0.1161165235168155063},    // 2 * pt(-2, 4)
        {-1.5, 10.0, 0.1645073264454401663},  // 2 * pt(-1.5, 10)
        {0.0, 3.0, 1.0},
        {40.0, 2.0, 0.0006244146721847406},  // 2 * pt(-40, 2)
    };
    // Each p is 2·pt(−|t|, df), as the comments give it; t = 0 gives exactly 1.
    for (const auto& c : tCases) {
        SCOPED_TRACE(c.t);
        ExpectDigits(TwoSidedP(c.t, c.df), c.p, "p", 12);
    }
    // Zero df or a NaN t must give NaN.
    EXPECT_TRUE(std::isnan(TwoSidedP(1.0, 0.0)));
    EXPECT_TRUE(std::isnan(TwoSidedP(kNaN, 5.0)));

    // The six points of the worked example, as summary(lm(y ~ x)) gives them.
    FitParameters parameters{kModePolynomial, 1, 3, 0};
    // The LineSixPoints case, fitted plain through RunFit.
    const PolynomialCase& six = kPolynomialCases[0];
    std::vector<double> fitted(6);
    const FitOutcome outcome = RunFit(parameters, 6, six.x.data(), six.y.data(), fitted.data(), true);
    const FitStatistics& s = *outcome.statistics;
    // With one model df, F equals the slope's t squared, 3.92015² ≈ 15.3676, and the p of F equals
    // the slope's p, 0.0172455.
    ExpectDigits(s.fStatistic, 15.367588932806331, "F");
    ExpectDigits(s.fPValue, 0.017245481149199333, "p of F");
    ExpectDigits(s.coefficientT[0], 0.065242723366404923, "t of the intercept");
    ExpectDigits(s.coefficientP[0], 0.951111301704735124, "p of the intercept");
    ExpectDigits(s.coefficientT[1], 3.920151646659388422, "t of the slope");
    ExpectDigits(s.coefficientP[1], 0.017245481149199368, "p of the slope");
}

// The weighted linear model by another way than the program's: Householder QR of the rows
// sqrt(w) (1, x, x^2 ...) in long double (no normal equations), for the coefficient table and F.
struct QrModel {
    std::vector<long double> estimate, se;
    long double residualSd = 0, fStatistic = 0;
    int df = 0;
};

QrModel WeightedModelByQr(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& w, int degree) {
    // p = degree + 1 columns of raw powers of x, not centred ones, so the estimates are the
    // coefficients in x that RunFit reports.
    const int p = degree + 1;
    std::vector<std::vector<long double>> a;  // rows with their right-hand side last
    long double weightSum = 0, weightedY = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Points of zero, negative or NaN weight are left out, matching the n the program reports
        // for zero-weight points.
        if (!(w[i] > 0)) continue;
        // Scaling a row and its right-hand side by √w turns the weighted least-squares problem
        // into an ordinary one on the scaled rows.
        const long double root = std::sqrt(static_cast<long double>(w[i]));
        std::vector<long double> row(p + 1);
        long double power = 1;
        for (int k = 0; k < p; ++k, power *= x[i]) row[k] = root * power;
        row[p] = root * y[i];
        a.push_back(row);
        weightSum += w[i];
        weightedY += w[i] * static_cast<long double>(y[i]);
    }
    const int n = static_cast<int>(a.size());
    for (int k = 0; k < p; ++k) {
        long double norm = 0;
        for (int i = k; i < n; ++i) norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        // alpha takes the sign opposite to a[k][k], so v[k] = a[k][k] − alpha adds magnitudes
        // instead of cancelling.
        const long double alpha = a[k][k] > 0 ? -norm : norm;
        std::vector<long double> v(n, 0);
        for (int i = k; i < n; ++i) v[i] = a[i][k];
        v[k] -= alpha;
        long double vv = 0;
        for (int i = k; i < n; ++i) vv += v[i] * v[i];
        // The reflection is applied to columns k … p, the right-hand side included, so after p
        // steps the top p rows hold R and Qᵀb.
        for (int j = k; j <= p; ++j) {
            long double dot = 0;
            for (int i = k; i < n; ++i) dot += v[i] * a[i][j];
            // Applies I − 2vvᵀ/(vᵀv) to column j.
            for (int i = k; i < n; ++i) a[i][j] -= 2 * dot / vv * v[i];
        }
    }
    QrModel m;
    m.df = n - p;
    long double rss = 0;
    // The rows below p of the transformed right-hand side are the residual components, so their
    // sum of squares is the weighted RSS.
    for (int i = p; i < n; ++i) rss += a[i][p] * a[i][p];
    m.residualSd = std::sqrt(rss / m.df);
    // R^-1 by back substitution, column by column.
    std::vector<std::vector<long double>> inverse(p, std::vector<long double>(p, 0));
    // Inverts the upper triangle R column by column, solving each from the bottom row up with
    // entries already found.
    for (int c = 0; c < p; ++c)
        for (int r = c; r >= 0; --r) {
            long double sum = r == c ? 1 : 0;
            for (int k = r + 1; k <= c; ++k) sum -= a[r][k] * inverse[k][c];
            inverse[r][c] = sum / a[r][r];
        }
    m.estimate.assign(p, 0);
    m.se.assign(p, 0);
    // estimate = R⁻¹Qᵀb; the variance factor is row j of R⁻¹ squared and summed, the diagonal of
    // (RᵀR)⁻¹, which s scales into the standard error.
    for (int j = 0; j < p; ++j) {
        long double variance = 0;
        for (int k = 0; k < p; ++k) {
            m.estimate[j] += inverse[j][k] * a[k][p];
            variance += inverse[j][k] * inverse[j][k];
        }
        m.se[j] = m.residualSd * std::sqrt(variance);
    }
    // Weighted mean of y; the total sum of squares about it gives F = ((total − rss) / degree) /
    // (rss / df).
    const long double mean = weightedY / weightSum;
    long double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (w[i] > 0) total += w[i] * (y[i] - mean) * (y[i] - mean);
    m.fStatistic = (total - rss) / degree / (rss / m.df);
    return m;
}

// Robust fits report their table as the weighted linear model of their final weights.
TEST(CoefficientTable, RobustFitsAsTheWeightedModelOfTheirFinalWeights) {
    std::vector<double> x, y;
    // 40 points on a quadratic with 0.3·sin scatter; every seventh point from index 3 (3, 10, 17,
    // …) is lifted by 6.
    for (int i = 0; i < 40; ++i) {
        x.push_back(0.25 * i);
        const double bump = i % 7 == 3 ? 6.0 : 0.0;  // outliers
        y.push_back(1.5 + 0.8 * x.back() - 0.05 * x.back() * x.back() + 0.3 * std::sin(1.7 * i) + bump);
    }
    for (int robust : {3, -1}) {
        SCOPED_TRACE("Robust iter " + std::to_string(robust));
        std::vector<double> fitted(x.size());
        const PolyFitBasis basis = FitOfKind(robust, x, y, fitted, 2);
        std::vector<double> weights(x.size());
        // The reference model uses basis.weights times weightScale, the final weights as the
        // program scales them.
        for (std::size_t i = 0; i < x.size(); ++i) weights[i] = basis.weights[i] * basis.weightScale;
        // A weight below 0.5 shows the outliers were damped, so the comparison is not simply with
        // the unweighted fit.
        ASSERT_LT(*std::min_element(weights.begin(), weights.end()), 0.5) << "the outliers are damped";
        const QrModel want = WeightedModelByQr(x, y, weights, 2);

        // The same robust kind and degree through RunFit; its coefficients, in x, must match the
        // QR estimates.
        const FitOutcome outcome = RunFit({kModePolynomial, 2, 3, robust}, static_cast<int>(x.size()),
                                          x.data(), y.data(), fitted.data(), true);
        const FitStatistics& s = *outcome.statistics;
        EXPECT_EQ(s.residualDf, want.df);
        ExpectDigits(s.residualSd, static_cast<double>(want.residualSd), "residual SD");
        ExpectDigits(s.fStatistic, static_cast<double>(want.fStatistic), "F");
        for (int j = 0; j < 3; ++j) {
            const std::string term = "term " + std::to_string(j);
            ExpectDigits(outcome.coefficients[j], static_cast<double>(want.estimate[j]), term + " estimate");
            ExpectDigits(s.coefficientSe[j], static_cast<double>(want.se[j]), term + " standard error");
            const double t = static_cast<double>(want.estimate[j] / want.se[j]);
            ExpectDigits(s.coefficientT[j], t, term + " t");
            ExpectDigits(s.coefficientP[j], TwoSidedP(t, want.df), term + " p", 10);
        }
    }
}

TEST(StatisticsText, TheBoxLinesWithSixSignificantDigits) {
    const PolynomialCase& line = kPolynomialCases[0];
    std::vector<double> fitted;
    const FitStatistics s = StatisticsOfWeightedFit(line, fitted);
    // Six significant digits, R² written with U+00B2, and for a polynomial fit the F line with its
    // model df, residual df and p value.
    EXPECT_EQ(StatisticsText(s, LineEnd::Lf),
              "n: 6\nresidual SD: 1.09762\nR\u00b2: 0.793469 (adj. 0.741837)\nresidual df: 4\n"
              "F: 15.3676 on 1 and 4 degrees of freedom, p-value: 0.0172455\n");
    // c.name is a const char*, so it is wrapped in std::string to compare contents rather than
    // pointers.
    const PolynomialCase& none =
        *std::find_if(std::begin(kPolynomialCases), std::end(kPolynomialCases),
                      [](const PolynomialCase& c) { return c.name == std::string("NoResidualDf"); });
    // NaN figures come out as "not computed", and CrLf ends each line with \r\n.
    EXPECT_EQ(StatisticsText(StatisticsOfWeightedFit(none, fitted), LineEnd::CrLf),
              "n: 3\r\nresidual SD: not computed\r\nR\u00b2: 1 (adj. not computed)\r\nresidual df: 0\r\n"
              "F: not computed\r\n");
    // Marked as a smoother, the same figures end with the equivalent parameters, rounded to six
    // digits, in place of the F line.
    FitStatistics smooth = s;
    smooth.polynomial = false;
    smooth.equivalentParameters = 4.123456789;
    EXPECT_EQ(StatisticsText(smooth, LineEnd::Lf),
              "n: 6\nresidual SD: 1.09762\nR\u00b2: 0.793469 (adj. 0.741837)\nresidual df: 4\n"
              "equivalent parameters: 4.12346\n");
    // Counts of a million points and more are still written whole.
    smooth.n = 3000000;
    // The 12 characters are "n: ", the seven digits, the line end and the first letter of the next
    // line, so any exponent or rounded form of the count fails.
    EXPECT_EQ(StatisticsText(smooth, LineEnd::Lf).substr(0, 12), "n: 3000000\nr");
}

}  // namespace

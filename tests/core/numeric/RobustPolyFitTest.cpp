/*
 * Checks the polynomial-mode fits: the raw-array entries FitPolynomialReweighted and
 * FitPolynomialRobust, and the Vec-level RobustPolyFit, BiweightStep, BiweightScale and
 * BisquareWeights. Exact polynomials on grids in very different units must come back within a
 * relative tolerance, and a gross outlier must get no say in the fit. Edge cases cover zero
 * rounds, zero residuals, too few inliers and a zero median.
 */
#include "core/numeric/RobustPolyFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/numeric/PolyFit.h"

using namespace vantrel;

namespace {

// An evenly spaced x grid of count points from first; for milliseconds that is 0 to 0.999.
struct Grid {
    const char* name;
    double first;
    double step;
    int count;
};

const Grid kGrids[] = {
    {"years", 1990.0, 1.0, 31}, {"nanometres", 400.0, 1.0, 301}, {"milliseconds", 0.0, 0.001, 1000}};

// A polynomial of the given degree with its roots spread over [a, b]: moderate values over
// the grid, whatever the units.
double ExactPolynomial(int degree, double x, double a, double b) {
    // Each factor (x - root)/(b - a) lies in [-1, 1] on the grid, so y stays within [-1, 5]
    // whatever the units. For degree 1 on [0, 1] it is 3(x - 0.5) + 2.
    double y = 3.0;
    for (int j = 1; j <= degree; ++j) {
        const double root = a + (b - a) * j / (degree + 1.0);
        y = y * ((x - root) / (b - a));
    }
    return y + 2.0;
}

using EntryRoutine = std::function<void(int, const double*, const double*, double*, double*, int)>;

struct Entry {
    const char* name;
    // Called as (n, x, y, fitted, coefficients, degree), so one loop drives all entries alike.
    EntryRoutine run;
};

const Entry kEntries[] = {
    {"reweighted10", [](int n, const double* x, const double* y, double* f, double* c,
                        int d) { FitPolynomialReweighted(n, x, y, f, c, d, 10); }},
    {"reweighted0", [](int n, const double* x, const double* y, double* f, double* c,
                       int d) { FitPolynomialReweighted(n, x, y, f, c, d, 0); }},
    {"robust", [](int n, const double* x, const double* y, double* f, double* c,
                  int d) { FitPolynomialRobust(n, x, y, f, c, d); }},
};

TEST(PolynomialMode, ExactPolynomialsComeBackInEveryUnitAndDegree) {
    for (const Grid& g : kGrids)
        for (int degree = 0; degree <= 6; ++degree)
            for (const Entry& e : kEntries) {
                std::vector<double> x(g.count), y(g.count), fitted(g.count), coefficients(degree + 1);
                for (int i = 0; i < g.count; ++i) x[i] = g.first + g.step * i;
                const double a = x.front(), b = x.back();
                for (int i = 0; i < g.count; ++i) y[i] = ExactPolynomial(degree, x[i], a, b);
                const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
                // The scale is the range of y, or its largest value when that is bigger. A
                // degree-0 grid gives y = 5 everywhere, range 0, tolerance 5e-9.
                const double tolerance = 1e-9 * std::max(*hi - *lo, std::fabs(*hi));
                e.run(g.count, x.data(), y.data(), fitted.data(), coefficients.data(), degree);
                double worst = 0.0;
                for (int i = 0; i < g.count; ++i) worst = std::max(worst, std::fabs(fitted[i] - y[i]));
                EXPECT_LE(worst, tolerance) << g.name << " degree " << degree << " " << e.name;
            }
}

TEST(PolynomialMode, CoefficientsAreInTheUnitsOfX) {
    // y = 4 - 0.5 (x - 400) + 0.001 (x - 400)^2 over nanometres, outlier-free.
    std::vector<double> x(301), y(301), fitted(301), c(3);
    for (int i = 0; i < 301; ++i) {
        x[i] = 400 + i;
        const double d = x[i] - 400;
        y[i] = 4 - 0.5 * d + 0.001 * d * d;
    }
    // With d = x - 400 the constant is 4 + 200 + 0.001*160000 = 364 and the x term is -0.5 -
    // 0.002*400.
    const double want[] = {4 + 200 + 160, -0.5 - 0.8, 0.001};  // expanded in powers of x
    for (const Entry& e : kEntries) {
        e.run(301, x.data(), y.data(), fitted.data(), c.data(), 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c[k], want[k], 1e-9 * std::max(1.0, std::fabs(want[k]))) << e.name << k;
    }
}

TEST(PolynomialMode, ConstantAndExactlyLinearDataComeBackUnchanged) {
    // The median absolute residual is 0, so bisquare weights are all 0: the refits fail and
    // the least-squares fit stands.
    std::vector<double> x(10), flat(10, 5.0), line(10), fitted(10), c(2);
    for (int i = 0; i < 10; ++i) {
        x[i] = i;
        line[i] = 2.0 * i + 1.0;
    }
    for (const std::vector<double>* y : {&flat, &line})
        for (const Entry& e : kEntries) {
            e.run(10, x.data(), y->data(), fitted.data(), c.data(), 1);
            for (int i = 0; i < 10; ++i) EXPECT_NEAR(fitted[i], (*y)[i], 1e-12) << e.name << " at " << i;
        }
}

TEST(FitPolynomialRobust, DegreeZeroIgnoresTheOutlierWhenTheCentredLevelIsZero) {
    // Centred, the robust level comes out exactly 0, so no fitted value exceeds the smallest
    // scale; the relative test must then be skipped, not taken as an exact fit.
    const double x[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const double y[] = {10.1, 11.0, 9.2, 10.3, 12.1, 8.4, 10.0, 100.0};
    double fitted[8], c[1];
    FitPolynomialRobust(8, x, y, fitted, c, 0);
    EXPECT_NEAR(c[0], 10.0, 0.5);
    // At degree 0 each fitted value is the single coefficient, the outlier's included.
    EXPECT_NEAR(fitted[7], c[0], 1e-12);
}

TEST(RobustFits, AGrossOutlierGetsNoWeight) {
    std::vector<double> x(20), y(20), fitted(20), c(2);
    for (int i = 0; i < 20; ++i) {
        x[i] = i;
        y[i] = 1.0 + 0.5 * i + ((i % 3) - 1) * 0.05;
    }
    // The line gives 1 + 0.5*12 = 7 at x = 12, so 40 is a gross outlier there.
    y[12] = 40.0;
    FitPolynomialReweighted(20, x.data(), y.data(), fitted.data(), c.data(), 1, 4);
    EXPECT_NEAR(c[1], 0.5, 0.01);
    EXPECT_NEAR(fitted[12], 7.0, 0.1);

    const Vec X(x.data(), 20), Y(y.data(), 20);
    Vec f(20, 0.0);
    double scale = 0.0;
    const Vec robust = RobustPolyFit(X, Y, 1, f, scale, kPolynomialModeMaxFits);
    ASSERT_EQ(robust.size(), 2u);
    EXPECT_NEAR(robust[1], 0.5, 0.01);
    EXPECT_NEAR(f[12], 7.0, 0.1);
    Vec weights;
    double relative = 0;
    int inliers = 0;
    // One more weighting step from the robust fit keeps 19 inliers, gives the outlier weight
    // exactly zero, and has weights summing to 1.
    ASSERT_TRUE(
        BiweightStep(Y, f, scale, relative, inliers, weights, kMinScale, kExactFitRelative, kBiweightTuning));
    EXPECT_EQ(inliers, 19);
    EXPECT_EQ(weights[12], 0.0);
    EXPECT_NEAR(sum(weights), 1.0, 1e-15);
}

TEST(FitPolynomialReweighted, NoRoundsIsPlainLeastSquares) {
    std::vector<double> x{0, 1, 2, 3, 4}, y{1, 3, 2, 5, 4}, fitted(5), c(2);
    FitPolynomialReweighted(5, x.data(), y.data(), fitted.data(), c.data(), 1, 0);
    // Mean x 2, mean y 3, Sxy 8 and Sxx 10 give slope 0.8 and intercept 3 - 1.6 = 1.4, so
    // fitted[4] = 1.4 + 3.2 = 4.6.
    EXPECT_NEAR(c[0], 1.4, 1e-14);
    EXPECT_NEAR(c[1], 0.8, 1e-14);
    EXPECT_NEAR(fitted[4], 4.6, 1e-14);
}

TEST(RobustPolyFit, NoWeightedFitsLeavesTheStartingFit) {
    const Vec x{0, 1, 2, 3, 4, 5, 6, 7}, y{0, 1, 2, 3, 4, 30, 6, 7.01};
    Vec f0(8, 0.0), f3(8, 0.0);
    double scale = 0;
    const Vec none = RobustPolyFit(x, y, 1, f0, scale, 0);
    const Vec ls = PolyFit(x, y, 1);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_NEAR(none[0], ls[0], 1e-13);
    EXPECT_NEAR(none[1], ls[1], 1e-13);
    const Vec three = RobustPolyFit(x, y, 1, f3, scale, 3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_NEAR(three[1], 1.0, 0.01);  // the weighted fits set the outlier aside
    // The plain fit is pulled by y[5] = 30 until its slope misses 1 by more than 0.5.
    EXPECT_GT(std::fabs(ls[1] - 1.0), 0.5);
}

TEST(RobustPolyFit, TooFewInliersGivesNoCoefficientsButFittedValues) {
    // A cubic through five points leaves only three of them inside the weight window.
    const double x[] = {0, 1, 2, 3, 4};
    const double y[] = {2, 0, 0, 0, -2};
    const Vec X(x, 5), Y(y, 5);
    Vec f(5, 0.0);
    double scale = 0;
    EXPECT_TRUE(RobustPolyFit(X, Y, 3, f, scale, kPolynomialModeMaxFits).empty());
    double fitted[5] = {}, c[4] = {9, 9, 9, 9};
    // The raw-array entry overwrites the 9s in c with zeros, yet still writes finite fitted values
    // equal to those of RobustPolyFit.
    FitPolynomialRobust(5, x, y, fitted, c, 3);
    for (double v : c) EXPECT_EQ(v, 0.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::isfinite(fitted[i]));
        EXPECT_EQ(fitted[i], f[i]);
    }
    EXPECT_NEAR(fitted[2], 0.0, 1.0);  // in the units of y, not centred
}

TEST(BiweightScale, ZeroSpreadAndTooFewInsideTheWindow) {
    // No spread at all gives scale 0, while -1 marks too few values inside the window.
    EXPECT_EQ(BiweightScale(Vec(5, 0.0)), 0.0);
    EXPECT_EQ(BiweightScale(Vec{1, 1, 1e6}), -1.0);  // the window of 6 scales holds 2
    // Both values lie within 6 s of about 13.3 here, and two still give -1.
    EXPECT_EQ(BiweightScale(Vec{1, -2}), -1.0);
}

TEST(BiweightScale, IsTheBiweightMidvarianceAboutZero) {
    const Vec r{0.5, -1.0, 0.25, 2.0, -0.75, 30.0};
    // Written out: median |r| = (0.75 + 1) / 2, s = that / 0.6745; u = r / (6 s).
    const double s = 0.875 / 0.6745;
    double S = 0, D = 0;
    for (double v : {0.5, -1.0, 0.25, 2.0, -0.75, 30.0}) {
        const double u = v / (6 * s);
        if (u * u > 1) continue;
        const double w = 1 - u * u;
        S += v * v * (w * w * w * w);
        D += w * (1 - 5 * u * u);
    }
    EXPECT_DOUBLE_EQ(BiweightScale(r), std::sqrt(6 * S / (D * (D - 1))));
}

TEST(BisquareWeights, ZeroMedianGivesEveryPointWeightZero) {
    const Vec y{1, 2, 3, 4, 5};
    // Four residuals are 0 and the last is 4, so the median absolute residual is 0 and every
    // weight comes out zero.
    const Vec w = BisquareWeights(y, Vec{1, 2, 3, 4, 9});
    for (double v : w) EXPECT_EQ(v, 0.0);
    const Vec w2 = BisquareWeights(Vec{0, 0, 0}, Vec{1, -2, 12});  // |r| = 1, 2, 12; median 2
    // The window is 6 times the median absolute residual, here 12, with no 0.6745 factor. Each
    // weight is (1 - (r/12)^2)^2, so r = 12 sits on the edge with weight 0.
    EXPECT_DOUBLE_EQ(w2[0], std::pow(1 - 1.0 / 144, 2));
    EXPECT_DOUBLE_EQ(w2[1], std::pow(1 - 4.0 / 144, 2));
    EXPECT_EQ(w2[2], 0.0);
}

}  // namespace

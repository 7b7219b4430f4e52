// Inputs that no fit can make sense of must still come back without a crash, a hang or an
// access outside the arrays (the sanitizer build runs these too).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"

using namespace vantrel;

namespace {

// Special values shared by the hostile cases and by the random mixtures at the end of the file.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Hostile {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
};

// The last three cases have at most four points, so most of the degrees from 0 to 6 ask for more
// coefficients than there are points.
const Hostile kHostile[] = {
    {"nanInX", {0, 1, kNaN, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"nanInY", {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, kNaN, 4, 5, 6, 7, 8}},
    {"infInX", {0, 1, 2, kInf, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"minusInfInY", {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, -kInf, 6, 7, 8}},
    {"near1e308",
     {-1e308, -5e307, 0, 5e307, 1e308, 1.5e308, 1.7e308, 1.79e308},
     {1e308, -1e308, 1e308, -1e308, 1e308, 0, 1, 2}},
    {"tiny",
     {1e-310, 2e-310, 3e-310, 4e-310, 5e-310, 6e-310, 7e-310, 8e-310},
     {1e-300, 0, 1e-300, 0, 1, 0, 1, 0}},
    {"repeatedX", {3, 3, 3, 3, 3, 3, 3, 3}, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"descendingX", {7, 6, 5, 4, 3, 2, 1, 0}, {1, 4, 2, 8, 5, 7, 1, 0}},
    {"onePoint", {2.5}, {4.0}},
    {"twoPoints", {1, 2}, {4, 8}},
    {"allZero", {0, 0, 0, 0}, {0, 0, 0, 0}},
};

class HostileInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, EveryEntryRoutineAndDegreeReturnsWithFullOutputs) {
    const Hostile& h = GetParam();
    const int n = static_cast<int>(h.x.size());
    // The output vectors are rebuilt for each degree because the coefficient array grows with it.
    for (int degree = 0; degree <= 6; ++degree) {
        // Guard cells after each output catch writes past degree + 1 or n.
        std::vector<double> fitted(n + 1, 123.0), coefficients(degree + 2, 123.0);
        // The same buffers serve every rounds value and both routines, so each guard is checked
        // right after the call that could have overwritten it.
        for (int rounds : {0, 3, 10}) {
            FitPolynomialReweighted(n, h.x.data(), h.y.data(), fitted.data(), coefficients.data(), degree,
                                    rounds);
            EXPECT_EQ(fitted[n], 123.0);
            EXPECT_EQ(coefficients[degree + 1], 123.0);
        }
        FitPolynomialRobust(n, h.x.data(), h.y.data(), fitted.data(), coefficients.data(), degree);
        EXPECT_EQ(fitted[n], 123.0);
        EXPECT_EQ(coefficients[degree + 1], 123.0);

        // X and Y hold the same data as Vecs, for the routines that work on vectors instead of raw
        // arrays.
        const Vec X(h.x.data(), n), Y(h.y.data(), n);
        Vec f(n, 0.0);
        double scale = 0;
        const Vec c = RobustPolyFit(X, Y, degree, f, scale, 3);
        EXPECT_EQ(f.size(), static_cast<std::size_t>(n));
        // RobustPolyFit may return no coefficients at all on these inputs, but any it does return
        // must number degree + 1.
        EXPECT_TRUE(c.empty() || c.size() == static_cast<std::size_t>(degree + 1));
        EXPECT_EQ(PolyFit(X, Y, degree).size(), static_cast<std::size_t>(degree + 1));
    }
}

// Each case name becomes its test name, so the names must stay unique and be made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInput, MorePointsThanTheDataHoldGiveNaNNotACurve) {
    // Degree + 1 > n: the normal matrix is singular, and the user must be told, not shown a
    // plausible curve.
    const double x[] = {1, 2, 3};
    const double y[] = {1, 4, 9};
    double fitted[3], c[5];
    // With rounds 0, each of the three fitted values and all five coefficients must come back NaN.
    FitPolynomialReweighted(3, x, y, fitted, c, 4, 0);
    for (double v : fitted) EXPECT_TRUE(std::isnan(v));
    for (double v : c) EXPECT_TRUE(std::isnan(v));
}

// A constant (degree 0) through a single point must give back its y exactly, with ten reweighting
// rounds and with the robust routine.
TEST(HostileInput, OnePointFitsItsOwnLevel) {
    const double x[] = {2.5}, y[] = {4.0};
    double fitted[1], c[1];
    FitPolynomialReweighted(1, x, y, fitted, c, 0, 10);
    EXPECT_EQ(fitted[0], 4.0);
    FitPolynomialRobust(1, x, y, fitted, c, 0);
    EXPECT_EQ(fitted[0], 4.0);
    EXPECT_EQ(c[0], 4.0);
}

}  // namespace

namespace {

// The fixed seed makes the 300 trials the same on every run, so a failing trial can be reproduced.
TEST(HostileInput, RandomMixturesOfSpecialValues) {
    const double specials[] = {kNaN, kInf, -kInf, 1e308, -1e308, 0.0, -0.0, 5e-324, 1.0, 2.0};
    std::mt19937 rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 12);
        const int degree = static_cast<int>(rng() % 7);
        std::vector<double> x(n), y(n), fitted(n + 1, 123.0), c(degree + 2, 123.0);
        for (int i = 0; i < n; ++i) {
            // About one draw in three replaces x or y by a special value; otherwise x is the index
            // and y a small integer from 0 to 4.
            x[i] = rng() % 3 == 0 ? specials[rng() % 10] : static_cast<double>(i);
            y[i] = rng() % 3 == 0 ? specials[rng() % 10] : static_cast<double>(rng() % 5);
        }
        // Rounds are drawn from 0 to 3, and the robust routine then runs on the same buffers;
        // ASSERT stops at the first trial that overruns.
        FitPolynomialReweighted(n, x.data(), y.data(), fitted.data(), c.data(), degree,
                                static_cast<int>(rng() % 4));
        FitPolynomialRobust(n, x.data(), y.data(), fitted.data(), c.data(), degree);
        ASSERT_EQ(fitted[n], 123.0);
        ASSERT_EQ(c[degree + 1], 123.0);
    }
}

}  // namespace

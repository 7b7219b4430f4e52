/*
 * Checks the least-squares polynomial fit and its helpers. PolyFit is compared against a
 * normal-equation solve built from Vec and Mat, and PolyVal, PowerOfTwoScale and the
 * centre-and-scale change of variable are checked too. Coefficients run from the constant term
 * upward, so c[k] multiplies x^k. A singular system is expected to give NaN coefficients.
 */
#include "core/numeric/PolyFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/numeric/Mat.h"
#include "support/SameBits.h"

using namespace vantrel;

namespace {

// The steps of the least-squares fit written out one operation at a time with Vec and Mat,
// as a check on the fused, allocation-free PolyFit.
Vec ReferencePolyFit(const Vec& x, const Vec& y, int degree, Vec weights) {
    const std::size_t n = x.size();
    const int u = degree + 1;
    // An empty weight vector stands for unit weights.
    if (weights.empty()) weights = Vec(n, 1.0);
    Mat A(u, u, 0.0);
    Mat b(u, 1, 0.0);
    // P holds x^k elementwise, and each pass of the loop multiplies it by x once more, so powers
    // up to 2*degree are formed without pow.
    Vec P(n, 1.0);
    const Vec wy = weights * y;
    A.Set(0, 0, sum(weights));
    b.Set(0, 0, sum(wy));
    for (int k = 1; k <= 2 * degree; ++k) {
        P = P * x;
        if (k <= degree) b.Set(k, 0, sum(wy * P));
        const double s = sum(weights * P);
        // Entry (j, k-j) is the weighted sum of x^k, so every cell on the anti-diagonal row+col=k
        // gets the same s; for degree 2 and k=3 that is (1,2) and (2,1).
        for (int j = std::max(0, k - degree); j <= std::min(degree, k); ++j) A.Set(j, k - j, s);
    }
    // A singular normal matrix gives u NaNs.
    if (!A.Invert()) return Vec(u, std::nan(""));
    Mat C = A * b;
    return Vec(C.Column(0));
}

using test::SameBits;

TEST(PolyFit, MatchesTheStepByStepFitBitForBit) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<> d(-1, 1);
    for (int degree = 0; degree <= 6; ++degree)
        for (std::size_t n : {1u, 7u, 30u, 301u}) {
            Vec x(n), y(n), w(n);
            for (std::size_t i = 0; i < n; ++i) {
                x[i] = d(rng);
                y[i] = 10 * d(rng);
                w[i] = d(rng) + 1.0;
            }
            // Each data set is fitted with no weights and with the random ones drawn from [0, 2),
            // and every coefficient is compared with SameBits.
            for (const Vec& weights : {Vec(), w}) {
                const Vec want = ReferencePolyFit(x, y, degree, weights);
                const Vec got = PolyFit(x, y, degree, weights);
                ASSERT_EQ(got.size(), static_cast<std::size_t>(degree + 1));
                for (int k = 0; k <= degree; ++k)
                    EXPECT_TRUE(SameBits(got[k], want[k])) << "degree " << degree << " n " << n << " k " << k;
            }
        }
}

TEST(PolyFit, DegreeZeroIsTheWeightedMean) {
    const Vec x{1, 2, 3, 4};
    const Vec y{1, 2, 3, 10};
    // The unweighted mean is 16/4 = 4. With weight 3 on the last point it is (1+2+3+30)/6.
    EXPECT_DOUBLE_EQ(PolyFit(x, y, 0)[0], 4.0);
    EXPECT_DOUBLE_EQ(PolyFit(x, y, 0, Vec{1, 1, 1, 3})[0], 36.0 / 6.0);
}

TEST(PolyFit, ReturnsExactCoefficientsWithZerosForMissingPowers) {
    // y = 1 - 0.5 t + 0.25 t^3 on t in [-1, 1]
    Vec t(21), y(21);
    for (int i = 0; i <= 20; ++i) {
        t[i] = -1.0 + 0.1 * i;
        y[i] = 1.0 - 0.5 * t[i] + 0.25 * t[i] * t[i] * t[i];
    }
    // Degree 5 on a cubic must give the t^2, t^4 and t^5 coefficients as zero to within 1e-12.
    const Vec c = PolyFit(t, y, 5);
    const double want[] = {1.0, -0.5, 0.0, 0.25, 0.0, 0.0};
    for (int k = 0; k <= 5; ++k) EXPECT_NEAR(c[k], want[k], 1e-12) << k;
}

TEST(PolyFit, InterpolatesDegreePlusOnePoints) {
    const Vec t{-1, -0.25, 0.5, 1};
    const Vec y{3, -2, 7, 0.5};
    Vec fitted(1);  // non-empty: comes back with n values
    PolyFit(t, y, 3, Vec(), fitted);
    ASSERT_EQ(fitted.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(fitted[i], y[i], 1e-12);
}

TEST(PolyFit, UnitWeightsAndCommonScaleFactorsGiveTheSameFit) {
    const Vec t{-1, -0.5, 0, 0.5, 1};
    const Vec y{2, 1, 4, 3, 5};
    const Vec plain = PolyFit(t, y, 2);
    const Vec ones = PolyFit(t, y, 2, Vec(5, 1.0));
    const Vec scaled = PolyFit(t, y, 2, Vec(5, 8.0));
    for (int k = 0; k <= 2; ++k) {
        // Unit weights must match the unweighted fit exactly, while a common factor of 8 is only
        // required to cancel to within 1e-14.
        EXPECT_EQ(plain[k], ones[k]);
        EXPECT_NEAR(plain[k], scaled[k], 1e-14);
    }
    Vec none;
    // An empty fitted vector is left empty.
    PolyFit(t, y, 2, Vec(), none);
    EXPECT_TRUE(none.empty());
}

TEST(PolyFit, ASingularSystemGivesNaNCoefficientsAndFittedValues) {
    const Vec zeros(4, 0.0);
    const Vec y{1, 2, 3, 4};
    Vec fitted(4, 7.0);
    // With every x zero the normal matrix is [[4,0],[0,0]], and the fitted values preset to 7 must
    // all become NaN.
    const Vec c = PolyFit(zeros, y, 1, Vec(), fitted);  // all x zero: fails at column 1
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(std::isnan(c[0]) && std::isnan(c[1]));
    for (double f : fitted) EXPECT_TRUE(std::isnan(f));
    EXPECT_FALSE(AllFinite(c, 2));
    // All weights zero fails at column 0.
    EXPECT_TRUE(std::isnan(PolyFit(y, y, 0, Vec(4, 0.0))[0]));
    // More coefficients than points.
    EXPECT_TRUE(std::isnan(PolyFit(Vec{0.5, 1}, Vec{1, 2}, 3)[0]));
}

TEST(PolyVal, IsHornersRule) {
    // Lowest power first, c is 1 - 2x + 3x^2: 1 at 0, 2 at 1, 1-4+12 = 9 at 2 and 1+2+3 = 6 at -1.
    const Vec c{1, -2, 3};
    const Vec x{0, 1, 2, -1};
    const Vec v = PolyVal(c, x);
    const double want[] = {1, 2, 9, 6};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], want[i]);
    const Vec single = PolyVal(Vec{4.5}, x);
    for (double s : single) EXPECT_EQ(s, 4.5);
}

struct ScaleCase {
    double maxDistance;
    double scale;
};

class PowerOfTwoScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PowerOfTwoScaleTest, PutsTheLargestDistanceInHalfOpenHalfToOne) {
    // The expected scale is the smallest power of two not below maxDistance: 0.5 stays 0.5,
    // 0.500001 goes to 1, 150 to 256, and 0.0005 to 2^-10 because 2^-11 is about 0.000488.
    EXPECT_EQ(PowerOfTwoScale(GetParam().maxDistance), GetParam().scale);
}

// Zero, negative, infinite and NaN distances give 1. 1.7e308 stops at 2^1023 because 2^1024
// overflows a double, and the smallest subnormal is its own scale.
INSTANTIATE_TEST_SUITE_P(Cases, PowerOfTwoScaleTest,
                         ::testing::Values(ScaleCase{1.0, 1.0}, ScaleCase{0.75, 1.0}, ScaleCase{0.5, 0.5},
                                           ScaleCase{0.500001, 1.0}, ScaleCase{15.0, 16.0},
                                           ScaleCase{16.0, 16.0}, ScaleCase{150.0, 256.0},
                                           ScaleCase{0.0005, 1.0 / 1024}, ScaleCase{0.0, 1.0},
                                           ScaleCase{-3.0, 1.0}, ScaleCase{INFINITY, 1.0},
                                           ScaleCase{NAN, 1.0}, ScaleCase{1.7e308, std::ldexp(1.0, 1023)},
                                           ScaleCase{std::ldexp(1.0, -1074), std::ldexp(1.0, -1074)}));

TEST(ChangeOfVariable, ConvertsCoefficientsBackToTheUnitsOfX) {
    // p(x) = 2 - 3x + 0.5x^2 - 0.01x^3 over the years 1990..2020, fitted in t.
    Vec x(31), y(31);
    for (int i = 0; i <= 30; ++i) {
        x[i] = 1990 + i;
        const double d = x[i] - 2000.0;  // the same polynomial, written about 2000
        y[i] = 2 - 3 * d + 0.5 * d * d - 0.01 * d * d * d;
    }
    // The mean of 1990..2020 is 2005, and the largest distance of 15 rounds up to 16, so t[0] =
    // -15/16.
    const VariableChange change = ChangeOfVariableAboutMean(x);
    EXPECT_EQ(change.centre, 2005.0);
    EXPECT_EQ(change.scale, 16.0);
    const Vec t = ToScaledVariable(x, change);
    EXPECT_EQ(t[0], -15.0 / 16.0);
    const Vec inT = PolyFit(t, y, 3);
    const Vec inX = CoefficientsInX(inT, change);
    // 2 - 3d + 0.5d^2 - 0.01d^3 with d = x - 2000, expanded in powers of x.
    const double want[] = {82006002.0, -122003.0, 60.5, -0.01};
    // With d = x - 2000 the constant is 2 + 6000 + 2e6 + 8e7 = 82006002, the x term -3 - 2000 -
    // 120000 and the x^2 term 0.5 + 60. The tolerance is relative because the constant is near
    // 1e8.
    for (int k = 0; k <= 3; ++k) EXPECT_NEAR(inX[k], want[k], 1e-9 * std::fabs(want[k])) << k;
    // The third argument is added to the constant term only.
    const Vec withMean = CoefficientsInX(inT, change, 10.0);
    EXPECT_EQ(withMean[0], inX[0] + 10.0);
    EXPECT_EQ(withMean[3], inX[3]);
}

TEST(ChangeOfVariable, BinomialShiftOfAnExactPolynomial) {
    // t = (x - 2) / 4: p(t) = 1 + t + t^2 is 1 + (x-2)/4 + (x-2)^2/16
    //   = (1 - 0.5 + 0.25) + (0.25 - 0.25) x + x^2 / 16.
    const Vec c = CoefficientsInX(Vec{1, 1, 1}, VariableChange{2.0, 4.0});
    EXPECT_EQ(c[0], 0.75);
    EXPECT_EQ(c[1], 0.0);
    EXPECT_EQ(c[2], 1.0 / 16);
}

}  // namespace

#include "core/numeric/PolyFitBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/numeric/RobustPolyFit.h"
#include "support/SameBits.h"

using namespace vantrel;

namespace {

// Data exactly on p(x) = sum_k (x - b)^k for k = 0..degree at X = first, first + step, ...
// (21 points); every y is exact in binary. The coefficients of p in powers of x are
// c_j = sum_{k >= j} binom(k, j) (-b)^(k - j).
struct ExactData {
    const char* name;
    double first;
    double step;
    double b;
};

const ExactData kData[] = {
    {"X 0 to 20", 0.0, 1.0, -1.0},              // p = sum (x + 1)^k: 1 + x + ... shifted by one
    {"X 0 to 20, powers of x", 0.0, 1.0, 0.0},  // 1 + x + x^2 + ... + x^d
    {"years 1990 to 2010", 1990.0, 1.0, 2000.0},
    {"nanometres 495 to 505", 495.0, 0.5, 500.0},
};

std::vector<long double> ExactCoefficients(int degree, double b) {
    std::vector<long double> c(degree + 1, 0.0L);
    for (int k = 0; k <= degree; ++k) {
        long double binom = 1.0L;  // binom(k, j)
        for (int j = 0; j <= k; ++j) {
            c[j] += binom * std::pow(static_cast<long double>(-b), k - j);
            binom = binom * (k - j) / (j + 1);
        }
    }
    return c;
}

TEST(AccurateCoefficients, ExactPolynomialDataGivesEveryCoefficientToTenDigitsAndMore) {
    for (const ExactData& data : kData)
        for (int degree = 1; degree <= 6; ++degree)
            for (int kind : {0, 3, -1}) {
                SCOPED_TRACE(std::string(data.name) + " degree " + std::to_string(degree) + " robust " +
                             std::to_string(kind));
                std::vector<double> x(21), y(21), fitted(21), c(degree + 1);
                for (int i = 0; i < 21; ++i) {
                    x[i] = data.first + data.step * i;
                    double p = 1.0;
                    for (int k = 0; k <= degree; ++k, p *= x[i] - data.b) y[i] += p;
                }
                if (kind >= 0)
                    FitPolynomialReweighted(21, x.data(), y.data(), fitted.data(), c.data(), degree, kind);
                else
                    FitPolynomialRobust(21, x.data(), y.data(), fitted.data(), c.data(), degree);
                const std::vector<long double> want = ExactCoefficients(degree, data.b);
                for (int j = 0; j <= degree; ++j) {
                    if (want[j] == 0.0L) {
                        EXPECT_EQ(c[j], 0.0) << "coefficient " << j;
                        continue;
                    }
                    const double relative = static_cast<double>(std::fabs((c[j] - want[j]) / want[j]));
                    EXPECT_LE(relative, 1e-10) << "coefficient " << j << " is " << c[j];
                }
            }
}

// The refinement touches the coefficients only: the fitted values are those of the fit made in
// t, bit for bit, whether the basis is asked for or not.
TEST(AccurateCoefficients, FittedValuesAreThoseOfTheFitInT) {
    std::vector<double> x(30), y(30);
    for (int i = 0; i < 30; ++i) {
        x[i] = 1990.0 + i;
        y[i] = std::sin(0.3 * i) * 4.0 + (i == 17 ? 25.0 : 0.0);
    }
    for (int kind : {0, 2, -1})
        for (int degree = 0; degree <= 6; ++degree) {
            std::vector<double> plain(30), asked(30), c(degree + 1);
            PolyFitBasis basis;
            if (kind >= 0) {
                FitPolynomialReweighted(30, x.data(), y.data(), plain.data(), c.data(), degree, kind);
                FitPolynomialReweighted(30, x.data(), y.data(), asked.data(), c.data(), degree, kind, &basis);
            } else {
                FitPolynomialRobust(30, x.data(), y.data(), plain.data(), c.data(), degree);
                FitPolynomialRobust(30, x.data(), y.data(), asked.data(), c.data(), degree, &basis);
            }
            const Vec t = ToScaledVariable(Vec(x.data(), 30), basis.change);
            const Vec inT = PolyVal(basis.coefficientsInT, t);
            for (int i = 0; i < 30; ++i) {
                EXPECT_TRUE(test::SameBits(plain[i], asked[i]));
                EXPECT_EQ(plain[i], inT[i] + basis.yOffset)
                    << "kind " << kind << " degree " << degree << " i " << i;
            }
        }
}

// The refinement over the whole arrays (its sums fused and unrolled for the fixed degrees, in
// blocks of points) against its plain steps point by point: the same coefficients and the same
// inverse, bit for bit, for every degree, with and without weights, across block ends.
TEST(AccurateCoefficients, FastSumsGiveThePlainStepsBitForBit) {
    for (std::size_t n : {1u, 7u, 256u, 257u, 1000u})
        for (int degree = 0; degree <= 8; ++degree)
            for (int weighting : {0, 1, 2}) {
                SCOPED_TRACE("n " + std::to_string(n) + " degree " + std::to_string(degree) + " weights " +
                             std::to_string(weighting));
                Vec x(n), y(n), w;
                for (std::size_t i = 0; i < n; ++i) {
                    x[i] = 1990.0 + 0.37 * static_cast<double>(i) +
                           0.01 * std::sin(1.7 * static_cast<double>(i));
                    y[i] = 3.0 + std::sin(0.05 * static_cast<double>(i)) * 40.0 + (i % 13 == 0 ? 25.0 : 0.0);
                }
                if (weighting > 0) {
                    w = Vec(n);
                    for (std::size_t i = 0; i < n; ++i)
                        w[i] = i % 5 == 2 ? 0.0 : 0.25 + 0.5 * std::cos(0.1 * i) * std::cos(0.1 * i);
                }
                PolyFitBasis basis;
                basis.change = ChangeOfVariableAboutMean(x);
                basis.yOffset = weighting == 1 ? 2.5 : 0.0;
                const Vec t = ToScaledVariable(x, basis.change);
                basis.coefficientsInT = PolyFit(t, y - basis.yOffset, degree, w);
                basis.weights = w;
                // A point of weight 0 takes no part in the refinement, whatever its y.
                if (weighting == 2) {
                    w[n / 2] = 0.0;
                    basis.weights[n / 2] = 0.0;
                    y[n / 2] = std::numeric_limits<double>::infinity();
                }
                const Vec want = AccurateCoefficientsInXPlain(x, y, basis);
                const Vec got = AccurateCoefficientsInX(t.data(), y.data(), n, basis);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t j = 0; j < want.size(); ++j)
                    EXPECT_TRUE(test::SameBits(got[j], want[j]))
                        << "coefficient " << j << ": " << got[j] << " against " << want[j];
                std::vector<long double> inverse;
                if (!std::isfinite(sum(basis.coefficientsInT))) {
                    // Coefficients that are not all finite are passed on as they are.
                    EXPECT_TRUE(basis.normalInverse.empty());
                } else if (ExtendedNormalInverse(t, degree, w, inverse)) {
                    EXPECT_FALSE(basis.normalSingular);
                    EXPECT_TRUE(inverse == basis.normalInverse);
                } else {
                    EXPECT_TRUE(basis.normalSingular);
                    EXPECT_TRUE(basis.normalInverse.empty());
                }
            }
}

TEST(AccurateCoefficients, SingularFitsKeepTheirNaN) {
    const double x[] = {2, 2, 2, 2}, y[] = {1, 2, 3, 4};
    double fitted[4], c[3];
    FitPolynomialReweighted(4, x, y, fitted, c, 2, 0);
    for (double v : c) EXPECT_TRUE(std::isnan(v));
}

TEST(ExtendedNormalInverse, InvertsTheWeightedNormalMatrix) {
    const Vec t{-1.0, -0.5, 0.0, 0.25, 1.0};
    const Vec w{1.0, 2.0, 0.0, 0.5, 1.5};
    std::vector<long double> inverse;
    ASSERT_TRUE(ExtendedNormalInverse(t, 2, w, inverse));
    // N(j, l) = sum w t^(j+l); N * inverse must be the identity.
    long double power[5] = {};
    for (std::size_t i = 0; i < t.size(); ++i)
        for (int k = 0; k < 5; ++k) power[k] += w[i] * std::pow(static_cast<long double>(t[i]), k);
    for (int j = 0; j < 3; ++j)
        for (int l = 0; l < 3; ++l) {
            long double s = 0.0L;
            for (int k = 0; k < 3; ++k) s += power[j + k] * inverse[k * 3 + l];
            EXPECT_NEAR(static_cast<double>(s), j == l ? 1.0 : 0.0, 1e-15) << j << "," << l;
        }
    EXPECT_FALSE(ExtendedNormalInverse(Vec{0.5, 0.5, 0.5}, 1, Vec(), inverse));
}

}  // namespace

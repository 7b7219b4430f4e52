#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SmoothingTestSupport.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/FitRobustLine.h"
#include "core/smoothing/SmoothLocalRobust.h"
#include "support/SameBits.h"

namespace vantrel {
namespace {

using test::NoisySeries;
using test::RunRobust;
using test::Series;

// The end fit as the smoother makes it, on a stretch of X and of the partly smoothed series:
// RobustPolyFit with at most 3 weighted fits, whatever the degree.
Vec EndFit(const std::vector<double>& x, const std::vector<double>& p, std::size_t first, std::size_t count,
           int degree) {
    const Vec xs(x.data() + first, count);
    const Vec ps(p.data() + first, count);
    Vec fitted(count, 0.0);
    double scale = 0.0;
    RobustPolyFit(xs, ps, degree, fitted, scale, 3);
    return fitted;
}

// The first c and last c values come from robust fits of the first 2c and last 2c + 1 points
// of the series as it stands after the interior pass (input Y where nothing was smoothed).
// The left stretch is known only when the interior pass started at c (no lasting widening).
void ExpectEndFits(const Series& s, const std::vector<double>& out, std::size_t c, int degree,
                   bool left = true) {
    const std::size_t n = s.x.size();
    std::vector<double> p = out;
    for (std::size_t k = 0; k < c; ++k) p[k] = s.y[k];
    for (std::size_t k = n - c; k < n; ++k) p[k] = s.y[k];
    if (left) {
        const Vec fit = EndFit(s.x, p, 0, 2 * c, degree);
        for (std::size_t k = 0; k < c; ++k) EXPECT_EQ(out[k], fit[k]) << "left " << k;
    }
    for (std::size_t k = 0; k < c; ++k) p[k] = out[k];  // the left end is written first
    const Vec right = EndFit(s.x, p, n - 2 * c - 1, 2 * c + 1, degree);
    for (std::size_t k = 0; k < c; ++k) EXPECT_EQ(out[n - c + k], right[c + 1 + k]) << "right " << k;
}

TEST(SmoothLocalRobust, EndsComeFromRobustEndFits) {
    const Series s = NoisySeries(80, 11);
    for (int degree : {1, 2}) {
        const std::vector<double> out = RunRobust(s, 7, degree);
        ExpectEndFits(s, out, 3, degree);
    }
}

TEST(SmoothLocalRobust, WindowOfAllPoints) {
    // n = L: only point h is smoothed inside; the left end fits 2h points, the right end all n.
    const Series s = NoisySeries(9, 4);
    const std::vector<double> out = RunRobust(s, 9, 1);
    ExpectEndFits(s, out, 4, 1);
    for (double v : out) EXPECT_TRUE(std::isfinite(v));
}

TEST(SmoothLocalRobust, FlatWindowKeepsItsValue) {
    std::vector<double> x, y;
    for (int i = 0; i < 15; ++i) {
        x.push_back(i * i * 0.5);
        y.push_back(5.0);
    }
    std::vector<double> out(15);
    SmoothLocalRobust(15, x.data(), y.data(), out.data(), 7, 2);
    for (int i = 3; i < 12; ++i) EXPECT_EQ(out[i], 5.0) << i;
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(out[i], 5.0, 1e-12) << i;
}

TEST(SmoothLocalRobust, ExactLineIsReproduced) {
    // Integer X and Y: the robust line's residuals are exactly zero, so every robustness
    // weight is 1; irregular X gives tiny residuals instead.
    std::vector<double> x, y, xi, yi;
    for (int i = 0; i < 25; ++i) {
        x.push_back(i);
        y.push_back(3 * i - 7);
        xi.push_back(100.0 + i * 1.7 + std::sin(i));
        yi.push_back(-0.3 * xi.back() + 12.0);
    }
    std::vector<double> out(25);
    SmoothLocalRobust(25, x.data(), y.data(), out.data(), 7, 1);
    for (int i = 0; i < 25; ++i) EXPECT_NEAR(out[i], y[i], 1e-12) << i;
    SmoothLocalRobust(25, xi.data(), yi.data(), out.data(), 7, 1);
    for (int i = 0; i < 25; ++i) EXPECT_NEAR(out[i], yi[i], 1e-12) << i;
}

TEST(SmoothLocalRobust, FailedFitAtTheFirstPointTakesTheMedian) {
    // Point 3's window (0..6) has a single X value: the robust line fails, and the window
    // cannot grow to the left.
    Series s;
    s.x = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    s.y = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
    const std::vector<double> out = RunRobust(s, 7, 1);
    EXPECT_EQ(out[3], 3.0);
    for (double v : out) EXPECT_TRUE(std::isfinite(v));
}

// Where no end stretch can be fitted at all, the end points were never smoothed: they are
// values that could not be computed, never the input Y passed off as a fit.
TEST(SmoothLocalRobust, EndsWithoutAnyFitAreNotComputed) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::vector<double> x;
        std::size_t ends;  // the half-width after the interior pass: every window failed and grew
    } cases[] = {
        {"all X equal", std::vector<double>(10, 1.0), 4},
        {"NaN in X", {1, 2, 3, nan, 5, 6, 7, 8, 9, nan}, 4},
    };
    const std::vector<double> y{1, 5, 2, 8, 3, 9, 4, 7, 6, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int degree : {1, 2}) {
            std::vector<double> out(10, -1.0);
            SmoothLocalRobust(10, c.x.data(), y.data(), out.data(), 5, degree);
            for (std::size_t k = 0; k < 10; ++k) {
                const bool end = k < c.ends || k >= 10 - c.ends;
                EXPECT_EQ(end, std::isnan(out[k])) << k << " degree " << degree;
            }
        }
    }
}

TEST(SmoothLocalRobust, FailedFitsWidenTheWindow) {
    // A run of nine equal X (indices 4..12): the windows of points 7 and 8 lie inside it, so
    // their robust lines fail and the windows grow, once for point 7 and twice for point 8.
    // Only one widening is undone after a fit, so from point 8 on the half-window is 4 and
    // the end fits cover four points.
    Series s = NoisySeries(40, 21);
    for (std::size_t k = 4; k <= 12; ++k) s.x[k] = s.x[4];
    for (std::size_t k = 13; k < 40; ++k) s.x[k] = s.x[4] + static_cast<double>(k - 12);
    const std::vector<double> out = RunRobust(s, 7, 1);
    for (double v : out) EXPECT_TRUE(std::isfinite(v));
    ExpectEndFits(s, out, 4, 1, false);
}

TEST(SmoothLocalRobust, ThreadsChangeNothing) {
    // Large enough to be shared out, with runs of equal X that make windows grow (once, and
    // for good) so that the pass must leave the first attempts and fit on its own.
    Series s = NoisySeries(2500, 77);
    for (std::size_t k = 700; k < 745; ++k) s.x[k] = s.x[700];
    for (std::size_t k = 1500; k < 1543; ++k) s.x[k] = s.x[1500];
    for (int degree : {1, 2}) {
        std::vector<double> one(2500), many(2500);
        SmoothLocalRobust(2500, s.x.data(), s.y.data(), one.data(), 41, degree, 1);
        SmoothLocalRobust(2500, s.x.data(), s.y.data(), many.data(), 41, degree, 4);
        EXPECT_EQ(test::FirstBitDifference(one, many), -1) << degree;
    }
}

TEST(SmoothLocalRobust, OutlierIsIgnored) {
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(i);
        y.push_back(0.5 * i + ((i * 7) % 5) * 0.01);
    }
    y[15] = 60.0;
    std::vector<double> out(30);
    for (int degree : {0, 1, 2, 3}) {
        SmoothLocalRobust(30, x.data(), y.data(), out.data(), 9, degree);
        EXPECT_NEAR(out[15], 7.5, 0.2) << degree;
        EXPECT_NEAR(out[14], 7.0, 0.2) << degree;
    }
}

// The row of the final weighted fit at interior point i (half-width h), worked out the slow way
// from the method's description: the robust local fit of the window in g = X - X_i, robustness
// weights (1 - (r / 6s)^2)^2 from its residuals and their biweight scale s, tricube distance weights
// on the widened scale, then e_1' (G'WG)^-1 G'W with G the powers of g, in long double.
std::vector<long double> DirectRow(const Series& s, std::size_t i, std::size_t h, int degree) {
    const std::size_t length = 2 * h + 1;
    Vec g(length), values(length), fitted(length, 0.0);
    for (std::size_t k = 0; k < length; ++k) {
        g[k] = s.x[i - h + k] - s.x[i];
        values[k] = s.y[i - h + k];
    }
    double scale = 0.0;
    if (degree == 1)
        FitRobustLine(g, values, fitted, kRobustLineCutoff, kRobustLineToleranceFactor);
    else
        RobustPolyFit(g, values, degree, fitted, scale, 3);
    const Vec residual = values - fitted;
    double spread = BiweightScale(residual);
    if (spread < kMinScale) {
        double total = 0.0;
        for (double r : residual) total += std::fabs(r);
        spread = total / kMeanAbsoluteDivisor / static_cast<double>(length);
    }
    const double reach =
        std::max(g[h] - g[0], g[length - 1] - g[h]) + ((g[1] - g[0]) + (g[h] - g[h - 1])) / 2.0;
    const int u = degree + 1;
    std::vector<long double> w(length), a(static_cast<std::size_t>(u * (u + 1)), 0.0L);
    for (std::size_t k = 0; k < length; ++k) {
        const long double q = spread < kMinScale ? 0.0L : residual[k] / (6.0L * spread);
        const long double robustness = q * q < 1.0L ? (1.0L - q * q) * (1.0L - q * q) : 0.0L;
        const long double d = std::fabs(g[k] / reach);
        w[k] = robustness * std::pow(1.0L - d * d * d, 3);
        for (int r = 0; r < u; ++r)
            for (int c = 0; c < u; ++c)
                a[r * (u + 1) + c] += w[k] * std::pow(static_cast<long double>(g[k]), r + c);
    }
    // Solve (G'WG) z = e_1 by elimination with partial pivoting; the row is then w_k z(g_k).
    a[u] = 1.0L;
    for (int r = 1; r < u; ++r) a[r * (u + 1) + u] = 0.0L;
    for (int c = 0; c < u; ++c) {
        int pivot = c;
        for (int r = c + 1; r < u; ++r)
            if (std::fabs(a[r * (u + 1) + c]) > std::fabs(a[pivot * (u + 1) + c])) pivot = r;
        for (int e = 0; e <= u; ++e) std::swap(a[c * (u + 1) + e], a[pivot * (u + 1) + e]);
        for (int r = 0; r < u; ++r) {
            if (r == c) continue;
            const long double f = a[r * (u + 1) + c] / a[c * (u + 1) + c];
            for (int e = 0; e <= u; ++e) a[r * (u + 1) + e] -= f * a[c * (u + 1) + e];
        }
    }
    std::vector<long double> row(length);
    for (std::size_t k = 0; k < length; ++k) {
        long double z = 0.0L;
        for (int r = 0; r < u; ++r)
            z += a[r * (u + 1) + u] / a[r * (u + 1) + r] * std::pow(static_cast<long double>(g[k]), r);
        row[k] = w[k] * z;
    }
    return row;
}

// The rows handed back for the statistics are those of the final weighted fits: checked against
// the direct computation at every interior point of scattered data with outliers, which must also
// reproduce the smoothed value itself (row times Y), so the weights are the ones the smoother used.
TEST(SmoothLocalRobust, RowsAreThoseOfTheFinalWeightedFits) {
    const Series s = NoisySeries(90, 515);
    for (int degree : {1, 2, 3})
        for (std::size_t h : {4, 7}) {
            SCOPED_TRACE("degree " + std::to_string(degree) + " h " + std::to_string(h));
            std::vector<double> out(s.x.size());
            SmootherRows rows;
            SmoothLocalRobust(s.n(), s.x.data(), s.y.data(), out.data(), static_cast<int>(2 * h + 1), degree,
                              1, &rows);
            int checked = 0;
            for (std::size_t i = h; i + h < s.x.size(); ++i) {
                ASSERT_TRUE(std::isfinite(rows.own[i])) << i;
                const std::vector<long double> row = DirectRow(s, i, h, degree);
                long double value = 0.0L, squares = 0.0L;
                for (std::size_t k = 0; k < row.size(); ++k) {
                    value += row[k] * s.y[i - h + k];
                    squares += row[k] * row[k];
                }
                EXPECT_NEAR(out[i], static_cast<double>(value), 1e-10 * std::max(1.0, std::fabs(out[i])))
                    << i;
                EXPECT_NEAR(rows.own[i], static_cast<double>(row[h]), 1e-10) << i;
                EXPECT_NEAR(rows.sumSquares[i], static_cast<double>(squares), 1e-10) << i;
                ++checked;
            }
            EXPECT_EQ(checked, s.n() - 2 * static_cast<int>(h));
        }
}

}  // namespace
}  // namespace vantrel

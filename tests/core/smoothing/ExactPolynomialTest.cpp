/*
 * Checks that both local smoothers return an exact polynomial unchanged when they fit the same
 * degree, for degrees 0 to 6. X comes in three unit scales. ExactPolynomial builds each data set
 * along with a tolerance of 1e-9 of its y range. The parameterised test runs SmoothLocalReweighted
 * with 0, 3 and 10 rounds, and SmoothLocalRobust, at windows of 9 and 13 points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"

namespace vantrel {
namespace {

// X as users have it: calendar years, wavelengths, and seconds sampled every millisecond.
// Fitting such X raw loses the polynomial (years) or fails the absolute pivot test (ms).
struct Unit {
    const char* name;
    double first;
    double step;
    int count;
};

// The sets span 1990 to 2020, 400 to 700 nm, and 0 to 0.119 s.
constexpr Unit kUnits[] = {
    {"years", 1990.0, 1.0, 31}, {"nanometres", 400.0, 2.5, 121}, {"seconds", 0.0, 0.001, 120}};

struct Data {
    std::vector<double> x;
    std::vector<double> y;
    double tolerance;
};

// An exact polynomial of the given degree: its coefficients in a variable spanning [-1, 1]
// over the data, so that every power matters.
Data ExactPolynomial(const Unit& unit, int degree) {
    // One coefficient for each power up to 6, the highest degree the suite tests.
    static constexpr double kCoefficients[] = {1.5, -2.0, 0.75, 3.0, -1.25, 0.6, 2.2};
    Data d;
    const double last = unit.first + unit.step * (unit.count - 1);
    const double mid = (unit.first + last) / 2.0;
    const double half = (last - unit.first) / 2.0;
    for (int i = 0; i < unit.count; ++i) {
        const double x = unit.first + unit.step * i;
        // u maps the first x to -1 and the last to 1. For years, mid is 2005 and half is 15, so
        // 1990 gives -1.
        const double u = (x - mid) / half;
        double y = 0.0;
        // Horner's rule, evaluated from the highest power down.
        for (int k = degree; k >= 0; --k) y = y * u + kCoefficients[k];
        d.x.push_back(x);
        d.y.push_back(y);
    }
    const auto [lo, hi] = std::minmax_element(d.y.begin(), d.y.end());
    const double range = *hi - *lo;
    // For degree 0 every y is 1.5, so the range is 0 and the tolerance falls back to 1e-9 times
    // 1.5.
    d.tolerance = 1e-9 * (range > 0.0 ? range : std::fabs(*hi));
    return d;
}

class ExactPolynomials : public ::testing::TestWithParam<int> {};

TEST_P(ExactPolynomials, ComeBackInBothSmoothers) {
    const int degree = GetParam();
    for (const Unit& unit : kUnits) {
        const Data d = ExactPolynomial(unit, degree);
        const int n = unit.count;
        std::vector<double> out(static_cast<std::size_t>(n));
        for (int h : {4, 6}) {
            for (int rounds : {0, 3, 10}) {
                SmoothLocalReweighted(n, d.x.data(), d.y.data(), out.data(),
                                      {.window = 2 * h + 1, .degree = degree, .rounds = rounds});
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR(out[i], d.y[i], d.tolerance)
                        << unit.name << " reweighted h " << h << " rounds " << rounds << " point " << i;
            }
            SmoothLocalRobust(n, d.x.data(), d.y.data(), out.data(), 2 * h + 1, degree);
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR(out[i], d.y[i], d.tolerance) << unit.name << " robust h " << h << " point " << i;
        }
    }
}

// Range(0, 7) yields degrees 0 to 6, and each instance is named after its degree, such as degree3.
INSTANTIATE_TEST_SUITE_P(Degrees, ExactPolynomials, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "degree" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vantrel

/*
 * Feeds the smoothers and FitRobustLine degenerate and non-finite input. HostileInputs builds the
 * shared cases. Each smoother writes into a buffer prefilled with kUnwritten that has one guard
 * element at each end. This way a write outside the output and a value left unwritten both show.
 * Further tests cover degrees out of range, zero points, windows longer than the data, and the
 * robust line's result size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/smoothing/FitRobustLine.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"

namespace vantrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// An output element still equal to this was never written.
constexpr double kUnwritten = -777.25;

struct Hostile {
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
};

std::vector<Hostile> HostileInputs() {
    std::vector<Hostile> cases;
    // Returns n values a, a + b, a + 2b, and so on.
    auto ramp = [](int n, double a, double b) {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) v.push_back(a + b * i);
        return v;
    };
    std::vector<double> wavy;
    // 40 values of 3 sin(0.7 i), each within [-3, 3].
    for (int i = 0; i < 40; ++i) wavy.push_back(std::sin(i * 0.7) * 3.0);

    cases.push_back({"single point", {1.0}, {2.0}});
    cases.push_back({"two points", {1.0, 2.0}, {2.0, 5.0}});
    cases.push_back({"three points", {1.0, 2.0, 4.0}, {2.0, 5.0, -1.0}});
    Hostile nanY{"NaN in Y", ramp(40, 0, 1), wavy};
    nanY.y[17] = kNaN;
    cases.push_back(nanY);
    Hostile nanX{"NaN in X", ramp(40, 0, 1), wavy};
    nanX.x[3] = kNaN;
    nanX.x[30] = kNaN;
    cases.push_back(nanX);
    Hostile infY{"infinite Y", ramp(40, 0, 1), wavy};
    infY.y[0] = kInf;
    infY.y[20] = -kInf;
    cases.push_back(infY);
    Hostile infX{"infinite X", ramp(40, 0, 1), wavy};
    infX.x[39] = kInf;
    cases.push_back(infX);
    // x runs from -1e308 to 9.5e307 and y the reverse. Each span, 1.95e308, exceeds the largest
    // double, so differences between the ends overflow.
    cases.push_back({"huge values", ramp(40, -1e308, 5e306), ramp(40, 1e308, -5e306)});
    // The spacing is 1e-10 of the values themselves, so differences keep only a few significant
    // bits.
    cases.push_back({"huge X tiny spacing", ramp(40, 1e300, 1e290), wavy});
    // The values stay normal, but squared spacings of 1e-600 underflow to zero.
    cases.push_back({"tiny X spacing", ramp(40, 0, 1e-300), wavy});
    cases.push_back({"repeated X", std::vector<double>(40, 7.0), wavy});
    cases.push_back({"descending X", ramp(40, 100, -2.5), wavy});
    Hostile steps{"runs of equal X", ramp(40, 0, 1), wavy};
    // Integer division gives five runs of eight equal x values, 0 to 4.
    for (std::size_t i = 0; i < 40; ++i) steps.x[i] = static_cast<double>(i / 8);
    cases.push_back(steps);
    cases.push_back({"all NaN", std::vector<double>(12, kNaN), std::vector<double>(12, kNaN)});
    return cases;
}

// Every routine, on every hostile input, with windows from one point to longer than the data
// and degrees beyond the points: no crash, no read outside the arrays (the sanitizer build
// checks), and every output value written.
TEST(HostileInput, SmoothersWriteEveryValueAndNothingElse) {
    for (const Hostile& c : HostileInputs()) {
        const int n = static_cast<int>(c.x.size());
        // The windows include negative, zero and one-point cases, plus 81, which is longer than
        // any data set here.
        for (int window : {-3, 0, 1, 3, 7, 9, 81}) {
            // Degree 6 exceeds the point count of the smallest cases.
            for (int degree : {0, 1, 2, 6}) {
                // One guard element on each side of the output.
                std::vector<double> out(c.x.size() + 2, kUnwritten);
                // The output starts after the front guard, so writes land in out[1..n].
                SmoothLocalReweighted(n, c.x.data(), c.y.data(), out.data() + 1,
                                      {.window = window, .degree = degree, .rounds = 3});
                EXPECT_EQ(out.front(), kUnwritten);
                EXPECT_EQ(out.back(), kUnwritten);
                for (int i = 1; i <= n; ++i)
                    EXPECT_NE(out[static_cast<std::size_t>(i)], kUnwritten)
                        << c.name << " reweighted " << window;

                std::vector<double> robust(c.x.size() + 2, kUnwritten);
                SmoothLocalRobust(n, c.x.data(), c.y.data(), robust.data() + 1, window, degree);
                EXPECT_EQ(robust.front(), kUnwritten);
                EXPECT_EQ(robust.back(), kUnwritten);
                for (int i = 1; i <= n; ++i)
                    EXPECT_NE(robust[static_cast<std::size_t>(i)], kUnwritten)
                        << c.name << " robust " << window;
            }
        }
    }
}

TEST(HostileInput, DegreesOutsideTheRangeAreRefusedQuietly) {
    const std::vector<double> x{0, 1, 2, 3, 4}, y{1, 2, 3, 2, 1};
    std::vector<double> out(5);
    SmoothLocalReweighted(5, x.data(), y.data(), out.data(), {.window = 3, .degree = 7, .rounds = 1});
    // The reweighted smoother fills the whole output with NaN for degree 7 or -1.
    for (double v : out) EXPECT_TRUE(std::isnan(v));
    SmoothLocalReweighted(5, x.data(), y.data(), out.data(), {.window = 3, .degree = -1, .rounds = 1});
    for (double v : out) EXPECT_TRUE(std::isnan(v));
    SmoothLocalRobust(5, x.data(), y.data(), out.data(), 3, 9);
    // The robust smoother, given degree 9, leaves the output equal to y.
    EXPECT_EQ(out, y);
    // Nothing to smooth: nothing written, nothing read.
    SmoothLocalReweighted(0, nullptr, nullptr, nullptr, {.window = 7, .degree = 1, .rounds = 10});
    SmoothLocalRobust(0, nullptr, nullptr, nullptr, 7, 1);
}

TEST(HostileInput, WindowLongerThanTheDataIsShortened) {
    // The callers refuse this; the routines still smooth with the longest window that fits.
    const std::vector<double> x{0, 1, 2, 3, 4, 5}, y{1, 4, 2, 8, 5, 7};
    std::vector<double> longer(6), fitting(6);
    SmoothLocalReweighted(6, x.data(), y.data(), longer.data(), {.window = 101, .degree = 1, .rounds = 2});
    SmoothLocalReweighted(6, x.data(), y.data(), fitting.data(), {.window = 5, .degree = 1, .rounds = 2});
    // With six points, the longest odd window that fits is 5, so 101 must give exactly the same
    // result.
    EXPECT_EQ(longer, fitting);
    SmoothLocalRobust(6, x.data(), y.data(), longer.data(), 101, 1);
    SmoothLocalRobust(6, x.data(), y.data(), fitting.data(), 5, 1);
    EXPECT_EQ(longer, fitting);
}

TEST(HostileInput, RobustLineOnHostileValues) {
    for (const Hostile& c : HostileInputs()) {
        Vec fitted;
        const Vec coefficients = FitRobustLine(Vec(c.x.data(), c.x.size()), Vec(c.y.data(), c.y.size()),
                                               fitted, kRobustLineCutoff, kRobustLineToleranceFactor);
        // Only the result's size is checked: empty, or two coefficients.
        EXPECT_TRUE(coefficients.empty() || coefficients.size() == 2u) << c.name;
    }
}

}  // namespace
}  // namespace vantrel

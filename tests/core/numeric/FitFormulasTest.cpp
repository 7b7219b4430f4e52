// The formulas every robust and local fit takes from FitFormulas.h, at the points that define
// them: where a weight is 1, where it reaches 0, what a NaN gives, and the windows at the ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "core/numeric/FitFormulas.h"

namespace vantrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FitFormulas, WeightsAtTheirDefiningPoints) {
    struct Case {
        double at;
        double bisquare;  // of u = |r| / cutoff
        double tricube;   // of q = d / D
    };
    const Case cases[] = {
        {0.0, 1.0, 1.0},
        {0.5, 0.5625, 0.669921875},  // (3/4)^2 and (7/8)^3
        {1.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BisquareWeight(c.at), c.bisquare) << c.at;
        EXPECT_EQ(TricubeWeight(c.at), c.tricube) << c.at;
    }
    // Beyond the cut-off, at infinity (a zero cut-off) and for an undefined ratio: no weight.
    for (double u : {1.5, kInf, kNaN}) EXPECT_EQ(BisquareWeight(u), 0.0) << u;
    // The signed form is the same weight, except that NaN stays NaN.
    for (double q : {-0.5, 0.5, -1.5, 0.25})
        EXPECT_EQ(BisquareWeightOrNaN(q), BisquareWeight(std::fabs(q))) << q;
    EXPECT_TRUE(std::isnan(BisquareWeightOrNaN(kNaN)));
    EXPECT_EQ(BisquareCutoff(0.5), 3.0);
}

TEST(FitFormulas, AbsoluteResidualOfValuesAndOfAFit) {
    EXPECT_EQ(AbsoluteResidual(3.0, 5.0), 2.0);
    EXPECT_EQ(AbsoluteResidual(5.0, 3.0), 2.0);
    const double line[] = {1.0, 2.0};  // 1 + 2t
    EXPECT_EQ(AbsoluteResidual<1>(line, 4.0, 3.0), 3.0);
    EXPECT_TRUE(std::isnan(AbsoluteResidual(kNaN, 1.0)));
}

TEST(FitFormulas, WindowsAreCentredExceptAtTheEnds) {
    struct Case {
        std::size_t point, h, n, start;
    };
    const Case cases[] = {
        {0, 2, 10, 0}, {1, 2, 10, 0}, {2, 2, 10, 0}, {3, 2, 10, 1}, {7, 2, 10, 5}, {8, 2, 10, 5},
        {9, 2, 10, 5}, {4, 4, 9, 0},  {0, 4, 9, 0},  {8, 4, 9, 0},  {5, 0, 9, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowStart(c.point, c.h, c.n), c.start)
            << "point " << c.point << " h " << c.h << " n " << c.n;
}

}  // namespace
}  // namespace vantrel

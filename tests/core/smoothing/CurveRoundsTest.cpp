#include "core/smoothing/CurveRounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace vantrel {
namespace {

// The whole curve's weights from its residuals: the median (odd and even counts, residuals not
// finite left out of it and weighing 0), the cut-off 6m and the two thresholds about it, and the
// stop when the scale is next to nothing beside the data.
TEST(CurveRobustnessWeights, FromTheMedianOfAllResiduals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> residuals;
        std::vector<double> want;
    };
    // |r| = 1, 2, 3: m = 2, c = 12.
    const double w3 = std::pow(1.0 - (3.0 / 12.0) * (3.0 / 12.0), 2.0);
    const double w1 = std::pow(1.0 - (1.0 / 12.0) * (1.0 / 12.0), 2.0);
    const Case cases[] = {
        {{1.0, -2.0, 3.0}, {w1, std::pow(1.0 - 1.0 / 36.0, 2.0), w3}},
        // Even count: m = (1 + 3) / 2 = 2, c = 12; 11.99 lies past 0.999c, 0.001 within 0.001c.
        {{1.0, 3.0, -11.99, 0.001}, {w1, w3, 0.0, 1.0}},
        // A NaN residual: out of the median (that of 1, 2, 3), and weighing 0.
        {{1.0, nan, 2.0, 3.0}, {w1, 0.0, std::pow(1.0 - 1.0 / 36.0, 2.0), w3}},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.residuals.size();
        const std::vector<double> fitted(n, 100.0);
        std::vector<double> y(n);
        for (std::size_t i = 0; i < n; ++i) y[i] = 100.0 + c.residuals[i];
        std::vector<double> weights(n, -1.0);
        ASSERT_TRUE(CurveRobustnessWeights(n, y.data(), fitted.data(), weights.data()));
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(weights[i], c.want[i], 1e-15) << i;
    }
}

TEST(CurveRobustnessWeights, StopWhenTheScaleIsNextToNothing) {
    // Most points fitted exactly: m = 0, below 1e-7 of the mean |y|.
    const std::vector<double> y{5.0, 5.0, 5.0, 9.0, 5.0};
    const std::vector<double> fitted(5, 5.0);
    std::vector<double> weights(5, -1.0);
    EXPECT_FALSE(CurveRobustnessWeights(5, y.data(), fitted.data(), weights.data()));
    EXPECT_EQ(weights[0], -1.0);
    // Nothing finite to take a median of.
    const std::vector<double> none(5, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(CurveRobustnessWeights(5, y.data(), none.data(), weights.data()));
    // A scale just above the limit still reweighs.
    const std::vector<double> near{5.0 + 1e-5, 5.0 - 1e-5, 5.0 + 1e-5, 9.0, 5.0 - 1e-5};
    EXPECT_TRUE(CurveRobustnessWeights(5, near.data(), fitted.data(), weights.data()));
}

}  // namespace
}  // namespace vantrel

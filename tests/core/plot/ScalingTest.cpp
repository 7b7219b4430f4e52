#include "core/plot/AxisScaling.h"
#include "core/plot/XYGraphCore.h"

#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vantrel {
namespace {

using test::RecordingGraph;
using Calls = std::vector<std::string>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AxisRounding, TwoSignificantDigits) {
    struct Case {
        double a, down, up;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {0.53, 0.53, 0.53},
        {9.71, 9.7, 9.8},
        {123.4, 120, 130},
        {-3.456, -3.5, -3.4},
        {0.0567, 0.05, 0.06},
        {98765, 98000, 99000},
        {5.0, 5.0, 5.0},
        {0.1, 0.1, 0.1},
        {-0.0567, -0.06, -0.05},
        {2.0, 2.0, 2.0},
        // The quotient is taken in doubles: 1e-5 / 1e-6 is a hair above 10, so it rounds up to 11.
        {1e-5, 1e-5, 1.1e-5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundLimitDown(c.a), c.down) << c.a;
        EXPECT_DOUBLE_EQ(RoundLimitUp(c.a), c.up) << c.a;
    }
    EXPECT_EQ(std::signbit(RoundLimitDown(-0.0)), false);
    // Tiny and huge magnitudes never give NaN.
    EXPECT_EQ(RoundLimitDown(5e-324), 5e-324);
    EXPECT_FALSE(std::isnan(RoundLimitUp(1e-320)));
    EXPECT_EQ(RoundLimitUp(1.75e308), kInf);  // the callers clamp it to their bound
}

TEST(SeriesList, AddRemoveAndIndexing) {
    RecordingGraph g;
    const double x[] = {1, 2}, y[] = {3, 4};
    EXPECT_EQ(g.AddDataSeries(x, y, 2, RGB(0, 0, 255), 1, 3, 0), 1);
    EXPECT_EQ(g.AddDataSeries(x, y, 2, RGB(255, 0, 0), 0, 3, 1), 2);
    const CTaggedGraphDataSeries& fit = *g.m_series[1];
    EXPECT_EQ(fit.m_pX, x);
    EXPECT_EQ(fit.m_crColour, RGB(255, 0, 0));
    EXPECT_EQ(fit.m_nSymbol, 0);
    EXPECT_EQ(fit.m_bLine, 1);
    EXPECT_EQ(fit.m_pColours, nullptr);
    EXPECT_EQ(fit.m_pTags, nullptr);
    EXPECT_FALSE(fit.m_bShowTags);
    EXPECT_THROW(g.m_series[2], std::invalid_argument);
    EXPECT_THROW(g.m_series[-1], std::invalid_argument);
    EXPECT_EQ(g.RemoveSecondSeries(), 1);
    EXPECT_EQ(g.m_series[0]->m_crColour, RGB(0, 0, 255));
    EXPECT_THROW(g.RemoveSecondSeries(), std::invalid_argument);
    EXPECT_EQ(g.m_series.GetSize(), 1);
    g.RemoveAllSeries();
    EXPECT_EQ(g.m_series.GetSize(), 0);
    EXPECT_THROW(g.RemoveSecondSeries(), std::invalid_argument);
    EXPECT_EQ(x[0], 1.0);  // the arrays are the owner's
}

TEST(SeriesList, RemoveSecondSeriesMovesLaterOnesDown) {
    RecordingGraph g;
    const double x[] = {1}, y[] = {1};
    for (int i = 0; i < 3; ++i) g.AddDataSeries(x, y, 1, RGB(i, 0, 0), 0, 3, 0);
    EXPECT_EQ(g.RemoveSecondSeries(), 2);
    EXPECT_EQ(g.m_series[1]->m_crColour, RGB(2, 0, 0));
}

struct ScaleCase {
    const char* name;
    std::vector<double> x, y;
    double xMin, xMax, yMin, yMax;
};

TEST(AutoScale, BothAxesFromTheData) {
    const ScaleCase cases[] = {
        {"typical", {0.53, 5, 9.71}, {-3.456, 0, 123.4}, 0.53, 9.8, -3.5, 130},
        {"constant X widens upwards", {5, 5, 5}, {1, 2, 3}, 5.0, 5.01, 1, 3},
        {"constant Y widens both ways", {1, 2, 3}, {2, 2, 2}, 1, 3, 1.9999999999, 2.0000000001},
        {"zero stays zero", {0, 98765}, {0, 1}, 0, 99000, 0, 1},
        {"one point", {2.5}, {-7}, 2.5, 2.51, -7.0000000001, -6.9999999999},
    };
    for (const ScaleCase& c : cases) {
        RecordingGraph g;
        g.m_bAutoScaleX = g.m_bAutoScaleY = true;
        g.AddDataSeries(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), 0, 1, 3, 0);
        EXPECT_DOUBLE_EQ(g.m_dXMin, c.xMin) << c.name;
        EXPECT_DOUBLE_EQ(g.m_dXMax, c.xMax) << c.name;
        EXPECT_DOUBLE_EQ(g.m_dYMin, c.yMin) << c.name;
        EXPECT_DOUBLE_EQ(g.m_dYMax, c.yMax) << c.name;
    }
}

TEST(AutoScale, SwitchingOnWithoutSeries) {
    RecordingGraph g;
    g.SetAutoScaleX(true);
    EXPECT_EQ(g.Limits(), (AxisLimits{0, 1, 0, 10}));
    EXPECT_EQ(g.calls, (Calls{"refresh 1 0 10 0", "invalidate", "X read-only"}));
    g.calls.clear();
    g.SetAutoScaleY(true);
    EXPECT_EQ(g.Limits(), (AxisLimits{0, 1, 0, 1}));
    EXPECT_EQ(g.calls, (Calls{"refresh 1 0 1 0", "invalidate", "Y read-only"}));
}

TEST(AutoScale, SwitchingOffKeepsTheLimitsAndOnlyUnlocks) {
    RecordingGraph g;
    const double x[] = {1, 7}, y[] = {2, 3};
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    g.AddDataSeries(x, y, 2, 0, 1, 3, 0);
    const AxisLimits before = g.Limits();
    g.calls.clear();
    g.SetAutoScaleX(false);
    g.SetAutoScaleY(false);
    EXPECT_EQ(g.Limits(), before);
    EXPECT_EQ(g.calls, (Calls{"X editable", "Y editable"}));
    // With the flags off, adding and removing series leaves the limits alone.
    const double x2[] = {-100, 100}, y2[] = {-100, 100};
    g.AddDataSeries(x2, y2, 2, 0, 0, 3, 1);
    g.RemoveSecondSeries();
    EXPECT_EQ(g.Limits(), before);
}

TEST(AutoScale, FitSeriesCountsForBothAxes) {
    RecordingGraph g;
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    const double x[] = {1, 2, 3}, y[] = {1, 2, 3}, fit[] = {0.5, 2, 3.7};
    g.AddDataSeries(x, y, 3, 0, 1, 3, 0);
    g.AddDataSeries(x, fit, 3, 0, 0, 3, 1);
    EXPECT_DOUBLE_EQ(g.m_dYMin, 0.5);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 3.7);
    g.calls.clear();
    g.RemoveSecondSeries();
    EXPECT_DOUBLE_EQ(g.m_dYMin, 1);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 3);
    EXPECT_EQ(g.calls.front(), "refresh 3 1 3 1");
}

// Y follows only the points inside the X range; a series stops at its first point beyond it.
TEST(AutoScale, YOverTheVisibleXRange) {
    RecordingGraph g;
    std::vector<double> x, y;
    for (int i = 0; i <= 10; ++i) x.push_back(i), y.push_back(i * i);
    g.AddDataSeries(x.data(), y.data(), 11, 0, 1, 3, 0);
    g.SetAutoScaleY(true);
    g.calls.clear();
    const auto r = g.OnLimitBoxKillFocus(LimitTexts{"1", "0", "2", "4"});
    EXPECT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(g.m_dXMin, 2);
    EXPECT_DOUBLE_EQ(g.m_dXMax, 4);
    EXPECT_DOUBLE_EQ(g.m_dYMin, 4);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 16);
    EXPECT_EQ(g.calls, (Calls{"refresh 4 2 16 4", "invalidate"}));

    const double xs[] = {2, 5, 3}, ys[] = {1, 100, -50};  // not ascending: (3, -50) is never seen
    RecordingGraph h;
    h.m_dXMin = 0, h.m_dXMax = 4;
    h.AddDataSeries(xs, ys, 3, 0, 1, 3, 0);
    h.AutoScaleY();
    EXPECT_DOUBLE_EQ(h.m_dYMin, 1 - 1e-10);
    EXPECT_DOUBLE_EQ(h.m_dYMax, 1 + 1e-10);
}

TEST(AutoScale, KillFocusWithoutXChangeDoesNotRescale) {
    RecordingGraph g;
    const double x[] = {0, 10}, y[] = {0, 10};
    g.AddDataSeries(x, y, 2, 0, 1, 3, 0);
    g.m_bAutoScaleY = true;
    g.calls.clear();
    const auto r = g.OnLimitBoxKillFocus(LimitTexts{"50", "-50", "0", "10"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(g.Limits(), (AxisLimits{0, 10, -50, 50}));
    EXPECT_EQ(g.calls, (Calls{"invalidate"}));
}

// A refusal does not stop the handler: what was stored stays, Y still follows a changed X.
TEST(AutoScale, KillFocusAfterARefusal) {
    RecordingGraph g;
    const double x[] = {0, 5, 10}, y[] = {0, 5, 10};
    g.AddDataSeries(x, y, 3, 0, 1, 3, 0);
    g.m_bAutoScaleY = true;
    g.calls.clear();
    const auto r = g.OnLimitBoxKillFocus(LimitTexts{"1", "0", "oops", "5"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedId, 103);
    EXPECT_EQ(r.message, "Please enter a number.");
    EXPECT_DOUBLE_EQ(g.m_dXMax, 5);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 5);
    EXPECT_EQ(g.calls, (Calls{"refresh 5 0 5 0", "invalidate"}));
}

// Non-finite values take no part in the scaling; an axis with none finite scales to 0 and 1.
TEST(AutoScale, NonFiniteValuesAreLeftOut) {
    RecordingGraph g;
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    const double x[] = {kNaN, 1, 2, kInf, 3, 4}, y[] = {100, 1, kNaN, 100, -kInf, 4};
    g.AddDataSeries(x, y, 6, 0, 1, 3, 0);
    EXPECT_EQ(g.Limits(), (AxisLimits{1, 4, 1, 4}));

    RecordingGraph none;
    none.m_bAutoScaleX = none.m_bAutoScaleY = true;
    const double nx[] = {kNaN, kInf}, ny[] = {kNaN, -kInf};
    none.AddDataSeries(nx, ny, 2, 0, 1, 3, 0);
    EXPECT_EQ(none.Limits(), (AxisLimits{0, 1, 0, 1}));
}

TEST(AutoScale, ExtremeMagnitudesStayFinite) {
    RecordingGraph g;
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    const double x[] = {-1.75e308, 1.75e308}, y[] = {-DBL_MAX, DBL_MAX};
    g.AddDataSeries(x, y, 2, 0, 1, 3, 0);
    EXPECT_EQ(g.Limits(), (AxisLimits{-DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX}));
    RecordingGraph tiny;
    tiny.m_bAutoScaleX = tiny.m_bAutoScaleY = true;
    const double tx[] = {5e-324, 1e-323}, ty[] = {-5e-324, 5e-324};
    tiny.AddDataSeries(tx, ty, 2, 0, 1, 3, 0);
    for (double v : {tiny.m_dXMin, tiny.m_dXMax, tiny.m_dYMin, tiny.m_dYMax}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(tiny.m_dXMin, tiny.m_dXMax);
    EXPECT_LT(tiny.m_dYMin, tiny.m_dYMax);
}

}  // namespace
}  // namespace vantrel

/*
 * Tests the automatic limits, the tick labels and the series list of the plot. NiceLimits picks
 * round limits around a data range, and MakeTicks and ShortNumber label them. Through
 * AddDataSeries, RemoveSecondSeries, SetAutoScaleX/Y and OnLimitBoxKillFocus, RecordingGraph
 * rescales the axes whose auto flag is set and records each box refresh, repaint and box lock it
 * asks for. Several checks halve values before subtracting, so that spans near the largest double
 * do not overflow.
 */
#include "core/plot/AxisScaling.h"
#include "core/plot/GraphLayout.h"
#include "core/plot/XYGraphCore.h"

#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using test::RecordingGraph;
using Calls = std::vector<std::string>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Absolute tolerance of 1e-9 below magnitude 1 and relative above it: an expected 0 accepts
// anything within 1e-9, and an expected 1.7e9 accepts anything within 1.7.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// No point nearer the frame than 3% of the data's span (unless the limits are at the ends of
// the doubles).
void ExpectMargins(const NiceRange& r, double lo, double hi, const std::string& what) {
    // Halving before subtracting keeps the span finite for data from -1e308 to 1e308. The factor 1
    // - 1e-9 gives rounding slack, and both sides of each comparison below are halved again for
    // the same reason.
    const double margin = 0.03 * (hi * 0.5 - lo * 0.5) * 2 * (1 - 1e-9);
    // A limit clamped to the end of the doubles has no room for the margin, so that side is not
    // checked.
    if (r.min > -DBL_MAX) {
        EXPECT_GE(lo * 0.5 - r.min * 0.5, margin * 0.5) << what;
    }
    if (r.max < DBL_MAX) {
        EXPECT_GE(r.max * 0.5 - hi * 0.5, margin * 0.5) << what;
    }
}

// The limits are multiples of a 1/2/5 step just outside the data and a margin of 3% of their
// span, and the data fill >= 55% of the axis.
TEST(NiceLimits, Table) {
    // lo and hi are the data's range and min and max the limits expected; for example, one point
    // at 3.0 gets 2.7 to 3.3, and equal zeros get -1 to 1.
    struct Case {
        const char* name;
        double lo, hi, min, max;
    } cases[] = {
        {"typical", 0.53, 9.71, 0, 10},
        {"offset", 1.7e9, 1.7e9 + 176400, 1.69995e9, 1.7002e9},
        {"span 1e-12", 1.0, 1.0 + 1e-12, 1.0 - 2e-13, 1.0 + 1.2e-12},
        {"negative", -250, -13, -300, 0},
        {"across zero", -3.456, 123.4, -20, 140},
        {"one point", 3.0, 3.0, 2.7, 3.3},
        {"equal zeros", 0.0, 0.0, -1, 1},
        {"1e308", 1e308, 1e308, 9e307, 1.1e308},
        {"1e308 span", -1e308, 1e308, -1.5e308, 1.5e308},
        {"tiny", 1e-300, 3e-300, 5e-301, 3.5e-300},
    };
    for (const Case& c : cases) {
        const NiceRange r = NiceLimits(c.lo, c.hi);
        EXPECT_TRUE(Near(r.min, c.min)) << c.name << " " << r.min;
        EXPECT_TRUE(Near(r.max, c.max)) << c.name << " " << r.max;
        EXPECT_LE(r.min, c.lo) << c.name;
        EXPECT_GE(r.max, c.hi) << c.name;
        if (c.hi > c.lo) {
            // The fill is taken on halves so that the "1e308 span" case stays finite: 1e308 over
            // 1.5e308 gives about 0.67.
            EXPECT_GE((c.hi * 0.5 - c.lo * 0.5) / (r.max * 0.5 - r.min * 0.5), 0.55) << c.name;
            ExpectMargins(r, c.lo, c.hi, c.name);
        }
        // The step is 1, 2 or 5 times a power of ten, and the limits are its multiples.
        const double mantissa = r.step / std::pow(10.0, std::floor(std::log10(r.step)));
        EXPECT_TRUE(Near(mantissa, 1) || Near(mantissa, 2) || Near(mantissa, 5)) << c.name << " " << r.step;
        EXPECT_TRUE(Near(r.min / r.step, std::round(r.min / r.step))) << c.name;
    }
    // The bounds win over the step; the limits never overflow or meet.
    const NiceRange huge = NiceLimits(-1.75e308, 1.75e308);
    EXPECT_EQ(huge.min, -DBL_MAX);
    EXPECT_EQ(huge.max, DBL_MAX);
    // The third and fourth arguments bound the limits: here 0.5 and 9.75 replace the 0 and 10 the
    // typical case gets.
    const NiceRange bounded = NiceLimits(0.53, 9.71, 0.5, 9.75);
    EXPECT_EQ(bounded.min, 0.5);
    EXPECT_EQ(bounded.max, 9.75);
    const NiceRange denormal = NiceLimits(5e-324, 5e-324);
    EXPECT_LT(denormal.min, denormal.max);
}

// Fill of at least 55% and the margins over a sweep of spans and offsets, not only the table's.
TEST(NiceLimits, FillOverASweep) {
    // The span grows by a factor of 1.37 from 1e-3 to below 1e4, about 50 spans, and each is tried
    // at seven offsets, one of them far from zero.
    for (double span = 1e-3; span < 1e4; span *= 1.37)
        for (double lo : {-1e6, -7.3, 0.0, 0.11, 4.2e3, 1.7e9, 10.0}) {
            const NiceRange r = NiceLimits(lo, lo + span);
            EXPECT_GE(span / (r.max - r.min), 0.55) << lo << " " << span;
            ExpectMargins(r, lo, lo + span, std::to_string(lo) + " " + std::to_string(span));
            EXPECT_LE(r.min, lo);
            EXPECT_GE(r.max, lo + span);
        }
}

// Numbers as short as keeps neighbours apart; long ones lose a common offset or power of ten.
TEST(AxisTicks, LabelsAndMarkers) {
    struct Case {
        double min, max;
        std::vector<std::string> labels;
        std::string marker;
    } cases[] = {
        {0, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, ""},
        {-1, 1, {"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1"}, ""},
        {0,
         100000,
         {"0", "10000", "20000", "30000", "40000", "50000", "60000", "70000", "80000", "90000", "100000"},
         ""},
        {1.7e9,
         1.7002e9,
         {"0", "20000", "40000", "60000", "80000", "100000", "120000", "140000", "160000", "180000",
          "200000"},
         "+1.7e9"},
        {-1.7002e9,
         -1.7e9,
         {"-200000", "-180000", "-160000", "-140000", "-120000", "-100000", "-80000", "-60000", "-40000",
          "-20000", "0"},
         "-1.7e9"},
        {0,
         5e-9,
         {"0", "5e-10", "1e-9", "1.5e-9", "2e-9", "2.5e-9", "3e-9", "3.5e-9", "4e-9", "4.5e-9", "5e-9"},
         ""},
        {1.0, 1.0 + 1e-12, {"0", "0.2", "0.4", "0.6", "0.8", "1"}, "\u00D71e-12 +1"},
        {2e20, 6e20, {"2e20", "2.5e20", "3e20", "3.5e20", "4e20", "4.5e20", "5e20", "5.5e20", "6e20"}, ""},
        {1234.5678,
         1234.5679,
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"},
         "\u00D71e-4 +1234.5678"},
    };
    for (const Case& c : cases) {
        const AxisTicks t = MakeTicks(c.min, c.max);
        EXPECT_EQ(t.labels, c.labels) << c.min << " " << c.max;
        EXPECT_EQ(t.marker, c.marker) << c.min << " " << c.max;
        // At the default coarseness there are between 5 and 11 ticks.
        EXPECT_GE(t.values.size(), 5u) << c.min;
        EXPECT_LE(t.values.size(), 11u);
    }
    // Coarser steps give fewer ticks, still on the same kind of step.
    EXPECT_EQ(MakeTicks(0, 10, 1).labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    // Equal limits give no ticks.
    EXPECT_TRUE(MakeTicks(5, 5).values.empty());
    EXPECT_EQ(ShortNumber(1.7e9), "1.7e9");
    EXPECT_EQ(ShortNumber(0.1), "0.1");
    // Negative zero prints without its sign.
    EXPECT_EQ(ShortNumber(-0.0), "0");
}

// Limits whose steps lie past 2^53 from zero, or at the ends of the doubles: a bounded number of
// ticks (or none), rising, inside the limits, one label each; the layout the window paints with
// ends too.
TEST(AxisTicks, BoundedWhereStepsNoLongerMove) {
    // 5e15 lies between 2^52 and 2^53, where neighbouring doubles are 1 apart, so no smaller step
    // can move a tick there.
    const double one = 1.0, huge = 5e15;
    const struct {
        const char* name;
        double min, max;
    } cases[] = {
        {"two ulps above one", one, std::nextafter(std::nextafter(one, 2.0), 2.0)},
        {"one ulp above one", one, std::nextafter(one, 2.0)},
        {"5e15 to 5e15+1", huge, huge + 1},
        {"auto limits of 5e15 and 5e15+1", 4999999999999999.0, 5000000000000002.0},
        {"near the largest double", std::nextafter(DBL_MAX, 0.0), DBL_MAX},
        {"whole range", -DBL_MAX, DBL_MAX},
        {"subnormal", 0.0, std::numeric_limits<double>::denorm_min()},
        {"two subnormals", std::numeric_limits<double>::denorm_min(),
         3 * std::numeric_limits<double>::denorm_min()},
        {"1e300 and its neighbour", 1e300, std::nextafter(1e300, DBL_MAX)},
        {"negative 2^60", -std::ldexp(1.0, 60) - 4096, -std::ldexp(1.0, 60)},
    };
    for (const auto& c : cases) {
        for (int coarser = 0; coarser < 12; ++coarser) {
            const AxisTicks t = MakeTicks(c.min, c.max, coarser);
            EXPECT_LE(t.values.size(), 11u) << c.name;
            EXPECT_EQ(t.labels.size(), t.values.size()) << c.name;
            for (std::size_t i = 0; i < t.values.size(); ++i) {
                EXPECT_GE(t.values[i], c.min) << c.name;
                EXPECT_LE(t.values[i], c.max) << c.name;
                if (i > 0) {
                    EXPECT_GT(t.values[i], t.values[i - 1]) << c.name;
                }
            }
        }
        const GraphGeometry g = LayOutGraph(200, 150, AxisLimits{c.min, c.max, c.min, c.max}, 3, {});
        EXPECT_LE(g.xTicks.values.size(), 11u) << c.name;
        EXPECT_LE(g.yTicks.values.size(), 11u) << c.name;
    }
}

// AddDataSeries returns the new count and keeps the array pointers it is given. m_series throws
// std::invalid_argument for an index outside 0 to count - 1. RemoveSecondSeries returns the count
// left and throws when there is no second series.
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

// With three series, removing index 1 shifts the third down to index 1.
TEST(SeriesList, RemoveSecondSeriesMovesLaterOnesDown) {
    RecordingGraph g;
    const double x[] = {1}, y[] = {1};
    for (int i = 0; i < 3; ++i) g.AddDataSeries(x, y, 1, RGB(i, 0, 0), 0, 3, 0);
    EXPECT_EQ(g.RemoveSecondSeries(), 2);
    EXPECT_EQ(g.m_series[1]->m_crColour, RGB(2, 0, 0));
}

// x and y are one series' values; the four limits are those expected once it is added with both
// auto flags on.
struct ScaleCase {
    const char* name;
    std::vector<double> x, y;
    double xMin, xMax, yMin, yMax;
};

// A constant axis still gets a span: X all 5 gives 4.4 to 5.6, and one point at 2.5 gives 2.2 to
// 2.8.
TEST(AutoScale, BothAxesFromTheData) {
    const ScaleCase cases[] = {
        {"typical", {0.53, 5, 9.71}, {-3.456, 0, 123.4}, 0, 10, -20, 140},
        {"constant X", {5, 5, 5}, {1, 2, 3}, 4.4, 5.6, 0.5, 3.5},
        {"constant Y", {1, 2, 3}, {2, 2, 2}, 0.5, 3.5, 1.8, 2.2},
        {"margins around zero", {0, 98765}, {0, 1}, -20000, 120000, -0.2, 1.2},
        {"one point", {2.5}, {-7}, 2.2, 2.8, -7.8, -6.2},
    };
    for (const ScaleCase& c : cases) {
        RecordingGraph g;
        g.m_bAutoScaleX = g.m_bAutoScaleY = true;
        g.AddDataSeries(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), 0, 1, 3, 0);
        EXPECT_TRUE(Near(g.m_dXMin, c.xMin)) << c.name << " " << g.m_dXMin;
        EXPECT_TRUE(Near(g.m_dXMax, c.xMax)) << c.name << " " << g.m_dXMax;
        EXPECT_TRUE(Near(g.m_dYMin, c.yMin)) << c.name << " " << g.m_dYMin;
        EXPECT_TRUE(Near(g.m_dYMax, c.yMax)) << c.name << " " << g.m_dYMax;
    }
}

// With no series, the axis switched to auto falls back to 0 to 1, and Y keeps its starting 0 to 10
// until its own switch. The calls come as box refresh, repaint, then the lock of that axis's
// boxes.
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

// Turning auto off stores nothing and repaints nothing; only that axis's boxes become editable.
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

// The fit's Y values 0.5 and 3.7 widen Y to 0 to 4. Once the fit is removed, the data 1 to 3 give
// 0.5 to 3.5, and the box refresh is the first call.
TEST(AutoScale, FitSeriesCountsForBothAxes) {
    RecordingGraph g;
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    const double x[] = {1, 2, 3}, y[] = {1, 2, 3}, fit[] = {0.5, 2, 3.7};
    g.AddDataSeries(x, y, 3, 0, 1, 3, 0);
    g.AddDataSeries(x, fit, 3, 0, 0, 3, 1);
    EXPECT_DOUBLE_EQ(g.m_dYMin, 0);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 4);
    g.calls.clear();
    g.RemoveSecondSeries();
    EXPECT_DOUBLE_EQ(g.m_dYMin, 0.5);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 3.5);
    EXPECT_EQ(g.calls.front(), "refresh 3.5 0.5 3.5 0.5");
}

// Y follows only the points inside the X range; a series stops at its first point beyond it.
TEST(AutoScale, YOverTheVisibleXRange) {
    RecordingGraph g;
    std::vector<double> x, y;
    for (int i = 0; i <= 10; ++i) x.push_back(i), y.push_back(i * i);
    g.AddDataSeries(x.data(), y.data(), 11, 0, 1, 3, 0);
    g.SetAutoScaleY(true);
    g.calls.clear();
    // The texts give X 2 to 4. The typed Y of 0 to 1 gives way to auto Y from the points with X in
    // 2 to 4, whose squares 4, 9 and 16 give 2 to 18.
    const auto r = g.OnLimitBoxKillFocus(LimitTexts{"1", "0", "2", "4"});
    EXPECT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(g.m_dXMin, 2);
    EXPECT_DOUBLE_EQ(g.m_dXMax, 4);
    EXPECT_DOUBLE_EQ(g.m_dYMin, 2);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 18);
    EXPECT_EQ(g.calls, (Calls{"refresh 4 2 18 2", "invalidate"}));

    // With X limits 0 to 4, the scan takes (2, 1) and then meets X 5, so Y comes from the single
    // value 1 and gets 0.9 to 1.1.
    const double xs[] = {2, 5, 3}, ys[] = {1, 100, -50};  // not ascending: (3, -50) is never seen
    RecordingGraph h;
    h.m_dXMin = 0, h.m_dXMax = 4;
    h.AddDataSeries(xs, ys, 3, 0, 1, 3, 0);
    h.AutoScaleY();
    EXPECT_TRUE(Near(h.m_dYMin, 0.9));
    EXPECT_TRUE(Near(h.m_dYMax, 1.1));
}

TEST(AutoScale, KillFocusWithoutXChangeDoesNotRescale) {
    RecordingGraph g;
    const double x[] = {0, 10}, y[] = {0, 10};
    g.AddDataSeries(x, y, 2, 0, 1, 3, 0);
    g.m_bAutoScaleY = true;
    g.calls.clear();
    // X stays 0 to 10, so the typed Y of -50 to 50 is stored, and only a repaint is asked for,
    // with no box refresh.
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
    // X max 5 is stored before X min "oops" is refused with id 103. Y then follows the points at X
    // 0 and 5 and becomes -1 to 6.
    const auto r = g.OnLimitBoxKillFocus(LimitTexts{"1", "0", "oops", "5"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedId, 103);
    EXPECT_EQ(r.message, "Please enter a number.");
    EXPECT_DOUBLE_EQ(g.m_dXMax, 5);
    EXPECT_DOUBLE_EQ(g.m_dYMax, 6);
    EXPECT_EQ(g.calls, (Calls{"refresh 5 0 6 -1", "invalidate"}));
}

// Non-finite values take no part in the scaling; an axis with none finite scales to 0 and 1.
TEST(AutoScale, NonFiniteValuesAreLeftOut) {
    RecordingGraph g;
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    // The two Y values of 100 sit at a NaN and an infinite X and drop out of Y as well. The finite
    // pairs then give 1 to 4 on both axes, and so 0.5 to 4.5.
    const double x[] = {kNaN, 1, 2, kInf, 3, 4}, y[] = {100, 1, kNaN, 100, -kInf, 4};
    g.AddDataSeries(x, y, 6, 0, 1, 3, 0);
    EXPECT_EQ(g.Limits(), (AxisLimits{0.5, 4.5, 0.5, 4.5}));

    RecordingGraph none;
    none.m_bAutoScaleX = none.m_bAutoScaleY = true;
    const double nx[] = {kNaN, kInf}, ny[] = {kNaN, -kInf};
    none.AddDataSeries(nx, ny, 2, 0, 1, 3, 0);
    EXPECT_EQ(none.Limits(), (AxisLimits{0, 1, 0, 1}));
}

TEST(AutoScale, ExtremeMagnitudesStayFinite) {
    RecordingGraph g;
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    // Data at ±DBL_MAX leave no room for a margin, so the limits clamp to the ends of the doubles.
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

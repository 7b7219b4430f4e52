#include "core/plot/AxisTransform.h"
#include "core/plot/GraphLayout.h"

#include "AsciiCanvas.h"
#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using test::RecordingGraph;

// The vapour pressure of mercury: 19 temperatures with pressures over seven decades.
const std::vector<double> kTemperature{0,   20,  40,  60,  80,  100, 120, 140, 160, 180,
                                       200, 220, 240, 260, 280, 300, 320, 340, 360};
const std::vector<double> kPressure{0.0002, 0.0012, 0.006, 0.03, 0.09, 0.27, 0.75, 1.85, 4.2, 8.8,
                                    17.3,   32.1,   57,    96,   157,  247,  376,  558,  806};

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

TEST(LogAxis, NiceLimitsOnWholeDecades) {
    struct Case {
        double lo, hi, min, max;
    } const cases[] = {
        {0.0002, 806, 1e-4, 1e3},
        {1e-4, 1e3, 1e-4, 1e3},  // decades on the data are kept
        {2, 8, 1, 10},
        {10, 10, 1, 100},  // one value: a decade either side
        {0.5, 0.5, 0.1, 1},
        {1e-300, 1e300, 1e-300, 1e300},
        {1e308, 1.7e308, 1e308, 1.7976931348623157e308},  // the top decade is clamped
    };
    for (const Case& c : cases) {
        const NiceRange r = NiceLogLimits(c.lo, c.hi);
        EXPECT_TRUE(Near(r.min, c.min)) << c.lo << " " << r.min;
        EXPECT_TRUE(Near(r.max, c.max)) << c.hi << " " << r.max;
    }
}

TEST(LogAxis, DecadeTicksLabelsAndMinorTicks) {
    struct Case {
        double min, max;
        std::vector<std::string> labels;
        std::size_t minor;
    } const cases[] = {
        {1e-4, 1e3, {"10⁻⁴", "10⁻³", "10⁻²", "10⁻¹", "10⁰", "10¹", "10²", "10³"}, 7 * 8},
        {0.01, 1000, {"0.01", "0.1", "1", "10", "100", "1000"}, 5 * 8},
        {0.03, 300, {"0.1", "1", "10", "100"}, 6 + 3 * 8 + 1},  // 0.04 .. 0.09, 200 within
        {1e-300, 1e300, {}, 0},                                 // every 100th decade numbered, no minor ticks
    };
    for (const Case& c : cases) {
        std::vector<double> minor;
        const AxisTicks t = MakeLogTicks(c.min, c.max, 0, minor);
        if (!c.labels.empty()) {
            EXPECT_EQ(t.labels, c.labels) << c.min;
        }
        EXPECT_EQ(minor.size(), c.minor) << c.min;
        EXPECT_LE(t.values.size(), 11u);
        EXPECT_GE(t.values.size(), 2u);
        for (double v : minor) EXPECT_TRUE(v > c.min && v < c.max) << v;
        for (std::size_t i = 0; i < t.values.size(); ++i)
            EXPECT_EQ(t.values[i], std::pow(10.0, std::round(std::log10(t.values[i])))) << t.labels[i];
    }
    std::vector<double> minor;
    const AxisTicks wide = MakeLogTicks(1e-300, 1e300, 0, minor);
    EXPECT_EQ(wide.labels.front(), "10⁻³⁰⁰");
    EXPECT_EQ(wide.labels.back(), "10³⁰⁰");
    // Less than two decades inside: the linear numbers.
    const AxisTicks narrow = MakeLogTicks(2, 8, 0, minor);
    EXPECT_EQ(narrow.labels.front(), "2");
    EXPECT_TRUE(minor.empty());
}

// The decades lie evenly along the axis, the minor ticks at log10(2..9) of a decade, the grid
// on the decades only.
TEST(LogAxis, LayoutPlacesDecadesEvenly) {
    GraphFeatures log;
    log.logY = true;
    const AxisLimits l{0, 10, 1e-4, 1e3};
    const GraphGeometry g = LayOutGraph(400, 400, l, 0, {}, TextMetrics{}, log);
    ASSERT_EQ(g.yTickPixels.size(), 8u);
    const double decade = g.data.Height() / 7.0;
    for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(g.yTickPixels[k], g.data.bottom - k * decade, 1.0) << k;
    ASSERT_EQ(g.yMinorPixels.size(), 56u);
    EXPECT_NEAR(g.yMinorPixels[0], g.data.bottom - std::log10(2.0) * decade, 1.0);  // 2e-4
    EXPECT_NEAR(g.yMinorPixels[7], g.data.bottom - std::log10(9.0) * decade, 1.0);  // 9e-4
    EXPECT_TRUE(g.xMinorPixels.empty());

    Canvas canvas(400, 400);
    PaintGraphFrame(canvas, g, true);
    const COLORREF grey = RGB(128, 128, 128);
    // Between two vertical grid lines.
    const int between = (g.xTickPixels[0] + g.xTickPixels[1]) / 2;
    int gridRows = 0;
    for (int y = g.plot.top + 1; y < g.plot.bottom; ++y)
        gridRows += canvas.GetPixel(between, y) == grey || canvas.GetPixel(between + 1, y) == grey;
    EXPECT_EQ(gridRows, 6);  // the decades between the frame's edges
    // A minor tick is shorter than a decade's.
    const int yAxis = g.plot.left - 10;
    EXPECT_EQ(canvas.GetPixel(yAxis - 4, g.yTickPixels[3]), RGB(0, 0, 0));
    EXPECT_EQ(canvas.GetPixel(yAxis - 4, g.yMinorPixels[10]), RGB(255, 255, 255));
    EXPECT_EQ(canvas.GetPixel(yAxis - 2, g.yMinorPixels[10]), RGB(0, 0, 0));
}

struct LogGraph : ::testing::Test {
    RecordingGraph g;
    std::vector<double> x{1, 2, 3, 4, 5, 6}, y{-1, 0, 0.01, 1, 100, -5};
    void SetUp() override {
        g.m_bAutoScaleX = g.m_bAutoScaleY = true;
        g.m_bGrid = false;
        g.AddDataSeries(x.data(), y.data(), 6, RGB(0, 0, 255), 0, 0, 0);
    }
};

// Points a log axis cannot place are left out of the scaling and the drawing, and counted.
TEST_F(LogGraph, PointsAtOrBelowZeroAreCountedNotDrawn) {
    EXPECT_EQ(g.Note(), "");
    g.SetLogY(true);
    EXPECT_EQ(g.m_dYMin, 0.01);
    EXPECT_EQ(g.m_dYMax, 100);
    EXPECT_EQ(g.PointsNotShown(), 3);
    EXPECT_EQ(g.Note(), "3 points at or below 0 are not shown");
    Canvas canvas(300, 300);
    g.Paint(canvas, 300, 300);
    Rect plot = g.m_geometry.plot;
    plot.bottom += 1;  // the bottom row is drawn on
    EXPECT_EQ(test::CountNonWhite(canvas, plot), 3);
    // The note has a row of its own at the bottom.
    ASSERT_FALSE(g.m_geometry.texts.empty());
    EXPECT_EQ(g.m_geometry.texts.back().text, g.Note());
    EXPECT_GT(g.m_geometry.texts.back().y, g.m_geometry.Box(kIdXMin).bottom);

    y[5] = 5;
    EXPECT_EQ(g.Note(), "2 points at or below 0 are not shown");
    y[0] = 1;
    EXPECT_EQ(g.Note(), "1 point at or below 0 is not shown");
    g.SetLogY(false);
    EXPECT_EQ(g.Note(), "");
    EXPECT_LE(g.m_dYMin, 0.0);  // linear again, from the data
}

TEST_F(LogGraph, SwitchingOnWithLimitsAtZeroScalesThatAxis) {
    g.SetAutoScaleX(false);
    g.SetLimits(AxisLimits{0, 10, -1, 1});
    g.SetLogX(true);
    EXPECT_EQ(g.m_dXMin, 1);
    EXPECT_EQ(g.m_dXMax, 10);
    EXPECT_FALSE(g.m_bAutoScaleX);  // scaled once, still the user's to type
    g.SetAutoScaleY(false);
    g.SetLimits(AxisLimits{2, 8, 0.5, 50});
    g.SetLogX(false);
    g.SetLogY(true);
    EXPECT_EQ(g.Limits(), (AxisLimits{2, 8, 0.5, 50}));  // positive limits are kept
}

// The pointer's position, zoom and pan go by decades on a log axis.
TEST_F(LogGraph, PointerZoomAndPanInDecades) {
    g.SetLogY(true);  // 0.01 to 100
    const Rect d = g.Layout(400, 300).data;
    const int middle = (d.top + d.bottom + 1) / 2, x = (d.left + d.right) / 2;
    g.UpdateCursorPos(x, d.bottom - d.Height() / 2, 400, 300);
    EXPECT_NEAR(std::log10(g.m_dCursorY), 0.0, 4.0 / d.Height());
    g.UpdateCursorPos(x, d.top, 400, 300);
    EXPECT_TRUE(Near(g.m_dCursorY, 100));

    // Zooming in by 2 around the middle keeps the decade under the pointer: 0.1 to 10.
    ASSERT_TRUE(g.ZoomAt(x, middle, 0.5, 400, 300));
    EXPECT_NEAR(std::log10(g.m_dYMin), -1.0, 0.05);
    EXPECT_NEAR(std::log10(g.m_dYMax), 1.0, 0.05);
    EXPECT_NEAR(std::log10(g.m_dYMax) + std::log10(g.m_dYMin), 0.0, 0.05);

    // Dragging up by a quarter of the height moves the view down by a decade (of four shown).
    const AxisLimits from = g.Limits();
    const Rect d2 = g.Layout(400, 300).data;
    const double decades = std::log10(from.yMax / from.yMin);
    const int quarter = static_cast<int>(std::lround(d2.Height() / decades));
    ASSERT_TRUE(g.PanBy(from, x, middle, x, middle - quarter, 400, 300));
    EXPECT_NEAR(std::log10(g.m_dYMin / from.yMin), -1.0, 0.05);
    EXPECT_NEAR(std::log10(g.m_dYMax / from.yMax), -1.0, 0.05);

    // A rectangle from the middle to the top: the upper half of the decades.
    const AxisLimits before = g.Limits();
    const Rect d3 = g.Layout(400, 300).data;
    ASSERT_TRUE(g.ZoomToRect(Rect{d3.left, d3.top, d3.right, d3.top + d3.Height() / 2}, 400, 300));
    EXPECT_NEAR(std::log10(g.m_dYMin), (std::log10(before.yMin) + std::log10(before.yMax)) / 2, 0.05);
    EXPECT_GT(g.m_dYMin, 0.0);
}

TEST(LogAxis, TidiedLimitsKeepTheSmallEnd) {
    const AxisTransform log{true}, linear{false};
    EXPECT_DOUBLE_EQ(TidyLimit(log, 1.234567e-4, 1000), 1.2346e-4);
    EXPECT_EQ(TidyLimit(linear, 1.234567e-4, 1000), 0.0);
    EXPECT_DOUBLE_EQ(TidyLimit(linear, 12.345678, 10), 12.346);
}

TEST(LogAxis, TransformHasNoPlaceForZeroOrBelow) {
    const AxisTransform log{true};
    EXPECT_TRUE(std::isnan(log.To(0.0)));
    EXPECT_TRUE(std::isnan(log.To(-3.0)));
    EXPECT_EQ(log.To(1000.0), 3.0);
    const AxisMap map = AxisMap::Make(1e-4, 1e3, 0, 700, false, log);
    int p = -1;
    EXPECT_FALSE(map.Pixel(0.0, p));
    ASSERT_TRUE(map.Pixel(1.0, p));
    EXPECT_EQ(p, 400);
}

}  // namespace
}  // namespace vantrel

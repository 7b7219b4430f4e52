#include "core/plot/Readout.h"
#include "core/plot/SelectableXYGraphCore.h"

#include "AsciiCanvas.h"
#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <vector>

namespace vantrel {
namespace {

using test::CountNonWhite;
using test::RecordingGraph;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
const Rect kPlot{70, 10, 290, 245};

// A 300 x 300 client, limits 0 to 10 on both axes, grid off so that only series show in the plot.
struct Plot300 : ::testing::Test {
    RecordingGraph g;
    Canvas c{300, 300};
    Plot300() {
        g.m_bGrid = false;
        g.m_dXMin = g.m_dYMin = 0;
        g.m_dXMax = g.m_dYMax = 10;
    }
    void Paint() {
        c = Canvas(300, 300);
        g.Paint(c, 300, 300);
    }
    int Count(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) n += c.GetPixel(x, y) == colour;
        return n;
    }
};

TEST(PlotMapping, TruncationAndUnmappableCoordinates) {
    struct Case {
        double x, y, xMin, yMin, xs, ys;
        bool ok;
        int px, py;
    } cases[] = {
        {5, 5, 0, 0, 22, 23.5, true, 180, 128},
        {0, 0, 0, 0, 22, 23.5, true, 70, 245},
        {10, 10, 0, 0, 22, 23.5, true, 290, 10},
        {-0.04, 0, 0, 0, 22, 23.5, true, 70, 245},  // -0.88 truncates toward zero
        {-0.05, 0, 0, 0, 22, 23.5, true, 69, 245},
        {kNaN, 0, 0, 0, 22, 23.5, false, 0, 0},
        {0, kInf, 0, 0, 22, 23.5, false, 0, 0},
        {1e308, 0, 0, 0, 22, 23.5, false, 0, 0},  // product is infinite
        {1e9, 0, 0, 0, 22, 23.5, false, 0, 0},    // finite but beyond an int
        {0, -1e8, 0, 0, 22, 23.5, false, 0, 0},
        {5, 5, 5, 0, kInf, 23.5, false, 0, 0},  // 0 * inf: equal X limits
        {double(INT_MAX - 70), 0, 0, 0, 1, 1, true, INT_MAX, 245},
        {double(INT_MAX - 69), 0, 0, 0, 1, 1, false, 0, 0},
    };
    for (const Case& k : cases) {
        int px = 0, py = 0;
        const PlotMapping map{AxisMap{k.xMin, k.xs, false, 70, false, {}},
                              AxisMap{k.yMin, k.ys, false, 245, true, {}}};
        const bool ok = map.Map(k.x, k.y, px, py);
        EXPECT_EQ(ok, k.ok) << k.x << "," << k.y;
        if (ok && k.ok) {
            EXPECT_EQ(px, k.px) << k.x;
            EXPECT_EQ(py, k.py) << k.y;
        }
    }
}

TEST_F(Plot300, ScalesAndACircleAtTheMappedPixel) {
    const double x[] = {5}, y[] = {5};
    g.AddDataSeries(x, y, 1, kBlue, 1, 3, 0);
    Paint();
    // The circle's half-size keeps the data 3 pixels inside the plot: 214 x 229 pixels for 10 x 10.
    EXPECT_DOUBLE_EQ(g.m_dXScale, 21.4);
    EXPECT_DOUBLE_EQ(g.m_dYScale, 22.9);
    EXPECT_EQ(g.m_rectPlot, kPlot);
    Canvas want(300, 300);
    PaintGraphFrame(want, LayOutGraph(300, 300, AxisLimits{0, 10, 0, 10}, 3, {}), false);
    want.SelectPen(Pen{PenStyle::Solid, kBlue});
    want.Ellipse(Rect{177, 125, 183, 131});
    EXPECT_EQ(test::Ascii(c), test::Ascii(want));
    EXPECT_EQ(Count(kBlue), 12);
}

TEST_F(Plot300, SymbolTypes) {
    struct Case {
        int symbol, line;
        int bluePixels;
    } cases[] = {
        {0, 0, 1},  {0, 1, 0}, {1, 0, 12}, {2, 0, 11},
        {3, 0, 11}, {4, 0, 0}, {9, 0, 0},  // strokes share the centre
    };
    const double x[] = {5}, y[] = {5};
    for (const Case& k : cases) {
        g.RemoveAllSeries();
        g.AddDataSeries(x, y, 1, kBlue, k.symbol, 3, k.line);
        Paint();
        EXPECT_EQ(Count(kBlue), k.bluePixels) << "symbol " << k.symbol << " line " << k.line;
    }
    // Plus: vertical (180,125)..(180,130), horizontal (177,128)..(182,128).
    g.RemoveAllSeries();
    g.AddDataSeries(x, y, 1, kBlue, 2, 3, 0);
    Paint();
    EXPECT_EQ(c.GetPixel(180, 125), kBlue);
    EXPECT_EQ(c.GetPixel(180, 131), kWhite);
    EXPECT_EQ(c.GetPixel(177, 128), kBlue);
    EXPECT_EQ(c.GetPixel(183, 128), kWhite);
}

// A point on a limit is drawn whole: the data keep the largest symbol's half-size inside the
// frame. Just beyond a limit the inside test (a pixel larger than the data) still lets a symbol
// through, and the frame's clip cuts it.
TEST_F(Plot300, WholeSymbolsAtTheLimits) {
    const double x[] = {0, 10, 0, 10}, y[] = {0, 10, 10, 0};
    for (int size : {1, 3, 6}) {
        g.RemoveAllSeries();
        g.AddDataSeries(x, y, 4, kBlue, 2, size, 0);
        Paint();
        EXPECT_EQ(Count(kBlue), 4 * (4 * size - 1)) << size;  // four whole plus signs
        EXPECT_EQ(CountNonWhite(c, Rect{61, 0, 70, 250}), 0) << size;
        EXPECT_EQ(CountNonWhite(c, Rect{290, 0, 300, 250}), 0) << size;
    }
    const double ox[] = {-0.05}, oy[] = {5};  // px = 73 + trunc(-1.07) = 72
    g.RemoveAllSeries();
    g.AddDataSeries(ox, oy, 1, kBlue, 2, 3, 0);
    Paint();
    EXPECT_EQ(c.GetPixel(70, 128), kBlue);
    EXPECT_EQ(c.GetPixel(69, 128), kWhite);
    EXPECT_EQ(Count(kBlue), 6 + 5 - 1);  // the horizontal 69..74 loses its first pixel; one shared
}

TEST_F(Plot300, BottomRowDrawableRightColumnNot) {
    // Bottom row drawable, right column not.
    const double bx[] = {10, 5}, by[] = {5, 0};
    g.RemoveAllSeries();
    g.AddDataSeries(bx, by, 2, kBlue, 0, 3, 0);
    Paint();
    EXPECT_EQ(c.GetPixel(290, 128), kWhite);
    EXPECT_EQ(c.GetPixel(180, 245), kBlue);
}

TEST_F(Plot300, PolylineBreaksAtPointsOutside) {
    // Inside, outside, outside, inside, inside: the stroke into the first outside point is
    // missing, the one from the last outside point back in is drawn (clipped).
    const double x[] = {1, 5, 5, 5, 9}, y[] = {5, 20, -20, 5, 5};
    g.AddDataSeries(x, y, 5, kRed, 0, 3, 1);
    Paint();
    EXPECT_EQ(c.GetPixel(92, 128), kWhite);  // nothing on the way up from (92,128)
    for (int yy = 129; yy <= 245; ++yy) EXPECT_EQ(c.GetPixel(180, yy), kRed) << yy;  // up from below
    EXPECT_EQ(c.GetPixel(180, 127), kWhite);
    for (int xx = 180; xx < 268; ++xx) EXPECT_EQ(c.GetPixel(xx, 128), kRed) << xx;
    EXPECT_EQ(c.GetPixel(268, 128), kWhite);  // end pixel of the last stroke
    EXPECT_EQ(CountNonWhite(c, Rect{0, 0, 300, 300}) - CountNonWhite(c, Rect{0, 0, 61, 300}) -
                  CountNonWhite(c, Rect{61, 250, 300, 300}),
              117 + 88);
}

TEST_F(Plot300, FitIsDrawnOverTheData) {
    const double x[] = {5}, y[] = {5}, fit[] = {5};
    g.AddDataSeries(x, y, 1, kBlue, 0, 3, 0);
    g.AddDataSeries(x, fit, 1, kRed, 0, 3, 0);
    Paint();
    EXPECT_EQ(c.GetPixel(180, 128), kRed);
}

TEST_F(Plot300, PerPointColours) {
    const double x[] = {2, 8}, y[] = {2, 8};
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    g.AddDataSeries(x, y, 2, kBlue, 0, 3, 0);
    g.m_series[0]->m_pColours = colours;
    Paint();
    EXPECT_EQ(Count(RGB(1, 2, 3)), 1);
    EXPECT_EQ(Count(RGB(4, 5, 6)), 1);
    EXPECT_EQ(Count(kBlue), 0);
}

// Nothing overflows and nothing is drawn for a coordinate that cannot be mapped, whatever the
// limits; after such a point the polyline resumes with a move.
TEST_F(Plot300, HostileLimitsAndValues) {
    const double x[] = {1, kNaN, 9}, y[] = {1, 5, 9};
    g.AddDataSeries(x, y, 3, kRed, 0, 3, 1);
    Paint();
    EXPECT_EQ(Count(kRed), 0);

    struct Limits {
        double xMin, xMax, yMin, yMax;
        bool drawn;
    } cases[] = {
        {5, 5, 0, 10, false},  // equal X limits: every X unmappable
        {0, 10, 3, 3, false},
        {kNaN, 10, 0, 10, false},
        {-DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, true},  // the span overflows: mapped halved
        {0, 1e-300, 0, 1e-300, true},                  // only (0, 0) fits an int
    };
    const double hx[] = {0, 1, 5, 1e308, -1e308}, hy[] = {0, 1, 5, -1e308, 1e308};
    for (const Limits& k : cases) {
        g.RemoveAllSeries();
        g.AddDataSeries(hx, hy, 5, kRed, 1, 3, 1);
        g.m_dXMin = k.xMin, g.m_dXMax = k.xMax, g.m_dYMin = k.yMin, g.m_dYMax = k.yMax;
        Paint();
        EXPECT_EQ(Count(kRed) > 0, k.drawn) << k.xMin << " " << k.xMax;
        EXPECT_EQ(CountNonWhite(c, Rect{61, 0, 300, 10}), 0);  // nothing escapes the plot
    }
}

TEST_F(Plot300, PickBeforeTheFirstPaintFindsNothing) {
    const double x[] = {0, 5}, y[] = {0, 5};
    g.AddDataSeries(x, y, 2, kBlue, 1, 3, 0);
    int series = -7;
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), -1);
    EXPECT_EQ(series, -7);
}

TEST_F(Plot300, PickNearestTiesToTheLaterPoint) {
    const double x[] = {1, 5, 9, 20}, y[] = {1, 5, 9, 5}, fit[] = {2, 5, 8, 5};
    g.AddDataSeries(x, y, 4, kBlue, 1, 3, 0);
    g.AddDataSeries(x, fit, 4, kRed, 0, 3, 1);
    Paint();
    int series = -1;
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), 1);  // data and fit on the same pixel
    EXPECT_EQ(series, 1);
    EXPECT_EQ(g.FindNearestPoint(&series, 94, 220), 0);  // data (1,1) -> (94,220)
    EXPECT_EQ(series, 0);
    // Far outside the plot: still the nearest drawn point; (20, 5) is outside and never picked.
    EXPECT_EQ(g.FindNearestPoint(&series, 299, 128), 2);
    EXPECT_EQ(g.FindNearestPoint(&series, INT_MAX, INT_MIN), -1);  // beyond the largest int in squares
    EXPECT_EQ(g.FindNearestPoint(&series, INT_MIN, INT_MAX), -1);
}

TEST_F(Plot300, PickUsesTheMappingOfTheLastPaint) {
    const double x[] = {5}, y[] = {5};
    g.AddDataSeries(x, y, 1, kBlue, 1, 3, 0);
    Paint();
    g.m_dXMax = 20;  // not painted since: the old scale still applies
    int series = -1;
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), 0);
    g.m_dXMin = 10;  // nor the new minimum: the pick finds what the screen shows
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), 0);
}

TEST_F(Plot300, EmptyOrHiddenSeriesPickNothing) {
    int series = -1;
    Paint();
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), -1);
    const double x[] = {50, -50}, y[] = {5, 5};
    g.AddDataSeries(x, y, 2, kBlue, 1, 3, 0);
    Paint();
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), -1);
    EXPECT_EQ(Count(kBlue), 0);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The readout of a picked point, counted from 1, with fit and residual only when a fit is shown.
TEST(Readout, PickedPointAndPointer) {
    std::vector<double> x(20), y(20), fit(20);
    for (int i = 0; i < 20; ++i) x[i] = i, y[i] = 2 * i, fit[i] = 2 * i + 0.5;
    x[16] = 3.25, y[16] = 8.1, fit[16] = 7.93;
    RecordingGraph g;
    EXPECT_EQ(PointReadout(g, 0), "");
    g.AddDataSeries(x.data(), y.data(), 20, kBlue, 1, 3, 0);
    EXPECT_EQ(PointReadout(g, 16), "Point 17: X 3.25, Y 8.1");
    g.AddDataSeries(x.data(), fit.data(), 20, kRed, 0, 3, 1);
    EXPECT_EQ(PointReadout(g, 16), "Point 17: X 3.25, Y 8.1, fit 7.93, residual 0.17");
    EXPECT_EQ(PointReadout(g, 20), "");
    EXPECT_EQ(PointReadout(g, -1), "");
    x[0] = 1700012345.0;
    EXPECT_EQ(PointReadout(g, 0), "Point 1: X 1700012345, Y 0, fit 0.5, residual -0.5");

    // The pointer: the digits one pixel of each axis tells apart.
    struct Case {
        double x, y, xPixel, yPixel;
        const char* text;
    } cases[] = {
        {5.0, 4.978166, 10.0 / 214, 10.0 / 229, "X 5, Y 4.98"},
        {1700012345.5, 0.0025, 1000.0, 1e-6, "X 1.700012e+09, Y 0.0025"},
        {-0.000123456, 123.456, 1e-7, 0.5, "X -0.0001235, Y 123.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointerReadout(c.x, c.y, c.xPixel, c.yPixel), c.text) << c.text;
}

}  // namespace
}  // namespace vantrel

#include "core/plot/SelectableXYGraphCore.h"

#include "AsciiCanvas.h"
#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>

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

TEST(MapPoint, TruncationAndUnmappableCoordinates) {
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
        const bool ok = MapPoint(k.x, k.y, k.xMin, k.yMin, k.xs, k.ys, 245, px, py);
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
    EXPECT_EQ(g.m_dXScale, 22.0);
    EXPECT_EQ(g.m_dYScale, 23.5);
    EXPECT_EQ(g.m_rectPlot, kPlot);
    Canvas want(300, 300);
    PaintGraphFrame(want, 300, 300, false);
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

// The inside test is one pixel larger than the plot; the clip then cuts the symbol.
TEST_F(Plot300, SymbolOnTheEdgeIsClipped) {
    const double x[] = {-0.05}, y[] = {5};  // px = 69
    g.AddDataSeries(x, y, 1, kBlue, 2, 3, 0);
    Paint();
    EXPECT_EQ(Count(kBlue), 2);  // (70,128) and (71,128) of the horizontal stroke 66..71
    EXPECT_EQ(c.GetPixel(70, 128), kBlue);
    EXPECT_EQ(c.GetPixel(71, 128), kBlue);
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
        {-DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, true},  // the span overflows: scale 0, all at one pixel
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
    EXPECT_EQ(g.FindNearestPoint(&series, 92, 222), 0);  // data (1,1) -> (92,222)
    EXPECT_EQ(series, 0);
    // Far outside the plot: still the nearest drawn point; (20, 5) is outside and never picked.
    EXPECT_EQ(g.FindNearestPoint(&series, 299, 128), 2);
    EXPECT_EQ(g.FindNearestPoint(&series, INT_MAX, INT_MIN), -1);  // beyond the largest int in squares
    EXPECT_EQ(g.FindNearestPoint(&series, INT_MIN, INT_MAX), -1);
}

TEST_F(Plot300, PickUsesTheScalesOfTheLastPaint) {
    const double x[] = {5}, y[] = {5};
    g.AddDataSeries(x, y, 1, kBlue, 1, 3, 0);
    Paint();
    g.m_dXMax = 20;  // not painted since: the old scale still applies
    int series = -1;
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), 0);
    g.m_dXMin = 10;  // the limits' minimum is read now: (5 - 10) * 22 maps left of the plot
    EXPECT_EQ(g.FindNearestPoint(&series, 180, 128), -1);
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

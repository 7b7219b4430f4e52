#include "core/plot/Legend.h"
#include "core/plot/XYGraphCore.h"

#include "AsciiCanvas.h"
#include "RecordingGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using test::RecordingGraph;

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);

TEST(Legend, FitNames) {
    struct Case {
        bool smooth;
        int degree, halfWindow, robust;
        const char* name;
    } const cases[] = {
        {false, 2, 3, -1, "Polynomial, degree 2, robust -1"},
        {true, 1, 3, 10, "Smooth, degree 1, h 3, 10 rounds"},
        {true, 0, 5, 1, "Smooth, degree 0, h 5, 1 round"},
        {false, 3, 7, 0, "Polynomial, degree 3"},
        {true, 2, 4, -7, "Smooth, degree 2, h 4, robust -7"},
    };
    for (const Case& c : cases) EXPECT_EQ(LegendFitName(c.smooth, c.degree, c.halfWindow, c.robust), c.name);
}

// The corner the points cover least; ties go top right, top left, bottom right, bottom left.
TEST(Legend, CornerTheDataCoverLeast) {
    const Rect plot{50, 10, 350, 310};
    const AxisLimits limits{0, 10, 0, 10};
    const PlotMapping mapping = MakeMapping(plot, limits);
    const TextMetrics m;
    struct Case {
        const char* name;
        std::vector<double> x, y;
        bool left, top;
    } const cases[] = {
        {"no points", {}, {}, false, true},
        {"top right taken", {9.5, 9.8}, {9.5, 9.7}, true, true},
        {"both tops taken", {0.5, 9.5}, {9.5, 9.5}, false, false},
        {"a rising line",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9.5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9.5},
         true,
         true},
        {"a falling line",
         {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {9.5, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         false,
         true},
        {"all but bottom left", {0.5, 9.5, 9.5}, {9.5, 9.5, 0.5}, true, false},
    };
    for (const Case& c : cases) {
        SeriesList series;
        auto s = std::make_unique<CTaggedGraphDataSeries>();
        s->m_pX = c.x.data();
        s->m_pY = c.y.data();
        s->m_nPoints = static_cast<int>(c.x.size());
        series.Add(std::move(s));
        const std::vector<LegendEntry> entries{{series[0], "data.txt"}};
        const Rect box = PlaceLegend(entries, plot, series, mapping, m);
        EXPECT_EQ(box.left < 200, c.left) << c.name;
        EXPECT_EQ(box.top < 160, c.top) << c.name;
        EXPECT_GE(box.left, plot.left);
        EXPECT_LE(box.right, plot.right);
        EXPECT_GE(box.top, plot.top);
        EXPECT_LE(box.bottom, plot.bottom);
    }
}

struct Fitted : ::testing::Test {
    RecordingGraph g;
    std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<double> y{10, 10, 10, 10, 10, 1, 3, 2, 3, 2, 3};
    std::vector<double> fit{10, 10, 10, 10, 10, 2, 2, 2, 2, 2, 2};
    void SetUp() override {
        g.m_bAutoScaleX = g.m_bAutoScaleY = true;
        g.m_bGrid = false;
        g.AddDataSeries(x.data(), y.data(), 11, kBlue, 0, 0, 0);
        g.AddDataSeries(x.data(), fit.data(), 11, kRed, 0, 0, 1);
    }
};

// The legend names the data and the fit beside a sample of each: the data's symbol, the fit's line.
TEST_F(Fitted, LegendBoxSamplesAndTexts) {
    g.m_bLegend = true;
    g.m_strDataName = "Pasted points";
    g.m_strFitName = "Smooth, degree 1, h 3, 10 rounds";
    Canvas canvas(600, 300);
    g.Paint(canvas, 600, 300);
    std::vector<GraphText> legend;
    for (const GraphText& t : g.m_geometry.texts)
        if (t.text == g.m_strDataName || t.text == g.m_strFitName) legend.push_back(t);
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0].text, "Pasted points");
    EXPECT_LT(legend[0].y, legend[1].y);
    // The points are high on the left and low on the right: the box sits in the top right.
    const Rect& plot = g.m_geometry.plot;
    EXPECT_GT(legend[0].x, (plot.left + plot.right) / 2);
    EXPECT_LT(legend[0].y, (plot.top + plot.bottom) / 2);
    // Its frame is black, its inside white but for the samples: a red line before the fit's text.
    const int row = legend[1].y + g.m_textMetrics.lineHeight / 2;
    int red = 0;
    for (int px = legend[1].x - 30; px < legend[1].x; ++px) red += canvas.GetPixel(px, row) == kRed;
    EXPECT_GE(red, 20);
    EXPECT_EQ(canvas.GetPixel(legend[0].x - 18, legend[0].y + g.m_textMetrics.lineHeight / 2), kBlue);
    int frame = 0;
    for (int py = plot.top; py < legend[0].y; ++py) frame += canvas.GetPixel(legend[0].x, py) == kBlack;
    EXPECT_EQ(frame, 1);

    // Without names, or switched off, no legend.
    g.m_bLegend = false;
    g.Paint(canvas, 600, 300);
    EXPECT_EQ(std::count_if(g.m_geometry.texts.begin(), g.m_geometry.texts.end(),
                            [&](const GraphText& t) { return t.text == "Pasted points"; }),
              0);
}

// The residual panel: under the plot, sharing X, its own Y scale around a zero line, the data's
// symbol at each residual.
TEST_F(Fitted, ResidualPanelUnderThePlot) {
    g.m_bResiduals = true;
    Canvas canvas(400, 300);
    g.Paint(canvas, 400, 300);
    const GraphGeometry& geo = g.m_geometry;
    ASSERT_FALSE(geo.residualPlot.IsEmpty());
    EXPECT_GT(geo.residualPlot.top, geo.plot.bottom);
    EXPECT_EQ(geo.residualPlot.left, geo.plot.left);
    EXPECT_EQ(geo.residualPlot.right, geo.plot.right);
    EXPECT_LT(geo.residualPlot.Height(), geo.plot.Height() / 2);
    EXPECT_GT(geo.Box(kIdXMin).top, geo.residualPlot.bottom);  // the X axis runs under the panel
    EXPECT_FALSE(geo.residualTicks.values.empty());

    double min = 0, max = 0;
    ASSERT_TRUE(g.ResidualLimits(min, max));
    EXPECT_LE(min, -1.0);
    EXPECT_GE(max, 1.0);
    const Rect& d = geo.residualData;
    const AxisMap yMap = AxisMap::Make(min, max, d.bottom, d.Height(), true);
    int zero = 0, up = 0, down = 0;
    ASSERT_TRUE(yMap.Pixel(0.0, zero) && yMap.Pixel(1.0, up) && yMap.Pixel(-1.0, down));
    // The zero line across the panel (the residual points 0 at X 0..4, 7, 9 lie on it).
    int grey = 0;
    for (int px = geo.residualPlot.left; px < geo.residualPlot.right; ++px)
        grey += canvas.GetPixel(px, zero) == kGrey;
    EXPECT_GT(grey, geo.residualPlot.Width() * 3 / 4);
    int px5 = 0, px6 = 0;
    ASSERT_TRUE(g.m_mapping.x.Pixel(5.0, px5) && g.m_mapping.x.Pixel(6.0, px6));
    EXPECT_EQ(canvas.GetPixel(px5, down), kBlue);  // 1 - 2
    EXPECT_EQ(canvas.GetPixel(px6, up), kBlue);    // 3 - 2
    EXPECT_EQ(g.m_residuals[5], -1.0);

    // Zoomed in X onto the points 5..10, the panel scales to their residuals alone.
    y[0] = 110;  // a residual of 100 at X 0
    ASSERT_TRUE(g.ResidualLimits(min, max));
    EXPECT_GE(max, 100.0);
    g.SetAutoScaleX(false);
    g.SetLimits(AxisLimits{4.5, 10, 0, 12});
    ASSERT_TRUE(g.ResidualLimits(min, max));
    EXPECT_LE(max, 2.0);

    // No fit, no panel.
    g.RemoveSecondSeries();
    g.Paint(canvas, 400, 300);
    EXPECT_TRUE(g.m_geometry.residualPlot.IsEmpty());
}

}  // namespace
}  // namespace vantrel

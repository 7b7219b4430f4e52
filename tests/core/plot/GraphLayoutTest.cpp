#include "core/plot/GraphCore.h"
#include "core/plot/GraphLayout.h"

#include "AsciiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

const AxisLimits kTen{0.0, 10.0, 0.0, 10.0};

std::vector<std::string> Texts(const GraphGeometry& g) {
    std::vector<std::string> t;
    for (const GraphText& text : g.texts) t.push_back(text.text);
    return t;
}

TEST(GraphLayout, ClientOf300x300) {
    const GraphGeometry g = LayOutGraph(300, 300, kTen, 0, {});
    EXPECT_EQ(g.plot, (Rect{70, 10, 290, 245}));
    EXPECT_EQ(g.data, g.plot);
    // Each box is centred on its end of the axis.
    EXPECT_EQ(g.Box(kIdYMax), (Rect{10, 2, 50, 19}));
    EXPECT_EQ(g.Box(kIdYMin), (Rect{10, 237, 50, 254}));
    EXPECT_EQ(g.Box(kIdXMin), (Rect{37, 265, 77, 282}));    // "0" centred on x = 70
    EXPECT_EQ(g.Box(kIdXMax), (Rect{258, 265, 298, 282}));  // "10" near x = 290, inside the client
    // Eleven ticks a unit apart on both axes; the numbers 0 and 10 are the boxes'.
    ASSERT_EQ(g.xTicks.values.size(), 11u);
    EXPECT_EQ(g.xTickPixels.front(), 70);
    EXPECT_EQ(g.xTickPixels[5], 180);
    EXPECT_EQ(g.xTickPixels.back(), 290);
    EXPECT_EQ(g.yTickPixels[5], 245 - 117);
    EXPECT_EQ(g.yTickPixels.back(), 10);
    const std::vector<std::string> texts = Texts(g);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "10"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "5"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 2);
}

// The Y column and the boxes are as wide as their widest number; nothing is cut.
TEST(GraphLayout, WideNumbersWidenTheirPlace) {
    const TextMetrics m;  // 7 pixels a character
    const AxisLimits l{0.0, 1.0, -1.23456789012345e-100, 1.79769313486231e308};
    const GraphGeometry g = LayOutGraph(600, 400, l, 0, {}, m);
    const int yMinText = TextWidth("-1.23456789012345e-100", m);
    EXPECT_GE(g.Box(kIdYMin).Width(), yMinText + 4);
    EXPECT_EQ(g.Box(kIdYMax).Width(), g.Box(kIdYMin).Width());
    EXPECT_GE(g.plot.left, g.Box(kIdYMin).right + 20);
    for (const GraphText& t : g.texts) {
        if (t.align != TextAlign::Right) continue;
        EXPECT_GE(t.x - TextWidth(t.text, m), 0) << t.text;  // Y numbers start inside the client
    }
}

// Offset data: the numbers drop the common offset, which shows once at the axis' end.
TEST(GraphLayout, OffsetMarkerAndTitlesTakeARow) {
    const AxisLimits l{1.7e9, 1.7002e9, 0.0, 10.0};
    const GraphGeometry plain = LayOutGraph(600, 400, l, 0, {});
    EXPECT_EQ(plain.xTicks.marker, "+1.7e9");
    const std::vector<std::string> texts = Texts(plain);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+1.7e9"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "100000"), texts.end());
    EXPECT_EQ(plain.plot.top, 10);
    EXPECT_LT(plain.plot.bottom, 400 - 55);  // the marker's row

    const GraphGeometry titled = LayOutGraph(600, 400, kTen, 0, {"temperature", "resistance"});
    EXPECT_GT(titled.plot.top, 10);
    EXPECT_LT(titled.plot.bottom, 400 - 55);
    const GraphText& y = titled.texts[titled.texts.size() - 2];
    const GraphText& x = titled.texts.back();
    EXPECT_EQ(y.text, "resistance");
    EXPECT_EQ(y.x, titled.plot.left);
    EXPECT_LT(y.y + 13, titled.Box(kIdYMax).top + 1);
    EXPECT_EQ(x.text, "temperature");
    EXPECT_EQ(x.align, TextAlign::Centre);
    EXPECT_GE(x.y, titled.Box(kIdXMin).bottom);
}

// Brackets along the data with a tick for every number; dotted frame and grid on the ticks.
// However crowded a small picture is, every tick keeps its pixel: the numbers are placed by index.
TEST(GraphLayout, EveryTickHasAPixelAtAnySize) {
    const AxisLimits limits[] = {kTen, {-2.5, 22.5, -5.0, 20.0}, {1.7e9, 1.7001764e9, -1e-12, 1e-12}};
    for (const AxisLimits& l : limits)
        for (int cx = 40; cx <= 420; cx += 20)
            for (int cy = 40; cy <= 420; cy += 20) {
                const GraphGeometry g = LayOutGraph(cx, cy, l, 3, {});
                ASSERT_EQ(g.xTickPixels.size(), g.xTicks.values.size()) << cx << "x" << cy;
                ASSERT_EQ(g.yTickPixels.size(), g.yTicks.values.size()) << cx << "x" << cy;
                ASSERT_EQ(g.xTicks.labels.size(), g.xTicks.values.size()) << cx << "x" << cy;
                ASSERT_EQ(g.yTicks.labels.size(), g.yTicks.values.size()) << cx << "x" << cy;
            }
}

TEST(GraphLayout, FramePixels) {
    Canvas c(300, 300);
    const GraphGeometry g = LayOutGraph(300, 300, kTen, 0, {});
    PaintGraphFrame(c, g, true);
    // Y bracket (50,10)->(60,10)->(60,245)->(50,245): the last end pixel (50,245) is missing.
    EXPECT_EQ(c.GetPixel(50, 10), kBlack);
    EXPECT_EQ(c.GetPixel(60, 244), kBlack);
    EXPECT_EQ(c.GetPixel(51, 245), kBlack);
    EXPECT_EQ(c.GetPixel(50, 245), kWhite);
    // X bracket (70,265)->(70,255)->(290,255)->(290,265).
    EXPECT_EQ(c.GetPixel(70, 265), kBlack);
    EXPECT_EQ(c.GetPixel(290, 255), kBlack);
    EXPECT_EQ(c.GetPixel(290, 264), kBlack);
    EXPECT_EQ(c.GetPixel(290, 265), kWhite);
    // Ticks five pixels long: Y at 245 - 23.5 k, X at 70 + 22 k.
    for (int py : g.yTickPixels) {
        EXPECT_EQ(c.GetPixel(55, py), kBlack) << py;
        EXPECT_EQ(c.GetPixel(54, py), py == 10 || py == 245 ? kBlack : kWhite) << py;
    }
    for (int px : g.xTickPixels) {
        EXPECT_EQ(c.GetPixel(px, 260), kBlack) << px;
        EXPECT_EQ(c.GetPixel(px, 261), px == 70 || px == 290 ? kBlack : kWhite) << px;
    }
    // Grid: a dotted vertical on every X tick, from the top.
    for (int px : g.xTickPixels) {
        EXPECT_EQ(c.GetPixel(px, 10), kGrey) << px;
        EXPECT_EQ(c.GetPixel(px, 12), kGrey) << px;
    }
    EXPECT_EQ(c.GetPixel(92, 11), kWhite);
    for (int py : g.yTickPixels) EXPECT_EQ(c.GetPixel(70, py), kGrey) << py;
    EXPECT_EQ(test::CountNonWhite(c, Rect{71, 11, 92, 33}), 0);  // inside a cell
    // The clip now covers the plot with its bottom row, without its right column.
    EXPECT_EQ(c.ClipRect(), (Rect{70, 10, 290, 246}));
}

// With symbols the ticks on the limits stand a few pixels inside the frame: the frame is the one
// dotted line there, not a second one beside it.
TEST(GraphLayout, NoGridLineBesideTheFrame) {
    Canvas c(300, 300);
    const GraphGeometry g = LayOutGraph(300, 300, kTen, 3, {});
    ASSERT_EQ(g.xTickPixels.front(), 73);
    PaintGraphFrame(c, g, true);
    // A tick's column or row on a limit holds no more than its neighbour but one (the same dots of
    // the grid lines that cross it), where a grid line would fill it.
    const auto column = [&c](int x) { return test::CountNonWhite(c, Rect{x, 11, x + 1, 245}); };
    const auto row = [&c](int y) { return test::CountNonWhite(c, Rect{71, y, 290, y + 1}); };
    EXPECT_EQ(column(g.xTickPixels.front()), column(g.xTickPixels.front() + 2));
    EXPECT_EQ(column(g.xTickPixels.back()), column(g.xTickPixels.back() - 2));
    EXPECT_EQ(row(g.yTickPixels.front()), row(g.yTickPixels.front() - 2));
    EXPECT_EQ(row(g.yTickPixels.back()), row(g.yTickPixels.back() + 2));
    EXPECT_LT(column(g.xTickPixels.front()), 20);
    // The frame and the grid lines between the limits are there.
    EXPECT_EQ(c.GetPixel(70, 12), kGrey);
    EXPECT_EQ(c.GetPixel(g.xTickPixels[5], 12), kGrey);
    EXPECT_EQ(c.GetPixel(72, g.yTickPixels[5]), kGrey);
}

TEST(GraphLayout, NoGridNoFrame) {
    Canvas c(300, 300);
    PaintGraphFrame(c, LayOutGraph(300, 300, kTen, 0, {}), false);
    EXPECT_EQ(test::CountNonWhite(c, Rect{61, 0, 300, 250}), 0);
    EXPECT_GT(test::CountNonWhite(c, Rect{0, 0, 61, 250}), 0);
}

// The symbols' half-size keeps the data inside the frame; the brackets follow the data.
TEST(GraphLayout, SymbolMarginInsetsTheData) {
    const GraphGeometry g = LayOutGraph(300, 300, kTen, 4, {});
    EXPECT_EQ(g.plot, (Rect{70, 10, 290, 245}));
    EXPECT_EQ(g.data, (Rect{74, 14, 286, 241}));
    EXPECT_EQ(g.xTickPixels.front(), 74);
    EXPECT_EQ(g.xTickPixels.back(), 286);
    EXPECT_EQ(g.yTickPixels.front(), 241);
    EXPECT_EQ(g.yTickPixels.back(), 14);
}

TEST(GraphLayout, TabDecisions) {
    struct Case {
        int from;
        bool shift;
        bool leave;
        int target;
    } cases[] = {
        {101, false, false, 102}, {102, false, false, 103}, {103, false, false, 104}, {104, false, true, 0},
        {104, true, false, 103},  {103, true, false, 102},  {102, true, false, 101},  {101, true, true, 0},
    };
    for (const Case& c : cases) {
        const TabMove m = DecideTab(c.from, c.shift);
        EXPECT_EQ(m.leaveGraph, c.leave) << c.from << " " << c.shift;
        EXPECT_EQ(m.backward, c.shift);
        EXPECT_EQ(m.targetId, c.target) << c.from;
    }
    EXPECT_EQ(FocusBoxOnEntry(true), kIdXMax);
    EXPECT_EQ(FocusBoxOnEntry(false), kIdYMax);
}

struct CursorGraph : GraphCore {
    void PlotData(Canvas&) override {}
    void SetAutoScaleX(bool) override {}
    void SetAutoScaleY(bool) override {}
};

TEST(GraphLayout, UpdateCursorPos) {
    CursorGraph g;
    g.m_dXMin = 2.0, g.m_dXMax = 12.0, g.m_dYMin = -5.0, g.m_dYMax = 5.0;
    struct Case {
        int x, y;
        float X, Y;
        bool inside;
    } cases[] = {
        {10, 0, 2.0f, 5.0f, false},       // left of and above the plot: clamped
        {70, 10, 2.0f, 5.0f, true},       // top-left corner inside
        {290, 245, 12.0f, -5.0f, false},  // right/bottom edge excluded, values exact
        {299, 299, 12.0f, -5.0f, false},
        {180, 127, 7.0f, static_cast<float>(10.0 * 118 / 235 - 5.0), true},
        {289, 244, static_cast<float>(10.0 * 219 / 220 + 2.0), static_cast<float>(10.0 * 1 / 235 - 5.0),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.UpdateCursorPos(c.x, c.y, 300, 300), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(g.m_fCursorX, c.X) << c.x;
        EXPECT_EQ(g.m_fCursorY, c.Y) << c.y;
    }
    // Limits beyond the float range give infinities instead of an undefined conversion.
    g.m_dXMin = -1.7e308, g.m_dXMax = 1.7e308;
    g.UpdateCursorPos(300, 100, 300, 300);
    EXPECT_EQ(g.m_fCursorX, std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace vantrel

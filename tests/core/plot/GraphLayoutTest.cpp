#include "core/plot/GraphCore.h"
#include "core/plot/GraphLayout.h"

#include "AsciiCanvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

TEST(GraphLayout, ClientOf300x300) {
    EXPECT_EQ(PlotRect(300, 300), (Rect{70, 10, 290, 245}));
    EXPECT_EQ(YMiddleTickY(300), 127);
    EXPECT_EQ(XMiddleTickX(300), 180);
    EXPECT_EQ(LimitBoxRect(kIdYMax, 300, 300), (Rect{10, 10, 50, 27}));
    EXPECT_EQ(LimitBoxRect(kIdYMin, 300, 300), (Rect{10, 220, 50, 237}));
    EXPECT_EQ(LimitBoxRect(kIdXMin, 300, 300), (Rect{60, 265, 100, 282}));
    EXPECT_EQ(LimitBoxRect(kIdXMax, 300, 300), (Rect{250, 265, 290, 282}));
    EXPECT_TRUE(LimitBoxRect(105, 300, 300).IsEmpty());
}

// Brackets and ticks with their end pixels left out; dotted grey grid framing the plot.
TEST(GraphLayout, FramePixels) {
    Canvas c(300, 300);
    const Rect plot = PaintGraphFrame(c, 300, 300, true);
    EXPECT_EQ(plot, (Rect{70, 10, 290, 245}));
    // Y bracket (50,10)->(60,10)->(60,245)->(50,245): the last end pixel (50,245) is missing.
    EXPECT_EQ(c.GetPixel(50, 10), kBlack);
    EXPECT_EQ(c.GetPixel(60, 10), kBlack);
    EXPECT_EQ(c.GetPixel(60, 244), kBlack);
    EXPECT_EQ(c.GetPixel(60, 245), kBlack);
    EXPECT_EQ(c.GetPixel(51, 245), kBlack);
    EXPECT_EQ(c.GetPixel(50, 245), kWhite);
    // X bracket (70,265)->(70,255)->(290,255)->(290,265).
    EXPECT_EQ(c.GetPixel(70, 265), kBlack);
    EXPECT_EQ(c.GetPixel(70, 255), kBlack);
    EXPECT_EQ(c.GetPixel(290, 255), kBlack);
    EXPECT_EQ(c.GetPixel(290, 264), kBlack);
    EXPECT_EQ(c.GetPixel(290, 265), kWhite);
    // Middle ticks: (50,127)->(60,127) and (180,265)->(180,255).
    EXPECT_EQ(c.GetPixel(50, 127), kBlack);
    EXPECT_EQ(c.GetPixel(59, 127), kBlack);
    EXPECT_EQ(c.GetPixel(180, 265), kBlack);
    EXPECT_EQ(c.GetPixel(180, 256), kBlack);
    EXPECT_EQ(c.GetPixel(180, 255), kBlack);  // on the bracket
    // Grid: x at 70, 125, 180, 235, 290; y at 10, 68, 127, 186, 245; dotted from each start.
    for (int x : {70, 125, 180, 235, 290}) {
        EXPECT_EQ(c.GetPixel(x, 10), kGrey) << x;
        EXPECT_EQ(c.GetPixel(x, 11), kWhite) << x;
        EXPECT_EQ(c.GetPixel(x, 12), kGrey) << x;
        // The vertical leaves out (x, 245); only the bottom horizontal's dots are there, and the
        // bottom-right corner is the end pixel of both.
        EXPECT_EQ(c.GetPixel(x, 245), (x - 70) % 2 == 0 && x != 290 ? kGrey : kWhite) << x;
    }
    for (int y : {10, 68, 127, 186, 245}) {
        EXPECT_EQ(c.GetPixel(70, y), kGrey) << y;
        EXPECT_EQ(c.GetPixel(72, y), kGrey) << y;
        EXPECT_EQ(c.GetPixel(71, y), kWhite) << y;
        // The horizontal leaves out (290, y); only the right vertical's dots are there.
        EXPECT_EQ(c.GetPixel(290, y), (y - 10) % 2 == 0 && y != 245 ? kGrey : kWhite) << y;
    }
    EXPECT_EQ(test::CountNonWhite(c, Rect{71, 11, 125, 68}), 0);  // inside a cell
    // The clip now covers the plot with its bottom row, without its right column.
    EXPECT_EQ(c.ClipRect(), (Rect{70, 10, 290, 246}));
}

TEST(GraphLayout, NoGridNoFrame) {
    Canvas c(300, 300);
    PaintGraphFrame(c, 300, 300, false);
    EXPECT_EQ(test::CountNonWhite(c, Rect{61, 0, 300, 250}), 0);
    EXPECT_GT(test::CountNonWhite(c, Rect{0, 0, 61, 250}), 0);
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

// The per-pixel drawing of a series against drawing every point and stroke one by one.
#include "core/plot/SeriesDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vantrel {
namespace {

struct Shape {
    const char* name;
    int points;
    bool sortedX;
    double outside;  // share of points beyond the limits
    double nan;      // share of points without a value
    int symbol, size, line;
};

// Random data over limits 0..10 on a 240 x 180 plot; both ways must give the same pixels.
TEST(DrawSeries, SamePixelsAsDrawingEveryPoint) {
    const Shape shapes[] = {
        {"dense sorted, line and circles", 200000, true, 0.0, 0.0, 1, 3, 1},
        {"dense sorted, line only", 200000, true, 0.05, 0.0, 0, 3, 1},
        {"dense sorted, single pixels", 200000, true, 0.0, 0.0, 0, 3, 0},
        {"unsorted, line and plus", 20000, false, 0.1, 0.001, 2, 2, 1},
        {"unsorted, crosses", 20000, false, 0.1, 0.0, 3, 4, 0},
        {"sparse sorted, line and circles", 50, true, 0.2, 0.05, 1, 5, 1},
        {"gaps and outliers, line", 100000, true, 0.3, 0.01, 1, 1, 1},
        {"no symbols drawn", 1000, true, 0.0, 0.0, 7, 3, 1},
    };
    std::mt19937_64 random(20261217);
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 3; ++round) {
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            std::vector<double> x(shape.points), y(shape.points);
            double walk = 5.0;
            for (int i = 0; i < shape.points; ++i) {
                x[i] = shape.sortedX ? 10.0 * i / shape.points : 10.0 * unit(random);
                walk += (unit(random) - 0.5) * (round == 0 ? 0.05 : 2.0);  // slow drift, then noise
                walk = std::fmod(std::fabs(walk), 10.0);
                y[i] = walk;
                if (unit(random) < shape.outside) y[i] = unit(random) < 0.5 ? -3.0 : 14.0;
                if (unit(random) < shape.nan) y[i] = std::numeric_limits<double>::quiet_NaN();
            }
            CTaggedGraphDataSeries series;
            series.m_pX = x.data();
            series.m_pY = y.data();
            series.m_nPoints = shape.points;
            series.m_crColour = RGB(200, 10, 30);
            series.m_nSymbol = shape.symbol;
            series.m_nSymbolSize = shape.size;
            series.m_bLine = shape.line;

            const Rect data{23, 13, 263, 193};
            const PlotMapping mapping = MakeMapping(data, AxisLimits{0, 10, 0, 10});
            const Rect inside{22, 12, 264, 194};
            Canvas plain(300, 220), fast(300, 220);
            for (Canvas* c : {&plain, &fast}) c->IntersectClipRect(Rect{20, 10, 266, 197});
            DrawSeriesPlain(plain, series, mapping, inside);
            DrawSeries(fast, series, mapping, inside);
            int differing = 0, drawn = 0;
            for (int py = 0; py < 220; ++py)
                for (int px = 0; px < 300; ++px) {
                    differing += plain.RawPixel(px, py) != fast.RawPixel(px, py);
                    drawn += plain.GetPixel(px, py) != RGB(255, 255, 255);
                }
            EXPECT_EQ(differing, 0) << shape.name << ", round " << round;
            if (shape.symbol <= 3) {
                EXPECT_GT(drawn, 0) << shape.name;
            }
        }
    }
}

// A run inside one pixel column, folded, against the strokes one by one: every order of the
// extremes and of the last point.
TEST(DrawSeries, ColumnRunsEveryOrder) {
    const std::vector<std::vector<double>> runs = {
        {5, 5, 3, 8, 6}, {5, 5, 8, 3, 6}, {5, 5, 3, 8, 8.5}, {5, 5, 8, 3, 2},
        {5, 5, 3, 8, 8}, {5, 5, 8, 3, 3}, {5, 5, 3, 8, 3},   {5, 5, 8, 3, 8},
        {5, 5, 5, 5, 5}, {5, 5, 6, 5, 6}, {5, 9, 1, 9, 1},   {5, 4, 4, 4, 6},
    };
    for (const std::vector<double>& ys : runs)
        for (double exit : {7.0, 30.0}) {  // the line goes on, or leaves the run with a move
            // Points 1..5 share x = 5.01 (one column); point 0 comes in from the left.
            const std::vector<double> xs{1, 5.01, 5.01, 5.01, 5.01, 5.01, 9};
            std::vector<double> y{2};
            y.insert(y.end(), ys.begin(), ys.end());
            y.push_back(exit);
            CTaggedGraphDataSeries series;
            series.m_pX = xs.data();
            series.m_pY = y.data();
            series.m_nPoints = 7;
            series.m_nSymbol = 0;
            series.m_bLine = 1;
            const Rect data{0, 0, 100, 100};
            const PlotMapping mapping = MakeMapping(data, AxisLimits{0, 10, 0, 10});
            Canvas plain(101, 101), fast(101, 101);
            DrawSeriesPlain(plain, series, mapping, Rect{-1, -1, 101, 101});
            DrawSeries(fast, series, mapping, Rect{-1, -1, 101, 101});
            for (int py = 0; py < 101; ++py)
                for (int px = 0; px < 101; ++px)
                    ASSERT_EQ(plain.RawPixel(px, py), fast.RawPixel(px, py))
                        << ys[2] << ys[3] << ys[4] << " exit " << exit << " at " << px << "," << py;
        }
}

}  // namespace
}  // namespace vantrel

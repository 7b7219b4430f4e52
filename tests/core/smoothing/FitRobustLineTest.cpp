/*
 * Tests three routines: SortByFirstColumn, which reorders the rows of a Mat by their column 0 key;
 * ResistantLine, a line through group medians; and FitRobustLine, which returns intercept and
 * slope plus fitted values, or an empty result when it cannot fit. Table tags each row with its
 * starting index in column 1, and Ids reads that column back, so a test can see where every row
 * went.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/numeric/Mat.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/FitRobustLine.h"

namespace vantrel {
namespace {

Mat Table(const std::vector<double>& keys) {
    Mat table(static_cast<int>(keys.size()), 2, 0.0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        table.At(static_cast<int>(i), 0) = keys[i];
        table.At(static_cast<int>(i), 1) = static_cast<double>(i);  // the row's original place
    }
    return table;
}

std::vector<int> Ids(const Mat& table) {
    std::vector<int> ids;
    for (int r = 0; r < table.Rows(); ++r) ids.push_back(static_cast<int>(table(r, 1)));
    return ids;
}

// The order is stable: the zeros from rows 1, 3 and 5 come first, then the ones from rows 0, 2, 4
// and 6, each group in its starting order.
TEST(SortByFirstColumn, SevenRowsAreSortedByStableInsertion) {
    Mat table = Table({1, 0, 1, 0, 1, 0, 1});
    SortByFirstColumn(table);
    EXPECT_EQ(Ids(table), (std::vector<int>{1, 3, 5, 0, 2, 4, 6}));
}

TEST(SortByFirstColumn, EightRowsArePartitionedFirst) {
    // Equal keys show the partition's exchanges: the middle row becomes the pivot, the scans
    // swap rows 2/6 and 3/5, the pivot lands at row 3, and both parts are then insertion-sorted.
    Mat table = Table({4, 4, 4, 4, 4, 4, 4, 4});
    SortByFirstColumn(table);
    EXPECT_EQ(Ids(table), (std::vector<int>{0, 5, 6, 3, 4, 1, 2, 7}));
}

TEST(SortByFirstColumn, RowsMoveWholeAndEndSorted) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> key(0, 40);
    // The sizes sit on both sides of the seven/eight boundary between the two sort paths, and also
    // go well beyond it.
    for (int m : {1, 2, 7, 8, 9, 50, 333, 1000}) {
        std::vector<double> keys;
        for (int i = 0; i < m; ++i) keys.push_back(key(rng));
        Mat table = Table(keys);
        const Mat shared = table;  // the sort must not write through to a copy
        SortByFirstColumn(table);
        std::vector<int> ids = Ids(table);
        for (int r = 0; r < m; ++r) {
            // Each row's key still matches the key its id started with, which shows the id column
            // moved with the key.
            EXPECT_EQ(table(r, 0), keys[static_cast<std::size_t>(ids[static_cast<std::size_t>(r)])]);
            if (r > 0) {
                EXPECT_LE(table(r - 1, 0), table(r, 0));
            }
        }
        // Once sorted, the ids run exactly 0..m-1, so no row was lost or duplicated.
        std::sort(ids.begin(), ids.end());
        for (int r = 0; r < m; ++r) EXPECT_EQ(ids[static_cast<std::size_t>(r)], r);
        for (int r = 0; r < m; ++r) EXPECT_EQ(shared(r, 0), keys[static_cast<std::size_t>(r)]);
    }
}

TEST(SortByFirstColumn, NaNKeysStayInsideTheTable) {
    std::vector<double> keys(40, std::nan(""));
    // Every third row gets a finite key from 0 to 6, and the rest stay NaN. Because NaN compares
    // false, only the row set is checked, not the order.
    for (int i = 0; i < 40; i += 3) keys[static_cast<std::size_t>(i)] = i % 7;
    Mat table = Table(keys);
    SortByFirstColumn(table);
    std::vector<int> ids = Ids(table);
    std::sort(ids.begin(), ids.end());
    for (int r = 0; r < 40; ++r) EXPECT_EQ(ids[static_cast<std::size_t>(r)], r);
}

TEST(ResistantLine, GroupsSplitAtHalfWithTheMiddleRowAbove) {
    // 6 rows: lower f 0,1,2 and upper 3,4,5: medians (1, 10) and (4, 40).
    const Line six = ResistantLine(Vec{5, 0, 4, 1, 3, 2}, Vec{50, 0, 40, 10, 30, 20});
    EXPECT_DOUBLE_EQ(six.slope, 10.0);
    EXPECT_DOUBLE_EQ(six.intercept, 0.0);
    // 7 rows: lower 0,1,2 (median 1, e 1), upper 3,4,5,100 (median 4.5; e 7,9,100,9: 9).
    const Line seven = ResistantLine(Vec{100, 0, 1, 2, 3, 4, 5}, Vec{9, 0, 1, 2, 7, 9, 100});
    EXPECT_DOUBLE_EQ(seven.slope, (9.0 - 1.0) / (4.5 - 1.0));
    EXPECT_DOUBLE_EQ(seven.intercept, 1.0 - seven.slope * 1.0);
}

// Sorted by x, the rows run (0,2) six times, then (1,5). The line goes through the first and last
// rows, giving slope 3 and intercept 2.
TEST(ResistantLine, TiedGroupMediansUseTheFirstAndLastRows) {
    const Line line = ResistantLine(Vec{0, 0, 1, 0, 0, 0, 0}, Vec{2, 2, 5, 2, 2, 2, 2});
    EXPECT_DOUBLE_EQ(line.slope, 3.0);
    EXPECT_DOUBLE_EQ(line.intercept, 2.0);
}

TEST(FitRobustLine, ExactLineComesBack) {
    // The sizes run from the two-point minimum up, with odd and even counts. The k*k%3 term makes
    // the spacing uneven, and 1990 gives large x values.
    for (std::size_t m : {2u, 5u, 6u, 7u, 31u}) {
        Vec x(m), y(m);
        for (std::size_t k = 0; k < m; ++k) {
            x[k] = 1990.0 + 1.5 * static_cast<double>(k) + 0.1 * static_cast<double>(k * k % 3);
            y[k] = 0.25 * x[k] - 400.0;
        }
        Vec fitted;
        // c[0] is the intercept and c[1] the slope, as the outlier test below also reads them.
        const Vec c = FitRobustLine(x, y, fitted, kRobustLineCutoff, kRobustLineToleranceFactor);
        ASSERT_EQ(c.size(), 2u) << m;
        EXPECT_NEAR(c[1], 0.25, 1e-9) << m;
        ASSERT_EQ(fitted.size(), m);
        for (std::size_t k = 0; k < m; ++k) EXPECT_NEAR(fitted[k], y[k], 1e-9) << m;
    }
}

TEST(FitRobustLine, OutliersBarelyMoveTheLine) {
    Vec x(21), y(21);
    for (std::size_t k = 0; k < 21; ++k) {
        x[k] = static_cast<double>(k);
        y[k] = 2.0 * x[k] + 1.0 + 0.05 * std::sin(3.0 * x[k]);
    }
    // Two points are pushed far above and far below the line y = 2x + 1.
    y[4] = 80.0;
    y[15] = -60.0;
    Vec fitted;
    const Vec c = FitRobustLine(x, y, fitted, kRobustLineCutoff, kRobustLineToleranceFactor);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[1], 2.0, 0.02);
    EXPECT_NEAR(c[0], 1.0, 0.1);
    // At x = 10 the fit should stay near 2 * 10 + 1.
    EXPECT_NEAR(fitted[10], 21.0, 0.1);
}

TEST(FitRobustLine, FailsWithoutASpreadInX) {
    Vec fitted;
    // Equal x values, a single point, or a NaN or infinite x each give empty coefficients.
    EXPECT_TRUE(FitRobustLine(Vec{3, 3, 3, 3, 3, 3, 3}, Vec{1, 2, 3, 4, 5, 6, 7}, fitted, 6, 0.03).empty());
    EXPECT_TRUE(FitRobustLine(Vec{3}, Vec{1}, fitted, 6, 0.03).empty());
    EXPECT_TRUE(FitRobustLine(Vec{1, std::nan(""), 3}, Vec{1, 2, 3}, fitted, 6, 0.03).empty());
    EXPECT_TRUE(FitRobustLine(Vec{1, INFINITY, 3}, Vec{1, 2, 3}, fitted, 6, 0.03).empty());
}

}  // namespace
}  // namespace vantrel

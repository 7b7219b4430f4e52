/*
 * Checks Mat, a dense matrix whose copies share one storage block until a write gives the writer
 * its own copy. It also checks MatStorage, which counts live blocks per thread and keeps up to
 * four released blocks for reuse while some matrix on that thread lives. Row, Column and Diagonal
 * slices copy out into a Vec and write back in on assignment. Invert works in place with row
 * exchanges, passes or fails on a pivot tolerance, and on failure leaves the partly reduced matrix
 * behind.
 */
#include "core/numeric/Mat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

using namespace vantrel;

namespace {

// Fills row by row: value i goes to row i / cols, column i % cols, so with cols 3 the value at i =
// 5 lands at (1, 2).
Mat FromRows(int rows, int cols, std::initializer_list<double> values) {
    Mat m(rows, cols, 0.0);
    int i = 0;
    for (double v : values) {
        m.Set(i / cols, i % cols, v);
        ++i;
    }
    return m;
}

// The ASSERTs here only leave this helper on a shape mismatch; the calling test goes on running.
void ExpectEqual(const Mat& a, const Mat& b) {
    ASSERT_EQ(a.Rows(), b.Rows());
    ASSERT_EQ(a.Cols(), b.Cols());
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c) EXPECT_EQ(a(r, c), b(r, c)) << r << "," << c;
}

TEST(Mat, CopyOnWriteLeavesTheOriginalAloneAndReadsNeverCopy) {
    const long before = MatStorage::LiveBlocks();
    Mat a = FromRows(2, 2, {1, 2, 3, 4});
    Mat b = a;
    EXPECT_TRUE(b.SharesStorageWith(a));
    EXPECT_EQ(b(1, 0), 3.0);
    EXPECT_EQ(MatStorage::LiveBlocks(), before + 1);  // reading took no block
    b.Set(0, 1, 9.0);
    EXPECT_FALSE(b.SharesStorageWith(a));
    EXPECT_EQ(MatStorage::LiveBlocks(), before + 2);
    EXPECT_EQ(a(0, 1), 2.0);
    EXPECT_EQ(b(0, 1), 9.0);
    EXPECT_EQ(b(1, 1), 4.0);
}

TEST(Mat, SlicesCopyOutWriteInAndSwapRowsOfOneMatrix) {
    Mat m = FromRows(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Mat original = m;
    EXPECT_EQ(Vec(m.Column(1))[2], 8.0);
    EXPECT_EQ(Vec(m.Diagonal())[2], 9.0);
    // After the swap the rows read 7 8 9, 4 5 6, 1 2 3, while original keeps the unswapped block.
    m.Row(0).Swap(m.Row(2));  // makes m unique first
    EXPECT_EQ(m(0, 0), 7.0);
    EXPECT_EQ(m(2, 2), 3.0);
    EXPECT_EQ(original(0, 0), 1.0);
    // Only the diagonal is written; (0, 1) keeps the 8 that the swap brought up from row 2.
    m.Diagonal() = Vec{-1, -2, -3};
    EXPECT_EQ(m(1, 1), -2.0);
    EXPECT_EQ(m(0, 1), 8.0);
}

// expected is checked whether or not Invert succeeds, because a failed inversion leaves its
// working state in the matrix.
struct InvertCase {
    const char* name;
    int n;
    std::vector<double> values;
    bool ok;
    std::vector<double> expected;  // the matrix afterwards
};

class InvertTest : public ::testing::TestWithParam<InvertCase> {};

TEST_P(InvertTest, GivesTheInverseOrFailsThePivotTest) {
    const InvertCase& c = GetParam();
    Mat m(c.n, c.n, 0.0);
    for (int i = 0; i < c.n * c.n; ++i) m.Set(i / c.n, i % c.n, c.values[i]);
    EXPECT_EQ(m.Invert(), c.ok);
    for (int i = 0; i < c.n * c.n; ++i) EXPECT_EQ(m(i / c.n, i % c.n), c.expected[i]) << i;
}

// A pivot equal to kPivotTolerance inverts, while the next double towards zero fails and leaves
// the value as it was; [[0, -2], [4, 0]] times [[0, 0.25], [-0.5, 0]] is the identity.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvertTest,
    ::testing::Values(
        InvertCase{"identity", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, true, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        InvertCase{"exchange", 2, {0, 1, 1, 0}, true, {0, 1, 1, 0}},
        InvertCase{"zeros", 2, {0, 0, 0, 0}, false, {0, 0, 0, 0}}, InvertCase{"scalar", 1, {4}, true, {0.25}},
        InvertCase{"pivotAtThreshold", 1, {kPivotTolerance}, true, {1.0 / kPivotTolerance}},
        InvertCase{"pivotJustBelow",
                   1,
                   {std::nextafter(kPivotTolerance, 0.0)},
                   false,
                   {std::nextafter(kPivotTolerance, 0.0)}},
        InvertCase{"negativePivot", 2, {0, -2, 4, 0}, true, {0, 0.25, -0.5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random sizes from 1 to 7 with entries in [-1, 1]; every element of the product with the original
// is checked to 1e-10.
TEST(Mat, InvertTimesOriginalIsTheIdentityWithRowExchanges) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<> d(-1, 1);
    for (int n = 1; n <= 7; ++n) {
        Mat a(n, n, 0.0);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) a.Set(r, c, d(rng));
        a.Set(0, 0, 1e-3);  // forces an exchange at the first column
        Mat inv = a;
        ASSERT_TRUE(inv.Invert());
        const Mat product = a * inv;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-10) << n;
    }
}

TEST(Mat, AFailedInversionKeepsTheRowsExchangedSoFar) {
    // Column 0 pivots on row 1 and is reduced; column 1 then has nothing left to pivot on.
    Mat m = FromRows(2, 2, {1, 2, 2, 4});
    EXPECT_FALSE(m.Invert());
    // The expected matrix is neither the input nor an inverse but the state Invert reached when it
    // stopped.
    ExpectEqual(m, FromRows(2, 2, {0.5, 2, -0.5, 0}));
}

TEST(MatStorage, ReleasedBlocksAreReusedOnlyWhileSomeMatrixLives) {
    ASSERT_EQ(MatStorage::LiveBlocks(), 0);
    {
        // keeper keeps the cache in use; without it, releasing a and b would be the last release
        // and would empty the cache.
        Mat keeper(1, 1, 0.0);
        {
            Mat a = FromRows(2, 2, {1, 2, 3, 4});
            Mat b = a * a;  // [[7, 10], [15, 22]]
        }
        // a and b have released their two 2x2 blocks into the cache.
        EXPECT_EQ(MatStorage::CachedBlocks(), 2);
        // A product takes a cached block of its shape and overwrites every element.
        const Mat i2 = FromRows(2, 2, {1, 0, 0, 1});
        EXPECT_EQ(MatStorage::CachedBlocks(), 2);  // Mat(rows, cols, value) never uses the cache
        const Mat p = i2 * i2;
        EXPECT_EQ(MatStorage::CachedBlocks(), 1);
        ExpectEqual(p, i2);
        // Mat(rows, cols, value) is filled even with a block of that shape waiting.
        const Mat z(2, 2, 5.0);
        ExpectEqual(z, FromRows(2, 2, {5, 5, 5, 5}));
    }
    EXPECT_EQ(MatStorage::LiveBlocks(), 0);
    EXPECT_EQ(MatStorage::CachedBlocks(), 0);  // the last release empties the cache
}

TEST(MatStorage, HoldsAtMostFourBlocksNewestFirst) {
    Mat keeper(1, 1, 0.0);
    { Mat m[6] = {Mat(2, 1, 1), Mat(2, 1, 2), Mat(2, 1, 3), Mat(2, 1, 4), Mat(2, 1, 5), Mat(2, 1, 6)}; }
    // Array elements are destroyed from last to first, so m[0] is released last; only four of the
    // six blocks are kept.
    EXPECT_EQ(MatStorage::CachedBlocks(), 4);
    // Slot 0 holds the block released last: m[0], whose elements were 1.
    Mat u = Mat::Uninitialised(2, 1);
    // Uninitialised takes the newest cached block without filling it, so it still shows m[0]'s 1.
    EXPECT_EQ(u(0, 0), 1.0);
    EXPECT_EQ(MatStorage::CachedBlocks(), 3);
}

TEST(MatStorage, EachThreadHasItsOwnCache) {
    Mat keeper(1, 1, 0.0);
    { Mat released(3, 3, 0.0); }
    ASSERT_EQ(MatStorage::CachedBlocks(), 1);
    int otherCached = -1;
    long otherLive = -1;
    // The other thread sees only its own block and an empty cache, although keeper and the cached
    // 3x3 block live on the main thread.
    std::thread t([&] {
        Mat mine(3, 3, 1.0);
        otherLive = MatStorage::LiveBlocks();
        otherCached = MatStorage::CachedBlocks();
    });
    t.join();
    EXPECT_EQ(otherLive, 1);
    EXPECT_EQ(otherCached, 0);
    EXPECT_EQ(MatStorage::CachedBlocks(), 1);
}

}  // namespace

/*
 * Tests Vec and the numeric helpers built on it. Median and SelectKth are checked against sorted
 * copies of the same data, including ties, NaNs, empty input and out-of-range ranks, and for
 * leaving their input untouched or only permuted. Vec is checked for copy, move, resize and
 * assign. The elementwise operators and the reductions are checked on fixed data, including how
 * NaN and empty vectors come out.
 */
#include "core/numeric/Vec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace vantrel;

namespace {

// One parameterised case. An even count expects the mean of the two middle values: {4, 1, 3, 2}
// sorts to 1, 2, 3, 4, so the median is (2 + 3) / 2 = 2.5.
struct MedianCase {
    std::vector<double> values;
    double median;
};

class MedianTest : public ::testing::TestWithParam<MedianCase> {};

// Median runs twice, once on its own and once with a caller-supplied work Vec. After both runs,
// every element of a must still equal the copy taken before.
TEST_P(MedianTest, GivesTheMiddleValueAndLeavesTheArgumentAlone) {
    const Vec a(GetParam().values.data(), GetParam().values.size());
    const Vec before = a;
    EXPECT_EQ(Median(a), GetParam().median);
    Vec work;
    EXPECT_EQ(Median(a, work), GetParam().median);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], before[i]);
}

// {5, 5, 5, 1} sorts to 1, 5, 5, 5, giving (5 + 5) / 2 = 5. The eleven descending values have 4 as
// their sixth, middle, element.
INSTANTIATE_TEST_SUITE_P(Cases, MedianTest,
                         ::testing::Values(MedianCase{{3, 1, 2}, 2}, MedianCase{{4, 1, 3, 2}, 2.5},
                                           MedianCase{{7}, 7}, MedianCase{{5, 5, 5, 1}, 5},
                                           MedianCase{{-1, -3}, -2},
                                           MedianCase{{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1}, 4},
                                           MedianCase{{1, 1, 1, 1, 1, 1, 1, 1, 2}, 1}));

// The rank k is 1-based, so the result must equal sorted[k - 1]. Each k gets a fresh copy of v,
// because SelectKth reorders the array it is given.
TEST(SelectKth, AgreesWithSortingForEveryRankOnRandomAndTiedData) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t n = 1 + rng() % 40;
        std::vector<double> v(n);
        // Few distinct values on odd trials, to exercise ties in the partition.
        for (double& x : v)
            x = (trial % 2) ? static_cast<double>(rng() % 4) : std::uniform_real_distribution<>(-5, 5)(rng);
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t k = 1; k <= n; ++k) {
            std::vector<double> work = v;
            ASSERT_EQ(SelectKth(work.data(), n, k), sorted[k - 1]) << "n=" << n << " k=" << k;
        }
    }
}

// With NaNs, and with k = 0 or k = n + 1, only the contents are checked: the array afterwards must
// hold the same multiset of values, whatever is returned.
TEST(SelectKth, StaysInsideItsArrayWithNaNsAndOutOfRangeRanks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 rng(11);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t n = 1 + rng() % 30;
        std::vector<double> v(n);
        for (double& x : v) x = (rng() % 3 == 0) ? nan : static_cast<double>(rng() % 10);
        for (std::size_t k = 0; k <= n + 1; ++k) {
            std::vector<double> work = v;
            SelectKth(work.data(), n, k);  // the sanitizer build checks the accesses
            std::vector<double> a = v, b = work;
            // NaN is mapped to a huge finite key so that both sorts get a strict weak ordering and
            // all NaNs compare equal.
            auto key = [](double x) { return std::isnan(x) ? 1e300 : x; };
            std::sort(a.begin(), a.end(), [&](double p, double q) { return key(p) < key(q); });
            std::sort(b.begin(), b.end(), [&](double p, double q) { return key(p) < key(q); });
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(key(a[i]), key(b[i])) << "values lost or duplicated";
        }
    }
    // An empty range yields NaN, even when a rank is asked for.
    EXPECT_TRUE(std::isnan(SelectKth(nullptr, 0, 1)));
    EXPECT_TRUE(std::isnan(Median(Vec())));
}

// After the move-assignment, a holds c's elements: a[0] is the 5.0 written through b, and a[n - 1]
// is still the original 2.0.
TEST(Vec, CopiesOwnTheirElementsAndMovesLeaveTheSourceEmpty) {
    for (std::size_t n : {3u, 100u}) {  // inline and heap storage
        Vec a(n, 2.0);
        Vec b = a;
        b[0] = 5.0;
        EXPECT_EQ(a[0], 2.0);
        Vec c = std::move(b);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(c.size(), n);
        EXPECT_EQ(c[0], 5.0);
        a = std::move(c);
        EXPECT_TRUE(c.empty());
        EXPECT_EQ(a[0], 5.0);
        EXPECT_EQ(a[n - 1], 2.0);
    }
}

// Shrinking to 2 and growing back to 4 zero-fills index 3. The old value 4 is not restored.
TEST(Vec, ResizeKeepsElementsAndZeroFillsNewOnes) {
    Vec v{1, 2, 3};
    v.resize(20);
    EXPECT_EQ(v[2], 3.0);
    EXPECT_EQ(v[19], 0.0);
    v.resize(2);
    v.resize(4);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_EQ(v[3], 0.0);
}

// The source overlaps the destination inside v's own buffer, and the shifted values must come
// through intact.
TEST(Vec, AssignFromItsOwnElementsShiftsThemDown) {
    Vec v{1, 2, 3, 4};
    v.assign(v.data() + 1, 3);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 2.0);
    EXPECT_EQ(v[2], 4.0);
}

TEST(Vec, ElementwiseArithmeticAndReductions) {
    const Vec a{1, -4, 9};
    const Vec b{2, 2, 2, 100};  // longer second operand: the result has a's length
    auto expect = [](const Vec& v, std::vector<double> want) {
        ASSERT_EQ(v.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(v[i], want[i]) << i;
    };
    expect(a * b, {2, -8, 18});
    expect(a - b, {-1, -6, 7});
    expect(a + b, {3, -2, 11});
    expect(a + 1.0, {2, -3, 10});
    expect(a - 1.0, {0, -5, 8});
    expect(1.0 - a, {0, 5, -8});
    expect(a * 0.5, {0.5, -2, 4.5});
    expect(a / 2.0, {0.5, -2, 4.5});
    expect(apply(a, std::fabs), {1, 4, 9});
    expect(sqrt(apply(a, std::fabs)), {1, 2, 3});
    expect(pow(a, 2.0), {1, 16, 81});
    EXPECT_EQ(sum(a), 6.0);
    EXPECT_EQ(min(a), -4.0);
    EXPECT_EQ(max(a), 9.0);
    EXPECT_EQ(sum(Vec()), 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(min(Vec{3, nan, 1}), 1.0);  // scanning from element 0 on strict comparisons
    EXPECT_EQ(max(Vec{3, nan, 1}), 3.0);
    // A NaN in element 0 stays the result, because every later strict comparison against it is
    // false.
    EXPECT_TRUE(std::isnan(min(Vec{nan, 1})));
    EXPECT_TRUE(std::isnan(max(Vec())));
}

TEST(Vec, SumRunsInIndexOrder) {
    // 1e16 + 1 + 1 loses both ones one at a time; another order would keep them.
    EXPECT_EQ(sum(Vec{1e16, 1.0, 1.0}), 1e16);
    EXPECT_EQ(sum(Vec{1.0, 1.0, 1e16}), 1e16 + 2.0);
}

}  // namespace

// Bit-for-bit comparison of computed values, with one NaN rule: any NaN matches any NaN, since
// which NaN an operation passes on (its sign, its payload) is the compiler's choice. Every other
// value must match to the bit, so 0.0 and -0.0 differ.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <span>

namespace vantrel::test {

inline bool SameBits(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Index of the first value that differs, or -1; where the lengths differ, the end of the shorter
// array counts as a difference.
inline long FirstBitDifference(std::span<const double> a, std::span<const double> b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (!SameBits(a[i], b[i])) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(common);
}

// For EXPECT_TRUE: on failure, where the arrays first differ and how.
inline ::testing::AssertionResult SameBits(std::span<const double> a, std::span<const double> b) {
    const long at = FirstBitDifference(a, b);
    if (at < 0) return ::testing::AssertionSuccess();
    const auto i = static_cast<std::size_t>(at);
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "first difference at " << at;
    if (i < a.size() && i < b.size())
        failure << std::setprecision(17) << ": " << a[i] << " against " << b[i];
    else
        failure << ": lengths " << a.size() << " and " << b.size();
    return failure;
}

}  // namespace vantrel::test

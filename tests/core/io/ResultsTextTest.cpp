#include "core/io/ResultsText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace vantrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatValue, FixedAndNonFinite) {
    const struct {
        double value;
        NumberStyle style;
        const char* text;
    } cases[] = {
        {1.0, NumberStyle::Fixed, "1.000000"},
        {-0.5, NumberStyle::Fixed, "-0.500000"},
        {2.0000005, NumberStyle::Fixed, "2.000001"},
        {1e-7, NumberStyle::Fixed, "0.000000"},
        {1e20, NumberStyle::Fixed, "100000000000000000000.000000"},
        {std::numeric_limits<double>::quiet_NaN(), NumberStyle::Fixed, "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), NumberStyle::Fixed, "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), NumberStyle::Precise, "nan"},
        {kInf, NumberStyle::Fixed, "inf"},
        {-kInf, NumberStyle::Precise, "-inf"},
        {0.1, NumberStyle::Precise, "0.10000000000000001"},
        {1e300, NumberStyle::Precise, "1.0000000000000001e+300"},
        // Coefficients: a small one is not a zero, a round one has no trailing zeros.
        {1e-7, NumberStyle::Coefficient, "1e-07"},
        {-3.2e-9, NumberStyle::Coefficient, "-3.2e-09"},
        {2.0, NumberStyle::Coefficient, "2"},
        {0.1, NumberStyle::Coefficient, "0.1"},
        {123456.789012345, NumberStyle::Coefficient, "123456.789"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, FormatValue(c.value, c.style)) << c.text;
}

// Every finite double must print exactly as the C library's printf does in the C locale.
TEST(FormatValue, SameAsPrintfForRandomDoubles) {
    std::mt19937_64 random(20241217);
    char expected[400];
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        if (i % 2 == 0) value = std::ldexp(std::fmod(value, 1.0), static_cast<int>(random() % 80) - 40);
        std::snprintf(expected, sizeof expected, "%lf", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Fixed)) << bits;
        std::snprintf(expected, sizeof expected, "%.17g", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Precise)) << bits;
        std::snprintf(expected, sizeof expected, "%.10g", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Coefficient)) << bits;
    }
}

TEST(ResultsText, ColumnsAndLineEnds) {
    const double x[] = {1, 3};
    const double y[] = {2, 4};
    const double fitted[] = {2.5, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ("1.000000\t2.000000\r\n3.000000\t4.000000\r\n", ResultsText(2, x, y, nullptr, LineEnd::CrLf));
    EXPECT_EQ("1.000000\t2.000000\t2.500000\n3.000000\t4.000000\tnan\n",
              ResultsText(2, x, y, fitted, LineEnd::Lf));
    EXPECT_EQ("1\t2\t2.5\n", ResultsText(1, x, y, fitted, LineEnd::Lf, NumberStyle::Precise));
    EXPECT_EQ("", ResultsText(0, nullptr, nullptr, nullptr, LineEnd::CrLf));
}

TEST(ValueLines, OnePerLine) {
    const double values[] = {-1.25, 0, kInf};
    EXPECT_EQ("-1.250000\r\n0.000000\r\ninf\r\n", ValueLines(3, values, LineEnd::CrLf));
}

TEST(FormatValueLocale, DecimalCommaLocaleStillWritesPoints) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const double x[] = {1.5};
    const double y[] = {-2.25};
    const std::string text = ResultsText(1, x, y, nullptr, LineEnd::Lf);
    const std::string precise = FormatValue(0.5, NumberStyle::Precise);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ("1.500000\t-2.250000\n", text);
    EXPECT_EQ("0.5", precise);
}

}  // namespace
}  // namespace vantrel

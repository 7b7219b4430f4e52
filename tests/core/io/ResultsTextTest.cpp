/*
 * Tests that FormatValue writes exactly what the C library's printf writes in the C locale: "%lf"
 * for Fixed, "%.17g" for Precise and "%.10g" for Coefficient. The tests compare against printf on
 * fixed tables, random bit patterns, rounding ties and random magnitudes. ResultsText and
 * ValueLines join formatted values with tabs and the chosen line end. ResultsTextPieces must give
 * the same text in pieces that each end at a line end, and must stop once its callback refuses a
 * piece.
 */
#include "core/io/ResultsText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// NaN prints as "nan" whatever its sign bit, while infinity keeps its sign. 1e-7 shows how Fixed
// loses a small value that Coefficient keeps.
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
    // The expected text labels a failing case.
    for (const auto& c : cases) EXPECT_EQ(c.text, FormatValue(c.value, c.style)) << c.text;
}

// Every finite double must print exactly as the C library's printf does in the C locale.
TEST(FormatValue, SameAsPrintfForRandomDoubles) {
    // A fixed seed makes every run draw the same values, so a failure reported by its bits can be
    // reproduced.
    std::mt19937_64 random(20241217);
    char expected[400];
    for (int i = 0; i < 20000; ++i) {
        // Random 64 bits read as a double cover every exponent. Bit patterns that make infinity or
        // NaN are skipped below.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        // On even rounds the value becomes its fraction in (-1, 1), scaled by 2^-40 to 2^39
        // (random() % 80 - 40). Fixed output then has significant digits rather than only
        // "0.000000" or a long integer.
        if (i % 2 == 0) value = std::ldexp(std::fmod(value, 1.0), static_cast<int>(random() % 80) - 40);
        std::snprintf(expected, sizeof expected, "%lf", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Fixed)) << bits;
        std::snprintf(expected, sizeof expected, "%.17g", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Precise)) << bits;
        std::snprintf(expected, sizeof expected, "%.10g", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Coefficient)) << bits;
    }
}

// "%lf" is made by integer arithmetic below 2^63 and by std::to_chars above: both must give
// printf's characters on the values where rounding is delicate.
TEST(FormatValue, FixedSameAsPrintfOnAwkwardValues) {
    // Each value sits where rounding or the choice of method is delicate. These include exact and
    // near halves of the sixth decimal (5e-7, 0.9999995), the smallest subnormal and normal
    // doubles, the largest double, and integers around 2^53, 2^63 and 2^64.
    const double awkward[] = {
        0.0,
        -0.0,
        0.0078125,
        0.0234375,
        -0.0078125,
        2.5e-7,
        5e-7,
        -5e-7,
        4.9999999999999998e-7,
        5.0000000000000008e-7,
        0.9999995,
        0.99999949999999994,
        999999.9999995,
        999999.99999949994,
        -999999.9999995,
        1e300,
        -1e300,
        1e308,
        1.7976931348623157e308,
        4.9406564584124654e-324,
        -4.9406564584124654e-324,
        2.2250738585072014e-308,
        2.2250738585072009e-308,
        1e-20,
        7.2759576141834259e-12,
        9223372036854775807.0,
        9223372036854774784.0,
        9007199254740993.0,
        9007199254740991.5,
        4503599627370495.5,
        18446744073709551616.0,
        1e19,
        1e15 + 0.3,
        0.1,
        0.3,
        2.675,
        1.0000005,
        123456.0000005,
        0.5,
        1.5,
        -2.5,
    };
    char expected[400];
    for (double value : awkward) {
        std::snprintf(expected, sizeof expected, "%lf", value);
        EXPECT_EQ(expected, FormatValue(value, NumberStyle::Fixed)) << value;
    }
    // Exact ties at the sixth decimal: odd multiples of 2^-7 (and of 2^-7 shifted by whole
    // numbers) round to even both ways.
    for (int k = -4001; k <= 4001; k += 2) {
        // The whole parts are 0, 1, 2^20 and 2^52 / 1024 = 2^42. With a 7-bit fraction even 2^42 +
        // k/128 fits in 53 bits, so each sum is exact.
        for (double whole : {0.0, 1.0, 1048576.0, 4503599627370496.0 / 1024}) {
            // For example, k = 1 gives 0.0078125, whose seventh decimal is an exact 5. Printf
            // rounds it to even as "0.007812".
            const double value = whole + k / 128.0;
            std::snprintf(expected, sizeof expected, "%lf", value);
            ASSERT_EQ(expected, FormatValue(value, NumberStyle::Fixed)) << value;
        }
    }
}

// Values as data have them: every magnitude from 1e-9 to 1e19, at random.
TEST(FormatValue, FixedSameAsPrintfAcrossMagnitudes) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    char expected[400];
    for (int i = 0; i < 200000; ++i) {
        // The exponent runs from -10 to 18 (random() % 29 - 10). With a mantissa in [-10, 10)
        // every magnitude below 1e19 is drawn.
        const double value = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 29) - 10);
        std::snprintf(expected, sizeof expected, "%lf", value);
        ASSERT_EQ(expected, FormatValue(value, NumberStyle::Fixed)) << value;
    }
}

// Text long enough for many pieces, made on several threads, is the same as made line by line.
TEST(ResultsText, PiecesMakeTheSameText) {
    const int n = 100003;
    std::vector<double> x(n), y(n), fitted(n);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    for (int i = 0; i < n; ++i) {
        x[i] = i * 0.001;
        y[i] = uniform(random);
        // Every 1000th fitted value is NaN, including row 0, and every 777th of the others is
        // 1e300. The text therefore mixes "nan" with a 300-digit fixed number.
        fitted[i] =
            i % 1000 == 0 ? std::numeric_limits<double>::quiet_NaN() : (i % 777 == 0 ? 1e300 : y[i] / 3);
    }
    for (const LineEnd lineEnd : {LineEnd::Lf, LineEnd::CrLf}) {
        std::string expected;
        for (int i = 0; i < n; ++i) {
            // The reference is built value by value with FormatValue's default style, which must
            // match ResultsText's default.
            expected += FormatValue(x[i]) + '\t' + FormatValue(y[i]) + '\t' + FormatValue(fitted[i]) +
                        (lineEnd == LineEnd::CrLf ? "\r\n" : "\n");
        }
        EXPECT_EQ(expected, ResultsText(n, x.data(), y.data(), fitted.data(), lineEnd));
        std::string joined;
        int pieces = 0;
        // Returning true accepts each piece, and ResultsTextPieces returns true only when all were
        // accepted.
        EXPECT_TRUE(ResultsTextPieces(n, x.data(), y.data(), fitted.data(), lineEnd, NumberStyle::Fixed,
                                      [&](std::string_view piece) {
                                          // A piece ends at a line end, so no line is split
                                          // between two pieces.
                                          EXPECT_TRUE(piece.empty() || piece.back() == '\n');
                                          joined += piece;
                                          ++pieces;
                                          return true;
                                      }));
        EXPECT_EQ(expected, joined);
        EXPECT_GT(pieces, 1);
    }
}

// A writer that fails stops the pieces at once.
TEST(ResultsText, PiecesStopWhenRefused) {
    const int n = 100000;
    const std::vector<double> x(n, 1.0);
    int taken = 0;
    // A null fitted column gives two columns. The callback accepts the first piece (taken 1) and
    // refuses the second (taken 2). taken staying at 2 proves no piece is asked for after the
    // refusal.
    EXPECT_FALSE(ResultsTextPieces(n, x.data(), x.data(), nullptr, LineEnd::Lf, NumberStyle::Fixed,
                                   [&](std::string_view) { return ++taken < 2; }));
    EXPECT_EQ(2, taken);
}

TEST(ResultsText, ColumnsAndLineEnds) {
    const double x[] = {1, 3};
    const double y[] = {2, 4};
    const double fitted[] = {2.5, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ("1.000000\t2.000000\r\n3.000000\t4.000000\r\n", ResultsText(2, x, y, nullptr, LineEnd::CrLf));
    EXPECT_EQ("1.000000\t2.000000\t2.500000\n3.000000\t4.000000\tnan\n",
              ResultsText(2, x, y, fitted, LineEnd::Lf));
    // Precise drops trailing zeros, so 2.5 stays "2.5". A count of 1 reads only the first row.
    EXPECT_EQ("1\t2\t2.5\n", ResultsText(1, x, y, fitted, LineEnd::Lf, NumberStyle::Precise));
    // With zero rows the null arrays are never read.
    EXPECT_EQ("", ResultsText(0, nullptr, nullptr, nullptr, LineEnd::CrLf));
}

TEST(ValueLines, OnePerLine) {
    const double values[] = {-1.25, 0, kInf};
    EXPECT_EQ("-1.250000\r\n0.000000\r\ninf\r\n", ValueLines(3, values, LineEnd::CrLf));
}

TEST(FormatValueLocale, DecimalCommaLocaleStillWritesPoints) {
    // The current locale name is copied, since the next setlocale call may overwrite the string it
    // returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const double x[] = {1.5};
    const double y[] = {-2.25};
    const std::string text = ResultsText(1, x, y, nullptr, LineEnd::Lf);
    const std::string precise = FormatValue(0.5, NumberStyle::Precise);
    // The locale is restored as soon as the text is made, so the German locale reaches no later
    // test.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ("1.500000\t-2.250000\n", text);
    EXPECT_EQ("0.5", precise);
}

}  // namespace
}  // namespace vantrel

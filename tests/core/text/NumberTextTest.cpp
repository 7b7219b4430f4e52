/*
 * Tests the conversions between text and numbers. ParseInteger and ParseIntegerIn accept one
 * optional sign and decimal digits that fit an int, with only spaces and tabs around them.
 * FormatNumber matches %.15g. ParseNumber reads like strtod in the C locale but refuses non-finite
 * values, overflow and trailing text. A decimal-comma user locale must change neither formatting
 * nor parsing.
 */
#include "core/text/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

namespace vantrel {
namespace {

TEST(ParseInteger, DecimalIntegersThatFitAnInt) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"3", true, 3},
        {" -2 ", true, -2},
        {"+4", true, 4},
        {"0", true, 0},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"1.5", false, 0},
        {"1e2", false, 0},
        {"abc", false, 0},
        {"- 1", false, 0},
        {"0x10", false, 0},
        {"3 4", false, 0},
        {"+", false, 0},
        // One sign, and blanks are spaces and tabs only.
        {"+-5", false, 0},
        {"-+5", false, 0},
        {"\t7\t", true, 7},
        {"5\r", false, 0},
        {"\v7", false, 0},
        {"5\n", false, 0},
        {"\f1", false, 0},
    };
    for (const auto& c : cases) {
        // The 12345 sentinel checks that a failed parse leaves the output unchanged.
        int value = 12345;
        EXPECT_EQ(c.ok, ParseInteger(c.text, value)) << '"' << c.text << '"';
        EXPECT_EQ(c.ok ? c.value : 12345, value) << '"' << c.text << '"';
    }
}

TEST(ParseIntegerIn, KeepsTheBoundsAndTheRule) {
    EXPECT_EQ(ParseIntegerIn("0", 0, 9), 0);
    EXPECT_EQ(ParseIntegerIn(" 9", 0, 9), 9);
    EXPECT_FALSE(ParseIntegerIn("10", 0, 9).has_value());
    EXPECT_FALSE(ParseIntegerIn("-1", 0, 9).has_value());
    EXPECT_FALSE(ParseIntegerIn("+-1", -5, 5).has_value());
}

TEST(FormatNumber, IsPercent15g) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {10.0, "10"},
        {0.53, "0.53"},
        {9.8, "9.8"},
        {-3.5, "-3.5"},
        {1e-10, "1e-10"},
        {1.9999999999, "1.9999999999"},
        {2.0000000001, "2.0000000001"},
        {99000.0, "99000"},
        {1.7976931348623157e308, "1.79769313486232e+308"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {0.1 + 0.2, "0.3"},
        {1e15, "1e+15"},
        {123456789012345.0, "123456789012345"},
    };
    // 0.1 + 0.2 shows as 0.3 because 15 significant digits hide the rounding error; 1e15 switches
    // to exponent form while 123456789012345 stays fixed.
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.v), c.text) << c.v;
}

TEST(ParseNumber, IsStrtodInTheCLocale) {
    struct Case {
        const char* text;
        bool ok;
        double v;
    } cases[] = {
        {"5", true, 5.0},       {" 2.5 ", true, 2.5}, {"-1e3", true, -1000.0}, {"0x10", true, 16.0},
        {"\t7\r\n", true, 7.0}, {".5", true, 0.5},    {"1e-400", true, 0.0},   {"", false, 0},
        {"   ", false, 0},      {"abc", false, 0},    {"5x", false, 0},        {"1,5", false, 0},
        {"nan", false, 0},      {"-inf", false, 0},   {"infinity", false, 0},  {"NAN(1)", false, 0},
        {"1e999", false, 0},    {"- 5", false, 0},    {"5 6", false, 0},
    };
    for (const Case& c : cases) {
        const auto v = ParseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        // The value is compared only where both the case and the parse succeed; 1e-400 underflows
        // to 0 and is accepted, while 1e999 overflows and is refused.
        if (v && c.ok) {
            EXPECT_EQ(*v, c.v) << c.text;
        }
    }
    // An embedded NUL follows the 5, so the string's length bounds the parse, and the text after
    // the NUL makes it fail.
    EXPECT_FALSE(ParseNumber(std::string("5\0x", 3)).has_value());
}

// A decimal-comma locale changes neither how numbers are shown nor how they are read.
TEST(NumberText, IndependentOfTheUserLocale) {
    // The current locale is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    const std::string shown = FormatNumber(2.5);
    const auto read = ParseNumber("2.5");
    const auto comma = ParseNumber("2,5");
    // The locale is restored before the assertions, so an ASSERT that returns early still leaves
    // later tests in the original locale.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(shown, "2.5");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, 2.5);
    EXPECT_FALSE(comma.has_value());
}

}  // namespace
}  // namespace vantrel

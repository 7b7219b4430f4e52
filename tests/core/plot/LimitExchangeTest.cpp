#include "core/plot/LimitExchange.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vantrel {
namespace {

TEST(LimitText, FormatIsPercent15g) {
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
    for (const Case& c : cases) EXPECT_EQ(FormatLimit(c.v), c.text) << c.v;
}

TEST(LimitText, ParseIsStrtodInTheCLocale) {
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
        const auto v = ParseLimitText(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (v && c.ok) {
            EXPECT_EQ(*v, c.v) << c.text;
        }
    }
    EXPECT_FALSE(ParseLimitText(std::string("5\0x", 3)).has_value());
}

// A decimal-comma locale changes neither what the boxes show nor how they are read.
TEST(LimitText, IndependentOfTheUserLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    const std::string shown = FormatLimit(2.5);
    const auto read = ParseLimitText("2.5");
    const auto comma = ParseLimitText("2,5");
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(shown, "2.5");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, 2.5);
    EXPECT_FALSE(comma.has_value());
}

LimitTexts Texts(const char* yMax, const char* yMin, const char* xMin, const char* xMax) {
    return LimitTexts{yMax, yMin, xMin, xMax};
}

TEST(LimitExchange, AllFourTakenInOrder) {
    const AxisLimits current{0, 10, 0, 10};
    const auto r = ExchangeLimits(Texts("8", "-2", "1", "9"), current, LimitBounds{});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.failedId, 0);
    EXPECT_EQ(r.limits, (AxisLimits{1, 9, -2, 8}));
    EXPECT_EQ(LimitBoxTexts(r.limits), Texts("8", "-2", "1", "9"));
}

struct RefusalCase {
    const char* name;
    LimitTexts texts;
    AxisLimits current;
    int failedId;
    const char* message;
    AxisLimits after;  // what has been stored when the exchange stops (never the refused value)
};

TEST(LimitExchange, StopsAtTheFirstRefusal) {
    const RefusalCase cases[] = {
        {"X max not a number",
         Texts("8", "-2", "1", "abc"),
         {0, 10, 0, 10},
         104,
         "Please enter a number.",
         {0, 10, 0, 10}},
        {"X max equal to X min: refused, nothing stored",
         Texts("8", "-2", "3", "3"),
         {3, 10, 0, 10},
         104,
         "Please enter a number between 3.0000000001 and 1.79769313486232e+308.",
         {3, 10, 0, 10}},
        {"X min above the new X max",
         Texts("8", "-2", "7", "5"),
         {0, 10, 0, 10},
         103,
         "Please enter a number between -1.79769313486232e+308 and 5.",
         {0, 5, 0, 10}},
        {"Y max: X taken, then refused",
         Texts("nan", "-2", "1", "9"),
         {0, 10, 0, 10},
         101,
         "Please enter a number.",
         {1, 9, 0, 10}},
        {"Y max below the old Y min",
         Texts("-1", "-2", "1", "9"),
         {0, 10, 0, 10},
         101,
         "Please enter a number between 1e-10 and 1.79769313486232e+308.",
         {1, 9, 0, 10}},
        {"Y min above the new Y max",
         Texts("4", "4.5", "1", "9"),
         {0, 10, 0, 10},
         102,
         "Please enter a number between -1.79769313486232e+308 and 4.",
         {1, 9, 0, 4}},
    };
    for (const RefusalCase& c : cases) {
        const auto r = ExchangeLimits(c.texts, c.current, LimitBounds{});
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.failedId, c.failedId) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.limits, c.after) << c.name;
    }
}

// Equality is refused for a maximum's box but accepted for a minimum's box.
TEST(LimitExchange, MinimumMayEqualTheMaximum) {
    const auto r = ExchangeLimits(Texts("10", "10", "10", "10"), AxisLimits{0, 10, 0, 10}, LimitBounds{});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.limits, (AxisLimits{10, 10, 10, 10}));
}

TEST(LimitExchange, BoundsLimitTheOuterEnds) {
    LimitBounds b;
    b.xUpper = 100;
    b.yLower = -5;
    auto r = ExchangeLimits(Texts("8", "-2", "1", "101"), AxisLimits{0, 10, 0, 10}, b);
    EXPECT_EQ(r.failedId, 104);
    EXPECT_EQ(r.message, "Please enter a number between 1e-10 and 100.");
    r = ExchangeLimits(Texts("8", "-6", "1", "9"), AxisLimits{0, 10, 0, 10}, b);
    EXPECT_EQ(r.failedId, 102);
    EXPECT_EQ(r.message, "Please enter a number between -5 and 8.");
}

}  // namespace
}  // namespace vantrel

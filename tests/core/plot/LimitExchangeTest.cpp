/*
 * Checks ExchangeLimits, which reads the four limit box texts against the current AxisLimits and
 * stores them one at a time: X max, then X min, then Y max, then Y min. It stops at the first
 * refused box and reports that box's id and a message giving the allowed range. The limits
 * returned hold what was stored before the stop, and LimitBoxTexts turns stored limits back into
 * box texts.
 */
#include "core/plot/LimitExchange.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// The arguments follow LimitTexts with Y max first, while AxisLimits is laid out X min, X max, Y
// min, Y max, so "1" and "9" land in its first two fields.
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

// One refused exchange, with the box id expected (104 X max, 103 X min, 101 Y max, 102 Y min) and
// the exact message.
struct RefusalCase {
    const char* name;
    LimitTexts texts;
    AxisLimits current;
    int failedId;
    const char* message;
    AxisLimits after;  // what has been stored when the exchange stops (never the refused value)
};

// A maximum's lower end sits just above the current minimum: 3 gives 3.0000000001 and 0 gives
// 1e-10. A minimum's upper end is the maximum stored a moment before, so X min 7 is checked
// against the new X max 5, not the old 10.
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
    // X max 10 passes against the old X min 0, then X min 10 equals the new maximum and passes; Y
    // goes the same way.
    const auto r = ExchangeLimits(Texts("10", "10", "10", "10"), AxisLimits{0, 10, 0, 10}, LimitBounds{});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.limits, (AxisLimits{10, 10, 10, 10}));
}

// xUpper replaces the largest double as the top of X max's range, and yLower replaces its negative
// as the bottom of Y min's range, so 101 and -6 fall outside.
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

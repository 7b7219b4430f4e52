#include "core/dialog/ColumnLayout.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A frame around two growing boxes with a label between them and a button under them, and a
// control below the frame.
const std::vector<Rect> kColumn{
    Rect{0, 0, 100, 100},    // 0 frame
    Rect{10, 10, 90, 30},    // 1 growing box
    Rect{10, 32, 60, 38},    // 2 label under it
    Rect{10, 40, 90, 60},    // 3 growing box
    Rect{10, 70, 90, 80},    // 4 button
    Rect{0, 110, 100, 120},  // 5 below the frame
    Rect{70, 32, 90, 38},    // 6 beside the label
};

TEST(ColumnLayout, NoExtraHeightKeepsTheNaturalPlaces) {
    EXPECT_EQ(StretchColumn(kColumn, {1, 3}, 0), kColumn);
    EXPECT_EQ(StretchColumn(kColumn, {1, 3}, -40), kColumn);
}

TEST(ColumnLayout, GrowingBoxesShareTheExtraHeight) {
    const std::vector<Rect> placed = StretchColumn(kColumn, {1, 3}, 11);
    const std::vector<Rect> expected{
        Rect{0, 0, 100, 111},    // the frame holds both boxes: grows by both
        Rect{10, 10, 90, 36},    // the first box takes 5 and the remainder
        Rect{10, 38, 60, 44},    // below the first box
        Rect{10, 46, 90, 71},    // moved by the first, grown by 5
        Rect{10, 81, 90, 91},    // below both
        Rect{0, 121, 100, 131},  // below both
        Rect{70, 38, 90, 44},
    };
    EXPECT_EQ(placed, expected);
}

}  // namespace
}  // namespace vantrel

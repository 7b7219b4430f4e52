#include "core/dialog/ScreenFit.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ScreenFit, FitWindowIntoKeepsTheFrameInsideTheArea) {
    const FrameMargins frame{1, 30, 1, 1};
    const Rect area{0, 0, 700, 450};  // 1400 x 900 at scale factor 2
    const struct {
        Rect client;
        Rect placed;
    } cases[] = {
        {Rect{0, 0, 1257, 742}, Rect{1, 30, 699, 449}},       // too large: the whole area
        {Rect{20, 40, 620, 340}, Rect{20, 40, 620, 340}},     // inside already: unchanged
        {Rect{300, 300, 900, 600}, Rect{99, 149, 699, 449}},  // moved in as far as needed
        {Rect{-50, -50, 550, 250}, Rect{1, 30, 601, 330}},    // off the top left
        {Rect{10, 40, 110, 90}, Rect{10, 40, 510, 280}},      // smaller than the minimum: grown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitWindowInto(c.client, frame, area, 500, 240), c.placed)
            << c.client.left << "," << c.client.top << " " << c.client.Width() << "x" << c.client.Height();
    }
    // An area smaller than the minimum: the minimum, its title bar in reach at the top left.
    EXPECT_EQ(FitWindowInto(Rect{0, 0, 800, 600}, frame, Rect{0, 0, 400, 200}, 500, 240),
              (Rect{1, 30, 501, 270}));
    // An area that does not start at the origin (a second screen, a panel on the left).
    EXPECT_EQ(FitWindowInto(Rect{0, 0, 300, 300}, frame, Rect{1400, 40, 2100, 490}, 200, 200),
              (Rect{1401, 70, 1701, 370}));
}

}  // namespace
}  // namespace vantrel

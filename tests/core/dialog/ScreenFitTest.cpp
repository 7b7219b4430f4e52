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

TEST(ScreenFit, ARememberedWindowComesBackOnlyWhereItStillFits) {
    const FrameMargins frame{1, 30, 1, 1};
    const Rect area{0, 0, 1400, 900};
    const struct {
        Rect remembered;
        bool restored;
    } cases[] = {
        {Rect{100, 100, 900, 660}, true},     // as it was left
        {Rect{1, 30, 1399, 899}, true},       // the whole area, frame included
        {Rect{0, 30, 800, 590}, false},       // its frame's left edge off the screen
        {Rect{700, 400, 1500, 960}, false},   // left on a larger screen
        {Rect{100, 100, 400, 300}, false},    // smaller than the window may be now
        {Rect{2000, 100, 2800, 660}, false},  // on a second screen that is gone
    };
    for (const auto& c : cases) {
        const std::optional<Rect> restored = RestoredWindow(c.remembered, frame, area, 500, 240);
        EXPECT_EQ(restored.has_value(), c.restored) << c.remembered.left << "," << c.remembered.top;
        if (restored) {
            EXPECT_EQ(*restored, c.remembered);
        }
    }
}

}  // namespace
}  // namespace vantrel

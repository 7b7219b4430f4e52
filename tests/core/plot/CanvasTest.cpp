/*
 * Tests Canvas drawing pixel by pixel. The exact pictures come from Ascii, which shows white as
 * '.' and any other colour as '#'. Lines are checked with solid and dotted pens, under clipping
 * and an origin, and with coordinates near the int limits. Ellipses are checked both by exact
 * small pictures and by structural properties over many sizes: symmetry, 8-connectedness, and
 * touching each side. The remaining tests cover colour packing, pen selection, FillRect,
 * DrawFocusRect inversion and the clip rectangle's state.
 */
#include "core/plot/Canvas.h"

#include "AsciiCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>

namespace vantrel {
namespace {

using test::Ascii;
using Rows = std::vector<std::string>;

// Draws one stroke with a black pen of the given style onto a fresh canvas. A zero-length stroke
// draws nothing, which shows the canvas starts white.
Canvas Stroke(int w, int h, int x0, int y0, int x1, int y1, PenStyle style = PenStyle::Solid) {
    Canvas c(w, h);
    c.SelectPen(Pen{style, RGB(0, 0, 0)});
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
    return c;
}

// RGB packs red into the low byte. A raw pixel is 0xFF alpha followed by red, green, blue from
// high to low. RawPixel reads 0 outside the image.
TEST(CanvasColour, ColourrefAndPixelFormat) {
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(PixelFromColour(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(ColourFromPixel(0xFF123456u), RGB(0x12, 0x34, 0x56));
    Canvas c(2, 1, RGB(255, 0, 0));
    EXPECT_EQ(c.RawPixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(c.RawPixel(2, 0), 0u);  // outside
}

// The expected picture also sizes the canvas: its row count is the height, and its first row's
// length is the width.
struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    Rows expected;
};

// The end pixel of every stroke is left out; ties go to the lower coordinate.
TEST(CanvasLine, RasterisedPixelByPixel) {
    // Example, "shallow with ties backwards" from (4, 2) to (0, 0). Pixel (4, 2) is drawn; x = 3
    // gives y = 1.5, a tie that goes to 1; x = 2 gives 1; x = 1 gives 0.5, a tie that goes to 0;
    // the end (0, 0) is left out. "Steep" rounds x = 2y / 5 to nearest: y = 2 gives 0.8, drawn at
    // x = 1.
    const LineCase cases[] = {
        {"horizontal", 1, 1, 5, 1, {"......", ".####.", "......"}},
        {"horizontal leftwards", 5, 1, 1, 1, {"......", "..####", "......"}},
        {"vertical", 1, 0, 1, 3, {".#.", ".#.", ".#.", "..."}},
        {"vertical upwards", 1, 3, 1, 0, {"...", ".#.", ".#.", ".#."}},
        {"steep", 0, 0, 2, 5, {"#..", "#..", ".#.", ".#.", "..#", "..."}},
        {"shallow with ties", 0, 0, 4, 2, {"##...", "..##.", "....."}},
        {"shallow with ties backwards", 4, 2, 0, 0, {".#...", "..##.", "....#"}},
        {"diagonal", 0, 0, 3, 3, {"#...", ".#..", "..#.", "...."}},
        {"single step", 2, 1, 3, 1, {"....", "..#."}},
        {"zero length", 1, 1, 1, 1, {"...", "...", "..."}},
    };
    for (const LineCase& lc : cases) {
        const int h = static_cast<int>(lc.expected.size()), w = static_cast<int>(lc.expected[0].size());
        EXPECT_EQ(Ascii(Stroke(w, h, lc.x0, lc.y0, lc.x1, lc.y1)), lc.expected) << lc.name;
    }
}

// The second LineTo starts at the current position left by the first. So (3, 0), which the first
// stroke omits, is drawn as the second stroke's start.
TEST(CanvasLine, CurrentPositionMovesToTheEnd) {
    Canvas c(6, 3);
    c.MoveTo(0, 0);
    c.LineTo(3, 0);
    c.LineTo(3, 2);  // (3, 0) drawn by the second stroke
    int x, y;
    c.CurrentPosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 2));
    EXPECT_EQ(Ascii(c), (Rows{"####..", "...#..", "......"}));
}

// Dots fall on the 1st, 3rd, 5th... pixels of the line. Forwards that is x = 0, 2, ..., 8;
// backwards from 9 it is x = 9, 7, ..., 1.
TEST(CanvasLine, DottedPatternStartsOnAtEachLine) {
    EXPECT_EQ(Ascii(Stroke(10, 1, 0, 0, 9, 0, PenStyle::Dot)), (Rows{"#.#.#.#.#."}));
    EXPECT_EQ(Ascii(Stroke(10, 1, 9, 0, 0, 0, PenStyle::Dot)), (Rows{".#.#.#.#.#"}));
    // The pattern counts from the line's start, not from the clip edge.
    Canvas c(10, 1);
    c.SelectPen(Pen{PenStyle::Dot, RGB(0, 0, 0)});
    // With the clip starting at x = 3, the dots land at 4, 6 and 8. If the pattern restarted at
    // the clip edge, they would land at 3, 5, 7 and 9.
    c.SetClipRect(Rect{3, 0, 10, 1});
    c.MoveTo(0, 0);
    c.LineTo(9, 0);
    EXPECT_EQ(Ascii(c), (Rows{"....#.#.#."}));
}

// Endpoints in -15..25 mostly lie off the 12x10 image. Odd iterations use the dotted pen, so the
// pattern's phase after clipping is compared too.
TEST(CanvasLine, ClippedLineIsTheFullLineMasked) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-15, 25);
    const Rect clip{3, 2, 9, 7};
    for (int k = 0; k < 2000; ++k) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const PenStyle style = k % 2 ? PenStyle::Dot : PenStyle::Solid;
        Canvas full(12, 10), clipped(12, 10);
        for (Canvas* c : {&full, &clipped}) {
            c->SetOrigin(5, 5);  // coordinates shifted; the clip is given in the same coordinates
            c->SelectPen(Pen{style, RGB(0, 0, 0)});
        }
        // Shifting the clip by -5 cancels the origin of (5, 5), so in image pixels the clip is
        // exactly clip.
        clipped.SetClipRect(Rect{clip.left - 5, clip.top - 5, clip.right - 5, clip.bottom - 5});
        for (Canvas* c : {&full, &clipped}) {
            c->MoveTo(x0, y0);
            c->LineTo(x1, y1);
        }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                // Inside the clip, the clipped canvas must match the unclipped one; outside it,
                // the canvas must stay white.
                const COLORREF want = clip.Contains(x, y) ? full.GetPixel(x, y) : RGB(255, 255, 255);
                ASSERT_EQ(clipped.GetPixel(x, y), want)
                    << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") at " << x << "," << y;
            }
    }
}

// Strokes between coordinates near the int limits are clipped arithmetically: exact, and fast.
TEST(CanvasLine, HugeCoordinates) {
    // A full-width int-range stroke on row 5 covers all 8 columns and nothing else.
    Canvas row = Stroke(8, 8, INT_MIN, 5, INT_MAX, 5);
    for (int x = 0; x < 8; ++x) EXPECT_NE(row.GetPixel(x, 5), RGB(255, 255, 255));
    EXPECT_EQ(test::CountNonWhite(row, Rect{0, 0, 8, 8}), 8);

    // Slope 1/2 through the origin: y = x / 2, odd x a tie that goes to the lower y.
    Canvas half = Stroke(10, 6, -2000000000, -1000000000, 2000000000, 1000000000);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(half.GetPixel(x, y) != RGB(255, 255, 255), y == (x >= 0 ? x / 2 : 0)) << x << "," << y;

    // x steps from 1 to 2 just above y = 0: there i / n = 2^31 / (2^32 - 1) is past one half.
    Canvas steep = Stroke(4, 4, 1, INT_MIN, 2, INT_MAX);
    EXPECT_EQ(Ascii(steep), (Rows{"..#.", "..#.", "..#.", "..#."}));
    Canvas before = Stroke(4, 4, 1, INT_MIN + 1, 2, INT_MAX);  // one shorter: y = 0 is a tie, low x
    EXPECT_EQ(Ascii(before), (Rows{".#..", "..#.", "..#.", "..#."}));
}

// The default pen is solid black. SelectPen hands back the pen it replaces, so selecting old again
// restores solid black, as the pixel at (1, 1) shows.
TEST(CanvasPen, SelectReturnsThePreviousPen) {
    Canvas c(3, 3);
    EXPECT_EQ(c.CurrentPen(), (Pen{PenStyle::Solid, RGB(0, 0, 0)}));
    const Pen red{PenStyle::Dot, RGB(255, 0, 0)};
    const Pen old = c.SelectPen(red);
    EXPECT_EQ(old, (Pen{PenStyle::Solid, RGB(0, 0, 0)}));
    EXPECT_EQ(c.SelectPen(old), red);
    c.MoveTo(0, 1);
    c.LineTo(3, 1);
    EXPECT_EQ(c.GetPixel(1, 1), RGB(0, 0, 0));
}

// A depth-first flood fill over the eight neighbours, started from the smallest pixel. It is true
// only when every pixel in on is reached. An empty set gives false, so a blank picture fails.
bool IsOneEightConnectedSet(const std::set<std::pair<int, int>>& on) {
    if (on.empty()) return false;
    std::set<std::pair<int, int>> seen{*on.begin()};
    std::vector<std::pair<int, int>> todo{*on.begin()};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (on.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    return seen.size() == on.size();
}

// A box of side 2s at (1, 1), on a canvas with a one-pixel margin. For s = 0 the box is empty and
// nothing is drawn. For s = 1 all four pixels of the 2x2 box are lit.
TEST(CanvasEllipse, CirclesOfSizeZeroToThree) {
    const std::vector<Rows> expected = {
        {"..", ".."},
        {"....", ".##.", ".##.", "...."},
        {"......", "..##..", ".#..#.", ".#..#.", "..##..", "......"},
        {"........", "...##...", "..#..#..", ".#....#.", ".#....#.", "..#..#..", "...##...", "........"},
    };
    for (int s = 0; s < 4; ++s) {
        Canvas c(2 * s + 2, 2 * s + 2);
        c.Ellipse(Rect{1, 1, 1 + 2 * s, 1 + 2 * s});
        EXPECT_EQ(Ascii(c), expected[static_cast<std::size_t>(s)]) << "size " << s;
    }
}

// For every size: inside the half-open box, touching all four sides, symmetric both ways and
// under transposition, one 8-connected ring with an empty middle.
TEST(CanvasEllipse, CirclesOfSizeFourToNineAreClosedSymmetricRings) {
    // Pixels are stored relative to the box corner. Each lit (x, y) must have its horizontal
    // mirror, its vertical mirror and its transpose lit too.
    for (int s = 1; s <= 9; ++s) {
        const int n = 2 * s;
        Canvas c(n + 4, n + 4);
        c.Ellipse(Rect{2, 2, 2 + n, 2 + n});
        std::set<std::pair<int, int>> on;
        for (int y = 0; y < n + 4; ++y)
            for (int x = 0; x < n + 4; ++x)
                if (c.GetPixel(x, y) != RGB(255, 255, 255)) on.insert({x - 2, y - 2});
        int minX = n, maxX = -1, minY = n, maxY = -1;
        for (auto [x, y] : on) {
            ASSERT_TRUE(x >= 0 && x < n && y >= 0 && y < n) << "size " << s;
            EXPECT_TRUE(on.count({n - 1 - x, y}) && on.count({x, n - 1 - y}) && on.count({y, x}))
                << "size " << s;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
        // The extremes 0 and n - 1 show that the outline reaches each side, and that the right and
        // bottom edges of the box are exclusive.
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(maxX, n - 1);
        EXPECT_EQ(minY, 0);
        EXPECT_EQ(maxY, n - 1);
        EXPECT_TRUE(IsOneEightConnectedSet(on)) << "size " << s;
        // The centre must be empty only from size 2 up, since at size 1 the whole 2x2 box is the
        // ring.
        if (s >= 2) {
            EXPECT_FALSE(on.count({s, s})) << "size " << s;
        }
    }
}

// One 8-connected outline for every box shape, reaching all four sides.
TEST(CanvasEllipse, EllipsesAreConnectedOutlines) {
    for (int w = 2; w <= 24; ++w)
        for (int h = 2; h <= 24; ++h) {
            Canvas c(w + 2, h + 2);
            c.Ellipse(Rect{1, 1, 1 + w, 1 + h});
            std::set<std::pair<int, int>> on;
            for (int y = 0; y < h + 2; ++y)
                for (int x = 0; x < w + 2; ++x)
                    if (c.GetPixel(x, y) != RGB(255, 255, 255)) on.insert({x, y});
            ASSERT_TRUE(IsOneEightConnectedSet(on)) << w << "x" << h;
            // Each one-pixel strip along the four inner edges of the box must hold a lit pixel.
            ASSERT_EQ(test::CountNonWhite(c, Rect{1, 1, 2, h + 1}) > 0 &&
                          test::CountNonWhite(c, Rect{w, 1, w + 1, h + 1}) > 0 &&
                          test::CountNonWhite(c, Rect{1, 1, w + 1, 2}) > 0 &&
                          test::CountNonWhite(c, Rect{1, h, w + 1, h + 1}) > 0,
                      true)
                << w << "x" << h;
            // Equal counts over the canvas and over the box mean that nothing is drawn outside the
            // box.
            ASSERT_EQ(test::CountNonWhite(c, Rect{0, 0, w + 2, h + 2}),
                      test::CountNonWhite(c, Rect{1, 1, w + 1, h + 1}));
        }
}

// A box one pixel high becomes a single row, and an inverted box {3, 3, 1, 1} draws nothing.
TEST(CanvasEllipse, FlatAndDegenerateBoxes) {
    Canvas flat(12, 5);
    flat.Ellipse(Rect{1, 1, 11, 4});
    EXPECT_EQ(Ascii(flat),
              (Rows{"............", "..########..", ".#........#.", "..########..", "............"}));
    Canvas line(5, 3);
    line.Ellipse(Rect{1, 1, 4, 2});
    EXPECT_EQ(Ascii(line), (Rows{".....", ".###.", "....."}));
    Canvas none(5, 5);
    none.Ellipse(Rect{3, 3, 1, 1});
    EXPECT_EQ(test::CountNonWhite(none, Rect{0, 0, 5, 5}), 0);
}

// Rect{1, 1, 6, 3} clipped to x < 4 fills columns 1..3 of rows 1..2. The int-range rect then fills
// the whole 4x4 clip, 16 pixels, and nothing beyond it.
TEST(CanvasFill, FillRectIsHalfOpenAndClipped) {
    Canvas c(6, 4);
    c.SetClipRect(Rect{0, 0, 4, 4});
    c.FillRect(Rect{1, 1, 6, 3}, RGB(0, 0, 255));
    EXPECT_EQ(Ascii(c), (Rows{"......", ".###..", ".###..", "......"}));
    EXPECT_EQ(c.GetPixel(1, 1), RGB(0, 0, 255));
    c.FillRect(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, RGB(0, 0, 0));
    EXPECT_EQ(test::CountNonWhite(c, Rect{0, 0, 6, 4}), 16);
}

// Every other pixel of the outline is inverted. A second identical call inverts them back, so only
// the pixel changed in between keeps a visible result: its own colour inverted.
TEST(CanvasFocusRect, InvertsEveryOtherOutlinePixelAndUndoes) {
    Canvas c(7, 5);
    c.FillRect(Rect{0, 0, 7, 5}, RGB(255, 255, 255));
    c.DrawFocusRect(Rect{1, 1, 6, 5});
    EXPECT_EQ(Ascii(c), (Rows{".......", ".#.#.#.", ".......", ".#...#.", "..#.#.."}));
    EXPECT_EQ(c.GetPixel(1, 1), RGB(0, 0, 0));  // white inverted is black
    c.SetPixel(3, 1, RGB(0x10, 0x20, 0x30));
    c.DrawFocusRect(Rect{1, 1, 6, 5});
    EXPECT_EQ(c.GetPixel(3, 1), RGB(0xEF, 0xDF, 0xCF));  // the new colour inverted; the rest undone
    c.SetPixel(3, 1, RGB(255, 255, 255));
    EXPECT_EQ(test::CountNonWhite(c, Rect{0, 0, 7, 5}), 0);
}

// With the origin at (1, 1), logical (-1, -1) is image (0, 0) and falls outside the clip. Logical
// (2, 2) is image (3, 3), the one pixel inside. Logical (3, 3) is image (4, 4), just past the
// clip. The huge ellipse's outline and the line on logical y = 5 (image 6) miss the clip entirely.
TEST(CanvasClip, EveryCallStaysInsideTheClipAndOrigin) {
    Canvas c(8, 8);
    c.SetOrigin(1, 1);
    c.SetClipRect(Rect{0, 0, 3, 3});  // image pixels 1..3
    EXPECT_EQ(c.ClipRect(), (Rect{1, 1, 4, 4}));
    c.SetPixel(-1, -1, RGB(0, 0, 0));
    c.SetPixel(2, 2, RGB(0, 0, 0));
    c.SetPixel(3, 3, RGB(0, 0, 0));
    c.Ellipse(Rect{-5, -5, 20, 20});
    c.MoveTo(-3, 5);
    c.LineTo(20, 5);
    EXPECT_EQ(test::CountNonWhite(c, Rect{0, 0, 8, 8}), 1);
    EXPECT_NE(c.GetPixel(3, 3), RGB(255, 255, 255));
    // Logical {2, 2, 10, 10} is image {3, 3, 11, 11}. Intersected with {1, 1, 4, 4}, that gives
    // {3, 3, 4, 4}.
    c.IntersectClipRect(Rect{2, 2, 10, 10});
    EXPECT_EQ(c.ClipRect(), (Rect{3, 3, 4, 4}));
    c.ResetClip();
    EXPECT_EQ(c.ClipRect(), (Rect{0, 0, 8, 8}));
}

}  // namespace
}  // namespace vantrel

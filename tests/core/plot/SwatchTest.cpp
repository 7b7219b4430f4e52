/*
 * Tests the owner-drawn colour swatch and its colour table. SwatchFrameStyle turns an ODS state
 * into a frame style number. Draw paints a SwatchFace onto a canvas and reads it back as one
 * string per row, so whole frames compare as text. The face takes its 3D edge colours from a
 * SystemColours set in which every role has its own value, so each edge can be told apart by
 * colour. Other tests check that SetColours stores the colours and calls the RepaintFace hook
 * once, and that ChosenColour maps a clicked index to a colour, or to nothing outside the table.
 */
#include "core/plot/ColourTable.h"
#include "core/plot/SwatchFace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// RGB packs as 0x00BBGGRR, so this face is pure blue, 0xFF0000. It differs from every system
// colour and from the grey background, so 'F' marks face pixels only.
constexpr COLORREF kFace = RGB(0, 0, 255);

// Each role gets its own value, so the frame's highlight, light, shadow and dark-shadow edges map
// to distinct letters in Draw.
SystemColours Sys() {
    SystemColours s;
    s.btnText = RGB(1, 1, 1);
    s.btnFace = RGB(2, 2, 2);
    s.light3d = RGB(3, 3, 3);
    s.btnHighlight = RGB(4, 4, 4);
    s.btnShadow = RGB(5, 5, 5);
    s.darkShadow3d = RGB(6, 6, 6);
    return s;
}

// One character per pixel: F face, K black, H highlight, L light, S shadow, D dark shadow,
// ! anything else (an inverted focus dot).
std::vector<std::string> Draw(unsigned state, int w = 20, int h = 12) {
    SwatchFace face(Sys());
    face.SetColours(0, kFace, RGB(2, 2, 2));
    // The background is mid grey, which reads as '!', so a pixel the face fails to cover would
    // show in the expected strings.
    Canvas c(w, h, RGB(200, 200, 200));
    face.DrawItem(c, Rect{0, 0, w, h}, state);
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const COLORREF p = c.GetPixel(x, y);
            row += p == kFace          ? 'F'
                   : p == 0            ? 'K'
                   : p == RGB(4, 4, 4) ? 'H'
                   : p == RGB(3, 3, 3) ? 'L'
                   : p == RGB(5, 5, 5) ? 'S'
                   : p == RGB(6, 6, 6) ? 'D'
                                       : '!';
        }
        rows.push_back(row);
    }
    return rows;
}

// Focus and default both give style 6, and selected overrides both: it still gives 1 when focus
// and default are also set.
TEST(SwatchFrame, StyleForState) {
    EXPECT_EQ(SwatchFrameStyle(0), 2);
    EXPECT_EQ(SwatchFrameStyle(ODS_FOCUS), 6);
    EXPECT_EQ(SwatchFrameStyle(ODS_DEFAULT), 6);
    EXPECT_EQ(SwatchFrameStyle(ODS_SELECTED), 1);
    EXPECT_EQ(SwatchFrameStyle(ODS_SELECTED | ODS_FOCUS | ODS_DEFAULT), 1);
}

TEST(SwatchFrame, NormalIsRaisedAroundTheFace) {
    const std::vector<std::string> want = {
        "HHHHHHHHHHHHHHHHHHHD", "HLLLLLLLLLLLLLLLLLSD", "HLFFFFFFFFFFFFFFFFSD", "HLFFFFFFFFFFFFFFFFSD",
        "HLFFFFFFFFFFFFFFFFSD", "HLFFFFFFFFFFFFFFFFSD", "HLFFFFFFFFFFFFFFFFSD", "HLFFFFFFFFFFFFFFFFSD",
        "HLFFFFFFFFFFFFFFFFSD", "HLFFFFFFFFFFFFFFFFSD", "HSSSSSSSSSSSSSSSSSSD", "DDDDDDDDDDDDDDDDDDDD",
    };
    EXPECT_EQ(Draw(0), want);
    // Default alone also draws the black outer row, like the focus ring.
    EXPECT_EQ(Draw(ODS_DEFAULT)[0], "KKKKKKKKKKKKKKKKKKKK");
}

TEST(SwatchFrame, FocusedHasABlackRingAndADottedRectangle) {
    const std::vector<std::string> want = {
        "KKKKKKKKKKKKKKKKKKKK", "KHHHHHHHHHHHHHHHHHDK", "KHLLLLLLLLLLLLLLLSDK", "KHLFFFFFFFFFFFFFFSDK",
        "KHLF!F!F!F!F!F!FFSDK", "KHLFFFFFFFFFFFF!FSDK", "KHLF!FFFFFFFFFFFFSDK", "KHLFF!F!F!F!F!F!FSDK",
        "KHLFFFFFFFFFFFFFFSDK", "KHSSSSSSSSSSSSSSSSDK", "KDDDDDDDDDDDDDDDDDDK", "KKKKKKKKKKKKKKKKKKKK",
    };
    // The black ring takes the outer pixel on every side, so the raised edges move one pixel
    // inward. The dotted rectangle marks every other pixel, and each one reads '!'.
    EXPECT_EQ(Draw(ODS_FOCUS), want);
}

TEST(SwatchFrame, PressedIsFlatAndDarkEvenWithFocus) {
    const std::vector<std::string> pressed = Draw(ODS_SELECTED);
    EXPECT_EQ(pressed[0], "DDDDDDDDDDDDDDDDDDDD");
    EXPECT_EQ(pressed[1], "DSSSSSSSSSSSSSSSSSSD");
    EXPECT_EQ(pressed[5], "DSFFFFFFFFFFFFFFFFSD");
    EXPECT_EQ(pressed[11], "DDDDDDDDDDDDDDDDDDDD");
    const std::vector<std::string> both = Draw(ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(both[0], pressed[0]);
    EXPECT_EQ(both[4], "DSFF!F!F!F!F!F!FFFSD");  // no black ring; the focus dots still show
}

// Counts RepaintFace calls instead of repainting, so SetColours can be checked without a window.
struct RepaintCounter : SwatchFace {
    int repaints = 0;
    void RepaintFace() override { ++repaints; }
};

TEST(SwatchFace, SetColoursStoresAndRepaints) {
    RepaintCounter f;
    f.SetColours(0, 0xFF0000, RGB(240, 240, 240));
    EXPECT_EQ(f.repaints, 1);
    EXPECT_EQ(f.m_crFace, 0xFF0000u);
    EXPECT_EQ(f.m_crText, 0u);
    // When built from system colours, face and disabled both take btnFace, and the dark shadow
    // takes darkShadow3d.
    SwatchFace fromSystem(Sys());
    EXPECT_EQ(fromSystem.m_crFace, RGB(2, 2, 2));
    EXPECT_EQ(fromSystem.m_crDisabled, RGB(2, 2, 2));
    EXPECT_EQ(fromSystem.m_crDarkShadow, RGB(6, 6, 6));
}

TEST(ColourTable, ClickChoosesItsColour) {
    EXPECT_EQ(ChosenColour(10, kInitialCustomColour), std::optional<COLORREF>(0xFF0000));  // pure blue
    EXPECT_EQ(ChosenColour(8, kInitialCustomColour), std::optional<COLORREF>(0x0000FF));   // pure red
    EXPECT_EQ(ChosenColour(0, 0), std::optional<COLORREF>(0));
    EXPECT_EQ(ChosenColour(14, 0), std::optional<COLORREF>(0xFFFFFF));
    EXPECT_EQ(ChosenColour(kCustomSwatch, kInitialCustomColour), std::optional<COLORREF>(0x4080FF));
    EXPECT_EQ(ChosenColour(kCustomSwatch, RGB(1, 2, 3)), std::optional<COLORREF>(RGB(1, 2, 3)));
    // A negative index, 16 (one past the table) and large indices give an empty optional.
    for (int index : {-1, 16, 1190, 1222}) EXPECT_FALSE(ChosenColour(index, 0).has_value()) << index;
    EXPECT_EQ(kInitialCustomColour, RGB(255, 128, 64));
    EXPECT_EQ(kSwatchColours[11], RGB(255, 255, 0));  // yellow
}

}  // namespace
}  // namespace vantrel

// The colour chooser: its sixteen swatches, choosing by a click, the custom colour made with "New",
// and every way of leaving without a colour.
#include <gtest/gtest.h>

#include <QTimer>

#include "support/ScriptedPlatform.h"
#include "support/WindowTestSupport.h"
#include "ui/colour/ChooseColour.h"
#include "ui/colour/ChooseColourTemplate.h"

namespace {

// Unpacks a COLORREF laid out as 0x00BBGGRR: the low byte is red, the next green, the third blue,
// and the top byte is dropped. For example, 0x4080FF gives red 0xFF, green 0x80 and blue 0x40.
QColor Colour(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Face colour in the middle of a swatch as painted.
QColor PaintedFace(CClrButton* swatch) {
    // grab() renders the swatch into a pixmap, so this checks what the paint code drew rather than
    // the m_crFace field; the centre pixel keeps clear of the border.
    const QImage image = swatch->grab().toImage();
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
}

// m_platform is declared before m_chooser, so the scripted platform is constructed and installed
// before the chooser exists and is destroyed only after it.
class ChooserTest : public ::testing::Test {
  protected:
    // Create builds the controls before the window is shown. Waiting for activation lets key
    // presses reach the focused control.
    void Open() {
        m_chooser.Create();
        ASSERT_TRUE(ShowActive(&m_chooser));
    }

    // Settle runs whatever the click posts, so the chooser has closed (or not) before the test
    // reads its result.
    void Click(int id) {
        QWidget* control = m_chooser.GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        QTest::mouseClick(control, Qt::LeftButton);
        Settle();
    }

    CScriptedPlatform m_platform;
    CChooseColour m_chooser;
};

struct SwatchCase {
    int id;
    COLORREF colour;  // 0x00BBGGRR
};

void PrintTo(const SwatchCase& c, std::ostream* os) { *os << c.id; }

class ChooserSwatchTest : public ChooserTest, public ::testing::WithParamInterface<SwatchCase> {};

// Each swatch must be the control registered under its id, hold its colour in m_crFace and paint
// that colour. A single click then closes the chooser with IDOK and that colour.
TEST_P(ChooserSwatchTest, SwatchShowsItsColourAndAClickChoosesIt) {
    const SwatchCase& c = GetParam();
    Open();
    CClrButton* swatch = m_chooser.Swatch(c.id);
    ASSERT_NE(swatch, nullptr);
    ASSERT_EQ(m_chooser.GetDlgItem(c.id), swatch);
    EXPECT_EQ(swatch->m_crFace, c.colour);
    EXPECT_EQ(PaintedFace(swatch), Colour(c.colour));
    Click(c.id);
    EXPECT_EQ(m_chooser.result(), IDOK);
    EXPECT_EQ(m_chooser.m_crChosen, c.colour);
    EXPECT_FALSE(m_chooser.isVisible());
}

// Ids 1190 to 1204 hold the fifteen fixed colours and 1222 the custom one, which starts at
// 0x4080FF. The name generator names each test by its id, for example 1200.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooserSwatchTest,
    ::testing::Values(SwatchCase{1190, 0x000000}, SwatchCase{1191, 0x000080}, SwatchCase{1192, 0x008000},
                      SwatchCase{1193, 0x800000}, SwatchCase{1194, 0x008080}, SwatchCase{1195, 0x808000},
                      SwatchCase{1196, 0x800080}, SwatchCase{1197, 0x808080}, SwatchCase{1198, 0x0000FF},
                      SwatchCase{1199, 0x00FF00}, SwatchCase{1200, 0xFF0000}, SwatchCase{1201, 0x00FFFF},
                      SwatchCase{1202, 0xFFFF00}, SwatchCase{1203, 0xFF00FF}, SwatchCase{1204, 0xFFFFFF},
                      SwatchCase{1222, 0x4080FF}),
    [](const ::testing::TestParamInfo<SwatchCase>& info) { return std::to_string(info.param.id); });

// Controls next to the swatches' ids, Cancel and New are no swatch: a click there chooses nothing.
TEST_F(ChooserTest, OnlySwatchIdsMapToSwatches) {
    Open();
    // These are the ids just outside each run: 1189 below and 1205 above the fixed swatches, and
    // 1221 below the custom one. Together with the two buttons, all of them give -1.
    for (int id : {IDCANCEL, 1189, 1205, 1221, IDC_NEW_COLOUR}) {
        EXPECT_EQ(SwatchIndex(id), -1) << id;
        EXPECT_EQ(m_chooser.Swatch(id), nullptr) << id;
    }
    // SwatchIndex numbers 1190..1204 as 0..14, then jumps to 15 for 1222.
    EXPECT_EQ(SwatchIndex(1190), 0);
    EXPECT_EQ(SwatchIndex(1204), 14);
    EXPECT_EQ(SwatchIndex(1222), 15);
}

TEST_F(ChooserTest, DoModalReturnsOkWithTheClickedColour) {
    // DoModal runs its own event loop, and the zero-delay timer fires inside it, so the click
    // lands while the modal chooser is up.
    QTimer::singleShot(0, &m_chooser, [this] { Click(1200); });
    EXPECT_EQ(m_chooser.DoModal(), IDOK);
    EXPECT_EQ(m_chooser.m_crChosen, 0xFF0000u);
}

// "New" opens the system dialog at the colour being changed; the colour picked there is chosen at
// once and becomes the custom colour, which the caller hands to the next chooser.
TEST_F(ChooserTest, NewStartsAtTheCurrentColourAndChoosesThePickedOneAtOnce) {
    // This is set before Open so the chooser is created with it; the colour dialog is expected to
    // open at exactly this value.
    m_chooser.m_crCurrent = 0xFF0000;
    Open();
    m_platform.colourAnswers.push_back(0x123456);
    // The click consumes the one scripted answer, 0x123456.
    Click(1668);
    EXPECT_EQ(m_platform.colourQuestions, std::vector<COLORREF>{0xFF0000});
    EXPECT_FALSE(m_chooser.isVisible());
    EXPECT_EQ(m_chooser.result(), IDOK);
    EXPECT_EQ(m_chooser.m_crChosen, 0x123456u);
    EXPECT_EQ(m_chooser.m_crCustom, 0x123456u);

    // A fresh chooser given the custom colour shows it on swatch 1222, and clicking that swatch
    // returns it.
    CChooseColour again;
    again.m_crCustom = m_chooser.m_crCustom;
    again.Create();
    EXPECT_EQ(again.Swatch(1222)->m_crFace, 0x123456u);
    EXPECT_EQ(PaintedFace(again.Swatch(1222)), Colour(0x123456));
    QTimer::singleShot(0, &again, [&again] { QTest::mouseClick(again.Swatch(1222), Qt::LeftButton); });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(again.m_crChosen, 0x123456u);
}

TEST_F(ChooserTest, CancelledNewChangesNothing) {
    Open();
    Click(1668);  // the scripted colour dialog has no answer: cancelled
    EXPECT_TRUE(m_chooser.isVisible());
    // The custom colour keeps its starting value and the swatch still paints it.
    EXPECT_EQ(m_chooser.m_crCustom, 0x4080FFu);
    EXPECT_EQ(PaintedFace(m_chooser.Swatch(1222)), Colour(0x4080FF));
}

// Every way out without a click on a swatch ends with Cancel.
struct CancelCase {
    const char* name;
    void (*leave)(CChooseColour& chooser);
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class ChooserCancelTest : public ChooserTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ChooserCancelTest, EndsWithCancel) {
    Open();
    // The sentinel proves that no way out writes m_crChosen.
    const COLORREF sentinel = 0xABCDEF;
    m_chooser.m_crChosen = sentinel;
    GetParam().leave(m_chooser);
    // Closing and key presses post their work; Settle runs it before result() is read.
    Settle();
    EXPECT_EQ(m_chooser.result(), IDCANCEL);
    EXPECT_FALSE(m_chooser.isVisible());
    EXPECT_EQ(m_chooser.m_crChosen, sentinel);
}

void PressOn(CChooseColour& chooser, int id, Qt::Key key) {
    // Focus goes first so the key event sent to the window reaches this control.
    chooser.GetDlgItem(id)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(chooser.windowHandle(), key);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChooserCancelTest,
    ::testing::Values(
        CancelCase{"CancelButton",
                   [](CChooseColour& c) { QTest::mouseClick(c.GetDlgItem(IDCANCEL), Qt::LeftButton); }},
        CancelCase{"Escape", [](CChooseColour& c) { PressOn(c, 1200, Qt::Key_Escape); }},
        CancelCase{"CloseBox", [](CChooseColour& c) { c.close(); }},
        // No OK button: Enter on a swatch does not choose it.
        CancelCase{"EnterOnSwatch", [](CChooseColour& c) { PressOn(c, 1200, Qt::Key_Return); }},
        CancelCase{"KeypadEnterOnSwatch", [](CChooseColour& c) { PressOn(c, 1222, Qt::Key_Enter); }},
        CancelCase{"EnterOnCancel", [](CChooseColour& c) { PressOn(c, IDCANCEL, Qt::Key_Return); }}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, EnterOnNewOpensTheColourDialog) {
    Open();
    m_platform.colourAnswers.push_back(0x010203);
    PressOn(m_chooser, 1668, Qt::Key_Return);
    Settle();
    EXPECT_EQ(m_chooser.result(), IDOK);
    EXPECT_EQ(m_chooser.m_crChosen, 0x010203u);
}

// Space presses the focused swatch as a click would. Id 1198 holds 0x0000FF, which is pure red in
// this layout.
TEST_F(ChooserTest, SpaceOnAFocusedSwatchChoosesIt) {
    Open();
    PressOn(m_chooser, 1198, Qt::Key_Space);
    Settle();
    EXPECT_EQ(m_chooser.result(), IDOK);
    EXPECT_EQ(m_chooser.m_crChosen, 0x0000FFu);
}

}  // namespace

// The colour swatch button: its face and 3-D frame for each state, in the palette's system colours.
#include <gtest/gtest.h>

#include <QImage>

#include "support/WindowTestSupport.h"
#include "ui/colour/ClrButton.h"

namespace {

// Distinct system colours, so that every frame line tells which one it was drawn in.
const QColor kButtonText(1, 2, 3), kButton(200, 201, 202), kLight(250, 240, 230), kMidlight(220, 210, 200),
    kDark(120, 110, 100), kShadow(40, 30, 20);
const QColor kFace(10, 200, 30);
const QColor kBlack(0, 0, 0);

vantrel::COLORREF Ref(const QColor& c) { return vantrel::RGB(c.red(), c.green(), c.blue()); }

class SwatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QPalette palette = m_window.palette();
        palette.setColor(QPalette::ButtonText, kButtonText);
        palette.setColor(QPalette::Button, kButton);
        palette.setColor(QPalette::Light, kLight);
        palette.setColor(QPalette::Midlight, kMidlight);
        palette.setColor(QPalette::Dark, kDark);
        palette.setColor(QPalette::Shadow, kShadow);
        m_window.setPalette(palette);
        m_window.resize(100, 60);
        m_button = new CClrButton(&m_window);
        m_button->setGeometry(10, 10, 20, 12);
        m_other = new CClrButton(&m_window);
        m_other->setGeometry(40, 10, 20, 12);
        m_button->SetColours(0, Ref(kFace), Ref(kButton));
        ASSERT_TRUE(ShowActive(&m_window));
        m_other->setFocus(Qt::OtherFocusReason);
        Settle();
    }

    QImage Grab() const { return m_button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget m_window;
    CClrButton* m_button = nullptr;
    CClrButton* m_other = nullptr;
};

TEST_F(SwatchTest, SystemColoursComeFromThePalette) {
    // m_other has had no SetColours: everything is as read from the palette at construction.
    EXPECT_EQ(m_other->m_crText, Ref(kButtonText));
    EXPECT_EQ(m_other->m_crFace, Ref(kButton));
    EXPECT_EQ(m_other->m_crDisabled, Ref(kButton));
    EXPECT_EQ(m_other->m_crHighlight, Ref(kLight));
    EXPECT_EQ(m_other->m_crLight, Ref(kMidlight));
    EXPECT_EQ(m_other->m_crShadow, Ref(kDark));
    EXPECT_EQ(m_other->m_crDarkShadow, Ref(kShadow));
}

struct StateCase {
    const char* name;
    bool down, focus, isDefault;
    // Colours along a column in the middle of the 20 x 12 swatch, from the top and from the bottom:
    // the outer ring, the second ring, the third row.
    QColor outerTop, outerBottom, secondTop, secondBottom, thirdTop, thirdBottom;
    bool focusRect;  // the dotted rectangle 4 pixels inside
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class SwatchStateTest : public SwatchTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SwatchStateTest, FrameFollowsTheState) {
    const StateCase& c = GetParam();
    m_button->setDown(c.down);
    m_button->setDefault(c.isDefault);
    if (c.focus) m_button->setFocus(Qt::OtherFocusReason);
    Settle();
    ASSERT_EQ(m_button->hasFocus(), c.focus);
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(20, 12));
    const int x = 9;
    EXPECT_EQ(QColor(image.pixel(x, 0)), c.outerTop);
    EXPECT_EQ(QColor(image.pixel(0, 6)), c.outerTop);
    EXPECT_EQ(QColor(image.pixel(x, 11)), c.outerBottom);
    EXPECT_EQ(QColor(image.pixel(19, 6)), c.outerBottom);
    EXPECT_EQ(QColor(image.pixel(x, 1)), c.secondTop);
    EXPECT_EQ(QColor(image.pixel(x, 10)), c.secondBottom);
    EXPECT_EQ(QColor(image.pixel(x, 2)), c.thirdTop);
    EXPECT_EQ(QColor(image.pixel(x, 9)), c.thirdBottom);
    // Inside the frame: the face, except where the focus rectangle runs.
    EXPECT_EQ(QColor(image.pixel(10, 6)), kFace);
    EXPECT_EQ(QColor(image.pixel(4, 4)) != kFace, c.focusRect);
}

INSTANTIATE_TEST_SUITE_P(
    States, SwatchStateTest,
    ::testing::Values(
        // Raised: highlight and dark shadow outside, light and shadow inside, face in the inner 16 x 8.
        StateCase{"Normal", false, false, false, kLight, kShadow, kMidlight, kDark, kFace, kFace, false},
        // A black ring first, the raised frame inside it, and the focus rectangle.
        StateCase{"Focused", false, true, false, kBlack, kBlack, kLight, kShadow, kMidlight, kDark, true},
        StateCase{"Default", false, false, true, kBlack, kBlack, kLight, kShadow, kMidlight, kDark, false},
        // Pressed: two flat dark rings and never the black one.
        StateCase{"Pressed", true, false, false, kShadow, kShadow, kDark, kDark, kFace, kFace, false},
        StateCase{"PressedFocused", true, true, false, kShadow, kShadow, kDark, kDark, kFace, kFace, true}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(SwatchTest, NewFaceColourShowsAfterSetColours) {
    const QColor blue(0, 0, 255);
    m_button->SetColours(0, Ref(blue), Ref(kButton));
    EXPECT_EQ(m_button->m_crFace, Ref(blue));
    EXPECT_EQ(m_button->m_crText, 0u);
    EXPECT_EQ(m_button->m_crDisabled, Ref(kButton));
    const QImage image = Grab();
    int face = 0;
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 18; ++x) face += QColor(image.pixel(x, y)) == blue;
    EXPECT_EQ(face, 16 * 8);
}

TEST_F(SwatchTest, ClickIsAnOrdinaryButtonClick) {
    int clicks = 0;
    QObject::connect(m_button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

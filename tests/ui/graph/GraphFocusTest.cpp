// The graph window and the keyboard: entering it, Tab and Shift+Tab among its limit boxes and out,
// typing limits (with the refusals), and the boxes that cannot be typed in while an axis scales
// itself.
#include <gtest/gtest.h>

#include <QTimer>

#include "support/GraphTestWindow.h"

namespace {

QWidget* Named(QWidget* window, const char* name) {
    return window->findChild<QWidget*>(QString::fromLatin1(name));
}

struct FocusCase {
    const char* name;
    const char* start;  // objectName of the control with the focus
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class GraphFocusTest : public GraphTestWindow, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(GraphFocusTest, FocusLandsWhereTheTabOrderSays) {
    const FocusCase& c = GetParam();
    QWidget* start = Named(&m_window, c.start);
    ASSERT_NE(start, nullptr);
    FocusOn(start);
    ASSERT_EQ(FocusName(), c.start);
    Key(c.key, c.modifiers);
    EXPECT_EQ(FocusName(), c.expected);
    EXPECT_TRUE(m_platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GraphFocusTest,
    ::testing::Values(FocusCase{"TabIntoGraph", "before", Qt::Key_Tab, Qt::NoModifier, "101"},
                      FocusCase{"ShiftTabFromNextControl", "after", Qt::Key_Tab, Qt::ShiftModifier, "104"},
                      FocusCase{"BacktabFromNextControl", "after", Qt::Key_Backtab, Qt::ShiftModifier, "104"},
                      FocusCase{"Tab101", "101", Qt::Key_Tab, Qt::NoModifier, "102"},
                      FocusCase{"Tab102", "102", Qt::Key_Tab, Qt::NoModifier, "103"},
                      FocusCase{"Tab103", "103", Qt::Key_Tab, Qt::NoModifier, "104"},
                      FocusCase{"Tab104LeavesForward", "104", Qt::Key_Tab, Qt::NoModifier, "after"},
                      FocusCase{"ShiftTab104", "104", Qt::Key_Tab, Qt::ShiftModifier, "103"},
                      FocusCase{"Backtab103", "103", Qt::Key_Backtab, Qt::ShiftModifier, "102"},
                      FocusCase{"ShiftTab102", "102", Qt::Key_Tab, Qt::ShiftModifier, "101"},
                      FocusCase{"ShiftTab101LeavesBackward", "101", Qt::Key_Tab, Qt::ShiftModifier, "before"},
                      FocusCase{"Backtab101LeavesBackward", "101", Qt::Key_Backtab, Qt::ShiftModifier,
                                "before"}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(GraphTestWindow, FocusGivenToTheGraphWithoutTabGoesToYMax) {
    m_graph->setFocus(Qt::OtherFocusReason);
    Settle();
    EXPECT_EQ(FocusName(), "101");
}

TEST_F(GraphTestWindow, TabAllTheWayRoundVisitsTheBoxesInOrder) {
    FocusOn(m_before);
    std::vector<std::string> visited;
    for (int i = 0; i < 5; ++i) {
        Key(Qt::Key_Tab);
        visited.push_back(FocusName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"101", "102", "103", "104", "after"}));
}

// Typing a limit and leaving its box with Tab.
struct LimitCase {
    const char* name;
    int box;
    const char* text;
    Qt::KeyboardModifiers modifiers;    // with the Tab that leaves the box
    std::vector<std::string> messages;  // message boxes shown
    const char* focus;                  // where the focus ends
    vantrel::AxisLimits limits;         // the graph's limits afterwards
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class GraphLimitTest : public GraphTestWindow, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(GraphLimitTest, TypedLimitIsTakenOrRefused) {
    const LimitCase& c = GetParam();
    CDoubleEdit* box = m_graph->LimitBox(c.box);
    FocusOn(box);
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(c.text));
    Key(Qt::Key_Tab, c.modifiers);
    EXPECT_EQ(m_platform.Texts(), c.messages);
    EXPECT_EQ(FocusName(), c.focus);
    EXPECT_EQ(Limits(), c.limits);
    if (!c.messages.empty()) {
        EXPECT_EQ(m_platform.messages[0].icon, MessageIcon::Warning);
        // The refused box shows the stored value again, selected for retyping.
        EXPECT_EQ(box->text().toStdString(),
                  vantrel::LimitBoxTexts(Limits())[vantrel::LimitTextIndex(c.box)]);
        EXPECT_EQ(box->selectedText(), box->text());
    }
}

const std::string kNumber = "Please enter a number.";

INSTANTIATE_TEST_SUITE_P(
    Boxes, GraphLimitTest,
    ::testing::Values(
        LimitCase{"ValidXMaxLeavesGraph", 104, "25", Qt::NoModifier, {}, "after", {0, 25, 0, 10}},
        LimitCase{"ValidYMinBackward", 102, "-4.5", Qt::ShiftModifier, {}, "101", {0, 10, -4.5, 10}},
        LimitCase{"XMaxNotANumber", 104, "abc", Qt::NoModifier, {kNumber}, "104", {0, 10, 0, 10}},
        // A maximum must lie above its minimum: equality is refused, and nothing is stored.
        LimitCase{"XMaxEqualToXMin",
                  104,
                  "0",
                  Qt::NoModifier,
                  {"Please enter a number between 1e-10 and 1.79769313486232e+308."},
                  "104",
                  {0, 10, 0, 10}},
        // A minimum may equal its maximum.
        LimitCase{"XMinEqualToXMax", 103, "10", Qt::NoModifier, {}, "104", {10, 10, 0, 10}},
        LimitCase{"YMaxBelowYMinNotStored",
                  101,
                  "-5",
                  Qt::NoModifier,
                  {"Please enter a number between 1e-10 and 1.79769313486232e+308."},
                  "101",
                  {0, 10, 0, 10}},
        LimitCase{"YMinAboveYMaxNotStored",
                  102,
                  "20",
                  Qt::ShiftModifier,
                  {"Please enter a number between -1.79769313486232e+308 and 10."},
                  "102",
                  {0, 10, 0, 10}},
        // The refusal moves the focus back from 102 to 101: still only one message.
        LimitCase{"YMaxNotANumberInsideGraph", 101, "1,5", Qt::NoModifier, {kNumber}, "101", {0, 10, 0, 10}}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// After a refusal the next try is judged against the stored limits, and the other boxes no longer
// meet the refused text: Y min 20 refused under Y max 10, then 5 is taken; X max refused, then an X
// min is taken without X max's message again.
TEST_F(GraphTestWindow, ARefusalLeavesNothingBehindForTheNextTry) {
    std::vector<std::string> shown;
    const auto typeAndTab = [&](CDoubleEdit& box, const char* text) {
        FocusOn(&box);  // forgets the messages so far
        box.selectAll();
        QTest::keyClicks(&box, QString::fromLatin1(text));
        Key(Qt::Key_Tab);
        const std::vector<std::string> texts = m_platform.Texts();
        shown.insert(shown.end(), texts.begin(), texts.end());
    };
    typeAndTab(m_graph->m_editYMin, "20");
    typeAndTab(m_graph->m_editYMin, "5");
    EXPECT_EQ(shown,
              std::vector<std::string>{"Please enter a number between -1.79769313486232e+308 and 10."});
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{0, 10, 5, 10}));

    shown.clear();
    typeAndTab(m_graph->m_editXMax, "-3");
    typeAndTab(m_graph->m_editXMin, "2");
    EXPECT_EQ(shown,
              std::vector<std::string>{"Please enter a number between 1e-10 and 1.79769313486232e+308."});
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{2, 10, 5, 10}));
}

TEST_F(GraphTestWindow, LimitsBeforeTheRefusedBoxKeepTheirNewValues) {
    m_graph->m_editXMax.setText(QStringLiteral("30"));
    m_graph->m_editXMin.setText(QStringLiteral("5"));
    FocusOn(&m_graph->m_editYMax);
    m_graph->m_editYMax.setText(QStringLiteral("x"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(m_platform.Texts(), std::vector<std::string>{kNumber});
    EXPECT_EQ(FocusName(), "101");
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{5, 30, 0, 10}));
}

// With the real message box, which takes the focus while it is open and gives it back: still one
// message, and the focus ends on the refused box.
TEST_F(GraphTestWindow, RealMessageBoxShowsTheRefusalOnce) {
    IPlatform* scripted = SetPlatform(nullptr);
    QTimer closer;
    int closed = 0;
    QObject::connect(&closer, &QTimer::timeout, [&closed] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            ++closed;
        }
    });
    closer.start(20);
    FocusOn(&m_graph->m_editYMax);
    m_graph->m_editYMax.setText(QStringLiteral("abc"));
    const unsigned before = MessageBoxCount();
    Key(Qt::Key_Tab);
    QTest::qWait(200);
    Settle();
    closer.stop();
    SetPlatform(scripted);
    EXPECT_EQ(MessageBoxCount() - before, 1u);
    EXPECT_EQ(closed, 1);
    // Offscreen nothing activates the window again; its own focus widget is what comes back.
    ASSERT_NE(m_window.focusWidget(), nullptr);
    EXPECT_EQ(m_window.focusWidget()->objectName(), QStringLiteral("101"));
}

// Closing the window while a box holds a bad number: nobody is left to read a refusal.
TEST_F(GraphTestWindow, NoRefusalOnceTheWindowIsClosed) {
    FocusOn(&m_graph->m_editYMax);
    m_graph->m_editYMax.setText(QStringLiteral("abc"));
    m_after->setFocus(Qt::MouseFocusReason);  // the click on the window's OK, say
    m_window.hide();                          // which closes it before the posted loss is read
    Settle();
    EXPECT_TRUE(m_platform.messages.empty());
}

TEST_F(GraphTestWindow, NewXRangeRescalesYWhenYIsAutomatic) {
    // Y = x * x over x = 0 .. 10: over 2 <= x <= 4 Y runs from 4 to 16, with its margins 2 to 18.
    static const double x[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static const double y[] = {0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100};
    m_graph->AddDataSeries(x, y, 11, 0xFF0000, 1, 3, 0);
    m_graph->SetAutoScaleY(true);
    ASSERT_EQ(m_graph->m_editYMax.text(), QStringLiteral("120"));
    m_graph->m_editXMin.setText(QStringLiteral("2"));
    FocusOn(&m_graph->m_editXMax);
    m_graph->m_editXMax.setText(QStringLiteral("4"));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(m_platform.messages.empty());
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{2, 4, 2, 18}));
    EXPECT_EQ(m_graph->m_editYMin.text(), QStringLiteral("2"));
    EXPECT_EQ(m_graph->m_editYMax.text(), QStringLiteral("18"));
}

// Boxes of an automatically scaled axis cannot be typed in.
struct ReadOnlyCase {
    bool autoX, autoY;
};

class GraphReadOnlyTest : public GraphTestWindow, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(GraphReadOnlyTest, BoxesFollowTheScalingFlags) {
    const ReadOnlyCase& c = GetParam();
    m_graph->SetAutoScaleX(true);
    m_graph->SetAutoScaleY(true);
    m_graph->SetAutoScaleX(c.autoX);
    m_graph->SetAutoScaleY(c.autoY);
    const struct {
        int id;
        bool readOnly;
    } expected[] = {{101, c.autoY}, {102, c.autoY}, {103, c.autoX}, {104, c.autoX}};
    for (const auto& e : expected) {
        CDoubleEdit* box = m_graph->LimitBox(e.id);
        EXPECT_EQ(box->isReadOnly(), e.readOnly) << e.id;
        FocusOn(box);
        const QString before = box->text();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("7"));
        EXPECT_EQ(box->text() == before, e.readOnly) << e.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, GraphReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{false, false}, ReadOnlyCase{true, false},
                                           ReadOnlyCase{false, true}, ReadOnlyCase{true, true}));

TEST_F(GraphTestWindow, AutomaticScalingWithoutDataShowsZeroToOne) {
    m_graph->SetAutoScaleX(true);
    m_graph->SetAutoScaleY(true);
    for (int id = 101; id <= 104; ++id) {
        const bool isMax = id == 101 || id == 104;
        EXPECT_EQ(m_graph->LimitBox(id)->text(), isMax ? QStringLiteral("1") : QStringLiteral("0")) << id;
    }
}

}  // namespace

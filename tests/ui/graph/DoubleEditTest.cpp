// The limit box: Tab and focus loss become messages posted to the parent.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "support/WindowTestSupport.h"
#include "ui/graph/DoubleEdit.h"

namespace {

// Each test starts with the box focused and holding "1.5", beside a second line edit, and with the
// recorder's message list emptied, so it sees only the messages its own input caused.
class DoubleEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_window.resize(200, 100);
        m_box = new CDoubleEdit(&m_window);
        // The tab message's lParam is expected to carry this name as a number, 102.
        m_box->setObjectName(QStringLiteral("102"));
        m_box->setGeometry(10, 10, 80, 20);
        m_box->setText(QStringLiteral("1.5"));
        m_other = new QLineEdit(&m_window);
        m_other->setObjectName(QStringLiteral("other"));
        m_other->setGeometry(10, 40, 80, 20);
        ASSERT_TRUE(ShowActive(&m_window));
        m_box->setFocus(Qt::OtherFocusReason);
        Settle();
        ASSERT_EQ(FocusName(), "102");
        // This is cleared only after Settle, so focus events from the setup itself never count as
        // messages.
        m_window.messages.clear();
    }

    CMessageRecorder m_window;
    CDoubleEdit* m_box = nullptr;
    QLineEdit* m_other = nullptr;
};

// Holds the key and modifiers to press, plus the wParam the tab message must carry: 1 for
// backward, 0 for forward.
struct TabCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    WPARAM shift;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class DoubleEditTabTest : public DoubleEditTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(DoubleEditTabTest, PostsOneTabMessageAndKeepsTextAndFocus) {
    const TabCase& c = GetParam();
    // The key goes to the window, so it reaches the box through normal focus dispatch.
    QTest::keyClick(m_window.windowHandle(), c.key, c.modifiers);
    Settle();
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].message, WM_DOUBLEEDIT_TAB);
    EXPECT_EQ(m_window.messages[0].wParam, c.shift);
    EXPECT_EQ(m_window.messages[0].lParam, 102);
    EXPECT_EQ(m_box->text(), QStringLiteral("1.5"));
    // Moving the focus is the parent's decision: the box keeps it.
    EXPECT_EQ(FocusName(), "102");
}

// Backtab counts as backward even without Shift, giving wParam 1.
INSTANTIATE_TEST_SUITE_P(Keys, DoubleEditTabTest,
                         ::testing::Values(TabCase{"Tab", Qt::Key_Tab, Qt::NoModifier, 0},
                                           TabCase{"ShiftTab", Qt::Key_Tab, Qt::ShiftModifier, 1},
                                           // What a real X server sends for Shift+Tab.
                                           TabCase{"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 1},
                                           TabCase{"BacktabNoShift", Qt::Key_Backtab, Qt::NoModifier, 1}),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DoubleEditTest, LettersAreTypedLikeAnyText) {
    m_box->selectAll();
    // Only Tab is turned into a message; other keys edit the text and post nothing.
    QTest::keyClicks(m_box, QStringLiteral("abc"));
    Settle();
    EXPECT_EQ(m_box->text(), QStringLiteral("abc"));
    EXPECT_TRUE(m_window.messages.empty());
}

TEST_F(DoubleEditTest, LosingTheFocusPostsOneKillFocusAfterTheFocusMoved) {
    QTest::mouseClick(m_other, Qt::LeftButton);
    Settle();
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].message, WM_DOUBLEEDIT_KILLFOCUS);
    EXPECT_EQ(m_window.messages[0].wParam, 0u);
    EXPECT_EQ(m_window.messages[0].lParam, 0);
    // The recorder notes the focused widget when each message is read; "other" shows the loss is
    // handled after the focus has moved.
    EXPECT_EQ(m_window.messages[0].focus, "other");
}

TEST_F(DoubleEditTest, KillFocusIsPostedNotSent) {
    m_other->setFocus(Qt::OtherFocusReason);
    // The list is still empty before Settle, so the message is queued and not delivered during
    // setFocus.
    EXPECT_TRUE(m_window.messages.empty());
    Settle();
    EXPECT_EQ(m_window.Numbers(), std::vector<int>{WM_DOUBLEEDIT_KILLFOCUS});
}

// When a different top-level window becomes active, the box's window loses activation but expects
// no kill-focus message.
TEST_F(DoubleEditTest, AnotherWindowTakingTheFocusIsNoFocusLoss) {
    QWidget other;
    other.resize(50, 50);
    ASSERT_TRUE(ShowActive(&other));
    Settle();
    ASSERT_FALSE(m_window.isActiveWindow());
    EXPECT_TRUE(m_window.messages.empty());
}

}  // namespace

// The column chooser: what it offers, and its question asked of the desktop (the window tests
// otherwise answer it from a script).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/dialog/ColumnChooser.h"
#include "ui/platform/PlatformTypes.h"

namespace {

// Finds a combo box by its object name, which is the control id written as a decimal string; gives
// null when no child has that name.
QComboBox* Box(const QWidget& chooser, int id) { return chooser.findChild<QComboBox*>(QString::number(id)); }

TEST(ColumnChooser, OffersEveryColumnAndAnswersTheChoice) {
    // Column names first, then the starting choice as X and Y indices (1 and 2), with no parent.
    CColumnChooser chooser({"t", "x", "column 3"}, {1, 2}, nullptr);
    QComboBox* x = Box(chooser, IDC_COLUMN_X);
    QComboBox* y = Box(chooser, IDC_COLUMN_Y);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    ASSERT_EQ(x->count(), 3);
    EXPECT_EQ(x->itemText(0), "t");
    EXPECT_EQ(y->itemText(2), "column 3");
    EXPECT_EQ(chooser.Names(), (std::vector<std::string>{"t", "x", "column 3"}));
    EXPECT_EQ(chooser.Choice(), (std::pair{1, 2}));
    y->setCurrentIndex(0);
    // Choice reads both boxes afresh, X first: only Y changed, so {1, 0}.
    EXPECT_EQ(chooser.Choice(), (std::pair{1, 0}));
    chooser.SetChoice({2, 1});
    EXPECT_EQ(x->currentIndex(), 2);
    EXPECT_EQ(y->currentIndex(), 1);
}

// Runs action on the chooser once it is up modally; fails when none comes up.
void WhenChooserIsUp(std::function<void(QDialog&)> action) {
    // A zero-delay timer fires only once an event loop runs, here the modal one ChooseColumns
    // starts, so this must be set up before that call.
    QTimer::singleShot(0, [action] {
        auto* chooser = dynamic_cast<CColumnChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) {
            ADD_FAILURE() << "no column chooser came up";
            return;
        }
        action(*chooser);
    });
}

TEST(ColumnChooser, OnTheDesktopOkGivesTheChoiceAndEscNothing) {
    const std::vector<std::string> names{"t", "x", "y"};
    WhenChooserIsUp([](QDialog& chooser) {
        Box(chooser, IDC_COLUMN_Y)->setCurrentIndex(0);
        chooser.findChild<QPushButton*>(QString::number(IDOK))->click();
    });
    // OK after Y is set to index 0 gives {1, 0}, X keeping its starting 1.
    EXPECT_EQ(ChooseColumns(nullptr, names, {1, 2}), (std::optional<std::pair<int, int>>({1, 0})));

    WhenChooserIsUp([](QDialog& chooser) {
        Box(chooser, IDC_COLUMN_X)->setCurrentIndex(2);
        QTest::keyClick(&chooser, Qt::Key_Escape);
    });
    // Esc rejects the dialog, so the X changed to 2 is dropped and no choice comes back.
    EXPECT_EQ(ChooseColumns(nullptr, names, {1, 2}), std::nullopt);
}

}  // namespace

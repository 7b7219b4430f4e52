// The About box, the help window and how the main window reaches them, and the layout log, on Qt's
// offscreen platform.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "core/text/Strings.h"
#include "core/text/Version.h"
#include "ui/dialog/ColumnChooser.h"
#include "ui/dialog/VantrelDlgTemplate.h"
#include "ui/platform/Dialog.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/Artwork.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/LayoutLog.h"
#include "ui/shell/ShellCommands.h"

namespace {

// Searches every descendant, not just direct children, and returns the first QLabel whose text
// matches exactly, or nullptr if none does.
QLabel* LabelWithText(const QWidget& parent, const char* text) {
    for (QLabel* label : parent.findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(text)) return label;
    return nullptr;
}

// Runs action once the next modal dialog is up; a test fails when none comes up.
void WhenModal(std::function<void(QDialog*)> action) {
    // A zero-delay single shot runs only when the event loop next turns, which happens inside the
    // modal loop the caller starts next. So WhenModal must be called before the dialog is opened.
    // The action is captured by copy because the lambda outlives this call.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog appeared";
            return;
        }
        action(dialog);
    });
}

// The caption of the modal dialog that open brings up, closed again with its OK button.
QString CaptionOfModalOpenedBy(const std::function<void()>& open) {
    // The lambda writes caption by reference. That works because the queued action runs inside
    // open(), while this frame is still alive.
    QString caption;
    WhenModal([&caption](QDialog* d) {
        caption = d->windowTitle();
        // Controls are found by an object name equal to their numeric ID written as text.
        d->findChild<QPushButton*>(QString::number(IDOK))->click();
    });
    open();
    return caption;
}

TEST(AboutDlg, ShowsNameMakerBlockVersionAndPicture) {
    CAboutDlg about;
    about.Create();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vantrel"));

    QLabel* name = LabelWithText(about, "Vantrel");
    QLabel* version = LabelWithText(about, "v " VANTREL_VERSION);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(version, nullptr);
    // Each maker line must sit lower than the one before it, starting from the name label. The
    // version must then sit below the last maker line.
    int previousTop = name->geometry().top();
    for (const char* line : strings::kAboutMaker) {
        QLabel* label = LabelWithText(about, line);
        ASSERT_NE(label, nullptr) << line;
        EXPECT_GT(label->geometry().top(), previousTop) << "maker lines run downwards below the name";
        previousTop = label->geometry().top();
    }
    EXPECT_GT(version->geometry().top(), previousTop);
    EXPECT_NE(LabelWithText(about, strings::kAboutAutomation), nullptr);

    auto* picture = about.findChild<QLabel*>(QString::number(IDC_ABOUT_PICTURE));
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->pixmap().isNull()) << "the About picture is built into the program";
    EXPECT_EQ(picture->pixmap().size(), QSize(96, 96));
    EXPECT_LT(picture->geometry().right(), name->geometry().left()) << "texts stand right of the picture";

    auto* ok = about.findChild<QPushButton*>(QString::number(IDOK));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // OK must start past half the dialog's width, sit below the version, and stay inside the
    // dialog's bounds.
    EXPECT_GT(ok->geometry().left(), about.width() / 2) << "OK sits bottom right";
    EXPECT_GT(ok->geometry().top(), version->geometry().bottom());
    EXPECT_LE(ok->geometry().right(), about.width());
    EXPECT_LE(ok->geometry().bottom(), about.height());
}

TEST(AboutDlg, EndsWithOkOrEscape) {
    {
        CAboutDlg about;
        WhenModal([](QDialog* d) { d->findChild<QPushButton*>(QString::number(IDOK))->click(); });
        // DoModal returns the code of whatever ended it. Each block destroys its dialog before the
        // next one is built.
        EXPECT_EQ(about.DoModal(), IDOK);
    }
    {
        CAboutDlg about;
        WhenModal([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_EQ(about.DoModal(), IDCANCEL);
    }
}

TEST(Artwork, IconHasEverySizeDrawn) {
    const QIcon icon = AppIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) {
        const QPixmap pixmap = icon.pixmap(size, size);
        EXPECT_EQ(pixmap.size(), QSize(size, size));
        // Not a blank square: the rounded frame leaves the corners transparent and the face opaque.
        const QImage image = pixmap.toImage();
        // At each size the corner pixel must be fully transparent and the centre pixel fully
        // opaque; at 48, for example, the centre is pixel (24,24).
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

class MainWindowCommands : public ::testing::Test {
  protected:
    // Each test gets a fresh dialog with the shell commands attached; the help button, F1 and
    // context-menu tests depend on it.
    void SetUp() override { AttachShellCommands(dialog); }
    void TearDown() override {
        // Closes any menu still open, for example when the context-menu test stops at an assertion
        // before menu->close(), so the popup does not reach the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) != nullptr) w->close();
    }
    CDialog dialog{VantrelDialogTemplate()};
};

TEST_F(MainWindowCommands, WindowCarriesTheApplicationIcon) {
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.windowIcon().availableSizes().size(), 7);
}

TEST_F(MainWindowCommands, HelpButtonOpensOneHelpWindow) {
    auto* help = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(ID_HELP));
    ASSERT_NE(help, nullptr);
    dialog.show();
    help->click();
    // With the ASSERT_EQ below, this checks that the second press reuses the first window rather
    // than opening another.
    help->click();  // a second press brings the same window forward
    const auto windows = dialog.findChildren<CHelpWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[0]->isModal()) << "help stays open beside the window";
    const QString text = windows[0]->findChild<QTextBrowser*>()->toPlainText();
    // The help text must mention each of these strings.
    for (const char* part : {"Robust iter", "Polynomial", "Smooth", "Half-window", "1000000", "Enter"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;

    // The About box is one click further.
    auto* about = windows[0]->findChild<QPushButton*>(QStringLiteral("AboutButton"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(CaptionOfModalOpenedBy([about] { about->click(); }), QStringLiteral("About Vantrel"));
    windows[0]->close();
}

TEST_F(MainWindowCommands, F1OpensHelp) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The key goes to the window handle only after the dialog is confirmed exposed and active, so
    // it arrives as it would from the keyboard.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
    const auto windows = dialog.findChildren<CHelpWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    windows[0]->close();
}

TEST_F(MainWindowCommands, ContextMenuOffersAboutWhichOpensTheAboutBox) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Emitting the signal directly stands in for a real right click at (5,5).
    emit dialog.customContextMenuRequested(QPoint(5, 5));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a right click opens a menu";
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* about = menu->actions()[0];
    EXPECT_EQ(about->text(), QStringLiteral("&About Vantrel..."));
    menu->close();

    EXPECT_EQ(CaptionOfModalOpenedBy([about] { about->trigger(); }), QStringLiteral("About Vantrel"));
}

// The layout log as the program installs it, writing into blocks instead of standard error.
class LayoutLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink appends each block to blocks. Installed as an application-wide event filter,
        // the log sees events of every widget.
        m_pLog = new CLayoutLog([this](const std::string& block) { blocks.push_back(block); });
        qApp->installEventFilter(m_pLog);
    }
    // Deleting the filter object also ends its filtering, so the next test starts without it.
    void TearDown() override { delete m_pLog; }

    // Lets the event loop turn, so the blocks due are written.
    void Settle() { QTest::qWait(20); }

    std::vector<std::string> blocks;

  private:
    CLayoutLog* m_pLog = nullptr;
};

// Builds the line expected for one control: "layout", object name, class, global x and y, width,
// height. For example, an 80x30 QPushButton named 1004 whose corner maps to (100,120) gives
// "layout 1004 QPushButton 100 120 80 30".
std::string LineOf(const QWidget& control) {
    const QPoint at = control.mapToGlobal(QPoint(0, 0));
    return "layout " + control.objectName().toStdString() + " " + control.metaObject()->className() + " " +
           std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(control.width()) +
           " " + std::to_string(control.height()) + "\n";
}

TEST_F(LayoutLogTest, AShownDialogWritesItsControlsOnce) {
    CColumnChooser chooser({"t", "x", "y"}, {0, 1}, nullptr);
    chooser.show();
    Settle();
    ASSERT_EQ(blocks.size(), 1u);
    // An rfind at position 0 tests whether the block starts with the window line.
    EXPECT_EQ(blocks[0].rfind("window QDialog\n", 0), 0u) << blocks[0];  // the class of its meta-object
    for (const char* control : {"layout 1700 QComboBox ", "layout 1701 QComboBox ", "layout 1 QPushButton ",
                                "layout 2 QPushButton "})
        EXPECT_NE(blocks[0].find(control), std::string::npos) << control << " missing from\n" << blocks[0];
}

TEST_F(LayoutLogTest, MovesAndResizesOfAShownWindowAreWrittenWithTheirNewPlace) {
    QWidget window;
    window.resize(300, 200);
    auto* button = new QPushButton(QStringLiteral("Fit"), &window);
    button->setObjectName(QStringLiteral("1004"));
    // This label gets no object name, and the expected block below holds only the button's line,
    // so unnamed labels must be left out.
    new QLabel(QStringLiteral("not a control"), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    // Drops the block written when the window was first shown, so only the moves below are
    // counted.
    blocks.clear();

    // Two moves in one turn of the event loop: one block, with where the button ended.
    button->move(40, 50);
    button->move(60, 70);
    Settle();
    ASSERT_EQ(blocks.size(), 1u);
    // The single block must show the button's final place, not (40,50).
    EXPECT_EQ(blocks[0], "window QWidget\n" + LineOf(*button));

    window.resize(320, 220);
    Settle();
    // A resize of the window itself writes one more block.
    EXPECT_EQ(blocks.size(), 2u);

    window.hide();
    button->move(10, 10);
    Settle();
    // Moving a control of a hidden window must add nothing.
    EXPECT_EQ(blocks.size(), 2u) << "a hidden window writes nothing";
}

TEST_F(LayoutLogTest, WindowsWithoutControlsAreLeftOut) {
    QWidget window;
    new QLabel(QStringLiteral("a message"), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(250, 100);
    Settle();
    // gtest builds the message only on failure, when blocks is non-empty, so front() always has an
    // element then.
    EXPECT_TRUE(blocks.empty()) << blocks.front();
}

}  // namespace

// Test discovery runs the program without the test's environment: default to the offscreen platform.
int main(int argc, char** argv) {
    // Must run before QApplication is built, since the platform is chosen at construction. A
    // non-empty value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest runs first and removes its own flags from argv before QApplication reads the
    // arguments.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

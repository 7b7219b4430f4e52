// The platform layer: data exchange and validation, message boxes, private messages, templates.
#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdlib>

#include "core/text/Strings.h"
#include "support/ScriptedPlatform.h"
#include "ui/colour/ChooseColourTemplate.h"
#include "ui/dialog/VantrelDlgTemplate.h"
#include "ui/platform/DataExchange.h"
#include "ui/platform/Dialog.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/Messages.h"
#include "ui/platform/PlatformServices.h"

namespace {

// Three boxes in a fixed order: an integer 0..6, a number -1..1, free text; a check box and two radios.
const DialogTemplate kSmall{900,
                            "Small",
                            200,
                            100,
                            8,
                            0,
                            {
                                {10, ControlKind::Edit, "", kTabStop, 5, 5, 40, 12},
                                {11, ControlKind::Edit, "", kTabStop, 5, 20, 40, 12},
                                {12, ControlKind::MultiLineEdit, "", kTabStop, 5, 35, 40, 24},
                                {13, ControlKind::CheckBox, "check", kTabStop, 60, 5, 40, 10},
                                {14, ControlKind::RadioButton, "a", kTabStop | kGroup, 60, 20, 40, 10},
                                {15, ControlKind::RadioButton, "b", 0, 60, 32, 40, 10},
                                {IDC_STATIC, ControlKind::Label, "label", 0, 60, 45, 40, 8},
                                {IDOK, ControlKind::DefPushButton, "OK", kTabStop, 60, 80, 40, 14},
                            }};

// A dialog over kSmall whose exchange covers each control kind the template uses except the label
// and the button, in template order. Its starting values are in the controls once SetUp's Create
// and show return, as WritingFillsEveryKindOfControl checks.
class CSmallDlg : public CDialog {
  public:
    CSmallDlg() : CDialog(kSmall) {}
    int m_nInt = 3;
    double m_dNum = 0.5;
    // CR LF line ends, as a multi-line box's value holds them; writing turns them into the
    // plain-text edit's LF.
    std::string m_strText = "a\r\nb\r\n";
    BOOL m_bCheck = TRUE;
    // Index within the radio group that starts at control 14: 1 selects the second radio, 15.
    int m_nRadio = 1;
    // Ids of the edits whose EN_KILLFOCUS reached OnCommand, in order; tests clear it before
    // acting.
    std::vector<int> killFocus;

  protected:
    // Each DDV follows its DDX, so a value is range-checked right after it is read; the exchange
    // stops at the first failure, which is why the check box (13) can keep TRUE when a box fails.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 10, m_nInt);
        DDV_MinMaxInt(pDX, m_nInt, 0, 6);
        DDX_Text(pDX, 11, m_dNum);
        DDV_MinMaxDouble(pDX, m_dNum, -1.0, 1.0);
        DDX_Text(pDX, 12, m_strText);
        DDX_Check(pDX, 13, m_bCheck);
        DDX_Radio(pDX, 14, m_nRadio);
    }
    // Validates the whole dialog whenever an edit loses the focus; the validation tests expect
    // this handler not to run for the focus moves that a failed exchange makes itself.
    BOOL OnCommand(int id, int code) override {
        if (code == EN_KILLFOCUS) {
            killFocus.push_back(id);
            UpdateData(TRUE);
            return TRUE;
        }
        return CDialog::OnCommand(id, code);
    }
};

// The dialog is shown, exposed and made active before each test because the focus and kill-focus
// tests need an active window. platform is declared before dlg, so it is constructed first and
// destroyed last.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg.Create();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    // Returns null for an id whose control is not a single-line edit, such as 12, which is a
    // QPlainTextEdit.
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

    CScriptedPlatform platform;
    CSmallDlg dlg;
};

TEST_F(PlatformTest, WritingFillsEveryKindOfControl) {
    // The values come from the member initialisers: m_nRadio 1 checks the second radio, and the CR
    // LF text shows with LF.
    EXPECT_EQ(Edit(10)->text(), "3");
    EXPECT_EQ(Edit(11)->text(), "0.5");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(12))->toPlainText(), "a\nb\n");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dlg.GetDlgItem(13))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(dlg.GetDlgItem(14))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dlg.GetDlgItem(15))->isChecked());
}

TEST_F(PlatformTest, ReadingTakesEveryKindOfControlBack) {
    // Surrounding spaces, a signed zero, a plus sign and an exponent are all accepted; radio 14
    // checked reads back as index 0.
    Edit(10)->setText(" -0 ");
    Edit(11)->setText("+1e-1");
    qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(12))->setPlainText("x\ny");
    qobject_cast<QCheckBox*>(dlg.GetDlgItem(13))->setChecked(false);
    qobject_cast<QRadioButton*>(dlg.GetDlgItem(14))->setChecked(true);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nInt, 0);
    EXPECT_DOUBLE_EQ(dlg.m_dNum, 0.1);
    EXPECT_EQ(dlg.m_strText, "x\r\ny");  // a multi-line box holds CR LF line ends
    EXPECT_EQ(dlg.m_bCheck, FALSE);
    EXPECT_EQ(dlg.m_nRadio, 0);
    EXPECT_TRUE(platform.messages.empty());
}

// One failing input pair: the texts for boxes 10 and 11, the id that must hold the focus
// afterwards, and the single warning text expected.
struct BadBox {
    const char* intText;
    const char* numText;
    int focusId;
    const char* message;
};

void PrintTo(const BadBox& c, std::ostream* os) {
    *os << "int '" << c.intText << "' number '" << c.numText << "'";
}

class PlatformValidationTest : public PlatformTest, public ::testing::WithParamInterface<BadBox> {};

// The first invalid box in exchange order is the one reported; its message, its focus, its text selected.
TEST_P(PlatformValidationTest, StopsAtFirstInvalidBox) {
    const BadBox& c = GetParam();
    // Start in the other edit box: the failure moves the focus out of it.
    Edit(c.focusId == 10 ? 11 : 10)->setFocus();
    dlg.killFocus.clear();
    Edit(10)->setText(c.intText);
    Edit(11)->setText(c.numText);
    // The check box is cleared on screen so that an exchange that ran past the bad box would turn
    // m_bCheck to FALSE.
    qobject_cast<QCheckBox*>(dlg.GetDlgItem(13))->setChecked(false);
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, c.message);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(c.focusId));
    // An empty box has nothing to select, so the selection is checked only when there is text.
    if (!Edit(c.focusId)->text().isEmpty()) {
        EXPECT_TRUE(Edit(c.focusId)->hasSelectedText());
    }
    EXPECT_EQ(dlg.m_bCheck, TRUE) << "the exchange stopped before the check box";
    // A box the focus left while the exchange moved it is not reported again.
    EXPECT_TRUE(dlg.killFocus.empty());
}

// Box 10 is read and checked before box 11, so with 7 and x the integer's range message wins.
// 99999999999 does not fit an int and counts as no integer rather than out of range, and 1,5 is
// refused because numbers take a decimal point only.
INSTANTIATE_TEST_SUITE_P(Boxes, PlatformValidationTest,
                         ::testing::Values(BadBox{"x", "5", 10, "Please enter an integer."},
                                           BadBox{"", "0", 10, "Please enter an integer."},
                                           BadBox{"1.5", "0", 10, "Please enter an integer."},
                                           BadBox{"99999999999", "0", 10, "Please enter an integer."},
                                           BadBox{"7", "x", 10, "Please enter an integer between 0 and 6."},
                                           BadBox{"-1", "0", 10, "Please enter an integer between 0 and 6."},
                                           BadBox{"2", "1,5", 11, "Please enter a number."},
                                           BadBox{"2", "2", 11, "Please enter a number between -1 and 1."},
                                           // Read as the limit boxes read: "nan" is not a number.
                                           BadBox{"2", "nan", 11, "Please enter a number."}));

// A box's value is stored only once it has passed its range check; the boxes before it keep theirs.
TEST_F(PlatformTest, ValueThatFailsOnlyItsRangeIsNotStored) {
    // 5 passes 0..6 and is stored; 3 parses but fails -1..1, so m_dNum keeps 0.5 and the box is
    // written back with it.
    Edit(10)->setText("5");
    Edit(11)->setText("3");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nInt, 5);
    EXPECT_EQ(dlg.m_dNum, 0.5);
    EXPECT_EQ(Edit(11)->text(), QStringLiteral("0.5")) << "the box shows the stored value again";
}

TEST_F(PlatformTest, FocusLeavingAnEditIsOneKillFocusNotification) {
    // Moving the focus from 10 to 11 inside the dialog gives exactly one notification, for 10.
    Edit(10)->setFocus();
    Edit(11)->setFocus();
    ASSERT_EQ(dlg.killFocus, std::vector<int>{10});
    // Another window taking the focus is not the box losing it to another control.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    // The short wait lets deferred focus events arrive before the list is compared.
    QTest::qWait(20);
    EXPECT_EQ(dlg.killFocus, std::vector<int>{10});
}

TEST_F(PlatformTest, MessageRaisedByTheFocusMoveOfAClickEatsThatClick) {
    int clicks = 0;
    auto* ok = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDOK));
    QObject::connect(ok, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // Clicking OK first takes the focus from box 10, whose kill-focus validation shows the range
    // warning; the button's clicked signal must then not fire, so the dialog stays open.
    Edit(10)->setText("9");
    Edit(10)->setFocus();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 6."});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(dlg.isVisible());
    // The next click is an ordinary one again.
    Edit(10)->setText("2");
    // With a valid value no warning interrupts, and the click counts once.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlatformTest, EnterIsOkAndValidatesFirst) {
    // Return triggers the default OK button, which validates first: 8 is refused with one message
    // and the dialog stays, while 4 passes, closes the dialog with IDOK and is stored.
    Edit(10)->setText("8");
    QTest::keyClick(Edit(10), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(platform.messages.size(), 1u);
    Edit(10)->setText("4");
    QTest::keyClick(Edit(10), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_nInt, 4);
}

TEST_F(PlatformTest, EscapeCancelsWithoutValidation) {
    Edit(10)->setText("8");
    // Escape closes with IDCANCEL without running the exchange, so the invalid 8 raises no
    // message.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PlatformTest, TemplateMakesNamedControlsInTabOrder) {
    EXPECT_EQ(dlg.windowTitle(), "Small");
    for (int id : {10, 11, 12, 13, 14, 15}) EXPECT_NE(dlg.GetDlgItem(id), nullptr) << id;
    // Tab order is template order; the second radio and the label are no tab stops.
    std::vector<QString> order;
    // The walk starts at box 10 and follows the focus chain, keeping only direct children that
    // take Tab focus; it ends at six names or after 50 steps, so a chain that loops without them
    // cannot run on. The OK button's object name is its id, hence "1".
    QWidget* w = dlg.GetDlgItem(10);
    for (int i = 0; i < 50 && order.size() < 6; ++i, w = w->nextInFocusChain())
        if (w->parentWidget() == &dlg && (w->focusPolicy() & Qt::TabFocus)) order.push_back(w->objectName());
    EXPECT_EQ(order, (std::vector<QString>{"10", "11", "12", "13", "14", "1"}));
    EXPECT_FALSE(dlg.GetDlgItem(15)->focusPolicy() & Qt::TabFocus);
    for (int id : {10, 11, 12}) EXPECT_FALSE(dlg.GetDlgItem(id)->acceptDrops()) << id;
    // The kGroup flag on 14 starts a group that 15 joins, so both radios share one button group.
    EXPECT_EQ(qobject_cast<QRadioButton*>(dlg.GetDlgItem(14))->group(),
              qobject_cast<QRadioButton*>(dlg.GetDlgItem(15))->group());
}

TEST(DialogUnits, FollowTheFontsCharacterCell) {
    const QFont font = DialogFont(8);
    const QSize base = DialogBaseUnits(font);
    ASSERT_GT(base.width(), 0);
    // A horizontal unit is a quarter of the base width and a vertical unit an eighth of the base
    // height: (4, 8, 40, 16) becomes one base width, one base height, ten widths and two heights.
    const QRect r = DialogUnitsToPixels(font, QRect(4, 8, 40, 16));
    EXPECT_EQ(r, QRect(base.width(), base.height(), base.width() * 10, base.height() * 2));
}

// SendMessage delivers at once and returns the lResult the handler set; PostMessage only queues,
// so nothing arrives until sendPostedEvents runs. The number seen is the constant's value, 1026,
// and both parameters pass unchanged.
TEST(Messages, PostedArriveLaterSentAtOnceWithTheirParameters) {
    struct Receiver : QObject {
        std::vector<std::tuple<int, WPARAM, LPARAM>> got;
        bool event(QEvent* e) override {
            if (const auto* m = AsPrivateMessage(e, WM_DOUBLEEDIT_TAB)) {
                got.emplace_back(m->Message(), m->wParam, m->lParam);
                // The handler gets a const view; casting the const away is how it writes the
                // answer that SendMessage returns.
                const_cast<CPrivateMessage*>(m)->lResult = 42;
                return true;
            }
            return QObject::event(e);
        }
    } receiver;
    EXPECT_EQ(SendMessage(&receiver, WM_DOUBLEEDIT_TAB, 1, 103), 42);
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0], std::make_tuple(1026, WPARAM{1}, LPARAM{103}));
    PostMessage(&receiver, WM_DOUBLEEDIT_TAB, 0, 101);
    EXPECT_EQ(receiver.got.size(), 1u);
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.got.size(), 2u);
    EXPECT_EQ(receiver.got[1], std::make_tuple(1026, WPARAM{0}, LPARAM{101}));
    // A message no handler answers yields 0.
    EXPECT_EQ(SendMessage(&receiver, WM_GRAPH_CURSORPOS), 0) << "unanswered";
}

TEST(MessageBoxes, GoThroughThePlatformAndToStandardErrorWhenAsked) {
    CScriptedPlatform platform;
    ::setenv("VANTREL_LOG_MESSAGES", "1", 1);
    testing::internal::CaptureStderr();
    AfxMessageBox("Couldn't open file", MessageIcon::Warning);
    const std::string logged = testing::internal::GetCapturedStderr();
    ::unsetenv("VANTREL_LOG_MESSAGES");
    EXPECT_EQ(logged, "Couldn't open file\n");
    testing::internal::CaptureStderr();
    AfxMessageBox("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(platform.messages,
              (std::vector<CScriptedPlatform::Message>{{"Couldn't open file", MessageIcon::Warning},
                                                       {"quiet", MessageIcon::None}}));
}

TEST(MessageBoxes, QuestionIsLoggedAndCountedLikeAMessage) {
    CScriptedPlatform platform;
    // One scripted Yes, for the first question only.
    platform.yesNoAnswers = {true};
    // The count is taken first so only the increase is checked: each question adds to the same
    // count as a message box.
    const unsigned before = MessageBoxCount();
    ::setenv("VANTREL_LOG_MESSAGES", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(AfxQuestion("Quit?"));
    EXPECT_FALSE(AfxQuestion("Quit now?"));  // no answer left: No
    const std::string logged = testing::internal::GetCapturedStderr();
    ::unsetenv("VANTREL_LOG_MESSAGES");
    EXPECT_EQ(logged, "Quit?\nQuit now?\n");
    EXPECT_EQ(MessageBoxCount(), before + 2);
}

// The real question box: Yes and No, No the default, Esc No.
TEST(MessageBoxes, QuestionDefaultsToNo) {
    const struct {
        Qt::Key key;
        bool yes;
    } cases[] = {{Qt::Key_Return, false}, {Qt::Key_Escape, false}, {Qt::Key_Y, true}};
    for (const auto& c : cases) {
        // The zero timer fires inside the question box's modal loop, finds the box as the active
        // modal widget and presses the key; AskYesNo returns only once that key has closed it.
        QTimer::singleShot(0, [&c] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(Platform().AskYesNo(nullptr, "Quit?"), c.yes) << c.key;
    }
}

// The real file dialogs (Qt's own: the tests run without a desktop theme), driven as a person
// does: each shows its title and filters and starts at the file proposed; choosing a filter and
// typing a bare name gives that filter's extension, as the dialog hands the name back.
TEST(FileDialogs, SaveDialogGivesABareNameTheChosenFiltersExtension) {
    QTemporaryDir dir;
    // canonicalPath resolves links in the temporary path, so it compares equal to the folder the
    // dialog reports.
    const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
    const FileDialogOptions options{
        "Save graph", {"PNG picture (*.png)", "SVG picture (*.svg)"}, folder + "/run1.png"};
    QString title, proposed, proposedAfterFilter, shownFolder;
    QStringList filters;
    // Runs inside the dialog's modal loop: it records what was shown before changing anything,
    // picks the second filter with Down, checks that the proposed name's extension followed, then
    // types a bare name and accepts with Return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(name != nullptr && type != nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        shownFolder = dialog->directory().canonicalPath();
        proposed = name->text();
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);  // SVG
        proposedAfterFilter = name->text();
        name->setFocus();
        name->setText(QStringLiteral("g4"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<FileDialogAnswer> answer = Platform().GetSaveFileName(nullptr, options);
    EXPECT_EQ(title, "Save graph");
    EXPECT_EQ(filters, (QStringList{"PNG picture (*.png)", "SVG picture (*.svg)"}));
    EXPECT_EQ(shownFolder.toStdString(), folder);
    EXPECT_EQ(proposed, "run1.png");
    EXPECT_EQ(proposedAfterFilter, "run1.svg");
    ASSERT_TRUE(answer);
    // The bare name g4 comes back with the chosen filter's extension and that filter's index, 1.
    EXPECT_EQ(answer->path, folder + "/g4.svg");
    EXPECT_EQ(answer->filter, 1);
}

TEST(FileDialogs, OpenDialogStartsInTheFolderWithTheFirstFilter) {
    QTemporaryDir dir;
    const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
    // An empty file is made so the name typed later names a file that exists in the folder.
    QFile file(QString::fromStdString(folder + "/points.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const FileDialogOptions options{
        "Load data", {"Data files (*.txt *.csv *.tsv *.dat)", "All files (*)"}, folder};
    QString title, filter, shownFolder;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        shownFolder = dialog->directory().canonicalPath();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("points.csv"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    const std::optional<FileDialogAnswer> answer = Platform().GetOpenFileName(nullptr, options);
    EXPECT_EQ(title, "Load data");
    EXPECT_EQ(filter, "Data files (*.txt *.csv *.tsv *.dat)");
    EXPECT_EQ(shownFolder.toStdString(), folder);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->path, folder + "/points.csv");
}

TEST(Drops, FirstLocalFileOnly) {
    QMimeData data;
    // Only the first URL counts, and only when it is a local file; the space stays as it is in the
    // path, and remote URLs or plain text give no path.
    data.setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.txt")});
    EXPECT_EQ(FirstDroppedPath(&data), std::optional<std::string>("/tmp/a b.txt"));
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/x.txt")});
    EXPECT_EQ(FirstDroppedPath(&remote), std::nullopt);
    QMimeData text;
    text.setText("1 2");
    EXPECT_EQ(FirstDroppedPath(&text), std::nullopt);
}

// The desktop's own clipboard (in-process on the offscreen platform): what Paste gets for each offer.
TEST(RealClipboard, ReadsTextAndTellsTheFailuresApart) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    // The clipboard takes ownership of each QMimeData it is given, so a new one is made per offer;
    // a null format offers one with no data at all.
    const auto offer = [clipboard](const char* format, const QByteArray& data) {
        auto* mime = new QMimeData;
        if (format != nullptr) mime->setData(QString::fromLatin1(format), data);
        clipboard->setMimeData(mime);
    };
    offer("text/plain", "1 2\n3 4\n");
    ClipboardText got = Platform().GetClipboardText();
    EXPECT_EQ(got.status, ClipboardRead::Text);
    EXPECT_EQ(got.text, "1 2\n3 4\n");
    // An offered but empty text is GetDataFailed, a text kind other than plain is Unrecognised,
    // and a clipboard with no text kind is NoText.
    offer("text/plain", "");
    EXPECT_EQ(Platform().GetClipboardText().status, ClipboardRead::GetDataFailed);
    offer("text/html", "<b>1 2</b>");
    EXPECT_EQ(Platform().GetClipboardText().status, ClipboardRead::Unrecognised);
    offer("image/png", "\x89PNG");
    EXPECT_EQ(Platform().GetClipboardText().status, ClipboardRead::NoText);
    offer(nullptr, {});
    EXPECT_EQ(Platform().GetClipboardText().status, ClipboardRead::NoText);
    // Text beyond 7 bits comes as 8-bit text; it reaches the parser as non-number characters.
    clipboard->setText(QString::fromUtf8("1 2\n3 4 \u00b5"));
    got = Platform().GetClipboardText();
    // The micro sign arrives as its single Latin-1 byte, not its two UTF-8 bytes.
    EXPECT_EQ(got.text, std::string("1 2\n3 4 \xb5"));
}

TEST(RealClipboard, WritesEightBitTextAndPictures) {
    // Both writes must report success, and the desktop clipboard must then give back the same text
    // and a picture of the same size.
    ASSERT_TRUE(Platform().SetClipboardText("1.000000\t2.000000\n"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1.000000\t2.000000\n");
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(Platform().SetClipboardImage(picture));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(30, 20));
}

TEST(ChooserTemplate, HasTheSixteenSwatchesAndNoOk) {
    const DialogTemplate& t = ChooseColourTemplate();
    EXPECT_EQ(std::string(t.caption), "Choose colour");
    int swatches = 0;
    // Every swatch is an owner-drawn button 14 by 8 in template units, and no item carries the
    // IDOK id.
    for (const DialogItem& item : t.items) {
        EXPECT_NE(item.id, IDOK);
        if (item.kind == ControlKind::OwnerDrawButton) {
            ++swatches;
            EXPECT_EQ(item.cx, 14);
            EXPECT_EQ(item.cy, 8);
        }
    }
    EXPECT_EQ(swatches, 16);
}

}  // namespace

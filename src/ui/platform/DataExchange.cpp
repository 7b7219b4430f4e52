/*
 * UpdateData runs a dialog's exchange callback with a CDataExchange, and each DDX_ routine finds
 * its control through PrepareCtrl or PrepareEditCtrl, which also records it as the control a
 * failure returns to. Number boxes leave an undo action behind, so a DDV_ range check that follows
 * can refuse the value just stored. A refusal goes through Fail, which undoes, refocuses and
 * throws a private type that only UpdateData catches. While the callback runs, the window's
 * address sits in a shared set that NotificationsLockedOut consults.
 */
#include "ui/platform/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "ui/platform/PlatformServices.h"

namespace {

// An empty type, so that a refused box is told apart from every other exception passing through
// UpdateData.
struct CDataExchangeFailure {};

// A function-local static set: windows currently inside UpdateData, keyed by address.
std::set<const QWidget*>& LockedWindows() {
    static std::set<const QWidget*> locked;
    return locked;
}

std::string ControlText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        // A multi-line box holds its lines ended by carriage return and line feed.
        return text->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text().toStdString();
    // Widgets that are neither edits nor buttons fall back to their window title.
    return control->windowTitle().toStdString();
}

void SetControlText(QWidget* control, const std::string& value) {
    const QString text = QString::fromStdString(value);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The text is replaced only when it differs, and the cursor goes to position 0 either way.
        if (edit->text() != text) edit->setText(text);
        edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        QString plain = text;
        // This reverses ControlText's line-end change, so text read from a box and written back
        // compares equal and is not reset.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (box->toPlainText() != plain) box->setPlainText(plain);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    }
}

}  // namespace

CDataExchange::CDataExchange(QWidget* dlgWnd, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dlgWnd) {}

QWidget* CDataExchange::PrepareCtrl(int id) {
    QWidget* control = GetDlgItem(m_pDlgWnd, id);
    // A missing id is a programming error, not a refusal: UpdateData removes the lock and lets it
    // propagate.
    if (control == nullptr)
        throw std::logic_error("data exchange with a control that does not exist: " + std::to_string(id));
    m_pLastControl = control;
    m_bEditLastControl = false;
    // Clearing the undo here means Fail undoes only a store made for the current control; after
    // DDX_Check or DDX_Radio there is nothing to undo.
    m_undoLast = nullptr;
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(int id) {
    QWidget* control = PrepareCtrl(id);
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    // Undo and refocusing happen only when reading; when writing, Fail just ends the exchange.
    if (m_bSaveAndValidate && m_undoLast) m_undoLast();
    if (m_bSaveAndValidate && m_pLastControl != nullptr) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (m_bEditLastControl) {
            // Only a QLineEdit gets its text selected; other edit controls only get the focus.
            if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl)) edit->selectAll();
        }
    }
    throw CDataExchangeFailure{};
}

bool UpdateData(QWidget* wnd, bool bSaveAndValidate,
                const std::function<void(CDataExchange*)>& doDataExchange) {
    CDataExchange dx(wnd, bSaveAndValidate);
    // insert reports false when the window is already present, as in a nested UpdateData for the
    // same window; the inner call then leaves the removal to the outer one.
    const bool wasLocked = !LockedWindows().insert(wnd).second;
    bool ok = true;
    try {
        doDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        ok = false;
    } catch (...) {
        if (!wasLocked) LockedWindows().erase(wnd);
        throw;
    }
    if (!wasLocked) LockedWindows().erase(wnd);
    return ok;
}

bool NotificationsLockedOut(const QWidget* wnd) { return LockedWindows().count(wnd) != 0; }

QWidget* GetDlgItem(const QWidget* parent, int id) {
    if (parent == nullptr) return nullptr;
    // findChild searches at any depth and returns the first child whose objectName is the id as
    // decimal text.
    return parent->findChild<QWidget*>(QString::number(id));
}

namespace {

// A number box: parse on reading (the message when it is no number), format on writing. A value read
// can still be refused by the range check that follows: until the next box, the store can be undone.
template <class T, class Parse, class Show>
void ExchangeNumber(CDataExchange* pDX, int id, T& value, Parse parse, Show show, const char* notANumber) {
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetControlText(control, show(value));
        return;
    }
    const T stored = value;
    // The undo holds the member by reference and its old value by copy. For example, if the box
    // held 5 and the user types 200, the parse stores 200; DDV_MinMaxInt with range 1 to 100 then
    // fails, and the undo restores 5 and shows "5" again.
    pDX->m_undoLast = [control, &value, stored, show] {
        value = stored;
        SetControlText(control, show(stored));
    };
    // Unparsable text fails as well, and Fail's undo resets the member to its stored value.
    if (!parse(ControlText(control), value)) {
        AfxMessageBox(notANumber, MessageIcon::Warning);
        pDX->Fail();
    }
}

std::string FormatInt(int value) { return std::to_string(value); }

bool ParseInt(const std::string& text, int& value) { return vantrel::ParseInteger(text, value); }

bool ParseDouble(const std::string& text, double& value) {
    const std::optional<double> parsed = vantrel::ParseNumber(text);
    // On failure the value is left untouched.
    if (parsed) value = *parsed;
    return parsed.has_value();
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeNumber(pDX, id, value, ParseInt, FormatInt, strings::kEnterInteger);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeNumber(pDX, id, value, ParseDouble, vantrel::FormatNumber, strings::kEnterNumber);
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(control);
    else
        SetControlText(control, value);
}

void DDX_Check(CDataExchange* pDX, int id, BOOL& value) {
    auto* button = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(id));
    // A control that is not a button is skipped without exchanging anything.
    if (button == nullptr) return;
    if (pDX->m_bSaveAndValidate)
        value = button->isChecked() ? TRUE : FALSE;
    else
        button->setChecked(value != FALSE);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    auto* first = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(id));
    if (first == nullptr) return;
    QButtonGroup* group = first->group();
    const QList<QAbstractButton*> buttons =
        group != nullptr ? group->buttons() : QList<QAbstractButton*>{first};
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        // When several buttons are checked, the last one wins; with none checked the value stays
        // -1.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) value = static_cast<int>(i);
    } else {
        const bool exclusive = group != nullptr && group->exclusive();
        if (exclusive) group->setExclusive(false);  // lets value -1 clear them all
        for (qsizetype i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
        // Exclusivity is switched back on afterwards, so the user's later clicks behave as before.
        if (exclusive) group->setExclusive(true);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    // A range check only applies when reading; the value is normally the member a preceding
    // DDX_Text just stored.
    if (!pDX->m_bSaveAndValidate || (minVal <= value && value <= maxVal)) return;
    AfxMessageBox(vantrel::FormatMessage(strings::kEnterIntegerRange, minVal, maxVal), MessageIcon::Warning);
    pDX->Fail();
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    // Written so that NaN fails too.
    if (!pDX->m_bSaveAndValidate || (minVal <= value && value <= maxVal)) return;
    // The bounds go into the message in the same number format the boxes use.
    AfxMessageBox(vantrel::FormatMessage(strings::kEnterNumberRange, vantrel::FormatNumber(minVal).c_str(),
                                         vantrel::FormatNumber(maxVal).c_str()),
                  MessageIcon::Warning);
    pDX->Fail();
}

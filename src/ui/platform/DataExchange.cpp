#include "ui/platform/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "core/text/Strings.h"
#include "ui/platform/PlatformServices.h"

namespace {

struct CDataExchangeFailure {};

std::set<const QWidget*>& LockedWindows() {
    static std::set<const QWidget*> locked;
    return locked;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string Format(const char* format, const std::string& a, const std::string& b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str());
    return buffer;
}

std::string Format(const char* format, int a, int b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

std::string ControlText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        // A multi-line box holds its lines ended by carriage return and line feed.
        return text->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text().toStdString();
    return control->windowTitle().toStdString();
}

void SetControlText(QWidget* control, const std::string& value) {
    const QString text = QString::fromStdString(value);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text() != text) edit->setText(text);
        edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        QString plain = text;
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
    if (control == nullptr)
        throw std::logic_error("data exchange with a control that does not exist: " + std::to_string(id));
    m_pLastControl = control;
    m_bEditLastControl = false;
    m_undoLast = nullptr;
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(int id) {
    QWidget* control = PrepareCtrl(id);
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_undoLast) m_undoLast();
    if (m_bSaveAndValidate && m_pLastControl != nullptr) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (m_bEditLastControl) {
            if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl)) edit->selectAll();
        }
    }
    throw CDataExchangeFailure{};
}

bool UpdateData(QWidget* wnd, bool bSaveAndValidate,
                const std::function<void(CDataExchange*)>& doDataExchange) {
    CDataExchange dx(wnd, bSaveAndValidate);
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
    return parent->findChild<QWidget*>(QString::number(id));
}

bool ParseInt(const std::string& text, int& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (*first == '+') ++first;  // from_chars takes a minus sign only
    if (first == last || *first == '+' || (*first == '-' && first + 1 == last)) return false;
    int parsed = 0;
    const auto [end, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || end != last) return false;
    value = parsed;
    return true;
}

bool ParseDouble(const std::string& text, double& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (*first == '+') ++first;
    if (first == last || *first == '+') return false;
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || end != last) return false;
    value = parsed;
    return true;
}

std::string FormatDouble(double value) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, DBL_DIG);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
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
    pDX->m_undoLast = [control, &value, stored, show] {
        value = stored;
        SetControlText(control, show(stored));
    };
    if (!parse(ControlText(control), value)) {
        AfxMessageBox(notANumber, MessageIcon::Warning);
        pDX->Fail();
    }
}

std::string FormatInt(int value) { return std::to_string(value); }

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeNumber(pDX, id, value, ParseInt, FormatInt, strings::kEnterInteger);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeNumber(pDX, id, value, ParseDouble, FormatDouble, strings::kEnterNumber);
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
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) value = static_cast<int>(i);
    } else {
        const bool exclusive = group != nullptr && group->exclusive();
        if (exclusive) group->setExclusive(false);  // lets value -1 clear them all
        for (qsizetype i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
        if (exclusive) group->setExclusive(true);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (!pDX->m_bSaveAndValidate || (minVal <= value && value <= maxVal)) return;
    AfxMessageBox(Format(strings::kEnterIntegerRange, minVal, maxVal), MessageIcon::Warning);
    pDX->Fail();
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    // Written so that NaN fails too.
    if (!pDX->m_bSaveAndValidate || (minVal <= value && value <= maxVal)) return;
    AfxMessageBox(Format(strings::kEnterNumberRange, FormatDouble(minVal), FormatDouble(maxVal)),
                  MessageIcon::Warning);
    pDX->Fail();
}

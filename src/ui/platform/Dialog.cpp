/*
 * Builds a dialog's controls from its template and turns Qt signals and events into
 * framework-style commands. Button clicks, Enter in an edit box and an edit box losing the focus
 * all pass through Route to the virtual OnCommand, and accept and reject route as OK and Cancel.
 * DoModal calls Create before exec. Data moves between members and controls through UpdateData,
 * which calls the derived DoDataExchange: OnInitDialog fills the controls, and OnOK saves and
 * validates before closing.
 */
#include "ui/platform/Dialog.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/platform/PlatformServices.h"

CDialog::CDialog(const DialogTemplate& tmpl, QWidget* parent) : QDialog(parent), m_template(tmpl) {}

void CDialog::Create() {
    // A second call returns at once, so DoModal after an explicit Create does not build the
    // controls twice.
    if (m_bCreated) return;
    m_bCreated = true;
    // The lambda lets a derived dialog's CreateControl override make any item's control; a null
    // answer falls back to the standard one.
    m_controls = CreateDialogControls(this, m_template, [this](const DialogItem& item, QWidget* parent) {
        return CreateControl(item, parent);
    });
    const std::vector<QWidget*>& controls = m_controls;
    // CreateDialogControls returns one widget per template item in template order, so index i
    // pairs each control with items[i].
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int id = m_template.items[i].id;
        if (id == IDC_STATIC) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(controls[i])) {
            connect(button, &QAbstractButton::clicked, this, [this, id] { Route(id, BN_CLICKED); });
        } else if (qobject_cast<QLineEdit*>(controls[i]) != nullptr) {
            // Only single-line edits are watched for Enter and focus-out; a multi-line edit is a
            // QPlainTextEdit and gets no such commands.
            controls[i]->installEventFilter(this);
        }
    }
    // Runs after the controls exist, so the default UpdateData(FALSE) has something to fill.
    OnInitDialog();
}

int CDialog::DoModal() {
    Create();
    return exec();
}

void CDialog::EndDialog(int result) { done(result); }

QWidget* CDialog::GetDlgItem(int id) const { return ::GetDlgItem(this, id); }

bool CDialog::UpdateData(BOOL bSaveAndValidate) {
    return ::UpdateData(this, bSaveAndValidate != FALSE, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::OnCommand(int id, int notifyCode) {
    if (notifyCode != BN_CLICKED) return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

void CDialog::OnOK() {
    // When DoDataExchange reports a failed validation, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

QWidget* CDialog::CreateControl(const DialogItem&, QWidget*) { return nullptr; }

// Enter reaches the default button, which routes as command 1; Esc and the close box come here.
void CDialog::accept() { Route(IDOK, BN_CLICKED); }
void CDialog::reject() { Route(IDCANCEL, BN_CLICKED); }

BOOL CDialog::Route(int id, int notifyCode) {
    // Notifications raised by the exchange itself (its focus moves, its message box) are not handled.
    if (notifyCode != BN_CLICKED && NotificationsLockedOut(this)) return FALSE;
    return OnCommand(id, notifyCode);
}

bool CDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        bool ok = false;
        const int id = watched->objectName().toInt(&ok);
        // A handled Enter is the box's own; otherwise it goes on to the default button.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == 0 && ok && Route(id, EN_ENTER)) return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only the focus moving to another control counts; switching windows or opening a menu does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            bool ok = false;
            const int id = watched->objectName().toInt(&ok);
            if (ok) {
                const unsigned before = MessageBoxCount();
                Route(id, EN_KILLFOCUS);
                // A message box shown during the focus-out means the click that moved the focus is
                // eaten, so the clicked button does not act as well.
                if (reason == Qt::MouseFocusReason && MessageBoxCount() != before) SwallowCurrentClick();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

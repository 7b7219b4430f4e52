#include "ui/graph/DoubleEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/platform/Messages.h"

CDoubleEdit::CDoubleEdit(QWidget* parent) : QLineEdit(parent) {}

CDoubleEdit::~CDoubleEdit() = default;

int CDoubleEdit::GetDlgCtrlID() const { return objectName().toInt(); }

bool CDoubleEdit::event(QEvent* event) {
    // Tab must reach us before QWidget::event turns it into a focus move. Real X11 sends Shift+Tab
    // as Key_Backtab, synthetic input as Key_Tab with Shift: both mean backward.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
            if (parentWidget() != nullptr)
                PostMessage(parentWidget(), WM_DOUBLEEDIT_TAB, shift ? 1 : 0, GetDlgCtrlID());
            key->accept();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            if (parentWidget() != nullptr)
                PostMessage(parentWidget(), WM_DOUBLEEDIT_ENTER, 0, GetDlgCtrlID());
            key->accept();
            return true;
        }
        // No tab character ever goes into the text, whatever key produced it.
        if (key->text() == QLatin1String("\t")) {
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CDoubleEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only the focus going to another control counts: another window or a menu taking it (a message
    // box opened by the parent's own exchange, say) leaves the focus here when it comes back.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (parentWidget() != nullptr) PostMessage(parentWidget(), WM_DOUBLEEDIT_KILLFOCUS, 0, 0);
}

/*
 * Turns a dialog template into Qt widgets: it sets the dialog's font, title, window flags and
 * size, then makes one control per item, asking the caller's factory first and falling back to a
 * standard widget for the item's kind. Rectangles in dialog units become pixels through the dialog
 * font's average character width and height. Consecutive radio buttons share one button group
 * until a non-radio item or a kGroup style starts another. Afterwards frames go beneath the other
 * controls and the tab order is fixed to template order.
 */
#include "ui/platform/DialogTemplate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

// Scales value by numerator/denominator in 64 bits and rounds half away from zero: 10 units at
// base width 7 gives 70, plus 2, over 4 is 18 where truncation gives 17; -70 gives -18.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QWidget* MakeStandardControl(const DialogItem& item, QWidget* parent, QButtonGroup*& radioGroup) {
    const QString text = QString::fromUtf8(item.text != nullptr ? item.text : "");
    switch (item.kind) {
        case ControlKind::DefPushButton:
        case ControlKind::PushButton:
        case ControlKind::OwnerDrawButton: {
            auto* button = new QPushButton(text, parent);
            // No button becomes the default just by taking the focus, so Enter keeps going to the
            // DefPushButton item rather than to whichever button has the focus.
            button->setAutoDefault(false);
            button->setDefault(item.kind == ControlKind::DefPushButton);
            return button;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text, parent);
            box->setFocusPolicy(Qt::NoFocus);
            return box;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(text, parent);
            label->setFocusPolicy(Qt::NoFocus);
            return label;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, parent);
            edit->setReadOnly((item.style & kReadOnly) != 0);
            edit->setAcceptDrops(false);
            return edit;
        }
        case ControlKind::MultiLineEdit: {
            auto* edit = new QPlainTextEdit(text, parent);
            edit->setReadOnly((item.style & kReadOnly) != 0);
            edit->setAcceptDrops(false);
            // In a QPlainTextEdit the viewport is the widget that receives drags, so it has to
            // refuse them as well.
            edit->viewport()->setAcceptDrops(false);
            edit->setLineWrapMode((item.style & kWordWrap) != 0 ? QPlainTextEdit::WidgetWidth
                                                                : QPlainTextEdit::NoWrap);
            edit->setVerticalScrollBarPolicy((item.style & kVScroll) != 0 ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAsNeeded);
            // Tab moves to the next control instead of inserting a tab character.
            edit->setTabChangesFocus(true);
            return edit;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(text, parent);
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, parent);
            radio->setAutoExclusive(false);  // the group below makes them exclusive
            // A new group starts at a kGroup button, or at the first radio after any other kind,
            // since the caller clears radioGroup after each non-radio item.
            if ((item.style & kGroup) != 0 || radioGroup == nullptr) radioGroup = new QButtonGroup(parent);
            radioGroup->addButton(radio);
            return radio;
        }
    }
    return nullptr;
}

}  // namespace

QFont DialogFont(int points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Averages the 52 letters with rounding: a width of 338 gives 338/26 = 13, plus 1, halved to
    // 7, which is 6.5 rounded up.
    return QSize((width / 26 + 1) / 2, metrics.height());
}

QRect DialogUnitsToPixels(const QFont& font, const QRect& units) {
    const QSize base = DialogBaseUnits(font);
    const int left = MulDiv(units.left(), base.width(), 4);
    const int top = MulDiv(units.top(), base.height(), 8);
    // Right and bottom are converted from the unit edges rather than from width and height, so two
    // items that share an edge in units share it in pixels too.
    const int right = MulDiv(units.left() + units.width(), base.width(), 4);
    const int bottom = MulDiv(units.top() + units.height(), base.height(), 8);
    return QRect(left, top, right - left, bottom - top);
}

std::vector<QWidget*> CreateDialogControls(QWidget* dialog, const DialogTemplate& tmpl,
                                           const ControlFactory& factory) {
    const QFont font = DialogFont(tmpl.fontPoints);
    dialog->setFont(font);
    dialog->setWindowTitle(QString::fromUtf8(tmpl.caption));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((tmpl.style & kDialogMinMaxBoxes) != 0) flags |= Qt::WindowMinMaxButtonsHint;
    dialog->setWindowFlags(flags);
    const QRect client = DialogUnitsToPixels(font, QRect(0, 0, tmpl.cx, tmpl.cy));
    dialog->resize(client.size());
    // Without kDialogResizable the client size is also fixed, so the user cannot resize the
    // dialog.
    if ((tmpl.style & kDialogResizable) == 0) dialog->setFixedSize(client.size());

    std::vector<QWidget*> controls;
    QButtonGroup* radioGroup = nullptr;
    for (const DialogItem& item : tmpl.items) {
        // The factory gets the first say; an empty factory or a null answer gives the standard
        // control.
        QWidget* control = factory ? factory(item, dialog) : nullptr;
        if (control == nullptr) control = MakeStandardControl(item, dialog, radioGroup);
        if (item.kind != ControlKind::RadioButton) radioGroup = nullptr;
        // IDC_STATIC items keep no name; the dialog reads a control's id back from its name, so
        // unnamed controls raise no edit commands.
        if (item.id != -1) control->setObjectName(QString::number(item.id));
        control->setFont(font);
        control->setGeometry(DialogUnitsToPixels(font, QRect(item.x, item.y, item.cx, item.cy)));
        control->setEnabled((item.style & kDisabled) == 0);
        // Only tab stops take the focus from the keyboard; a click still focuses buttons and edits.
        if (control->focusPolicy() != Qt::NoFocus && (item.style & kTabStop) == 0)
            control->setFocusPolicy(Qt::ClickFocus);
        if (item.toolTip != nullptr) control->setToolTip(QString::fromUtf8(item.toolTip));
        control->show();
        controls.push_back(control);
    }
    // A frame is made after some of the controls it frames, and a later sibling lies above an earlier
    // one: put every frame underneath, so a click inside it reaches the control there.
    for (QWidget* control : controls)
        if (qobject_cast<QGroupBox*>(control) != nullptr) control->lower();
    // Creation order is the tab order already; make it explicit so later reparenting cannot change it.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // Controls without Qt::TabFocus, including non-tab-stops given click focus above, are left
        // out of the chain.
        if ((control->focusPolicy() & Qt::TabFocus) == 0) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, control);
        previous = control;
    }
    return controls;
}

// CDoubleEdit: the edit box of the graph's axis limits. It leaves the focus order and the reading
// of its number to its parent: losing the focus posts WM_DOUBLEEDIT_KILLFOCUS, Enter posts
// WM_DOUBLEEDIT_ENTER (lParam the box's id) and goes no further (the window's default button does
// not see it), and the Tab key posts WM_DOUBLEEDIT_TAB (wParam 1 with Shift, lParam the box's id)
// instead of moving the focus itself.
#pragma once

#include <QLineEdit>

class CDoubleEdit : public QLineEdit {
  public:
    explicit CDoubleEdit(QWidget* parent = nullptr);
    ~CDoubleEdit() override;

    // The control id, which is the objectName ("104"); 0 when the name is no number.
    int GetDlgCtrlID() const;

  protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

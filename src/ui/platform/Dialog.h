// A modal dialog built from a template, with the framework's command routing and data exchange:
// a button click arrives as OnCommand(id, BN_CLICKED), an edit box losing the focus to another
// control of the window as OnCommand(id, EN_KILLFOCUS), Enter in an edit box as
// OnCommand(id, EN_ENTER) (unhandled, Enter goes on to the default button); OK runs OnOK, Cancel,
// Esc and the close box run OnCancel.
#pragma once

#include <QDialog>
#include <vector>

#include "ui/platform/DataExchange.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/PlatformTypes.h"

class CDialog : public QDialog {
  public:
    explicit CDialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);

    // Creates the controls and runs OnInitDialog; DoModal does it when it has not been done.
    void Create();
    // Shows the dialog modally; IDOK or IDCANCEL (or what EndDialog was given).
    int DoModal();
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const;
    bool UpdateData(BOOL bSaveAndValidate = TRUE);

    const DialogTemplate& Template() const { return m_template; }
    // The controls made from the template, in its order (labels and frames included).
    const std::vector<QWidget*>& Controls() const { return m_controls; }

    // Enter on the default button and the OK command; Esc, the close box and Cancel.
    void accept() override;
    void reject() override;

  protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Default: fills the controls from the members. Returns TRUE.
    virtual BOOL OnInitDialog();
    // Every command; the default sends 1 to OnOK and 2 to OnCancel. Returns TRUE when handled.
    virtual BOOL OnCommand(int id, int notifyCode);
    virtual void OnOK();
    virtual void OnCancel();
    // Lets a derived dialog make its own control for an item (a swatch, say); null for the standard one.
    virtual QWidget* CreateControl(const DialogItem& item, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What OnCommand answered: TRUE when the command was handled.
    BOOL Route(int id, int notifyCode);

    const DialogTemplate& m_template;
    bool m_bCreated = false;
    std::vector<QWidget*> m_controls;
};

// The framework's name for the dialog class with the newer look; the same here.
using CDialogEx = CDialog;

// Dialog data exchange: members to controls and back, with validation. Controls are found by their
// objectName, which is their id as text. Reading stops at the first invalid box: its message is
// shown, its member keeps the value it had (a box's value is stored only once it has passed its
// checks), the box shows that value again and gets the focus with its text selected, and UpdateData
// returns false; members exchanged before it keep their new values.
#pragma once

#include <functional>
#include <string>

#include "ui/platform/PlatformTypes.h"

class QWidget;

class CDataExchange {
  public:
    CDataExchange(QWidget* dlgWnd, bool bSaveAndValidate);

    // The control with this id (it becomes the one a failure puts the focus on); throws when absent.
    QWidget* PrepareCtrl(int id);
    QWidget* PrepareEditCtrl(int id);
    // Takes back what the last box stored and shows its stored value again, puts the focus on the
    // last prepared control and ends the exchange.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    QWidget* m_pDlgWnd;
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
    // Undoes the last box's store and puts its stored value back into it; empty when there is none.
    std::function<void()> m_undoLast;
};

// Runs doDataExchange in the given direction; false when a box failed.
bool UpdateData(QWidget* wnd, bool bSaveAndValidate,
                const std::function<void(CDataExchange*)>& doDataExchange);
// True while UpdateData runs for wnd: control notifications raised then (a focus moved by a failure,
// a message box taking the focus) must not be handled.
bool NotificationsLockedOut(const QWidget* wnd);

// The child of parent whose objectName is id (searched at any depth), or null.
QWidget* GetDlgItem(const QWidget* parent, int id);

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Check(CDataExchange* pDX, int id, BOOL& value);
// id is the first radio button of its group; value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);

// The About box: program name, maker block, version and picture, one OK button.
#pragma once

#include "ui/platform/Dialog.h"

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_ABOUT_PICTURE = 1100;  // the picture (bitmap resource 129)
inline constexpr int IDC_ABOUT_NAME = 1101;
inline constexpr int IDC_ABOUT_VERSION = 1102;

const DialogTemplate& AboutDialogTemplate();

class CAboutDlg : public CDialogEx {
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);

  protected:
    QWidget* CreateControl(const DialogItem& item, QWidget* parent) override;
};

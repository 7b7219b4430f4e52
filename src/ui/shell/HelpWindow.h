// A short help window: the file format, the four kinds of fit, what "Robust iter" means, the keys.
// Modeless, so it can stay open beside the main window.
#pragma once

#include <QDialog>

class CHelpWindow : public QDialog {
  public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // The one help window of parent, made on first use, shown and brought to the front.
    static CHelpWindow* Show(QWidget* parent);
};

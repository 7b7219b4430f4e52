// The small dialog that asks which two columns of a table hold X and Y.
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

class QComboBox;

class CColumnChooser : public QDialog {
  public:
    // names: one per column (a header name or "column N"); start: the X and Y shown first.
    CColumnChooser(const std::vector<std::string>& names, std::pair<int, int> start, QWidget* parent);
    std::pair<int, int> Choice() const;

  private:
    QComboBox* m_pX = nullptr;
    QComboBox* m_pY = nullptr;
};

// The small dialog that asks which two columns of a table hold X and Y.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;

// Its controls, named by these ids like those of the other windows (the layout log lists them):
// the X and Y boxes; OK and Cancel are IDOK and IDCANCEL.
inline constexpr int IDC_COLUMN_X = 1700;
inline constexpr int IDC_COLUMN_Y = 1701;

class CColumnChooser : public QDialog {
  public:
    // names: one per column (a header name or "column N"); start: the X and Y shown first.
    CColumnChooser(const std::vector<std::string>& names, std::pair<int, int> start, QWidget* parent);
    std::pair<int, int> Choice() const;
    void SetChoice(std::pair<int, int> choice);
    std::vector<std::string> Names() const;

  private:
    QComboBox* m_pX = nullptr;
    QComboBox* m_pY = nullptr;
};

// Asks through the platform (so tests script the answer) which two columns hold X and Y: the
// columns' names, the choice shown first (0-based X and Y); the choice, or nothing when cancelled.
std::optional<std::pair<int, int>> ChooseColumns(QWidget* parent, const std::vector<std::string>& names,
                                                 std::pair<int, int> start);

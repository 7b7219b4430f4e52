/*
 * A dialog with two combo boxes, filled with the same column names, for the X and Y columns. It
 * starts from the given index pair. ChooseColumns runs it modally and returns the chosen pair, or
 * nothing when it ends in any way other than accepted. Controls carry their numeric ids as object
 * names so they can be found by id.
 */
#include "ui/dialog/ColumnChooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"
#include "ui/platform/PlatformServices.h"
#include "ui/platform/PlatformTypes.h"

CColumnChooser::CColumnChooser(const std::vector<std::string>& names, std::pair<int, int> start,
                               QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(strings::kColumnsCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(vantrel::FormatMessage(
                                     strings::kColumnsPrompt, static_cast<int>(names.size()))),
                                 this));
    auto* rows = new QFormLayout;
    // Each box is named with its control id, and OK and Cancel get IDOK and IDCANCEL the same way.
    const auto box = [this, &names](int id, int current) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::number(id));
        for (const std::string& name : names) combo->addItem(QString::fromStdString(name));
        combo->setCurrentIndex(current);
        return combo;
    };
    m_pX = box(IDC_COLUMN_X, start.first);
    m_pY = box(IDC_COLUMN_Y, start.second);
    rows->addRow(QString::fromUtf8(strings::kColumnsX), m_pX);
    rows->addRow(QString::fromUtf8(strings::kColumnsY), m_pY);
    layout->addLayout(rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_pX->setFocus();
}

// With an empty names list both indices are -1, QComboBox's value when there is no current item.
std::pair<int, int> CColumnChooser::Choice() const { return {m_pX->currentIndex(), m_pY->currentIndex()}; }

void CColumnChooser::SetChoice(std::pair<int, int> choice) {
    m_pX->setCurrentIndex(choice.first);
    m_pY->setCurrentIndex(choice.second);
}

// Reads only the X box; both boxes are filled from the same list.
std::vector<std::string> CColumnChooser::Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_pX->count(); ++i) names.push_back(m_pX->itemText(i).toStdString());
    return names;
}

std::optional<std::pair<int, int>> ChooseColumns(QWidget* parent, const std::vector<std::string>& names,
                                                 std::pair<int, int> start) {
    CColumnChooser chooser(names, start, parent);
    // Reject, Esc and the close box all give a result other than Accepted, so they return empty.
    if (Platform().RunModal(chooser) != QDialog::Accepted) return std::nullopt;
    return chooser.Choice();
}

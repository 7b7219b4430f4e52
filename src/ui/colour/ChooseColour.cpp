/*
 * Runs the colour chooser built from its dialog template. CreateControl is called per template
 * item, turns each owner-draw swatch id into a CClrButton and records it in m_swatches at its
 * colour-table index. OnInitDialog then paints those buttons from the fixed table and m_crCustom.
 * OnCommand turns a swatch click into m_crChosen and OK, or sends New to the system colour dialog.
 */
#include "ui/colour/ChooseColour.h"

#include <QKeyEvent>

#include "core/plot/ColourTable.h"
#include "core/text/Strings.h"
#include "ui/colour/ChooseColourTemplate.h"
#include "ui/platform/PlatformServices.h"

namespace {

constexpr int kCustomIndex = vantrel::kCustomSwatch;

// The palette's button colour, given to every swatch as the third colour argument.
COLORREF ButtonFace(const QWidget* widget) { return CClrButton::PaletteColours(widget->palette()).btnFace; }

}  // namespace

CChooseColour::CChooseColour(QWidget* parent) : CDialog(ChooseColourTemplate(), parent) {}

CChooseColour::~CChooseColour() = default;

CClrButton* CChooseColour::Swatch(int id) const {
    const int index = SwatchIndex(id);
    return index < 0 ? nullptr : m_swatches[static_cast<std::size_t>(index)];
}

QWidget* CChooseColour::CreateControl(const DialogItem& item, QWidget* parent) {
    const int index = SwatchIndex(item.id);
    // Any item that is not an owner-draw button with a swatch id gets null here.
    if (item.kind != ControlKind::OwnerDrawButton || index < 0) return nullptr;
    auto* swatch = new CClrButton(parent);
    swatch->setToolTip(
        QString::fromUtf8(index == kCustomIndex ? strings::kTipCustomSwatch : strings::kTipSwatch));
    m_swatches[static_cast<std::size_t>(index)] = swatch;
    return swatch;
}

BOOL CChooseColour::OnInitDialog() {
    CDialog::OnInitDialog();
    m_crSwatch = vantrel::kSwatchColours;
    // Covers only the fifteen fixed colours; the custom swatch is set separately from m_crCustom
    // on the next line.
    for (std::size_t i = 0; i < m_crSwatch.size(); ++i) {
        if (m_swatches[i] != nullptr) m_swatches[i]->SetColours(0, m_crSwatch[i], ButtonFace(this));
    }
    if (CClrButton* custom = m_swatches[kCustomIndex]) custom->SetColours(0, m_crCustom, ButtonFace(this));
    if (QWidget* newButton = GetDlgItem(IDC_NEW_COLOUR))
        newButton->setToolTip(QString::fromUtf8(strings::kTipNewColour));
    return TRUE;
}

BOOL CChooseColour::OnCommand(int id, int notifyCode) {
    if (notifyCode == BN_CLICKED) {
        // A colour from ChosenColour for the clicked id ends the dialog with OK. Otherwise only
        // New is handled here, and every other command goes to the base class.
        if (const std::optional<COLORREF> colour = vantrel::ChosenColour(SwatchIndex(id), m_crCustom)) {
            m_crChosen = *colour;
            OnOK();
        } else if (id == IDC_NEW_COLOUR) {
            OnNew();
            return TRUE;
        }
    }
    return CDialog::OnCommand(id, notifyCode);
}

// The colour picked is the one wanted: it is chosen at once, and kept as the custom colour.
void CChooseColour::OnNew() {
    const std::optional<COLORREF> picked = Platform().ChooseSystemColour(this, m_crCurrent);
    // An empty result from the system dialog leaves the custom and chosen colours as they were and
    // keeps the chooser open.
    if (!picked) return;
    m_crCustom = *picked;
    if (CClrButton* custom = m_swatches[kCustomIndex]) custom->SetColours(0, m_crCustom, ButtonFace(this));
    m_crChosen = m_crCustom;
    OnOK();
}

void CChooseColour::keyPressEvent(QKeyEvent* event) {
    // The chooser has no OK button: Enter ends it as Cancel, unless a push button with the focus
    // takes the key as its own click.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked out so keypad Enter counts; Enter with Shift, Ctrl or Alt goes to
    // the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        // Swatches are left out, so Enter on a focused swatch cancels rather than choosing its
        // colour.
        if (button != nullptr && dynamic_cast<CClrButton*>(button) == nullptr && button->isEnabled()) {
            button->click();
        } else {
            reject();
        }
        event->accept();
        return;
    }
    CDialog::keyPressEvent(event);
}

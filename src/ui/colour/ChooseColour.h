// CChooseColour: the small chooser with fifteen fixed colours and one custom colour. A click on a
// swatch ends it with OK and the colour in m_crChosen. "New" opens the system colour dialog at the
// colour being changed (m_crCurrent); OK there chooses the colour picked at once and makes it the
// custom colour, which the caller keeps for the next chooser (m_crCustom, given and read back).
// Cancel, Esc, the close box and Enter end it with Cancel, leaving the caller's colour alone.
#pragma once

#include <array>

#include "core/plot/ColourTable.h"
#include "ui/colour/ClrButton.h"
#include "ui/platform/Dialog.h"

class CChooseColour : public CDialog {
  public:
    explicit CChooseColour(QWidget* parent = nullptr);
    ~CChooseColour() override;

    std::array<COLORREF, 15> m_crSwatch{};
    COLORREF m_crCurrent = 0;                             // the colour the caller is changing
    COLORREF m_crCustom = vantrel::kInitialCustomColour;  // the custom swatch's colour
    COLORREF m_crChosen = 0;                              // valid after the dialog ended with IDOK

    // The swatch with a control id (1190 to 1204, 1222), or null.
    CClrButton* Swatch(int id) const;

  protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(int id, int notifyCode) override;
    QWidget* CreateControl(const DialogItem& item, QWidget* parent) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnNew();

    // Swatches 1190 to 1204, then 1222.
    std::array<CClrButton*, 16> m_swatches{};
};

// CClrButton: a push button whose whole face shows a colour in a 3-D frame (the engine's swatch
// face). Clicks arrive as for any push button. The frame's system colours come from the palette
// when the button is made.
#pragma once

#include <QPushButton>

#include "core/plot/SwatchFace.h"

class CClrButton : public QPushButton, public vantrel::SwatchFace {
  public:
    explicit CClrButton(QWidget* parent = nullptr);
    ~CClrButton() override;

    // The system colours of a palette: button text, button, light, midlight, dark, shadow.
    static vantrel::SystemColours PaletteColours(const QPalette& palette);
    // Owner-draw state bits of the button as it is now.
    unsigned DrawState() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void RepaintFace() override;
};

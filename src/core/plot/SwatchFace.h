// SwatchFace: how a colour swatch button looks (logic of CClrButton's owner drawing).
//
// How a window uses it: CClrButton derives from QPushButton and from SwatchFace (so owners
// call SetColours and read m_crFace as usual). Its paint handler makes a Canvas of the
// button's size, calls DrawItem(canvas, {0, 0, w, h}, state) with the state bits below taken
// from the button (pressed, focus, default) and blits the canvas. The system colours are
// passed in at construction (the window reads them from its palette once).
#pragma once

#include "core/plot/Canvas.h"

namespace vantrel {

// Owner-draw state bits, with the values the window system gives them.
inline constexpr unsigned ODS_SELECTED = 0x0001;  // pressed
inline constexpr unsigned ODS_FOCUS = 0x0010;
inline constexpr unsigned ODS_DEFAULT = 0x0020;

struct SystemColours {
    COLORREF btnText = RGB(0, 0, 0);
    COLORREF btnFace = RGB(240, 240, 240);
    COLORREF light3d = RGB(227, 227, 227);
    COLORREF btnHighlight = RGB(255, 255, 255);
    COLORREF btnShadow = RGB(160, 160, 160);
    COLORREF darkShadow3d = RGB(105, 105, 105);
};

// Frame style for a state: pressed 1; focused or default 6 (black ring + raised); else 2.
int SwatchFrameStyle(unsigned state);

class SwatchFace {
  public:
    explicit SwatchFace(const SystemColours& sys = SystemColours());
    virtual ~SwatchFace() = default;

    COLORREF m_crText, m_crFace, m_crDisabled;
    COLORREF m_crLight, m_crHighlight, m_crShadow, m_crDarkShadow;

    // Stores the colours and asks for a repaint without erasing (RepaintFace).
    void SetColours(COLORREF crText, COLORREF crFace, COLORREF crDisabled);

    // Face fill, frame for the state, and the focus rectangle 4 pixels inside when focused.
    void DrawItem(Canvas& canvas, const Rect& item, unsigned state) const;
    // Style bits: 4 black ring, 2 raised (two rings), 1 pressed (two flat dark rings).
    void DrawFrame(Canvas& canvas, int style, const Rect& r) const;
    // One solid line in `colour`, end pixel left out; the canvas' pen is restored.
    static void DrawLine(COLORREF colour, Canvas& canvas, int x1, int y1, int x2, int y2);

  protected:
    virtual void RepaintFace() {}  // the window: update() without erasing
};

}  // namespace vantrel

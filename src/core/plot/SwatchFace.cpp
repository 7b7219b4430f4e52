/*
 * Paints a colour swatch button. The face is filled, then a frame chosen from the owner-draw state
 * bits is drawn ring by ring inward, and a focus rectangle goes on top when the button is focused.
 * Every line goes through DrawLine, which leaves the canvas' pen as it found it.
 */
#include "core/plot/SwatchFace.h"

namespace vantrel {

namespace {
constexpr int kFocusInset = 4;
}  // namespace

// Pressed wins over focus and default: a state with both ODS_SELECTED and ODS_FOCUS gives 1, not
// 6.
int SwatchFrameStyle(unsigned state) {
    if (state & ODS_SELECTED) return 1;
    if (state & (ODS_FOCUS | ODS_DEFAULT)) return 4 | 2;
    return 2;
}

SwatchFace::SwatchFace(const SystemColours& sys)
    : m_crText(sys.btnText),
      m_crFace(sys.btnFace),
      m_crDisabled(sys.btnFace),
      m_crLight(sys.light3d),
      m_crHighlight(sys.btnHighlight),
      m_crShadow(sys.btnShadow),
      m_crDarkShadow(sys.darkShadow3d) {}

void SwatchFace::SetColours(COLORREF crText, COLORREF crFace, COLORREF crDisabled) {
    m_crText = crText;
    m_crFace = crFace;
    m_crDisabled = crDisabled;
    RepaintFace();
}

void SwatchFace::DrawItem(Canvas& canvas, const Rect& item, unsigned state) const {
    canvas.FillRect(item, m_crFace);
    DrawFrame(canvas, SwatchFrameStyle(state), item);
    if (state & ODS_FOCUS)
        canvas.DrawFocusRect(Rect{item.left + kFocusInset, item.top + kFocusInset, item.right - kFocusInset,
                                  item.bottom - kFocusInset});
}

void SwatchFace::DrawFrame(Canvas& canvas, int style, const Rect& rect) const {
    // The lambdas capture r by reference, so each shrink moves the next ring one pixel inward and
    // the rings nest.
    Rect r = rect;
    // Top and left in `a`, bottom and right in `b`.
    auto ring = [&](COLORREF a, COLORREF b) {
        DrawLine(a, canvas, r.left, r.top, r.right, r.top);
        DrawLine(a, canvas, r.left, r.top, r.left, r.bottom);
        // The bottom and right lines sit one pixel in from r's edges, as right and bottom are
        // exclusive; for {0, 0, 40, 20} they run along y 19 and x 39.
        DrawLine(b, canvas, r.left, r.bottom - 1, r.right, r.bottom - 1);
        DrawLine(b, canvas, r.right - 1, r.top, r.right - 1, r.bottom);
    };
    auto shrink = [&] { r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; };
    if (style & 4) {
        ring(RGB(0, 0, 0), RGB(0, 0, 0));
        shrink();
    }
    if (style & 2) {
        ring(m_crHighlight, m_crDarkShadow);
        shrink();
        ring(m_crLight, m_crShadow);
    }
    if (style & 1) {
        ring(m_crDarkShadow, m_crDarkShadow);
        shrink();
        ring(m_crShadow, m_crShadow);
    }
}

void SwatchFace::DrawLine(COLORREF colour, Canvas& canvas, int x1, int y1, int x2, int y2) {
    const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, colour});
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
    canvas.SelectPen(old);
}

}  // namespace vantrel

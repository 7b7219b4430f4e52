// Where the graph puts things for a client area of cx x cy pixels, and how the keyboard focus
// moves among its four limit boxes. Pure arithmetic; the window moves its boxes to these
// rectangles in its resize handler and follows the focus decisions in its Tab/focus handlers.
#pragma once

#include "core/plot/Canvas.h"

namespace vantrel {

// Control ids of the limit boxes; the tab order inside the graph is 101, 102, 103, 104.
inline constexpr int kIdYMax = 101;
inline constexpr int kIdYMin = 102;
inline constexpr int kIdXMin = 103;
inline constexpr int kIdXMax = 104;

inline constexpr int kPlotLeft = 70;  // the mapping of data to pixels uses this fixed left edge

// Plot rectangle (70, 10, cx - 10, cy - 55).
Rect PlotRect(int cx, int cy);
// Rectangle of a limit box (40 x 17) by control id; an unknown id gives an empty rectangle.
Rect LimitBoxRect(int id, int cx, int cy);
// The middle ticks: y of the Y-axis tick, x of the X-axis tick.
int YMiddleTickY(int cy);
int XMiddleTickX(int cx);

// Brackets, middle ticks and (if grid) the dotted grid, in the window's painting order, then
// the clip narrowed to the plot area with its bottom row drawable. Returns the plot rectangle.
Rect PaintGraphFrame(Canvas& canvas, int cx, int cy, bool grid, int gridLines = 5);

// Tab (WM_DOUBLEEDIT_TAB) inside the graph: either another box gets the focus, or the focus
// leaves the graph (the window then asks its dialog for the next/previous control).
struct TabMove {
    bool leaveGraph = false;  // true: move to the dialog's next (backward=false) or previous control
    bool backward = false;
    int targetId = 0;  // the box to focus when !leaveGraph
};
TabMove DecideTab(int fromId, bool shift);

// The box that takes the focus when the graph itself gets it: X max (104) when the window that
// lost the focus is the control after the graph in the dialog's tab order (Shift+Tab back into
// the graph), Y max (101) otherwise, including when nothing lost the focus.
int FocusBoxOnEntry(bool cameBackFromNextControl);

}  // namespace vantrel

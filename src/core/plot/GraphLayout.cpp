#include "core/plot/GraphLayout.h"

namespace vantrel {

namespace {
constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 17;
}  // namespace

Rect PlotRect(int cx, int cy) { return Rect{kPlotLeft, 10, cx - 10, cy - 55}; }

Rect LimitBoxRect(int id, int cx, int cy) {
    int left = 0, top = 0;
    switch (id) {
        case kIdYMax:
            left = 10;
            top = 10;
            break;
        case kIdYMin:
            left = 10;
            top = cy - 80;
            break;
        case kIdXMin:
            left = 60;
            top = cy - 35;
            break;
        case kIdXMax:
            left = cx - 50;
            top = cy - 35;
            break;
        default:
            return Rect{};
    }
    return Rect{left, top, left + kBoxWidth, top + kBoxHeight};
}

int YMiddleTickY(int cy) { return (cy - 65) / 2 + 10; }
int XMiddleTickX(int cx) { return (cx - 80) / 2 + 70; }

Rect PaintGraphFrame(Canvas& canvas, int cx, int cy, bool grid, int gridLines) {
    const Pen previous = canvas.SelectPen(Pen{PenStyle::Solid, RGB(0, 0, 0)});
    // Y-axis bracket, X-axis bracket, then the two middle ticks.
    canvas.MoveTo(50, 10);
    canvas.LineTo(60, 10);
    canvas.LineTo(60, cy - 55);
    canvas.LineTo(50, cy - 55);
    canvas.MoveTo(70, cy - 35);
    canvas.LineTo(70, cy - 45);
    canvas.LineTo(cx - 10, cy - 45);
    canvas.LineTo(cx - 10, cy - 35);
    const int m = YMiddleTickY(cy);
    canvas.MoveTo(50, m);
    canvas.LineTo(60, m);
    const int c = XMiddleTickX(cx);
    canvas.MoveTo(c, cy - 35);
    canvas.LineTo(c, cy - 45);
    canvas.SelectPen(previous);

    const Rect plot = PlotRect(cx, cy);
    if (grid && gridLines >= 2) {
        const Pen old = canvas.SelectPen(Pen{PenStyle::Dot, RGB(128, 128, 128)});
        const int n = gridLines, w = plot.Width(), h = plot.Height();
        for (int i = 0; i < n; ++i) {
            const int x = plot.left + (w * i) / (n - 1);
            canvas.MoveTo(x, plot.top);
            canvas.LineTo(x, plot.bottom);
        }
        for (int i = 0; i < n; ++i) {
            const int y = plot.top + (h * i) / (n - 1);
            canvas.MoveTo(plot.left, y);
            canvas.LineTo(plot.right, y);
        }
        canvas.SelectPen(old);
    }
    // The bottom row of the plot is drawable, the right column is not.
    canvas.IntersectClipRect(Rect{plot.left, plot.top, plot.right, plot.bottom + 1});
    return plot;
}

TabMove DecideTab(int fromId, bool shift) {
    TabMove move;
    move.backward = shift;
    if (!shift) {
        if (fromId < kIdXMax)
            move.targetId = fromId + 1;
        else
            move.leaveGraph = true;
    } else {
        if (fromId > kIdYMax)
            move.targetId = fromId - 1;
        else
            move.leaveGraph = true;
    }
    return move;
}

int FocusBoxOnEntry(bool cameBackFromNextControl) { return cameBackFromNextControl ? kIdXMax : kIdYMax; }

}  // namespace vantrel

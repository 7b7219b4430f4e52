// XYGraphCore: the series list, automatic scaling and plotting of the graph (logic of CXYGraph).
//
// How a window uses it: through SelectableXYGraphCore (see GraphCore.h). The window's
// WM_DOUBLEEDIT_KILLFOCUS handler collects the four box texts and calls OnLimitBoxKillFocus;
// everything else (refresh of the boxes, redraw, read-only state) comes back through the hooks.
#pragma once

#include "core/plot/GraphCore.h"
#include "core/plot/TaggedGraphDataSeries.h"

namespace vantrel {

// Pixel of a data point for the given limits, scales and plot bottom:
// px = 70 + trunc((x - xMin) * xScale), py = bottom - trunc((y - yMin) * yScale).
// False when either coordinate is not finite or does not fit an int: such a point is outside
// whatever the limits, and nothing is drawn for it.
bool MapPoint(double x, double y, double xMin, double yMin, double xScale, double yScale, int bottom, int& px,
              int& py);

// Symbol `type` (0..9) of half-size s at (px, py) with the current pen. Type 0 is a single
// pixel only when `line` is 0; types 4..9 draw nothing.
void DrawSymbol(Canvas& canvas, int type, int s, int px, int py, int line);

class XYGraphCore : public GraphCore {
  public:
    XYGraphCore() = default;
    ~XYGraphCore() override = default;

    SeriesList m_series;

    // Appends a series, re-applies both scaling flags (X first), returns the new count.
    int AddDataSeries(const double* x, const double* y, int n, COLORREF colour, int symbol, int symbolSize,
                      int line);
    void RemoveAllSeries();  // no rescale, no redraw
    // Drops series 1; std::invalid_argument with fewer than two series (list unchanged).
    // Re-applies both scaling flags; returns the count left.
    int RemoveSecondSeries();

    void SetAutoScaleX(bool on) override;
    void SetAutoScaleY(bool on) override;
    void AutoScaleY();

    // WM_DOUBLEEDIT_KILLFOCUS: read the boxes; if an X limit changed and Y is automatic,
    // rescale Y and refresh the boxes; then redraw. Returns the exchange's result so that the
    // window can show a refusal (the handler itself carries on regardless).
    LimitExchangeResult OnLimitBoxKillFocus(const LimitTexts& texts);

    void PlotData(Canvas& canvas) override;
};

}  // namespace vantrel

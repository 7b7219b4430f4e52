// XYGraphCore: the series list, automatic scaling and plotting of the graph (logic of CXYGraph).
//
// How a window uses it: through SelectableXYGraphCore (see GraphCore.h). The window's
// WM_DOUBLEEDIT_KILLFOCUS handler collects the four box texts and calls OnLimitBoxKillFocus;
// everything else (refresh of the boxes, redraw, read-only state) comes back through the hooks.
#pragma once

#include "core/plot/GraphCore.h"
#include "core/plot/TaggedGraphDataSeries.h"

namespace vantrel {

class XYGraphCore : public GraphCore {
  public:
    XYGraphCore() = default;
    ~XYGraphCore() override = default;

    SeriesList m_series;

    // Appends a series, re-applies both scaling flags (X first), returns the new count.
    int AddDataSeries(const double* x, const double* y, int n, COLORREF colour, int symbol, int symbolSize,
                      int line);
    // Appends a fit's confidence band as two series, its lower and upper edge: dotted lines in
    // the fit's colour without symbols. Returns the new count.
    int AddBandSeries(const double* x, const double* lower, const double* upper, int n, COLORREF colour);
    void RemoveAllSeries();  // no rescale, no redraw
    // Drops series 1; std::invalid_argument with fewer than two series (list unchanged).
    // Re-applies both scaling flags; returns the count left.
    int RemoveSecondSeries();
    // Drops every series from index `first` on (a fit's band, say); std::invalid_argument when
    // first is outside 0..count (list unchanged). Re-applies both scaling flags; returns the
    // count left.
    int RemoveSeriesFrom(int first);

    // Switch an axis to log or linear and scale it anew where it follows the data, or where its
    // limits have no place on a log axis (zero or below).
    void SetLogX(bool on);
    void SetLogY(bool on);
    // "3 points at or below 0 are not shown": data points (series 0) a log axis cannot place.
    std::string Note() const override;
    int PointsNotShown() const;

    void SetAutoScaleX(bool on) override;
    void SetAutoScaleY(bool on) override;
    void AutoScaleY();

    // WM_DOUBLEEDIT_KILLFOCUS: read the boxes; if an X limit changed and Y is automatic,
    // rescale Y and refresh the boxes; then redraw. Returns the exchange's result so that the
    // window can show a refusal (the handler itself carries on regardless).
    LimitExchangeResult OnLimitBoxKillFocus(const LimitTexts& texts);

    void PlotData(Canvas& canvas) override;
    bool ResidualLimits(double& min, double& max) const override;
    void PlotResiduals(Canvas& canvas) override;

    // The legend (see Legend.h): the data's and the fit's names; an empty name leaves its line out.
    bool m_bLegend = false;
    std::string m_strDataName, m_strFitName;
    // Residuals (data Y - fit) as of the last PlotResiduals, one per data point.
    std::vector<double> m_residuals;
    int SymbolMargin() const override;

    // Draw every point one by one instead of once per pixel (the same picture, slower).
    bool m_bPlainDrawing = false;
    // Where a point's pixel must lie to be drawn (and picked), as of the last PlotData: the data
    // rectangle grown by a pixel on every side.
    Rect m_rectInside;
};

// A symbol larger than this still gets no more room at the plot's edges.
inline constexpr int kMostSymbolMargin = 20;

}  // namespace vantrel

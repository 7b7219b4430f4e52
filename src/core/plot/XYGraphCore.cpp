/*
 * Keeps the graph's series, works out automatic axis limits from them, and draws them with a
 * legend and a residual panel. Adding series, or removing some but not all, re-applies both
 * scaling flags, X before Y, because the automatic Y range counts only points inside the X limits.
 * PlotData stores the mapping, scales and drawing rectangle, and PlotResiduals reuses that mapping
 * for X, so it must run first. Series 0 is taken as the data and series 1 as its fit for residuals
 * and the legend.
 */
#include "core/plot/XYGraphCore.h"

#include "core/plot/AxisScaling.h"
#include "core/plot/Legend.h"
#include "core/plot/SeriesDrawing.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

// Seeds for the min/max scans: lo starts at the largest double and hi at its negative, so the
// first value taken replaces both.
constexpr double kLargest = DBL_MAX;
const COLORREF kZeroLine = RGB(128, 128, 128);

// The data and the fit over the same points, when both are there.
bool HasResiduals(const SeriesList& series) {
    if (series.GetSize() < 2) return false;
    const CTaggedGraphDataSeries &data = *series[0], &fit = *series[1];
    return data.m_pX && data.m_pY && fit.m_pY && data.m_nPoints > 0 && data.m_nPoints == fit.m_nPoints;
}

// Whether a value takes part in an axis' automatic range: finite, and above zero on a log axis.
bool Scalable(double v, bool log) { return std::isfinite(v) && (!log || v > 0.0); }

NiceRange AxisRange(double lo, double hi, bool log, double lower, double upper) {
    return log ? NiceLogLimits(lo, hi, lower, upper) : NiceLimits(lo, hi, lower, upper);
}

// Automatic limits where nothing can be placed: 0 to 1, or 1 to 10 on a log axis.
NiceRange EmptyRange(bool log) { return log ? NiceRange{1.0, 10.0, 1.0} : NiceRange{0.0, 1.0, 0.0}; }

}  // namespace

int XYGraphCore::AddDataSeries(const double* x, const double* y, int n, COLORREF colour, int symbol,
                               int symbolSize, int line) {
    auto s = std::make_unique<CTaggedGraphDataSeries>();
    s->m_pX = x;
    s->m_pY = y;
    s->m_nPoints = n;
    s->m_crColour = colour;
    s->m_nSymbol = symbol;
    s->m_nSymbolSize = symbolSize;
    s->m_bLine = line;
    m_series.Add(std::move(s));
    // Re-applying the flags brings the new series into any automatic range; a flag that is off
    // only resets the boxes' read-only state.
    SetAutoScaleX(m_bAutoScaleX);
    SetAutoScaleY(m_bAutoScaleY);
    return m_series.GetSize();
}

int XYGraphCore::AddBandSeries(const double* x, const double* lower, const double* upper, int n,
                               COLORREF colour) {
    for (const double* edge : {lower, upper}) {
        // Symbol 0 with a line draws no symbols: the edge is the dotted line alone.
        AddDataSeries(x, edge, n, colour, 0, 0, 1);
        m_series[m_series.GetSize() - 1]->m_penStyle = PenStyle::Dot;
    }
    return m_series.GetSize();
}

void XYGraphCore::RemoveAllSeries() { m_series.RemoveAll(); }

int XYGraphCore::RemoveSecondSeries() {
    if (m_series.GetSize() < 2) throw std::invalid_argument("RemoveSecondSeries needs at least two series");
    m_series.RemoveAt(1);
    SetAutoScaleX(m_bAutoScaleX);
    SetAutoScaleY(m_bAutoScaleY);
    return m_series.GetSize();
}

int XYGraphCore::RemoveSeriesFrom(int first) {
    // A first equal to the count is allowed: nothing is removed, but the scaling flags are still
    // re-applied.
    if (first < 0 || first > m_series.GetSize())
        throw std::invalid_argument("RemoveSeriesFrom: no series at that index");
    while (m_series.GetSize() > first) m_series.RemoveAt(m_series.GetSize() - 1);
    SetAutoScaleX(m_bAutoScaleX);
    SetAutoScaleY(m_bAutoScaleY);
    return m_series.GetSize();
}

// Non-finite X values take no part: they would make the limits NaN or infinite.
void XYGraphCore::SetAutoScaleX(bool on) {
    m_bAutoScaleX = on;
    if (on) {
        double lo = kLargest, hi = -kLargest;
        bool found = false;
        for (int s = 0; s < m_series.GetSize(); ++s) {
            const CTaggedGraphDataSeries& series = *m_series[s];
            for (int i = 0; i < series.m_nPoints; ++i) {
                const double x = series.m_pX[i];
                if (!Scalable(x, m_bLogX)) continue;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
                found = true;
            }
        }
        // With no scalable X (no series, or no finite value, or none above zero on a log axis),
        // the limits fall back to EmptyRange.
        if (!found) {
            m_dXMin = EmptyRange(m_bLogX).min;
            m_dXMax = EmptyRange(m_bLogX).max;
        } else {
            const NiceRange r = AxisRange(lo, hi, m_bLogX, m_dXLowerBound, m_dXUpperBound);
            m_dXMin = r.min;
            m_dXMax = r.max;
            // Y follows the new X limits, because AutoScaleY looks only at points inside them.
            if (m_bAutoScaleY) AutoScaleY();
        }
        RefreshLimitBoxes();
        InvalidateGraph();
    }
    SetLimitBoxesReadOnly(true, on);
}

void XYGraphCore::SetAutoScaleY(bool on) {
    m_bAutoScaleY = on;
    if (on) {
        AutoScaleY();
        RefreshLimitBoxes();
        InvalidateGraph();
    }
    SetLimitBoxesReadOnly(false, on);
}

// Y over the points inside the X range, each series walked in index order and taken to
// ascend in X. A non-finite X is skipped (it orders nothing); a non-finite Y is skipped.
void XYGraphCore::AutoScaleY() {
    double lo = kLargest, hi = -kLargest;
    bool found = false;
    for (int s = 0; s < m_series.GetSize(); ++s) {
        const CTaggedGraphDataSeries& series = *m_series[s];
        for (int i = 0; i < series.m_nPoints; ++i) {
            const double x = series.m_pX[i], y = series.m_pY[i];
            if (!std::isfinite(x)) continue;
            if (x < m_dXMin) continue;
            // Because X is taken to ascend, the first point past m_dXMax ends this series' walk:
            // with X = 1, 2, 3, 4 and limits 1.5 to 3, points 2 and 3 count and the walk stops at
            // 4.
            if (x > m_dXMax) break;
            if (!Scalable(y, m_bLogY)) continue;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            found = true;
        }
    }
    if (!found) {
        m_dYMin = EmptyRange(m_bLogY).min;
        m_dYMax = EmptyRange(m_bLogY).max;
        return;
    }
    const NiceRange r = AxisRange(lo, hi, m_bLogY, m_dYLowerBound, m_dYUpperBound);
    m_dYMin = r.min;
    m_dYMax = r.max;
}

void XYGraphCore::SetLogX(bool on) {
    m_bLogX = on;
    // !(m_dXMin > 0.0) also catches a NaN limit. A manual axis from 0 to 10 turned to log is
    // scaled once from its positive X values, then set back to manual with the new limits.
    if (m_bAutoScaleX || (on && !(m_dXMin > 0.0))) {
        const bool wasAuto = m_bAutoScaleX;
        SetAutoScaleX(true);
        // Restores the flag and the boxes' read-only state; when X was already automatic this
        // repeats the scaling.
        SetAutoScaleX(wasAuto);
    } else if (m_bAutoScaleY) {
        AutoScaleY();
        RefreshLimitBoxes();
    }
    InvalidateGraph();
}

void XYGraphCore::SetLogY(bool on) {
    m_bLogY = on;
    if (m_bAutoScaleY || (on && !(m_dYMin > 0.0))) {
        const bool wasAuto = m_bAutoScaleY;
        SetAutoScaleY(true);
        SetAutoScaleY(wasAuto);
    }
    InvalidateGraph();
}

int XYGraphCore::PointsNotShown() const {
    if ((!m_bLogX && !m_bLogY) || m_series.GetSize() < 1) return 0;
    const CTaggedGraphDataSeries& data = *m_series[0];
    if (!data.m_pX || !data.m_pY) return 0;
    int n = 0;
    for (int i = 0; i < data.m_nPoints; ++i)
        n += (m_bLogX && !(data.m_pX[i] > 0.0)) || (m_bLogY && !(data.m_pY[i] > 0.0));
    return n;
}

std::string XYGraphCore::Note() const {
    const int n = PointsNotShown();
    if (n == 0) return {};
    return n == 1 ? std::string(strings::kNoteOnePointNotShown)
                  : FormatMessage(strings::kNotePointsNotShown, n);
}

int XYGraphCore::SymbolMargin() const {
    int margin = 0;
    for (int s = 0; s < m_series.GetSize(); ++s) {
        const CTaggedGraphDataSeries& series = *m_series[s];
        // Only symbols 1 to 3 reach out by their half-size; type 0 is a pixel and 4 to 9 draw
        // nothing. Sizes 5 and 30 give 20 after the clamp; a negative size leaves 0.
        if (series.m_nSymbol >= 1 && series.m_nSymbol <= 3) margin = std::max(margin, series.m_nSymbolSize);
    }
    return std::clamp(margin, 0, kMostSymbolMargin);
}

LimitExchangeResult XYGraphCore::OnLimitBoxKillFocus(const LimitTexts& texts) {
    const double oldXMin = m_dXMin, oldXMax = m_dXMax;
    LimitExchangeResult r = ReadLimitBoxes(texts);
    // Comparing with the old X limits rescales Y only when the exchange moved X.
    if ((m_dXMin != oldXMin || m_dXMax != oldXMax) && m_bAutoScaleY) {
        AutoScaleY();
        RefreshLimitBoxes();
    }
    InvalidateGraph();
    return r;
}

void XYGraphCore::PlotData(Canvas& canvas) {
    // Before any painting (a direct call) the plot rectangle doubles as the data's.
    const Rect data = m_geometry.plot == m_rectPlot ? m_geometry.data : m_rectPlot;
    m_mapping = MakeMapping(data, Limits(), Features());
    // Pixels per unit, or per decade on a log axis.
    m_dXScale = m_bLogX ? m_mapping.x.scale : static_cast<double>(data.Width()) / (m_dXMax - m_dXMin);
    m_dYScale = m_bLogY ? m_mapping.y.scale : static_cast<double>(data.Height()) / (m_dYMax - m_dYMin);
    // A point on the row or column just outside the data rectangle is still drawn.
    m_rectInside = Rect{data.left - 1, data.top - 1, data.right + 1, data.bottom + 1};
    // Series are drawn in list order, so a later one paints over an earlier one.
    for (int s = 0; s < m_series.GetSize(); ++s) {
        if (m_bPlainDrawing)
            DrawSeriesPlain(canvas, *m_series[s], m_mapping, m_rectInside);
        else
            DrawSeries(canvas, *m_series[s], m_mapping, m_rectInside);
    }
    if (m_bLegend) {
        std::vector<LegendEntry> entries;
        if (m_series.GetSize() >= 1 && !m_strDataName.empty())
            entries.push_back({m_series[0], m_strDataName});
        if (m_series.GetSize() >= 2 && !m_strFitName.empty()) entries.push_back({m_series[1], m_strFitName});
        if (!entries.empty()) {
            // PlaceLegend is handed this paint's mapping, so it must come after m_mapping is set
            // above.
            const Rect box = PlaceLegend(entries, m_rectPlot, m_series, m_mapping, m_textMetrics);
            PaintLegend(canvas, entries, box, m_textMetrics, m_geometry.texts);
        }
    }
}

// Over the points inside the X limits, zero always included so that the zero line shows.
bool XYGraphCore::ResidualLimits(double& min, double& max) const {
    if (!HasResiduals(m_series)) return false;
    const CTaggedGraphDataSeries &data = *m_series[0], &fit = *m_series[1];
    // Starting both at 0 keeps zero in the range even when every residual has one sign: residuals
    // 0.2 to 0.5 give lo 0 and hi 0.5.
    double lo = 0.0, hi = 0.0;
    for (int i = 0; i < data.m_nPoints; ++i) {
        const double x = data.m_pX[i], r = data.m_pY[i] - fit.m_pY[i];
        if (!(x >= m_dXMin && x <= m_dXMax) || !std::isfinite(r)) continue;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    const NiceRange range = NiceLimits(lo, hi);
    min = range.min;
    max = range.max;
    return true;
}

void XYGraphCore::PlotResiduals(Canvas& canvas) {
    double min = 0.0, max = 0.0;
    if (!ResidualLimits(min, max)) return;
    const CTaggedGraphDataSeries &data = *m_series[0], &fit = *m_series[1];
    // Residuals are stored for every point, inside the X limits or not; the drawing below keeps
    // only those whose pixel lies inside.
    m_residuals.resize(static_cast<std::size_t>(data.m_nPoints));
    for (int i = 0; i < data.m_nPoints; ++i)
        m_residuals[static_cast<std::size_t>(i)] = data.m_pY[i] - fit.m_pY[i];
    const Rect& panel = m_geometry.residualPlot;
    const Rect& d = m_geometry.residualData;
    // X reuses the main plot's map from the last PlotData, so the panel lines up with the graph
    // above it.
    const PlotMapping mapping{m_mapping.x, AxisMap::Make(min, max, d.bottom, d.Height(), true)};
    int zero = 0;
    // The grey zero line is drawn first, across the whole panel, so the points lie over it; it is
    // skipped when zero has no pixel.
    if (mapping.y.Pixel(0.0, zero)) {
        const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, kZeroLine});
        canvas.MoveTo(panel.left, zero);
        canvas.LineTo(panel.right, zero);
        canvas.SelectPen(old);
    }
    // The copy keeps the data's colours and symbols, but its Y points into m_residuals, which must
    // stay unchanged while it is drawn; its line is turned off.
    CTaggedGraphDataSeries residuals = data;
    residuals.m_pY = m_residuals.data();
    residuals.m_bLine = 0;
    const Rect inside{d.left - 1, d.top - 1, d.right + 1, d.bottom + 1};
    if (m_bPlainDrawing)
        DrawSeriesPlain(canvas, residuals, mapping, inside);
    else
        DrawSeries(canvas, residuals, mapping, inside);
}

}  // namespace vantrel

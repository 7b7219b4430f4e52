#include "core/plot/XYGraphCore.h"

#include "core/plot/AxisScaling.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

constexpr double kLargest = DBL_MAX;
constexpr double kXWiden = 0.01;     // added to a degenerate X range
constexpr double kYMinSpan = 1e-10;  // a Y range narrower than this is widened by it both ways

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

bool MapPoint(double x, double y, double xMin, double yMin, double xScale, double yScale, int bottom, int& px,
              int& py) {
    const double vx = (x - xMin) * xScale, vy = (y - yMin) * yScale;
    if (!std::isfinite(vx) || !std::isfinite(vy)) return false;
    const double tx = std::trunc(vx), ty = std::trunc(vy);
    if (tx < static_cast<double>(INT_MIN) - kPlotLeft || tx > static_cast<double>(INT_MAX) - kPlotLeft)
        return false;
    if (ty < static_cast<double>(bottom) - INT_MAX ||
        ty > static_cast<double>(bottom) - static_cast<double>(INT_MIN))
        return false;
    px = static_cast<int>(kPlotLeft + static_cast<long long>(tx));
    py = static_cast<int>(bottom - static_cast<long long>(ty));
    return true;
}

void DrawSymbol(Canvas& canvas, int type, int s, int px, int py, int line) {
    const long long x = px, y = py, h = s;
    switch (type) {
        case 0:
            if (line == 0) canvas.SetPixel(px, py, canvas.CurrentPen().colour);
            break;
        case 1:
            canvas.Ellipse(Rect{ClampToInt(x - h), ClampToInt(y - h), ClampToInt(x + h), ClampToInt(y + h)});
            break;
        case 2:
            canvas.MoveTo(px, ClampToInt(y - h));
            canvas.LineTo(px, ClampToInt(y + h));
            canvas.MoveTo(ClampToInt(x - h), py);
            canvas.LineTo(ClampToInt(x + h), py);
            break;
        case 3:
            canvas.MoveTo(ClampToInt(x - h), ClampToInt(y - h));
            canvas.LineTo(ClampToInt(x + h), ClampToInt(y + h));
            canvas.MoveTo(ClampToInt(x + h), ClampToInt(y - h));
            canvas.LineTo(ClampToInt(x - h), ClampToInt(y + h));
            break;
        default:
            break;
    }
}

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
    SetAutoScaleX(m_bAutoScaleX);
    SetAutoScaleY(m_bAutoScaleY);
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
                if (!std::isfinite(x)) continue;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
                found = true;
            }
        }
        if (!found) {
            m_dXMin = 0.0;
            m_dXMax = 1.0;
        } else {
            m_dXMin = std::max(RoundLimitDown(lo), m_dXLowerBound);
            m_dXMax = std::min(RoundLimitUp(hi), m_dXUpperBound);
            if (m_bAutoScaleY) AutoScaleY();
            if (m_dXMax - m_dXMin <= DBL_EPSILON) m_dXMax += kXWiden;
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
            if (x > m_dXMax) break;
            if (!std::isfinite(y)) continue;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            found = true;
        }
    }
    if (!found) {
        m_dYMin = 0.0;
        m_dYMax = 1.0;
        return;
    }
    m_dYMax = std::min(RoundLimitUp(hi), m_dYUpperBound);
    m_dYMin = std::max(RoundLimitDown(lo), m_dYLowerBound);
    if (m_dYMax - m_dYMin < kYMinSpan) {
        m_dYMax += kYMinSpan;
        m_dYMin -= kYMinSpan;
    }
    if (m_dYMin > m_dYMax) {
        m_dYMin = 0.0;
        m_dYMax = 1.0;
    }
}

LimitExchangeResult XYGraphCore::OnLimitBoxKillFocus(const LimitTexts& texts) {
    const double oldXMin = m_dXMin, oldXMax = m_dXMax;
    LimitExchangeResult r = ReadLimitBoxes(texts);
    if ((m_dXMin != oldXMin || m_dXMax != oldXMax) && m_bAutoScaleY) {
        AutoScaleY();
        RefreshLimitBoxes();
    }
    InvalidateGraph();
    return r;
}

void XYGraphCore::PlotData(Canvas& canvas) {
    const Rect plot = m_rectPlot;
    m_dXScale = static_cast<double>(plot.right - plot.left) / (m_dXMax - m_dXMin);
    m_dYScale = static_cast<double>(plot.bottom - plot.top) / (m_dYMax - m_dYMin);
    const Rect inside{plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1};

    for (int s = 0; s < m_series.GetSize(); ++s) {
        const CTaggedGraphDataSeries& series = *m_series[s];
        if (series.m_nPoints <= 0 || !series.m_pX || !series.m_pY) continue;
        auto map = [&](int i, int& px, int& py) {
            return MapPoint(series.m_pX[i], series.m_pY[i], m_dXMin, m_dYMin, m_dXScale, m_dYScale,
                            plot.bottom, px, py);
        };
        int px = 0, py = 0;
        if (series.m_bLine == 1) {
            const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, series.m_crColour});
            // After a point that cannot be mapped, the polyline resumes with a move.
            bool broken = !map(0, px, py);
            if (!broken) canvas.MoveTo(px, py);
            for (int i = 1; i < series.m_nPoints; ++i) {
                if (!map(i, px, py)) {
                    broken = true;
                    continue;
                }
                if (!broken && inside.Contains(px, py))
                    canvas.LineTo(px, py);
                else
                    canvas.MoveTo(px, py);
                broken = false;
            }
            canvas.SelectPen(old);
        }
        for (int i = 0; i < series.m_nPoints; ++i) {
            if (!map(i, px, py) || !inside.Contains(px, py)) continue;
            const COLORREF colour = series.m_pColours ? series.m_pColours[i] : series.m_crColour;
            const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, colour});
            DrawSymbol(canvas, series.m_nSymbol, series.m_nSymbolSize, px, py, series.m_bLine);
            canvas.SelectPen(old);
        }
    }
}

}  // namespace vantrel

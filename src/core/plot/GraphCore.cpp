#include "core/plot/GraphCore.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// A data value as the float the cursor report carries; beyond the float range it becomes an
// infinity of its sign instead of an undefined conversion.
float ToFloat(double v) {
    if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// min + (max - min) * part / whole, halved where max - min overflows.
double Interpolate(double min, double max, double part, double whole) {
    if (whole <= 0.0) return min;
    const double span = max - min;
    if (std::isfinite(span)) return span * part / whole + min;
    const double f = part / whole;
    return min * (1.0 - f) + max * f;
}

constexpr int kSmallestZoomRect = 3;

// The value `part / whole` of the way from min to max, in the transform's positions.
double ValueAt(const AxisTransform& t, double min, double max, double part, double whole) {
    if (!t.log) return Interpolate(min, max, part, whole);
    return t.From(Interpolate(t.To(min), t.To(max), part, whole));
}

}  // namespace

GraphGeometry GraphCore::Layout(int cx, int cy) const {
    return LayOutGraph(cx, cy, Limits(), SymbolMargin(), m_titles, m_textMetrics, Features());
}

GraphFeatures GraphCore::Features() const {
    GraphFeatures f{m_bLogX, m_bLogY, Note()};
    f.residuals = m_bResiduals && ResidualLimits(f.residualMin, f.residualMax);
    return f;
}

void GraphCore::Paint(Canvas& canvas, int cx, int cy) {
    m_geometry = Layout(cx, cy);
    m_rectPlot = m_geometry.plot;
    const Rect client = canvas.ClipRect();
    PaintGraphFrame(canvas, m_geometry, m_bGrid);
    PlotData(canvas);
    const Rect& panel = m_geometry.residualPlot;
    if (!panel.IsEmpty()) {
        canvas.RestoreClip(client);
        canvas.IntersectClipRect(Rect{panel.left, panel.top, panel.right, panel.bottom + 1});
        PlotResiduals(canvas);
    }
}

bool GraphCore::UpdateCursorPos(int x, int y, int cx, int cy) {
    const GraphGeometry g = Layout(cx, cy);
    const Rect& d = g.data;
    double X, Y;
    if (x < d.left)
        X = m_dXMin;
    else if (x > d.right)
        X = m_dXMax;
    else
        X = ValueAt(XTransform(), m_dXMin, m_dXMax, x - static_cast<double>(d.left), d.Width());
    if (y < d.top)
        Y = m_dYMax;
    else if (y > d.bottom)
        Y = m_dYMin;
    else
        Y = ValueAt(YTransform(), m_dYMin, m_dYMax, d.bottom - static_cast<double>(y), d.Height());
    m_dCursorX = X;
    m_dCursorY = Y;
    m_fCursorX = ToFloat(X);
    m_fCursorY = ToFloat(Y);
    m_bCursorInPlot = g.plot.Contains(x, y);
    return m_bCursorInPlot;
}

void GraphCore::SetLimits(const AxisLimits& l) {
    m_dXMin = l.xMin;
    m_dXMax = l.xMax;
    m_dYMin = l.yMin;
    m_dYMax = l.yMax;
}

LimitExchangeResult GraphCore::ReadLimitBoxes(const LimitTexts& texts) {
    LimitExchangeResult r = ExchangeLimits(texts, Limits(), Bounds());
    SetLimits(r.limits);
    return r;
}

}  // namespace vantrel

namespace vantrel {

AxisLimits GraphCore::Tidied(const AxisLimits& l) const {
    const double xSpan = l.xMax - l.xMin, ySpan = l.yMax - l.yMin;
    return AxisLimits{TidyLimit(XTransform(), l.xMin, xSpan), TidyLimit(XTransform(), l.xMax, xSpan),
                      TidyLimit(YTransform(), l.yMin, ySpan), TidyLimit(YTransform(), l.yMax, ySpan)};
}

bool GraphCore::ApplyPointerLimits(AxisLimits l) {
    const double xSpan = l.xMax - l.xMin, ySpan = l.yMax - l.yMin;
    if (!std::isfinite(xSpan) || !std::isfinite(ySpan) || !(xSpan > 0.0) || !(ySpan > 0.0)) return false;
    l = Tidied(l);
    l.xMin = std::max(l.xMin, m_dXLowerBound);
    l.xMax = std::min(l.xMax, m_dXUpperBound);
    l.yMin = std::max(l.yMin, m_dYLowerBound);
    l.yMax = std::min(l.yMax, m_dYUpperBound);
    // A log axis has no place for zero or below.
    if ((m_bLogX && !(l.xMin > 0.0)) || (m_bLogY && !(l.yMin > 0.0))) return false;
    // A span a few doubles wide cannot be drawn or typed apart.
    const auto tooNarrow = [](double lo, double hi) {
        return !(hi > lo) || hi - lo < 64 * (std::nextafter(std::max(std::fabs(lo), std::fabs(hi)), DBL_MAX) -
                                             std::max(std::fabs(lo), std::fabs(hi)));
    };
    if (tooNarrow(l.xMin, l.xMax) || tooNarrow(l.yMin, l.yMax)) return false;
    SetAutoScaleX(false);
    SetAutoScaleY(false);
    SetLimits(l);
    RefreshLimitBoxes();
    InvalidateGraph();
    return true;
}

// Limits of the given spans (in positions) that put (vx, vy) at client pixel (x, y). The layout
// depends on the limits (their numbers' widths), so the placement is refined a few times over
// the new layout.
AxisLimits GraphCore::PlaceUnder(double vx, double vy, int x, int y, double xSpan, double ySpan, int cx,
                                 int cy) const {
    const AxisTransform tx = XTransform(), ty = YTransform();
    const double px = tx.To(vx), py = ty.To(vy);
    AxisLimits l = Limits();
    Rect d = Layout(cx, cy).data;
    for (int round = 0; round < 3 && d.Width() > 0 && d.Height() > 0; ++round) {
        const double fx = (x - static_cast<double>(d.left)) / d.Width();
        const double fy = (d.bottom - static_cast<double>(y)) / d.Height();
        // Tidied as they will be shown, so that the layout is the one that will be drawn.
        l = Tidied(AxisLimits{tx.From(px - fx * xSpan), tx.From(px - fx * xSpan + xSpan),
                              ty.From(py - fy * ySpan), ty.From(py - fy * ySpan + ySpan)});
        d = LayOutGraph(cx, cy, l, SymbolMargin(), m_titles, m_textMetrics, Features()).data;
    }
    return l;
}

bool GraphCore::ZoomAt(int x, int y, double factor, int cx, int cy) {
    const Rect d = Layout(cx, cy).data;
    if (d.Width() <= 0 || d.Height() <= 0 || !(factor > 0.0)) return false;
    const AxisTransform tx = XTransform(), ty = YTransform();
    const double vx = ValueAt(tx, m_dXMin, m_dXMax, x - static_cast<double>(d.left), d.Width());
    const double vy = ValueAt(ty, m_dYMin, m_dYMax, d.bottom - static_cast<double>(y), d.Height());
    return ApplyPointerLimits(PlaceUnder(vx, vy, x, y, (tx.To(m_dXMax) - tx.To(m_dXMin)) * factor,
                                         (ty.To(m_dYMax) - ty.To(m_dYMin)) * factor, cx, cy));
}

bool GraphCore::PanBy(const AxisLimits& from, int x0, int y0, int x, int y, int cx, int cy) {
    // The value under the press, in the layout of the limits at the press.
    const Rect d = LayOutGraph(cx, cy, from, SymbolMargin(), m_titles, m_textMetrics, Features()).data;
    if (d.Width() <= 0 || d.Height() <= 0) return false;
    const AxisTransform tx = XTransform(), ty = YTransform();
    const double vx = ValueAt(tx, from.xMin, from.xMax, x0 - static_cast<double>(d.left), d.Width());
    const double vy = ValueAt(ty, from.yMin, from.yMax, d.bottom - static_cast<double>(y0), d.Height());
    return ApplyPointerLimits(PlaceUnder(vx, vy, x, y, tx.To(from.xMax) - tx.To(from.xMin),
                                         ty.To(from.yMax) - ty.To(from.yMin), cx, cy));
}

bool GraphCore::ZoomToRect(const Rect& r, int cx, int cy) {
    if (r.Width() < kSmallestZoomRect || r.Height() < kSmallestZoomRect) return false;
    const Rect d = Layout(cx, cy).data;
    if (d.Width() <= 0 || d.Height() <= 0) return false;
    const auto xAt = [&](int x) {
        return ValueAt(XTransform(), m_dXMin, m_dXMax, x - static_cast<double>(d.left), d.Width());
    };
    const auto yAt = [&](int y) {
        return ValueAt(YTransform(), m_dYMin, m_dYMax, d.bottom - static_cast<double>(y), d.Height());
    };
    return ApplyPointerLimits(AxisLimits{xAt(r.left), xAt(r.right), yAt(r.bottom), yAt(r.top)});
}

void GraphCore::ResetZoom() {
    SetAutoScaleX(true);
    SetAutoScaleY(true);
}

}  // namespace vantrel

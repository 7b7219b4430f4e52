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

}  // namespace

void GraphCore::Paint(Canvas& canvas, int cx, int cy) {
    m_rectPlot = Rect{0, 0, cx, cy};
    m_rectPlot = PaintGraphFrame(canvas, cx, cy, m_bGrid, m_nGridLines);
    PlotData(canvas);
}

bool GraphCore::UpdateCursorPos(int x, int y, int cx, int cy) {
    double X, Y;
    if (x < 70)
        X = m_dXMin;
    else if (x > cx - 10)
        X = m_dXMax;
    else
        X = (m_dXMax - m_dXMin) * (x - 70.0) / (cx - 80) + m_dXMin;
    if (y < 10)
        Y = m_dYMax;
    else if (y > cy - 55)
        Y = m_dYMin;
    else
        Y = (m_dYMax - m_dYMin) * ((cy - 55) - static_cast<double>(y)) / (cy - 65) + m_dYMin;
    m_fCursorX = ToFloat(X);
    m_fCursorY = ToFloat(Y);
    return PlotRect(cx, cy).Contains(x, y);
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

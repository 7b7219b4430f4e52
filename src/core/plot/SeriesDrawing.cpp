#include "core/plot/SeriesDrawing.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vantrel {

namespace {

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Line-to calls of a polyline, with the runs that stay in one pixel column folded together.
// Within a column every stroke is vertical and covers its start pixel up to, not including,
// its end pixel. A run from v0 through v1 .. vk (no two neighbours equal) therefore covers
// [lo, hi] of v0 .. v(k-1), every pixel from vk to that range but vk itself, and vk too when it
// lies within [lo, hi]. Strokes v0 -> lo -> hi -> vk (or v0 -> hi -> lo -> vk when vk = hi, and
// two strokes when vk is outside the range) cover exactly that and end at vk.
class ColumnFolder {
  public:
    explicit ColumnFolder(Canvas& canvas) : m_canvas(canvas) {}

    void MoveTo(int x, int y) {
        Flush();
        m_canvas.MoveTo(x, y);
        m_x = x;
        m_y = y;
    }

    void LineTo(int x, int y) {
        if (x == m_x && y == m_y) return;  // draws nothing and moves nowhere
        if (x != m_x) {
            Flush();
            m_canvas.LineTo(x, y);
            m_x = x;
            m_y = y;
            return;
        }
        if (!m_inRun) {
            m_inRun = true;
            m_start = m_lo = m_hi = m_y;
        } else {
            m_lo = std::min(m_lo, m_y);
            m_hi = std::max(m_hi, m_y);
        }
        m_y = y;
    }

    void Flush() {
        if (!m_inRun) return;
        m_inRun = false;
        const int last = m_y;
        m_canvas.MoveTo(m_x, m_start);
        if (last > m_hi) {
            m_canvas.LineTo(m_x, m_lo);
        } else if (last < m_lo) {
            m_canvas.LineTo(m_x, m_hi);
        } else if (last == m_hi) {
            m_canvas.LineTo(m_x, m_hi);
            m_canvas.LineTo(m_x, m_lo);
        } else {
            m_canvas.LineTo(m_x, m_lo);
            m_canvas.LineTo(m_x, m_hi);
        }
        m_canvas.LineTo(m_x, last);
    }

  private:
    Canvas& m_canvas;
    int m_x = 0, m_y = 0;
    bool m_inRun = false;
    int m_start = 0, m_lo = 0, m_hi = 0;  // lo/hi over the run's points before the current one
};

template <typename Sink>
void Polyline(Sink& sink, const CTaggedGraphDataSeries& series, const PlotMapping& mapping,
              const Rect& inside) {
    int px = 0, py = 0;
    bool broken = !mapping.Map(series.m_pX[0], series.m_pY[0], px, py);
    if (!broken) sink.MoveTo(px, py);
    for (int i = 1; i < series.m_nPoints; ++i) {
        if (!mapping.Map(series.m_pX[i], series.m_pY[i], px, py)) {
            broken = true;
            continue;
        }
        if (!broken && inside.Contains(px, py))
            sink.LineTo(px, py);
        else
            sink.MoveTo(px, py);
        broken = false;
    }
}

bool DrawsNothing(const CTaggedGraphDataSeries& s) {
    return s.m_nSymbol < 0 || s.m_nSymbol > 3 || (s.m_nSymbol == 0 && s.m_bLine != 0);
}

}  // namespace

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

void DrawSeriesPlain(Canvas& canvas, const CTaggedGraphDataSeries& series, const PlotMapping& mapping,
                     const Rect& inside) {
    if (series.m_nPoints <= 0 || !series.m_pX || !series.m_pY) return;
    if (series.m_bLine == 1) {
        const Pen old = canvas.SelectPen(Pen{series.m_penStyle, series.m_crColour});
        Polyline(canvas, series, mapping, inside);
        canvas.SelectPen(old);
    }
    int px = 0, py = 0;
    for (int i = 0; i < series.m_nPoints; ++i) {
        if (!mapping.Map(series.m_pX[i], series.m_pY[i], px, py) || !inside.Contains(px, py)) continue;
        const COLORREF colour = series.m_pColours ? series.m_pColours[i] : series.m_crColour;
        const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, colour});
        DrawSymbol(canvas, series.m_nSymbol, series.m_nSymbolSize, px, py, series.m_bLine);
        canvas.SelectPen(old);
    }
}

void DrawSeries(Canvas& canvas, const CTaggedGraphDataSeries& series, const PlotMapping& mapping,
                const Rect& inside) {
    if (series.m_nPoints <= 0 || !series.m_pX || !series.m_pY) return;
    // A dotted line (a confidence band) is drawn line by line, as its dots run along each line.
    if (series.m_pColours || inside.IsEmpty() || series.m_penStyle != PenStyle::Solid) {
        DrawSeriesPlain(canvas, series, mapping, inside);
        return;
    }
    const Pen old = canvas.SelectPen(Pen{PenStyle::Solid, series.m_crColour});
    if (series.m_bLine == 1) {
        ColumnFolder folder(canvas);
        Polyline(folder, series, mapping, inside);
        folder.Flush();
    }
    if (!DrawsNothing(series)) {
        const std::size_t w = static_cast<std::size_t>(inside.Width());
        std::vector<bool> drawn(w * static_cast<std::size_t>(inside.Height()), false);
        int px = 0, py = 0;
        for (int i = 0; i < series.m_nPoints; ++i) {
            if (!mapping.Map(series.m_pX[i], series.m_pY[i], px, py) || !inside.Contains(px, py)) continue;
            const std::size_t at = static_cast<std::size_t>(py - inside.top) * w + (px - inside.left);
            if (drawn[at]) continue;
            drawn[at] = true;
            DrawSymbol(canvas, series.m_nSymbol, series.m_nSymbolSize, px, py, series.m_bLine);
        }
    }
    canvas.SelectPen(old);
}

}  // namespace vantrel

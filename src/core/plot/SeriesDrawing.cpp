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
    explicit ColumnFolder(Canvas& canvas) : canvas_(canvas) {}

    void MoveTo(int x, int y) {
        Flush();
        canvas_.MoveTo(x, y);
        x_ = x;
        y_ = y;
    }

    void LineTo(int x, int y) {
        if (x == x_ && y == y_) return;  // draws nothing and moves nowhere
        if (x != x_) {
            Flush();
            canvas_.LineTo(x, y);
            x_ = x;
            y_ = y;
            return;
        }
        if (!inRun_) {
            inRun_ = true;
            start_ = lo_ = hi_ = y_;
        } else {
            lo_ = std::min(lo_, y_);
            hi_ = std::max(hi_, y_);
        }
        y_ = y;
    }

    void Flush() {
        if (!inRun_) return;
        inRun_ = false;
        const int last = y_;
        canvas_.MoveTo(x_, start_);
        if (last > hi_) {
            canvas_.LineTo(x_, lo_);
        } else if (last < lo_) {
            canvas_.LineTo(x_, hi_);
        } else if (last == hi_) {
            canvas_.LineTo(x_, hi_);
            canvas_.LineTo(x_, lo_);
        } else {
            canvas_.LineTo(x_, lo_);
            canvas_.LineTo(x_, hi_);
        }
        canvas_.LineTo(x_, last);
    }

  private:
    Canvas& canvas_;
    int x_ = 0, y_ = 0;
    bool inRun_ = false;
    int start_ = 0, lo_ = 0, hi_ = 0;  // lo/hi over the run's points before the current one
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

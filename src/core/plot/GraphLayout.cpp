/*
 * Works out where every part of the graph goes in a client area and draws its frame. LayOutGraph
 * first fixes the plot's height so the Y ticks can be chosen, then sizes the left column from
 * their numbers, chooses the X ticks, places the four limit boxes, and keeps only the tick numbers
 * that collide with nothing placed before them. AxisMap turns values into pixels the same way for
 * the tick layout and, through MakeMapping, for the data. PaintGraphFrame draws brackets, ticks
 * and grid from a GraphGeometry and leaves the canvas clipped to the plot. DecideTab and
 * FocusBoxOnEntry give the keyboard order through the boxes.
 */
#include "core/plot/GraphLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantrel {

namespace {

constexpr int kMargin = 10;       // from the client's edges
constexpr int kMinBoxWidth = 40;  // a limit box is never narrower
// yBox subtracts kBoxHeight / 2 = 8, so a box spans centre - 8 to centre + 9.
constexpr int kBoxHeight = 17;
constexpr int kBoxTextRoom = 8;     // the edit box's own margins around its text
constexpr int kBracketGap = 10;     // plot edge to bracket
constexpr int kBracketLength = 10;  // bracket ends and the room for the ticks
constexpr int kTickLength = 5;
constexpr int kMinorTickLength = 3;
constexpr int kResidualShare = 28;  // percent of the plots' height the residual panel takes
constexpr int kResidualGap = 8;     // between the plot and the residual panel
constexpr int kLabelGap = 3;        // tick to its number, number to number

// Strict comparisons on half-open rectangles: two that only share an edge (a.right == b.left) do
// not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Grown(const Rect& r, int by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// One line high from t.y; a right-aligned text ends at x, a centred one starts w / 2 left of it,
// so width 31 at x = 100 spans 85 to 116.
Rect TextRect(const GraphText& t, const TextMetrics& m) {
    const int w = TextWidth(t.text, m);
    const int left = t.align == TextAlign::Left ? t.x : t.align == TextAlign::Right ? t.x - w : t.x - w / 2;
    return Rect{left, t.y, left + w, t.y + m.lineHeight};
}

// Pixels of all the ticks (one per value, whatever the answer); false when two neighbours are
// closer than `spacing`.
bool PlaceTicks(const AxisTicks& ticks, const AxisMap& map, int spacing, std::vector<int>& pixels) {
    // Cleared first, and an unplaceable value is put at the origin rather than dropped, so pixel i
    // always belongs to value i and LayOutGraph can index labels and pixels together.
    pixels.clear();
    bool roomy = true;
    for (double v : ticks.values) {
        int p = 0;
        if (!map.Pixel(v, p)) p = map.origin;
        // Only neighbours in value order are compared; one close pair marks the set crowded, but
        // every pixel is still filled.
        if (!pixels.empty() && std::abs(p - pixels.back()) < spacing) roomy = false;
        pixels.push_back(p);
    }
    return roomy;
}

int WidestLabel(const AxisTicks& ticks, const TextMetrics& m) {
    int w = 0;
    for (const std::string& s : ticks.labels) w = std::max(w, TextWidth(s, m));
    return w;
}

// Cleared here so `minor` never keeps ticks of an earlier, rejected coarseness; only the log maker
// is given it to fill.
AxisTicks TicksFor(double min, double max, int coarser, const AxisTransform& t, std::vector<double>& minor) {
    minor.clear();
    return t.log ? MakeLogTicks(min, max, coarser, minor) : MakeTicks(min, max, coarser);
}

// The densest ticks (at most 10 intervals) whose numbers do not crowd each other, and the
// pixels of the minor ticks that go with them.
void ChooseTicks(double min, double max, const AxisMap& map, bool xAxis, const TextMetrics& m,
                 AxisTicks& ticks, std::vector<int>& pixels, std::vector<int>& minorPixels) {
    std::vector<double> minor;
    // Coarseness rises until the numbers fit or two ticks remain; if none of the 12 fits, the
    // coarseness-11 ticks stay.
    for (int coarser = 0; coarser < 12; ++coarser) {
        ticks = TicksFor(min, max, coarser, map.transform, minor);
        // X numbers sit side by side, so neighbours need the widest label plus 3 px each side (a
        // 40-px label gives 46); Y numbers stack, needing a line height plus 3.
        const int spacing = xAxis ? WidestLabel(ticks, m) + 2 * kLabelGap : m.lineHeight + kLabelGap;
        if (PlaceTicks(ticks, map, spacing, pixels) || ticks.values.size() <= 2) break;
    }
    // Unplaceable minor ticks are dropped: nothing indexes them against labels.
    minorPixels.clear();
    for (double v : minor) {
        int p = 0;
        if (map.Pixel(v, p)) minorPixels.push_back(p);
    }
}

}  // namespace

AxisTitles TitlesFromColumnNames(const std::vector<std::string>& names, int columns, int xColumn,
                                 int yColumn) {
    const auto inTable = [columns](int column) { return column >= 0 && column < columns; };
    // Titles only when there is exactly one name per column and both columns are in range;
    // otherwise both stay empty.
    if (static_cast<int>(names.size()) != columns || !inTable(xColumn) || !inTable(yColumn)) return {};
    return AxisTitles{names[static_cast<std::size_t>(xColumn)], names[static_cast<std::size_t>(yColumn)]};
}

AxisTitles TitlesFromColumnNames(const std::vector<std::string>& names, int xColumn, int yColumn) {
    // A two-column table: only a list of exactly two names and columns 0 or 1 give titles.
    return TitlesFromColumnNames(names, 2, xColumn, yColumn);
}

int TextWidth(const std::string& text, const TextMetrics& metrics) {
    int chars = 0;
    // Counts UTF-8 code points by skipping continuation bytes, so "µs" (3 bytes) is 2 characters
    // of charWidth each.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars * metrics.charWidth;
}

AxisMap AxisMap::Make(double min, double max, int origin, int extent, bool upwards, AxisTransform transform) {
    AxisMap m;
    m.transform = transform;
    // Limits go through the transform first, so min, scale and Pixel all work in transformed
    // positions.
    min = transform.To(min);
    max = transform.To(max);
    m.min = min;
    m.origin = origin;
    m.upwards = upwards;
    const double span = max - min;
    // Example: min 0, max 10, extent 200 gives 20 px per unit. When max - min overflows (e.g.
    // -1e308 to 1e308), both ends are halved before subtracting, and `halved` makes Pixel halve
    // values too.
    if (std::isfinite(span)) {
        m.scale = static_cast<double>(extent) / span;
    } else {
        m.halved = true;
        m.scale = static_cast<double>(extent) / (max * 0.5 - min * 0.5);
    }
    return m;
}

bool AxisMap::Pixel(double value, int& pixel) const {
    value = transform.To(value);
    const double d = halved ? (value * 0.5 - min * 0.5) * scale : (value - min) * scale;
    if (!std::isfinite(d)) return false;
    // Truncation toward zero, not rounding: with scale 20, value 2.57 gives d = 51.4 and pixel
    // origin + 51; a value slightly below min also lands on the origin.
    const double t = std::trunc(d);
    // Upward maps count from their origin (data.bottom) toward smaller y.
    const double p = upwards ? static_cast<double>(origin) - t : static_cast<double>(origin) + t;
    // Out of int range fails like a non-finite distance; PlaceTicks then uses the origin, and
    // ChooseTicks drops minor ticks.
    if (p < static_cast<double>(INT_MIN) || p > static_cast<double>(INT_MAX)) return false;
    pixel = static_cast<int>(p);
    return true;
}

PlotMapping MakeMapping(const Rect& data, const AxisLimits& l, const GraphFeatures& features) {
    // The same maps LayOutGraph builds for the ticks, so data and ticks land on the same pixels.
    return PlotMapping{
        AxisMap::Make(l.xMin, l.xMax, data.left, data.Width(), false, AxisTransform{features.logX}),
        AxisMap::Make(l.yMin, l.yMax, data.bottom, data.Height(), true, AxisTransform{features.logY})};
}

GraphGeometry LayOutGraph(int cx, int cy, const AxisLimits& limits, int symbolMargin,
                          const AxisTitles& titles, const TextMetrics& m, const GraphFeatures& features) {
    const AxisTransform xTransform{features.logX}, yTransform{features.logY};
    GraphGeometry g;
    const LimitTexts boxTexts = LimitBoxTexts(limits);
    const auto boxWidth = [&](int id) {
        // Text width plus the edit's margins, at least 40: a 50-px text gives 58, a 20-px text 40.
        return std::max(kMinBoxWidth, TextWidth(boxTexts[LimitTextIndex(id)], m) + kBoxTextRoom);
    };
    const int yBoxWidth = std::max(boxWidth(kIdYMax), boxWidth(kIdYMin));

    // The Y ticks' numbers decide the width of the Y column, the column the plot's left edge:
    // the numbers are made for the plot's height first, which does not depend on the width.
    std::vector<double> unused;
    // Probed at coarseness 0 only to learn whether a marker needs a row above the plot; the drawn
    // ticks are chosen later.
    const AxisTicks yProbe = TicksFor(limits.yMin, limits.yMax, 0, yTransform, unused);
    const bool topRow = !titles.y.empty() || !yProbe.marker.empty();
    const AxisTicks xProbe = TicksFor(limits.xMin, limits.xMax, 0, xTransform, unused);
    const bool bottomRow = !titles.x.empty() || !xProbe.marker.empty();
    const int textRow = m.lineHeight + 2;
    const bool noteRow = !features.note.empty();

    // A text row above moves the top down by a line height plus 4: lineHeight 16 gives 30 instead
    // of 10.
    g.plot.top = kMargin + (topRow ? textRow + 2 : 0);
    g.plot.bottom = cy - 55 - (bottomRow ? textRow : 0) - (noteRow ? textRow : 0);
    g.plot.right = cx - kMargin;
    if (features.residuals) {
        // 28% of the plot's height, but at least two lines: height 400 and lineHeight 16 give 112
        // px; the plot then ends 8 px above the panel.
        const int panel = std::max(2 * m.lineHeight, (g.plot.bottom - g.plot.top) * kResidualShare / 100);
        // Left and right stay 0 until the Y column has fixed plot.left.
        g.residualPlot = Rect{0, g.plot.bottom - panel, 0, g.plot.bottom};
        g.residualData = Rect{0, g.residualPlot.top + symbolMargin, 0, g.residualPlot.bottom - symbolMargin};
        g.plot.bottom = g.residualPlot.top - kResidualGap;
        const AxisMap rMap = AxisMap::Make(features.residualMin, features.residualMax, g.residualData.bottom,
                                           g.residualData.Height(), true);
        std::vector<int> noMinor;
        ChooseTicks(features.residualMin, features.residualMax, rMap, false, m, g.residualTicks,
                    g.residualTickPixels, noMinor);
    }
    // Inset by the symbol margin, so a symbol drawn at a limit stays inside the frame.
    g.data.top = g.plot.top + symbolMargin;
    g.data.bottom = g.plot.bottom - symbolMargin;
    const AxisMap yMap =
        AxisMap::Make(limits.yMin, limits.yMax, g.data.bottom, g.data.Height(), true, yTransform);
    // Y ticks depend only on the height, so they are chosen before the width; their numbers then
    // size the column.
    ChooseTicks(limits.yMin, limits.yMax, yMap, false, m, g.yTicks, g.yTickPixels, g.yMinorPixels);

    const int column = std::max({yBoxWidth, WidestLabel(g.yTicks, m), TextWidth(g.yTicks.marker, m),
                                 WidestLabel(g.residualTicks, m)});
    // Margin 10 + column + gap 10 + bracket 10: a 40-px column puts the plot's left edge at 70.
    g.plot.left = kMargin + column + kBracketGap + kBracketLength;
    g.data.left = g.plot.left + symbolMargin;
    g.data.right = g.plot.right - symbolMargin;
    if (features.residuals) {
        g.residualPlot.left = g.plot.left;
        g.residualPlot.right = g.plot.right;
        g.residualData.left = g.data.left;
        g.residualData.right = g.data.right;
    }
    const AxisMap xMap =
        AxisMap::Make(limits.xMin, limits.xMax, g.data.left, g.data.Width(), false, xTransform);
    // Chosen last because their pixels need data.left, which the column has just fixed.
    ChooseTicks(limits.xMin, limits.xMax, xMap, true, m, g.xTicks, g.xTickPixels, g.xMinorPixels);

    // Each box is centred on its end of the axis, so that it reads as that end's number; the Y
    // boxes share the column's left edge.
    const int boxRow = g.AxisBottom() + kBracketGap + kBracketLength;
    const auto yBox = [&](int centre) {
        // Clamped so a box near the top moves down instead of leaving the client: centre 5 gives
        // top 0, not -3.
        const int top = std::max(0, centre - kBoxHeight / 2);
        return Rect{kMargin, top, kMargin + yBoxWidth, top + kBoxHeight};
    };
    g.box[LimitTextIndex(kIdYMax)] = yBox(g.data.top);
    g.box[LimitTextIndex(kIdYMin)] = yBox(g.data.bottom);
    const auto xBox = [&](int id, int centre) {
        const int w = boxWidth(id);
        const int textHalf = TextWidth(boxTexts[LimitTextIndex(id)], m) / 2;
        // Puts the text's centre on the axis end, keeps the box 2 px inside the client, then keeps
        // its left edge at or right of 0. Example: text 30, width 40, centre 100 gives right 119,
        // left 79.
        int right = std::min(cx - 2, centre + textHalf + kBoxTextRoom / 2);
        right = std::max(right, w);
        return Rect{right - w, boxRow, right, boxRow + kBoxHeight};
    };
    g.box[LimitTextIndex(kIdXMin)] = xBox(kIdXMin, g.data.left);
    g.box[LimitTextIndex(kIdXMax)] = xBox(kIdXMax, g.data.right);

    // Tick numbers, except where a limit box (which shows the limit itself) or the previous
    // number is in the way.
    std::vector<Rect> taken{Grown(g.Box(kIdYMax), 1), Grown(g.Box(kIdYMin), 1),
                            Grown(g.Box(kIdXMin), kLabelGap), Grown(g.Box(kIdXMax), kLabelGap)};
    // Kept only if it overlaps no box and no earlier number; it then reserves its rectangle grown
    // by `gap`. Y numbers are placed first, so they win.
    const auto place = [&](GraphText t, int gap) {
        const Rect r = TextRect(t, m);
        for (const Rect& other : taken)
            if (Overlaps(r, other)) return;
        taken.push_back(Grown(r, gap));
        g.texts.push_back(std::move(t));
    };
    // 18 px left of plot.left (bracket gap, tick, label gap), centred vertically on the tick.
    const int yLabelRight = g.plot.left - kBracketGap - kTickLength - kLabelGap;
    for (std::size_t i = 0; i < g.yTicks.labels.size(); ++i)
        place(
            GraphText{g.yTicks.labels[i], yLabelRight, g.yTickPixels[i] - m.lineHeight / 2, TextAlign::Right},
            0);
    for (std::size_t i = 0; i < g.residualTicks.labels.size(); ++i)
        place(GraphText{g.residualTicks.labels[i], yLabelRight, g.residualTickPixels[i] - m.lineHeight / 2,
                        TextAlign::Right},
              0);
    for (std::size_t i = 0; i < g.xTicks.labels.size(); ++i)
        place(GraphText{g.xTicks.labels[i], g.xTickPixels[i], boxRow + 1, TextAlign::Centre}, kLabelGap);

    // The markers at the far end of their axis, the titles beside them.
    const int firstRow = std::max(0, std::min(kMargin, g.Box(kIdYMax).top - m.lineHeight - 1));
    // Example: Y-max box top 12 and lineHeight 16 put the first row at max(0, min(10, -5)) = 0.
    if (!g.yTicks.marker.empty())
        g.texts.push_back(GraphText{g.yTicks.marker, kMargin, firstRow, TextAlign::Left});
    if (!titles.y.empty()) g.texts.push_back(GraphText{titles.y, g.plot.left, firstRow, TextAlign::Left});
    const int lastRow = boxRow + kBoxHeight + 2;
    if (!g.xTicks.marker.empty())
        g.texts.push_back(GraphText{g.xTicks.marker, g.plot.right, lastRow, TextAlign::Right});
    if (!titles.x.empty())
        g.texts.push_back(GraphText{titles.x, (g.plot.left + g.plot.right) / 2, lastRow, TextAlign::Centre});
    // One text row lower when an X title or marker occupies the last row.
    if (noteRow)
        g.texts.push_back(
            GraphText{features.note, g.plot.left, lastRow + (bottomRow ? textRow : 0), TextAlign::Left});
    return g;
}

void PaintGraphFrame(Canvas& canvas, const GraphGeometry& g, bool grid) {
    const Rect& plot = g.plot;
    const Rect& data = g.data;
    // Each bracket is one LineTo chain: inner corners come from the next segment's start, and only
    // the chain's final end pixel is left out.
    const Pen previous = canvas.SelectPen(Pen{PenStyle::Solid, RGB(0, 0, 0)});
    // Y bracket along the data's extent, its ticks pointing away from the plot.
    const int yAxis = plot.left - kBracketGap;
    canvas.MoveTo(yAxis - kBracketLength, data.top);
    canvas.LineTo(yAxis, data.top);
    canvas.LineTo(yAxis, data.bottom);
    canvas.LineTo(yAxis - kBracketLength, data.bottom);
    for (int py : g.yTickPixels) {
        canvas.MoveTo(yAxis - kTickLength, py);
        // The left-out end pixel at the bracket is drawn by the bracket itself for ticks within
        // its span.
        canvas.LineTo(yAxis, py);
    }
    for (int py : g.yMinorPixels) {
        canvas.MoveTo(yAxis - kMinorTickLength, py);
        canvas.LineTo(yAxis, py);
    }
    // A second bracket with its own ticks, on the same vertical, over the residual data rectangle.
    if (!g.residualPlot.IsEmpty()) {
        const Rect& r = g.residualData;
        canvas.MoveTo(yAxis - kBracketLength, r.top);
        canvas.LineTo(yAxis, r.top);
        canvas.LineTo(yAxis, r.bottom);
        canvas.LineTo(yAxis - kBracketLength, r.bottom);
        for (int py : g.residualTickPixels) {
            canvas.MoveTo(yAxis - kTickLength, py);
            canvas.LineTo(yAxis, py);
        }
    }
    const int xAxis = g.AxisBottom() + kBracketGap;
    canvas.MoveTo(data.left, xAxis + kBracketLength);
    canvas.LineTo(data.left, xAxis);
    canvas.LineTo(data.right, xAxis);
    canvas.LineTo(data.right, xAxis + kBracketLength);
    for (int px : g.xTickPixels) {
        canvas.MoveTo(px, xAxis + kTickLength);
        canvas.LineTo(px, xAxis);
    }
    for (int px : g.xMinorPixels) {
        canvas.MoveTo(px, xAxis + kMinorTickLength);
        canvas.LineTo(px, xAxis);
    }
    // The caller's pen is restored here, and the grid restores it again, so the canvas leaves with
    // the pen it came with.
    canvas.SelectPen(previous);

    if (grid) {
        const Pen old = canvas.SelectPen(Pen{PenStyle::Dot, RGB(128, 128, 128)});
        // The frame, then the grid lines on the ticks.
        for (int x : {plot.left, plot.right}) {
            canvas.MoveTo(x, plot.top);
            canvas.LineTo(x, plot.bottom);
        }
        for (int y : {plot.top, plot.bottom}) {
            canvas.MoveTo(plot.left, y);
            canvas.LineTo(plot.right, y);
        }
        // A tick on a limit has the frame a few pixels beside it: no second line there.
        for (int px : g.xTickPixels) {
            // Ticks at or beyond a data edge are skipped; the frame lies only the symbol margin
            // away.
            if (px <= data.left || px >= data.right) continue;
            canvas.MoveTo(px, plot.top);
            canvas.LineTo(px, plot.bottom);
        }
        for (int py : g.yTickPixels) {
            if (py <= data.top || py >= data.bottom) continue;
            canvas.MoveTo(plot.left, py);
            canvas.LineTo(plot.right, py);
        }
        if (!g.residualPlot.IsEmpty()) {
            // The residual panel gets its frame and lines at every X tick, without the edge skip,
            // and no horizontal grid.
            const Rect& r = g.residualPlot;
            for (int y : {r.top, r.bottom}) {
                canvas.MoveTo(r.left, y);
                canvas.LineTo(r.right, y);
            }
            for (int x : {r.left, r.right}) {
                canvas.MoveTo(x, r.top);
                canvas.LineTo(x, r.bottom);
            }
            for (int px : g.xTickPixels) {
                canvas.MoveTo(px, r.top);
                canvas.LineTo(px, r.bottom);
            }
        }
        canvas.SelectPen(old);
    }
    // The bottom row of the plot is drawable, the right column is not.
    canvas.IntersectClipRect(Rect{plot.left, plot.top, plot.right, plot.bottom + 1});
}

TabMove DecideTab(int fromId, bool shift) {
    TabMove move;
    move.backward = shift;
    if (!shift) {
        // Tab goes one id up until kIdXMax; Shift+Tab one id down until kIdYMax. Past either end,
        // leaveGraph is set instead of a target, and backward tells the direction.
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

// Focus coming backwards from the following control lands on the last box, otherwise on the first.
int FocusBoxOnEntry(bool cameBackFromNextControl) { return cameBackFromNextControl ? kIdXMax : kIdYMax; }

}  // namespace vantrel

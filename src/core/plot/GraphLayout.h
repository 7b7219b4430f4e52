// Where the graph puts things for a client area of cx x cy pixels, and how the keyboard focus
// moves among its four limit boxes. Pure arithmetic; the window moves its boxes to the computed
// rectangles and follows the focus decisions in its Tab/focus handlers.
//
// The picture, left to right: the Y column (the Y limit boxes at the ends of the axis, the tick
// numbers between them, right-aligned), the Y bracket with its ticks, the plot. Below the plot:
// the X bracket with its ticks, then a row with the X limit boxes at the ends and the tick
// numbers between them. An axis marker (offset, power of ten) or title adds a text row above the
// plot (Y) or below the X row (X). The limit boxes are as wide as the "%.15g" text of their
// value, and the Y column as wide as the widest of its texts, so no number is ever cut.
//
// The plot rectangle is the frame (and the clip) of the data; the limits map to the data
// rectangle, the plot inset by the largest symbol's half-size, so that a symbol on a limit is
// drawn whole.
#pragma once

#include "core/plot/AxisScaling.h"
#include "core/plot/AxisTransform.h"
#include "core/plot/Canvas.h"
#include "core/plot/LimitExchange.h"

#include <array>
#include <string>
#include <vector>

namespace vantrel {

// The size of the graph's text, as the picture's font draws it: no digit, sign, point or 'e'
// is wider than charWidth; a line is lineHeight high.
struct TextMetrics {
    int charWidth = 7;
    int lineHeight = 13;
};

// Width of a text of numbers in the worst case of the metrics (UTF-8 characters counted once).
int TextWidth(const std::string& text, const TextMetrics& metrics);

enum class TextAlign { Left, Centre, Right };

// One line of text: its anchor x (left end, centre or right end) and the top of its line.
struct GraphText {
    std::string text;
    int x = 0, y = 0;
    TextAlign align = TextAlign::Left;
    bool operator==(const GraphText&) const = default;
};

struct AxisTitles {
    std::string x, y;
};

// The axis titles a data header gives: the names of the X and Y columns when the header holds
// one name per column (a line of another length is taken for a comment), none otherwise.
AxisTitles TitlesFromColumnNames(const std::vector<std::string>& names, int columns, int xColumn,
                                 int yColumn);
// The same for a table of two columns.
AxisTitles TitlesFromColumnNames(const std::vector<std::string>& names, int xColumn, int yColumn);

// What a graph shows beyond its plain axes: logarithmic axes, and a note on a row of its own
// under everything else (points that could not be drawn, say).
struct GraphFeatures {
    bool logX = false, logY = false;
    std::string note;
    // A residual panel under the plot, sharing its X axis, with these Y limits.
    bool residuals = false;
    double residualMin = -1.0, residualMax = 1.0;
};

struct GraphGeometry {
    Rect plot;                // frame, grid and clip of the data
    Rect data;                // the limits map to its edges
    std::array<Rect, 4> box;  // limit boxes, by LimitTextIndex (101 .. 104)
    AxisTicks xTicks, yTicks;
    std::vector<int> xTickPixels, yTickPixels;    // one per tick value
    std::vector<int> xMinorPixels, yMinorPixels;  // a log axis's ticks between the decades
    // The residual panel (empty rectangles without one): its frame, where its limits map, its ticks.
    Rect residualPlot, residualData;
    AxisTicks residualTicks;
    std::vector<int> residualTickPixels;
    // The bottom of whatever the X axis runs under: the plot, or the residual panel.
    int AxisBottom() const { return residualPlot.IsEmpty() ? plot.bottom : residualPlot.bottom; }
    std::vector<GraphText> texts;  // tick numbers, markers, titles
    const Rect& Box(int id) const { return box[LimitTextIndex(id)]; }
};

// Layout of the client area for these limits, symbol margin (largest half-size drawn) and titles.
GraphGeometry LayOutGraph(int cx, int cy, const AxisLimits& limits, int symbolMargin,
                          const AxisTitles& titles, const TextMetrics& metrics = TextMetrics{},
                          const GraphFeatures& features = GraphFeatures{});

// Data units to pixels along one axis: origin + trunc((v - min) * scale) (rightwards) or
// origin - trunc(...) (upwards), scale = extent / (max - min), v, min and max taken as the
// transform's positions (log10 on a log axis). Where max - min overflows (limits near +-1e308)
// both differences are taken halved. A value whose pixel is not finite or does not fit an int
// has none: it is outside whatever the limits, and nothing is drawn for it.
struct AxisMap {
    double min = 0.0;    // the minimum's position
    double scale = 0.0;  // pixels per unit of position (per half unit when halved)
    bool halved = false;
    int origin = 0;
    bool upwards = false;
    AxisTransform transform;
    static AxisMap Make(double min, double max, int origin, int extent, bool upwards,
                        AxisTransform transform = AxisTransform{});
    bool Pixel(double value, int& pixel) const;
};

struct PlotMapping {
    AxisMap x, y;
    bool Map(double vx, double vy, int& px, int& py) const { return x.Pixel(vx, px) && y.Pixel(vy, py); }
};
PlotMapping MakeMapping(const Rect& data, const AxisLimits& limits, const GraphFeatures& features = {});

// Brackets with their ticks and (if grid) the dotted frame and grid lines on the ticks, then
// the clip narrowed to the plot area with its bottom row drawable.
void PaintGraphFrame(Canvas& canvas, const GraphGeometry& geometry, bool grid);

// Tab (WM_DOUBLEEDIT_TAB) inside the graph: either another box gets the focus, or the focus
// leaves the graph (the window then asks its dialog for the next/previous control).
struct TabMove {
    bool leaveGraph = false;  // true: move to the dialog's next (backward=false) or previous control
    bool backward = false;
    int targetId = 0;  // the box to focus when !leaveGraph
};
TabMove DecideTab(int fromId, bool shift);

// The box that takes the focus when the graph itself gets it: X max (104) when the window that
// lost the focus is the control after the graph in the dialog's tab order (Shift+Tab back into
// the graph), Y max (101) otherwise, including when nothing lost the focus.
int FocusBoxOnEntry(bool cameBackFromNextControl);

}  // namespace vantrel

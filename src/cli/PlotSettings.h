// What vantrel-fit --plot draws: the picture's size, limits, grid and the two series' styles.
#pragma once

#include "core/plot/Canvas.h"
#include "core/plot/GraphLayout.h"
#include "core/plot/LimitExchange.h"

#include <optional>
#include <string>

namespace vantrel::cli {

struct SeriesStyle {
    int symbol;
    int size;
    int line;
    COLORREF colour;
    bool operator==(const SeriesStyle&) const = default;
};

struct PlotSettings {
    std::optional<std::string> file;   // --plot FILE.png, FILE.svg or FILE.pdf
    int width = 600, height = 400;     // --size: the graph window's outer size
    std::optional<AxisLimits> limits;  // --limits: automatic scaling off on both axes
    bool grid = true;                  // --no-grid
    SeriesStyle data{1, 3, 0, RGB(0, 0, 255)};
    SeriesStyle fit{0, 3, 1, RGB(255, 0, 0)};
    bool plotOnly = false;            // --plot-only: the data alone, no fit, no text
    AxisTitles titles;                // from the data's header, as the window takes them
    bool band = false;                // --band: the fit's 95% band, dotted, in the fit's colour
    bool logX = false, logY = false;  // --log x|y|xy
    bool antialias = true;            // --no-antialias: the exact pixels of crisp drawing
    bool legend = false;              // --legend, naming the data and the fit as below
    std::string dataName, fitName;
    bool residuals = false;  // --residuals: the residual panel under the graph
};

}  // namespace vantrel::cli

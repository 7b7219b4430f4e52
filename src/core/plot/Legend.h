// The legend: a small box inside the plot that names the data and the fit, each beside a sample
// of its symbol and line, in the corner of the plot that the drawn points cover least (top right,
// top left, bottom right, bottom left where they tie).
#pragma once

#include "core/plot/Canvas.h"
#include "core/plot/GraphLayout.h"
#include "core/plot/TaggedGraphDataSeries.h"

#include <string>
#include <vector>

namespace vantrel {

// The fit as the legend names it: "Polynomial, degree 2, robust -1", "Smooth, degree 1, h 3,
// 10 rounds"; plain least squares (robust 0) adds nothing, one round is "1 round".
std::string LegendFitName(bool smooth, int degree, int halfWindow, int robust);

struct LegendEntry {
    const CTaggedGraphDataSeries* series;
    std::string text;
};

// Where the legend for these entries goes in the plot, avoiding the points of `series` as mapped.
Rect PlaceLegend(const std::vector<LegendEntry>& entries, const Rect& plot, const SeriesList& series,
                 const PlotMapping& mapping, const TextMetrics& metrics);

// Draws the box with each entry's sample onto the canvas and adds the entries' texts to `texts`.
void PaintLegend(Canvas& canvas, const std::vector<LegendEntry>& entries, const Rect& box,
                 const TextMetrics& metrics, std::vector<GraphText>& texts);

}  // namespace vantrel

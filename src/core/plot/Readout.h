// The texts of the graph's readout strip: the pointer's position over the plot, and the point
// last clicked with its fitted value and residual when a fit is shown.
#pragma once

#include "core/plot/XYGraphCore.h"

#include <string>

namespace vantrel {

// "X 3.25, Y 8.1": each value with the digits that one pixel of its axis can tell apart
// (unitsPerPixel of that axis).
std::string PointerReadout(double x, double y, double xUnitsPerPixel, double yUnitsPerPixel);

// "Point 17: X 3.25, Y 8.1, fit 7.93, residual 0.17" for the picked point of a graph whose
// series 0 holds the data and series 1 (when present) the fit over the same X. The number is
// counted from 1 as the points are in the file. Empty when the index is outside the data.
std::string PointReadout(const XYGraphCore& graph, int point);

}  // namespace vantrel

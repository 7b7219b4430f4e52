// Where a value sits along an axis, linear or logarithmic: the one place a log axis differs.
//
// A log axis places log10 of the value where a linear one places the value; the mapping to
// pixels, the pointer's position, zoom and pan all work on these positions and turn them back
// into values with From. A value at or below zero has no position on a log axis (NaN), so it
// maps to no pixel and is never drawn.
//
// Ticks on a log axis: the decades (10^k) inside the limits, numbered "0.01" .. "1000" while
// every number is that short and "10⁻⁴" otherwise, and minor ticks at 2 .. 9 times each decade.
// Fewer than two decades inside the limits leave too little to read: the linear ticks are used.
#pragma once

#include "core/plot/AxisScaling.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace vantrel {

struct AxisTransform {
    bool log = false;
    double To(double value) const {
        if (!log) return value;
        return value > 0.0 ? std::log10(value) : std::numeric_limits<double>::quiet_NaN();
    }
    double From(double position) const { return log ? std::pow(10.0, position) : position; }
};

// Whole decades just around positive data lo <= hi, kept within [lower, upper]; at least one
// decade wide.
NiceRange NiceLogLimits(double lo, double hi, double lower = -DBL_MAX, double upper = DBL_MAX);

// Ticks of a log axis between 0 < min < max; `coarser` numbers every 2nd, 5th, 10th .. decade
// instead of each, and leaves out the minor ticks. `minor` receives the minor ticks' values.
AxisTicks MakeLogTicks(double min, double max, int coarser, std::vector<double>& minor);

// A limit as the pointer leaves it, rounded to four digits: of the span on a linear axis, of
// its own size on a log axis (where the span says nothing about the small end).
double TidyLimit(const AxisTransform& t, double value, double span);

}  // namespace vantrel

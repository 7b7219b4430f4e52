// Automatic axis limits and the numbered ticks along an axis.
//
// Limits: the data's span with a margin of 3% of it on either side picks a step of 1, 2 or 5
// times a power of ten (at least an eighth of that), and the limits are the multiples of that
// step just outside data and margins: no point lies on the frame, and the data fill at least 55%
// of the axis whatever their offset or size. A single value (or all values equal) gets room of a
// tenth of its size on either side (-1 to 1 around zero).
//
// Ticks: multiples of a 1/2/5 step between the limits, 4 to 10 steps where the room allows.
// Each number is printed with the fewest "%g" digits that keep neighbouring ticks apart; when
// they would still be long, a common offset and/or a power of ten is taken out and shown once
// (the axis marker, e.g. "+1.7e9" or "×1e-9": value = number × power + offset).
#pragma once

#include <cfloat>
#include <string>
#include <vector>

namespace vantrel {

// The smallest 1, 2 or 5 times a power of ten that is >= raw (raw > 0 and finite).
double NiceStepAtLeast(double raw);

struct NiceRange {
    double min = 0.0, max = 1.0, step = 0.0;
};

// Limits for finite data lo <= hi, kept within [lower, upper]. Never min >= max.
NiceRange NiceLimits(double lo, double hi, double lower = -DBL_MAX, double upper = DBL_MAX);

struct AxisTicks {
    double step = 0.0;
    std::vector<double> values;       // ascending, all within the limits
    std::vector<std::string> labels;  // one per value
    std::string marker;               // what was taken out of the labels, or empty
};

// Ticks between min < max with the largest step that still gives at least `fewest` of them
// when `fewest` > 0; with fewest = 0 the step is the smallest giving at most 10 intervals.
// `coarser` moves that many 1/2/5 steps further up (fewer ticks, for crowded labels).
AxisTicks MakeTicks(double min, double max, int coarser = 0);

// A number in its shortest "%g" form that reads back as the same double, exponent without
// '+' and leading zeros ("1.7e9", "2.5e-7"); -0 prints as "0".
std::string ShortNumber(double value);

}  // namespace vantrel

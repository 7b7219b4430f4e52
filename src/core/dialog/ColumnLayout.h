// The left column of the main window at a given height. No taller than its natural height, the
// column keeps its controls where they are (the window scrolls it). Taller, the growing boxes (the
// results and the statistics) share the extra height equally, the first taking what does not
// divide; everything below a growing box moves down with it, and a frame that holds one grows with it.
#pragma once

#include <cstddef>
#include <vector>

#include "core/plot/Canvas.h"

namespace vantrel {

// natural: the controls' rectangles in the column's own pixels; growing: indexes into natural.
std::vector<Rect> StretchColumn(const std::vector<Rect>& natural, const std::vector<std::size_t>& growing,
                                int extraHeight);

}  // namespace vantrel

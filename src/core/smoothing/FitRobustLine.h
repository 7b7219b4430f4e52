// Robust straight line: a resistant start through the medians of the lower and upper halves
// (least squares for fewer than six points), refined by at most three biweight-weighted
// least-squares passes. Used by the robust smoother for degree 1.
#pragma once

#include "core/numeric/Mat.h"
#include "core/numeric/Vec.h"

namespace vantrel {

inline constexpr double kRobustLineCutoff = 6.0;  // tuning of the refinement passes
inline constexpr double kRobustLineToleranceFactor = 0.03;

// Sorts the rows of an m x 2 table in place, ascending by column 0, each row moving as a
// whole: quicksort with a median-of-three pivot, ranges of at most 7 rows by insertion.
void SortByFirstColumn(Mat& table);

struct Line {
    double intercept = 0.0;
    double slope = 0.0;
};

// The resistant line through (median f, median e) of the lower floor(m/2) and the upper
// remaining rows of (f, e) sorted by f; when the two median f coincide, the line through the
// first and last sorted rows. f and e hold m >= 2 values.
Line ResistantLine(const Vec& f, const Vec& e);

// Fits y = a + b x to m >= 1 points. Returns (a, b), or an empty Vec when X spans less than
// 1e-20 or a 2 x 2 normal system has a determinant below 1e-20 in magnitude. fitted receives
// the m values a + b x of the returned line (unspecified after a failure).
Vec FitRobustLine(const Vec& x, const Vec& y, Vec& fitted, double cutoff, double toleranceFactor);

}  // namespace vantrel

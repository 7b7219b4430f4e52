/*
 * Fits a straight line to points robustly. SortByFirstColumn orders (key, value) rows in place by
 * key. ResistantLine uses that order to draw a line through the medians of the lower and upper
 * halves. FitRobustLine centres x and y, starts from that line (or from least squares when there
 * are few points), then repeats biweight-weighted least squares. BiweightStep updates the shared
 * scale s, the weights t and the inlier count between passes. The final intercept is moved back
 * from centred to original coordinates.
 */
#include "core/smoothing/FitRobustLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numeric/RobustPolyFit.h"

namespace vantrel {

namespace {

constexpr std::size_t kResistantStartPoints = 6;  // fewer points start from least squares
constexpr int kMaxRefinements = 3;
constexpr int kMinInliers = 2;
constexpr double kMinSpan = 1e-20;  // X spans and determinants below count as zero
// A tolerance at or above this value skips the refinement passes entirely.
constexpr double kNoRefinementTolerance = 1e20;
constexpr double kStartTuning = 6.0;  // the starting lines' BiweightStep
constexpr int kInsertionSpan = 7;     // ranges with r - l below this: insertion

void SetRow(Mat& table, int row, double key, double value) {
    table.At(row, 0) = key;
    table.At(row, 1) = value;
}

// Reads go straight to the storage: the table is made unique before sorting, so writes never
// move it.
struct Rows {
    const double* data;
    int stride;
    double Key(int row) const { return data[static_cast<std::ptrdiff_t>(row) * stride]; }
    double Value(int row) const { return data[static_cast<std::ptrdiff_t>(row) * stride + 1]; }
};

// Shifts each row with a larger key up one place. Breaking on <= leaves equal keys in their
// existing order within [l, r].
void InsertionSort(Mat& table, const Rows& rows, int l, int r) {
    for (int j = l + 1; j <= r; ++j) {
        const double key = rows.Key(j);
        const double value = rows.Value(j);
        int i = j - 1;
        for (; i >= l; --i) {
            if (rows.Key(i) <= key) break;
            SetRow(table, i + 1, rows.Key(i), rows.Value(i));
        }
        SetRow(table, i + 1, key, value);
    }
}

void SwapRows(Mat& table, int a, int b) { table.Row(a).Swap(table.Row(b)); }

double Sum(const Vec& a, const Vec& b) {
    double s = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
}

double Sum(const Vec& a, const Vec& b, const Vec& c) {
    double s = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k] * c[k];
    return s;
}

void CentredLine(double a, double b, const Vec& f, Vec& fitted) {
    fitted.resize(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) fitted[k] = a + b * f[k];
}

}  // namespace

void SortByFirstColumn(Mat& table) {
    const int m = table.Rows();
    // With fewer than two rows, or no value column, there is nothing to sort.
    if (m < 2 || table.Cols() < 2) return;
    table.MakeUnique();
    const Rows rows{table.data(), table.Cols()};
    // Ranges still to sort; the larger part always waits, so at most log2(m) of them do.
    int pending[2 * 64];
    int top = 0;
    int l = 0;
    int r = m - 1;
    for (;;) {
        if (r - l < kInsertionSpan) {
            InsertionSort(table, rows, l, r);
            if (top == 0) return;
            r = pending[--top];
            l = pending[--top];
            continue;
        }
        // Median of three moves the middle row to l + 1 and orders rows l, l + 1 and r, so Key(l)
        // <= pivot <= Key(r) bound the scans. Example: keys 5, 1 (middle), 3 become 1, 3, 5, with
        // pivot 3.
        SwapRows(table, (l + r) / 2, l + 1);
        if (rows.Key(l) > rows.Key(r)) SwapRows(table, l, r);
        if (rows.Key(l + 1) > rows.Key(r)) SwapRows(table, l + 1, r);
        if (rows.Key(l) > rows.Key(l + 1)) SwapRows(table, l, l + 1);
        const double pivotKey = rows.Key(l + 1);
        const double pivotValue = rows.Value(l + 1);
        int i = l + 1;
        int j = r;
        for (;;) {
            // The bounds only matter for NaN keys, which defeat the median-of-three sentinels.
            do ++i;
            while (i < r && rows.Key(i) < pivotKey);
            do --j;
            while (j > l && rows.Key(j) > pivotKey);
            // The scans have crossed, so everything left of i is <= pivot and everything right of
            // j is >= pivot.
            if (j < i) break;
            SwapRows(table, i, j);
        }
        // Puts the pivot at j, its final place, and moves the row that was there to l + 1.
        SetRow(table, l + 1, rows.Key(j), rows.Value(j));
        SetRow(table, j, pivotKey, pivotValue);
        // Pushes the larger part and loops on the smaller. The right part has r - i + 1 rows and
        // the left has j - l.
        if (r - i + 1 >= j - l) {
            pending[top++] = i;
            pending[top++] = r;
            r = j - 1;
        } else {
            pending[top++] = l;
            pending[top++] = j - 1;
            l = i;
        }
    }
}

Line ResistantLine(const Vec& f, const Vec& e) {
    const std::size_t m = f.size();
    Mat table(static_cast<int>(m), 2, 0.0);
    for (std::size_t k = 0; k < m; ++k) SetRow(table, static_cast<int>(k), f[k], e[k]);
    SortByFirstColumn(table);

    // For example, m = 7 gives 3 lower rows and 4 upper rows.
    const std::size_t lower = m / 2;
    Vec lowerF(lower), lowerE(lower), upperF(m - lower), upperE(m - lower);
    for (std::size_t k = 0; k < m; ++k) {
        const int row = static_cast<int>(k);
        if (k < lower) {
            lowerF[k] = table(row, 0);
            lowerE[k] = table(row, 1);
        } else {
            upperF[k - lower] = table(row, 0);
            upperE[k - lower] = table(row, 1);
        }
    }
    const double xL = Median(lowerF);
    const double xU = Median(upperF);
    const double yL = Median(lowerE);
    const double yU = Median(upperE);
    Line line;
    if (std::fabs(xU - xL) < kMinSpan) {
        // Heavy ties in X: the line through the first and last sorted points.
        const int last = static_cast<int>(m) - 1;
        line.slope = (table(last, 1) - table(0, 1)) / (table(last, 0) - table(0, 0));
        line.intercept = table(0, 1) - line.slope * table(0, 0);
    } else {
        // The line passes through (xL, yL) and (xU, yU).
        line.slope = (yU - yL) / (xU - xL);
        line.intercept = yL - line.slope * xL;
    }
    return line;
}

Vec FitRobustLine(const Vec& x, const Vec& y, Vec& fitted, double cutoff, double toleranceFactor) {
    const std::size_t m = x.size();
    fitted = y;
    if (m == 0) return Vec();
    const double count = static_cast<double>(m);
    const double xMean = sum(x) / count;
    const double yMean = sum(y) / count;
    const Vec f = x - xMean;
    const Vec e = y - yMean;
    double s = 0.0;
    // Written the negated way so that a NaN span (NaN or infinite X) fails too.
    if (!(max(f) - min(f) >= kMinSpan)) return Vec();

    Vec centredFit(m);
    Vec t;
    int inliers = static_cast<int>(m);
    double relative = 0.0;
    double a = 0.0;
    double b = 0.0;
    bool go = false;
    // Five or fewer points skip the median start.
    bool leastSquares = m < kResistantStartPoints;
    if (!leastSquares) {
        const Line start = ResistantLine(f, e);
        a = start.intercept;
        b = start.slope;
        CentredLine(a, b, f, centredFit);
        go = BiweightStep(e, centredFit, s, relative, inliers, t, kMinScale, kExactFitRelative, kStartTuning);
        // A median line that keeps fewer than two points is no start.
        leastSquares = go && inliers < kMinInliers;
    }
    if (leastSquares) {
        const double sf = sum(f);
        const double se = sum(e);
        const double sfe = Sum(f, e);
        const double sff = Sum(f, f);
        const double det = sff - sf * sf;
        // Both the negated test and the exact-zero check fail on a NaN determinant, so the fit
        // returns empty.
        if (!(std::fabs(det) >= kMinSpan)) return Vec();
        b = (sfe - sf * se) / det;
        a = se;
        CentredLine(a, b, f, centredFit);
        go = BiweightStep(e, centredFit, s, relative, inliers, t, kMinScale, kExactFitRelative, kStartTuning);
    }

    if (go && inliers >= kMinInliers && m > 1) {
        // For example, toleranceFactor 0.03 and m = 51 give 0.03 * sqrt(0.5 / 50) = 0.003, raised
        // to at least kExactFitRelative.
        const double tolerance =
            std::max(toleranceFactor * std::sqrt(0.5 / (count - 1.0)), kExactFitRelative);
        if (tolerance < kNoRefinementTolerance) {
            // The first pass compares the new scale with this capped multiple of the starting s.
            double previous = std::min(kPreviousScaleFactor * s, kMaxPreviousScale);
            for (int pass = 0; pass < kMaxRefinements; ++pass) {
                const double startScale = s;
                // t holds the weights from the last BiweightStep. The weighted 2 x 2 normal
                // equations are solved by Cramer's rule.
                const double tf = Sum(t, f);
                const double te = Sum(t, e);
                const double tfe = Sum(t, f, e);
                const double tff = Sum(t, f, f);
                const double det = tff - tf * tf;
                if (!(std::fabs(det) >= kMinSpan)) return Vec();
                b = (tfe - tf * te) / det;
                a = (te * tff - tf * tfe) / det;
                CentredLine(a, b, f, centredFit);
                // A failed step or too few inliers keeps the last line computed in a and b.
                if (!BiweightStep(e, centredFit, s, relative, inliers, t, kMinScale, kExactFitRelative,
                                  cutoff))
                    break;
                if (inliers < kMinInliers) break;
                // Stops when the new scale is close, relative to itself, to either the scale
                // before this pass or the one before that.
                if (std::min(std::fabs(startScale - s), std::fabs(previous - s)) / s <= tolerance) break;
                previous = startScale;
            }
        }
    }

    // Undoes the centring: y - yMean = a + b (x - xMean) gives an intercept of a + yMean - b
    // xMean. Example: a = 0, b = 2, xMean = 3, yMean = 10 gives 4.
    const double intercept = a + yMean - b * xMean;
    for (std::size_t k = 0; k < m; ++k) fitted[k] = intercept + b * x[k];
    // The result holds the intercept first, then the slope.
    return Vec{intercept, b};
}

}  // namespace vantrel

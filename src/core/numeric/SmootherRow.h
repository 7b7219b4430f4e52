// The row of a linear smoother behind one locally fitted value: a weighted polynomial fit in t
// evaluated at t0 is sum_k l_k y_k with l_k = w_k v(t0)' A^-1 v(t_k), v(t) = (1, t, ..., t^d) and
// A = sum w_k v(t_k) v(t_k)'. The smoothers' statistics need two figures of each row: the entry of
// the point itself and the sum of the squares.
#pragma once

#include <cstddef>
#include <vector>

namespace vantrel {

struct SmootherRowFigures {
    double own = 0.0;         // l_target
    double sumSquares = 0.0;  // sum_k l_k^2
};

// What a smoother hands back for its statistics: the figures of the row behind each fitted value,
// NaN for a value that does not come from a weighted least-squares fit.
struct SmootherRows {
    std::vector<double> own;         // L_ii
    std::vector<double> sumSquares;  // sum_j L_ij^2

    void Reset(std::size_t n);  // n points, every row NaN
    void Set(std::size_t i, const SmootherRowFigures& figures) {
        own[i] = figures.own;
        sumSquares[i] = figures.sumSquares;
    }
    void Clear(std::size_t i);  // point i has no row
};

// The figures of the row for a fit of `degree` to `count` points t (weights w) evaluated at t0,
// where element `target` is the point itself. False when the normal matrix fails the pivot
// test of Invert (the fit then has no row).
bool SmootherRow(const double* t, const double* w, std::size_t count, int degree, double t0,
                 std::size_t target, SmootherRowFigures& figures);

}  // namespace vantrel

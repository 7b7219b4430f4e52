// The row of a linear smoother behind one locally fitted value: a weighted polynomial fit in t
// evaluated at t0 is sum_k l_k y_k with l_k = w_k v(t0)' A^-1 v(t_k), v(t) = (1, t, ..., t^d) and
// A = sum w_k v(t_k) v(t_k)'. The smoothers' statistics need two figures of each row: the entry of
// the point itself and the sum of the squares.
#pragma once

#include <cstddef>
#include <vector>

#include "core/numeric/PolyKernels.h"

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

// The sum of squares of a row without a pass over it: with l_k = w_k g(t_k) and g of degree D,
// sum_k l_k^2 = g' Q g where Q is the Hankel matrix of Q_m = sum_k w_k^2 t_k^m (m = 0..2D).
// SquareSums gathers the Q_m point by point as PowerSums gathers the fit's own sums, so both can
// be made in one pass over a window; T as in PolyKernels.h.
template <int D, class T>
struct SquareSums {
    T power[2 * D + 1];

    VANTREL_KERNEL SquareSums() {
        for (T& p : power) p = T(0.0);
    }
    VANTREL_KERNEL void Add(T w, T t) {
        const T ww = w * w;
        power[0] = power[0] + ww;
        T p = T(1.0);
        for (int m = 1; m <= 2 * D; ++m) {
            p = p * t;
            power[m] = power[m] + ww * p;
        }
    }
};

// g' Q g from the Q_m of SquareSums and the row polynomial g (D + 1 coefficients, constant first).
template <int D, class T>
VANTREL_KERNEL T RowSumOfSquares(const T* q, const T* g) {
    T total(0.0);
    for (int j = 0; j <= D; ++j) {
        T row(0.0);
        for (int l = 0; l <= D; ++l) row = row + q[j + l] * g[l];
        total = total + g[j] * row;
    }
    return total;
}

// The figures of the row for a fit of `degree` to `count` points t (weights w) evaluated at t0,
// where element `target` is the point itself. False when the normal matrix fails the pivot
// test of Invert (the fit then has no row).
bool SmootherRow(const double* t, const double* w, std::size_t count, int degree, double t0,
                 std::size_t target, SmootherRowFigures& figures);

}  // namespace vantrel

/*
 * Gives, for one locally fitted value, the point's own entry and the sum of squares of its
 * smoother row. It gathers weighted power sums, inverts the Hankel normal matrix, forms g = A^-1
 * v(t0) and evaluates l_k = w_k g(t_k) at every point. SmootherRows keeps these figures per point,
 * with NaN where there is no row.
 */
#include "core/numeric/SmootherRow.h"

#include <limits>
#include <vector>

#include "core/numeric/Mat.h"

namespace vantrel {

namespace {

constexpr int kStackUnknowns = 8;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void SmootherRows::Reset(std::size_t n) {
    own.assign(n, kNaN);
    sumSquares.assign(n, kNaN);
}

void SmootherRows::Clear(std::size_t i) {
    own[i] = kNaN;
    sumSquares[i] = kNaN;
}

bool SmootherRow(const double* t, const double* w, std::size_t count, int degree, double t0,
                 std::size_t target, SmootherRowFigures& figures) {
    // The stack arrays hold at most 8 unknowns, so a degree above 7 returns false and leaves
    // figures as they were.
    if (degree < 0 || degree + 1 > kStackUnknowns) return false;
    const int u = degree + 1;
    double power[2 * kStackUnknowns - 1] = {};
    for (std::size_t k = 0; k < count; ++k) {
        double p = w[k];
        // power[j] becomes sum_k w_k t_k^j for j = 0..2d, and a[j][l] = power[j + l] follows from
        // it.
        for (int j = 0; j < 2 * u - 1; ++j) {
            power[j] += p;
            p *= t[k];
        }
    }
    double a[kStackUnknowns * kStackUnknowns];
    for (int j = 0; j < u; ++j)
        for (int l = 0; l < u; ++l) a[j * u + l] = power[j + l];
    if (!InvertInPlace(a, u)) return false;
    // g = A^-1 v(t0): then l_k = w_k g(t_k), g read as a polynomial.
    double v[kStackUnknowns];
    double p = 1.0;
    for (int j = 0; j < u; ++j, p *= t0) v[j] = p;
    double g[kStackUnknowns];
    for (int j = 0; j < u; ++j) {
        double s = 0.0;
        for (int l = 0; l < u; ++l) s += a[j * u + l] * v[l];
        g[j] = s;
    }
    double squares = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        double q = g[u - 1];
        // Horner evaluation of g at t_k: for degree 1 this is g[0] + g[1] t_k.
        for (int j = u - 1; j-- > 0;) q = q * t[k] + g[j];
        const double l = w[k] * q;
        squares += l * l;
        if (k == target) figures.own = l;
    }
    figures.sumSquares = squares;
    return true;
}

}  // namespace vantrel

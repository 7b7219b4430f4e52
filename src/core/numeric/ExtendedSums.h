// The long double sums over all the points behind a polynomial fit's refined coefficients and its
// statistics, at a million points and more. Each sum runs in index order with exactly the steps of
// the plain loops in PolyFitBasis.cpp (ExtendedNormalInverse, AccurateCoefficientsInXPlain) and
// the statistics, so the results are the same bit for bit; the tests hold them side by side.
//
// Why they look as they do: long double arithmetic runs on the x87 unit, which holds eight values.
// A pass that keeps more sums than fit there moves some to memory and back at every point, which
// costs more than a second pass over the points. So the degree is fixed at compile time (every
// loop unrolled, the coefficients and sums where the compiler can keep them) and each pass keeps
// at most kExtendedSumsPerPass sums, a power t^k made again from t in every pass that needs it.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyKernels.h"

namespace vantrel {

inline constexpr int kExtendedSumsPerPass = 4;

// power[k] = sum of w_i t_i^k over the points, k = 0 .. 2 degree, t_i^k a product from the left;
// w_i = 1 where weights is null, and points of weight 0 take no part.
void ExtendedPowerSums(const double* t, const double* weights, std::size_t n, int degree, long double* power);

// rhs[k] = sum of w_i (y_i - p(t_i)) t_i^k over the points, k = 0 .. degree, p the polynomial
// with the degree + 1 coefficients c (constant first) by Horner's rule; weights as above.
void ExtendedResidualSums(const double* t, const double* y, const double* weights, std::size_t n,
                          const long double* c, int degree, long double* rhs);

// h = v' A v for v = (1, t, ..., t^(u-1)) and A u x u values row by row: each row's product with v,
// then those weighted by v, every sum from 0 in ascending order. v: room for u values.
template <class Unknowns>
VANTREL_KERNEL long double QuadraticForm(const long double* a, Unknowns u, long double t, long double* v) {
    long double p = 1.0L;
    for (int k = 0; k < u; ++k) {
        v[k] = p;
        p = p * t;
    }
    long double h = 0.0L;
    for (int k = 0; k < u; ++k) {
        long double row = 0.0L;
        for (int l = 0; l < u; ++l) row = row + a[k * u + l] * v[l];
        h = h + v[k] * row;
    }
    return h;
}

// Calls each(i, h_i) for every point in order, h_i = QuadraticForm of a (degree + 1 unknowns) at
// t_i = (x_i - centre) / scale, worked out as ToScaledVariable does. With a the inverse of a fit's
// normal matrix, h_i is the point's leverage.
template <class Each>
void ForEachQuadraticForm(const double* x, std::size_t n, const VariableChange& change, int degree,
                          const long double* a, const Each& each) {
    const auto run = [&](auto unknowns, long double* v) {
        for (std::size_t i = 0; i < n; ++i) {
            const double t = (x[i] - change.centre) / change.scale;
            each(i, QuadraticForm(a, unknowns, t, v));
        }
    };
    ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int kUnknowns = decltype(fixed)::value + 1;
            long double v[kUnknowns];
            run(std::integral_constant<int, kUnknowns>{}, v);
        },
        [&] {
            std::vector<long double> v(static_cast<std::size_t>(degree) + 1);
            run(degree + 1, v.data());
        });
}

}  // namespace vantrel

// The formulas of the robust and the local fits, each written once: the distance and robustness
// weights, the residual, the bisquare cut-off and a point's window. Every routine that weighs,
// cuts off or windows takes them from here: the polynomial fits, both smoothers, the smoother's
// plain reference, its vector passes and the rows of its statistics. A change to one of them is
// then one change, and the smoother's tests against its plain reference say whether it holds on
// every vector target.
//
// T is double, or a pack of several points side by side (the smoother's Pack<N>), each of whose
// lanes then takes exactly the scalar steps; a pack brings its own Abs and ClipAtOne, which the
// templates find by argument-dependent lookup.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "core/numeric/PolyKernels.h"

namespace vantrel {

// Residuals at this many times their scale or beyond weigh 0 in a bisquare reweighting.
inline constexpr double kBisquareCutoff = 6.0;

// The two operations below the formulas, for a double.
VANTREL_KERNEL double Abs(double a) { return std::fabs(a); }
// u where u < 1, else 1 (a NaN u included).
VANTREL_KERNEL double ClipAtOne(double u) { return u < 1.0 ? u : 1.0; }

// |y - fitted|.
template <class T>
VANTREL_KERNEL T AbsoluteResidual(T y, T fitted) {
    return Abs(y - fitted);
}

// The same for the fit of degree D with coefficients c (constant first) at t, by Horner's rule.
template <int D, class T>
VANTREL_KERNEL T AbsoluteResidual(const T* c, T y, T t) {
    return AbsoluteResidual(y, Horner<D>(c, t));
}

// The bisquare cut-off of residuals whose scale is `scale`: their median absolute value in the
// reweighted fits, the robust scale estimate in SmoothLocalRobust.
template <class T>
VANTREL_KERNEL T BisquareCutoff(T scale) {
    return T(kBisquareCutoff) * scale;
}

// The bisquare weight (1 - u^2)^2 of a residual u = |r| / cutoff, u clipped at 1: a residual at
// the cut-off or beyond weighs 0, and so does a NaN u (the infinite or undefined quotients of a
// zero cut-off included).
template <class T>
VANTREL_KERNEL T BisquareWeight(T u) {
    const T clipped = ClipAtOne(u);
    const T v = T(1.0) - clipped * clipped;
    return v * v;
}

// The bisquare weight of a signed q = r / cutoff, except that a NaN q gives a NaN weight, which
// makes the fit that uses it fail (SmoothLocalRobust then keeps the point's robust fit).
VANTREL_KERNEL double BisquareWeightOrNaN(double q) {
    return std::isnan(q) ? std::numeric_limits<double>::quiet_NaN() : BisquareWeight(Abs(q));
}

// The tricube distance weight (1 - q^3)^3 of a point at q = d / D, d its distance from the fitted
// point and D the largest distance in the window: 1 for the point itself, 0 for the farthest.
template <class T>
VANTREL_KERNEL T TricubeWeight(T q) {
    const T v = T(1.0) - q * q * q;
    return v * v * v;
}

// The first point of `point`'s window of 2h + 1 points among n (2h + 1 <= n): centred on it, or
// the first or last 2h + 1 points at the ends.
inline std::size_t WindowStart(std::size_t point, std::size_t h, std::size_t n) {
    if (point < h) return 0;
    if (point + h >= n) return n - (2 * h + 1);
    return point - h;
}

}  // namespace vantrel

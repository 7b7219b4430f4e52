// The inner loops of a polynomial least-squares fit, written once for PolyFit and the smoothers:
// Horner's rule, the power sums of the normal equations, and the switch from a run-time degree
// to one fixed at compile time. T is double, or a type that carries two points side by side
// (the smoother's two-lane type); each lane then runs exactly the scalar sequence of operations.
// Count and Degree are int, or std::integral_constant when the size is known at compile time
// (the same steps in the same order, unrolled).
#pragma once

#include <type_traits>
#include <utility>

namespace vantrel {

// The kernels run inside the innermost loops, where their sums must stay in registers. Always
// inlined: a kernel over the smoother's packs must never be compiled on its own, outside the
// vector target's code that uses it (see core/smoothing/simd/README.md).
#define VANTREL_KERNEL [[gnu::always_inline]] inline

// Degrees up to this have their own compiled kernels (see ForFixedDegree).
inline constexpr int kMostFixedDegree = 6;

// c[count - 1] * t + c[count - 2], and so on down to c[0]; count >= 1.
template <class T, class Count>
VANTREL_KERNEL T Horner(const T* c, Count count, T t) {
    T r = c[count - 1];
    for (int k = static_cast<int>(count) - 2; k >= 0; --k) r = r * t + c[k];
    return r;
}

template <int D, class T>
VANTREL_KERNEL T Horner(const T* c, T t) {
    return Horner(c, std::integral_constant<int, D + 1>{}, t);
}

// Adds one point's terms to the power sums S_k = sum w t^k (k = 0..2 degree) and the right-hand
// sides B_k = sum w y t^k (k = 0..degree), the powers built as products from the left.
template <class T, class Degree>
VANTREL_KERNEL void AddPowerTerms(T* power, T* rhs, Degree degree, T w, T y, T t) {
    const T wy = w * y;
    power[0] = power[0] + w;
    rhs[0] = rhs[0] + wy;
    T p = T(1.0);
    for (int k = 1; k <= 2 * degree; ++k) {
        p = p * t;
        if (k <= degree) rhs[k] = rhs[k] + wy * p;
        power[k] = power[k] + w * p;
    }
}

// The power sums of a fit of degree D, kept where the compiler can hold them in registers;
// each sum runs in the order the points are added.
template <int D, class T>
struct PowerSums {
    T power[2 * D + 1];
    T rhs[D + 1];

    VANTREL_KERNEL PowerSums() {
        for (T& p : power) p = T(0.0);
        for (T& r : rhs) r = T(0.0);
    }
    VANTREL_KERNEL void Add(T w, T y, T t) {
        AddPowerTerms(power, rhs, std::integral_constant<int, D>{}, w, y, t);
    }
};

// The normal matrix of u unknowns is a Hankel matrix: element (j, l) is the power sum of order j + l.
template <class T, class Unknowns>
VANTREL_KERNEL void LoadHankel(const T* power, Unknowns u, T* normal) {
    for (int j = 0; j < u; ++j)
        for (int l = 0; l < u; ++l) normal[j * u + l] = power[j + l];
}

// Calls fixed(std::integral_constant<int, D>{}) for degree D in 0..kMostFixedDegree and
// other() for any other degree, returning what the call returns.
template <class Fixed, class Other>
decltype(auto) ForFixedDegree(int degree, Fixed&& fixed, Other&& other) {
    static_assert(kMostFixedDegree == 6, "one case for each fixed degree");
    switch (degree) {
        case 0:
            return fixed(std::integral_constant<int, 0>{});
        case 1:
            return fixed(std::integral_constant<int, 1>{});
        case 2:
            return fixed(std::integral_constant<int, 2>{});
        case 3:
            return fixed(std::integral_constant<int, 3>{});
        case 4:
            return fixed(std::integral_constant<int, 4>{});
        case 5:
            return fixed(std::integral_constant<int, 5>{});
        case 6:
            return fixed(std::integral_constant<int, 6>{});
        default:
            return other();
    }
}

}  // namespace vantrel

#include "core/numeric/ExtendedSums.h"

#include <algorithm>
#include <utility>

namespace vantrel {

namespace {

// Residuals made at a time before their sums are taken: few enough to stay in the cache.
constexpr std::size_t kResidualBlock = 256;

template <int First, int Last>
using Orders = std::integer_sequence<int, First, Last>;

// Calls pass(Orders<First, Last>{}) for the orders 0 .. kLast in groups of kExtendedSumsPerPass.
template <int kLast, int First = 0, class Pass>
void InGroups(const Pass& pass) {
    constexpr int kEnd = std::min(First + kExtendedSumsPerPass - 1, kLast);
    pass(Orders<First, kEnd>{});
    if constexpr (kEnd < kLast) InGroups<kLast, kEnd + 1>(pass);
}

// The point's weight as a long double; false for a point that takes no part.
template <bool kUnit>
VANTREL_KERNEL bool Weight(const double* weights, std::size_t i, long double& w) {
    if constexpr (kUnit) {
        w = 1.0L;
        return true;
    } else {
        w = weights[i];
        return w != 0.0L;
    }
}

// t^First by First products from the left, starting from 1.
template <int First>
VANTREL_KERNEL long double PowerFrom1(long double t) {
    long double p = 1.0L;
#pragma GCC unroll 16
    for (int k = 0; k < First; ++k) p = p * t;
    return p;
}

// sums[k - First] += w t^k over the points, for the orders First .. Last.
template <bool kUnit, int First, int Last>
void PowerSumsPass(const double* t, const double* weights, std::size_t n, long double* power) {
    long double sums[Last - First + 1] = {};
    for (std::size_t i = 0; i < n; ++i) {
        long double w;
        if (!Weight<kUnit>(weights, i, w)) continue;
        const long double ti = t[i];
        long double p = PowerFrom1<First>(ti);
#pragma GCC unroll 16
        for (int k = First; k <= Last; ++k) {
            // A unit weight multiplies nothing: w * p is p exactly.
            sums[k - First] = sums[k - First] + (kUnit ? p : w * p);
            p = p * ti;
        }
    }
    std::copy(sums, sums + (Last - First + 1), power + First);
}

// The weighted residuals w (y - p(t)) of the points [begin, end) into r, 0 where w is 0 (left out
// of the sums below).
template <bool kUnit, int D>
VANTREL_KERNEL void WeightedResiduals(const double* t, const double* y, const double* weights,
                                      std::size_t begin, std::size_t end, const long double* c,
                                      long double* r) {
    for (std::size_t i = begin; i < end; ++i) {
        long double w;
        long double& ri = r[i - begin];
        ri = 0.0L;
        if (!Weight<kUnit>(weights, i, w)) continue;
        const long double residual =
            static_cast<long double>(y[i]) - Horner<D>(c, static_cast<long double>(t[i]));
        ri = kUnit ? residual : w * residual;
    }
}

// rhs[k] += r t^k over the points [begin, end), for the orders First .. Last.
template <bool kUnit, int First, int Last>
VANTREL_KERNEL void ResidualSumsPass(const double* t, const double* weights, std::size_t begin,
                                     std::size_t end, const long double* r, long double* rhs) {
    long double sums[Last - First + 1];
    std::copy(rhs + First, rhs + Last + 1, sums);
    for (std::size_t i = begin; i < end; ++i) {
        long double w;
        if (!Weight<kUnit>(weights, i, w)) continue;
        const long double ti = t[i];
        const long double ri = r[i - begin];
        long double p = PowerFrom1<First>(ti);
#pragma GCC unroll 16
        for (int k = First; k <= Last; ++k) {
            // The constant term's power is 1: r * 1 is r exactly.
            sums[k - First] = sums[k - First] + (k == 0 ? ri : ri * p);
            p = p * ti;
        }
    }
    std::copy(sums, sums + (Last - First + 1), rhs + First);
}

template <bool kUnit, int D>
void PowerSumsFixed(const double* t, const double* weights, std::size_t n, long double* power) {
    InGroups<2 * D>([&]<int First, int Last>(Orders<First, Last>) {
        PowerSumsPass<kUnit, First, Last>(t, weights, n, power);
    });
}

template <bool kUnit, int D>
void ResidualSumsFixed(const double* t, const double* y, const double* weights, std::size_t n,
                       const long double* c, long double* rhs) {
    std::fill(rhs, rhs + D + 1, 0.0L);
    long double coefficients[D + 1];
    std::copy(c, c + D + 1, coefficients);
    long double r[kResidualBlock];
    for (std::size_t begin = 0; begin < n; begin += kResidualBlock) {
        const std::size_t end = std::min(n, begin + kResidualBlock);
        WeightedResiduals<kUnit, D>(t, y, weights, begin, end, coefficients, r);
        InGroups<D>([&]<int First, int Last>(Orders<First, Last>) {
            ResidualSumsPass<kUnit, First, Last>(t, weights, begin, end, r, rhs);
        });
    }
}

// Beyond the fixed degrees: every sum in one pass, the degree known only now.
void PowerSumsAnyDegree(const double* t, const double* weights, std::size_t n, int degree,
                        long double* power) {
    const std::size_t count = 2 * static_cast<std::size_t>(degree) + 1;
    std::fill(power, power + count, 0.0L);
    for (std::size_t i = 0; i < n; ++i) {
        const long double w = weights == nullptr ? 1.0L : static_cast<long double>(weights[i]);
        if (w == 0.0L) continue;
        const long double ti = t[i];
        long double p = 1.0L;
        for (std::size_t k = 0; k < count; ++k) {
            power[k] = power[k] + w * p;
            p = p * ti;
        }
    }
}

void ResidualSumsAnyDegree(const double* t, const double* y, const double* weights, std::size_t n,
                           const long double* c, int degree, long double* rhs) {
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    std::fill(rhs, rhs + u, 0.0L);
    for (std::size_t i = 0; i < n; ++i) {
        const long double w = weights == nullptr ? 1.0L : static_cast<long double>(weights[i]);
        if (w == 0.0L) continue;
        const long double ti = t[i];
        const long double r = w * (static_cast<long double>(y[i]) - Horner(c, static_cast<int>(u), ti));
        long double p = 1.0L;
        for (std::size_t k = 0; k < u; ++k) {
            rhs[k] = rhs[k] + r * p;
            p = p * ti;
        }
    }
}

}  // namespace

void ExtendedPowerSums(const double* t, const double* weights, std::size_t n, int degree,
                       long double* power) {
    ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            if (weights == nullptr)
                PowerSumsFixed<true, D>(t, weights, n, power);
            else
                PowerSumsFixed<false, D>(t, weights, n, power);
        },
        [&] { PowerSumsAnyDegree(t, weights, n, degree, power); });
}

void ExtendedResidualSums(const double* t, const double* y, const double* weights, std::size_t n,
                          const long double* c, int degree, long double* rhs) {
    ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            if (weights == nullptr)
                ResidualSumsFixed<true, D>(t, y, weights, n, c, rhs);
            else
                ResidualSumsFixed<false, D>(t, y, weights, n, c, rhs);
        },
        [&] { ResidualSumsAnyDegree(t, y, weights, n, c, degree, rhs); });
}

}  // namespace vantrel

/*
 * Fits polynomials by weighted least squares through the normal equations, evaluates them by
 * Horner's rule, and handles the power-of-two change of variable and the conversion of
 * coefficients back to x. PolyFit accumulates power sums and right-hand sides, loads the sums into
 * a Hankel normal matrix, inverts that matrix and multiplies the inverse by the right-hand sides.
 * ForFixedDegree picks compile-time kernels for degrees 0 to 6 and run-time loops for higher
 * degrees. Degrees up to 7 keep their work arrays on the stack and higher ones share one heap
 * vector. A failed inversion yields NaN coefficients, which AllFinite detects.
 */
#include "core/numeric/PolyFit.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/numeric/Mat.h"
#include "core/numeric/PolyKernels.h"

namespace vantrel {

namespace {

// Fills every coefficient of a fit whose normal matrix fails inversion.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Degrees up to this keep the normal equations on the stack.
constexpr int kStackDegree = 7;
// For degree 7 this gives 8 unknowns and 15 power sums, which is 2u - 1.
constexpr int kStackUnknowns = kStackDegree + 1;
constexpr int kStackPowers = 2 * kStackDegree + 1;
// 2^1023 is the largest power of two a double holds; 2^1024 would be infinite.
constexpr int kMaxScaleExponent = 1023;

// Power sums and right-hand sides in one pass over the points; each sum still runs in index
// order. With the degree fixed at compile time the accumulators stay in registers.
template <int D, bool kUnitWeights>
void PowerSumsFixed(const double* x, const double* y, std::size_t n, const double* weights, double* power,
                    double* rhs) {
    PowerSums<D, double> sums;
    // kUnitWeights is fixed at compile time, so a null weights pointer is never read on the
    // unit-weight path.
    for (std::size_t i = 0; i < n; ++i) sums.Add(kUnitWeights ? 1.0 : weights[i], y[i], x[i]);
    for (int k = 0; k <= 2 * D; ++k) power[k] = sums.power[k];
    for (int k = 0; k <= D; ++k) rhs[k] = sums.rhs[k];
}

void PowerSumsAnyDegree(const double* x, const double* y, std::size_t n, int degree, const double* weights,
                        double* power, double* rhs) {
    // AddPowerTerms only adds, so the sums must start at zero.
    for (int k = 0; k < 2 * degree + 1; ++k) power[k] = 0.0;
    for (int k = 0; k <= degree; ++k) rhs[k] = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        AddPowerTerms(power, rhs, degree, weights != nullptr ? weights[i] : 1.0, y[i], x[i]);
}

// Builds and inverts the normal matrix; false when the pivot test fails.
bool PowerSumsAndInvert(const double* x, const double* y, std::size_t n, int degree, const double* weights,
                        double* power, double* rhs, double* normal) {
    // The returned flag is the inversion's result, from whichever branch runs.
    return ForFixedDegree(
        degree,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            if (weights == nullptr)
                PowerSumsFixed<D, true>(x, y, n, weights, power, rhs);
            else
                PowerSumsFixed<D, false>(x, y, n, weights, power, rhs);
            // The integral_constant gives LoadHankel a compile-time size, so its loops can unroll.
            LoadHankel(power, std::integral_constant<int, D + 1>{}, normal);
            return InvertFixed<D + 1>(normal);
        },
        [&] {
            PowerSumsAnyDegree(x, y, n, degree, weights, power, rhs);
            LoadHankel(power, degree + 1, normal);
            return InvertInPlace(normal, degree + 1);
        });
}

// The normal equations A c = b, their inversion and the product A^-1 b, for u = degree + 1
// unknowns. power and rhs hold 2u - 1 and u doubles, normal u*u.
void SolveNormalEquations(const double* x, const double* y, std::size_t n, int degree, const double* weights,
                          double* power, double* rhs, double* normal, double* coefficients) {
    const int u = degree + 1;
    // On failure every coefficient is NaN; degree 2, for example, gives three NaNs.
    if (!PowerSumsAndInvert(x, y, n, degree, weights, power, rhs, normal)) {
        for (int k = 0; k < u; ++k) coefficients[k] = kNaN;
        return;
    }
    for (int r = 0; r < u; ++r) {
        double s = 0.0;
        // Coefficient r is row r of the inverse times rhs, so normal must hold the inverse here.
        for (int e = 0; e < u; ++e) s += normal[r * u + e] * rhs[e];
        coefficients[r] = s;
    }
}

}  // namespace

void PolyFit(const double* x, const double* y, std::size_t n, int degree, const double* weights,
             double* coefficients) {
    if (degree < 0) return;
    if (degree <= kStackDegree) {
        // Sized for degree 7 (15, 8 and 64 doubles); smaller degrees use only the leading part of
        // each array.
        double power[kStackPowers];
        double rhs[kStackUnknowns];
        double normal[kStackUnknowns * kStackUnknowns];
        SolveNormalEquations(x, y, n, degree, weights, power, rhs, normal, coefficients);
        return;
    }
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    // One block is laid out as power, rhs, then normal. For degree 8, u = 9: 17 + 9 + 81 = 107
    // doubles, with rhs at offset 17 and normal at offset 26, which is 3u - 1.
    std::vector<double> scratch(2 * u - 1 + u + u * u);
    SolveNormalEquations(x, y, n, degree, weights, scratch.data(), scratch.data() + 2 * u - 1,
                         scratch.data() + 3 * u - 1, coefficients);
}

Vec PolyFit(const Vec& x, const Vec& y, int degree) {
    Vec none;
    // An empty fitted means no fitted values are computed.
    return PolyFit(x, y, degree, none, none);
}

Vec PolyFit(const Vec& x, const Vec& y, int degree, const Vec& weights) {
    Vec none;
    return PolyFit(x, y, degree, weights, none);
}

Vec PolyFit(const Vec& x, const Vec& y, int degree, const Vec& weights, Vec& fitted) {
    // A negative degree returns an empty Vec, not NaNs.
    if (degree < 0) return Vec();
    Vec coefficients(static_cast<std::size_t>(degree) + 1);
    PolyFit(x.data(), y.data(), x.size(), degree, weights.empty() ? nullptr : weights.data(),
            coefficients.data());
    // fitted is filled only when the caller gave it a nonzero size.
    if (!fitted.empty()) PolyVal(coefficients, x, fitted);
    return coefficients;
}

double PolyVal(const double* coefficients, std::size_t count, double x) {
    return Horner(coefficients, count, x);
}

void PolyVal(const double* coefficients, std::size_t count, const double* x, std::size_t n, double* out) {
    // count - 1 is the degree; count 0 gives -1 and so takes the run-time branch.
    ForFixedDegree(
        static_cast<int>(count) - 1,
        [&](auto fixed) {
            constexpr int D = decltype(fixed)::value;
            for (std::size_t i = 0; i < n; ++i) out[i] = Horner<D>(coefficients, x[i]);
        },
        [&] {
            for (std::size_t i = 0; i < n; ++i) out[i] = PolyVal(coefficients, count, x[i]);
        });
}

void PolyVal(const Vec& coefficients, const Vec& x, Vec& out) {
    const std::size_t n = x.size();
    out.resize(n);
    // With no coefficients, out keeps its new length, but no values are computed into it.
    if (coefficients.empty()) return;
    PolyVal(coefficients.data(), coefficients.size(), x.data(), n, out.data());
}

Vec PolyVal(const Vec& coefficients, const Vec& x) {
    Vec out;
    PolyVal(coefficients, x, out);
    return out;
}

double PowerOfTwoScale(double maxDistance) {
    // Zero, negative, NaN (the comparison is false for NaN) and infinite distances all give scale
    // 1.
    if (!(maxDistance > 0.0) || !std::isfinite(maxDistance)) return 1.0;
    int exponent = 0;
    const double fraction = std::frexp(maxDistance, &exponent);  // maxDistance = fraction * 2^exponent
    // fraction lies in [0.5, 1): a fraction of exactly 0.5 is itself a power of two.
    if (fraction == 0.5) --exponent;
    // Without this clamp, the largest finite doubles (exponent 1024) would give an infinite scale.
    if (exponent > kMaxScaleExponent) exponent = kMaxScaleExponent;
    return std::ldexp(1.0, exponent);
}

VariableChange ChangeOfVariable(const double* x, std::size_t n, double centre) {
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = std::fabs(x[i] - centre);
        // Any infinite or NaN distance abandons the scan and gives scale 1.
        if (!std::isfinite(d)) return {centre, 1.0};
        if (d > largest) largest = d;
    }
    return {centre, PowerOfTwoScale(largest)};
}

VariableChange ChangeOfVariable(const Vec& x, double centre) {
    return ChangeOfVariable(x.data(), x.size(), centre);
}

VariableChange ChangeOfVariableAboutMean(const double* x, std::size_t n) {
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) total += x[i];
    // With n = 0 the mean is 0 and the scan is empty, so the scale is 1.
    const double mean = n == 0 ? 0.0 : total / static_cast<double>(n);
    return ChangeOfVariable(x, n, mean);
}

VariableChange ChangeOfVariableAboutMean(const Vec& x) {
    return ChangeOfVariableAboutMean(x.data(), x.size());
}

void ToScaledVariable(const double* x, std::size_t n, const VariableChange& change, double* t) {
    for (std::size_t i = 0; i < n; ++i) t[i] = (x[i] - change.centre) / change.scale;
}

void ToScaledVariable(const Vec& x, const VariableChange& change, Vec& t) {
    t.resize(x.size());
    ToScaledVariable(x.data(), x.size(), change, t.data());
}

Vec ToScaledVariable(const Vec& x, const VariableChange& change) {
    Vec t;
    ToScaledVariable(x, change, t);
    return t;
}

Vec CoefficientsInX(const Vec& coefficientsInT, const VariableChange& change) {
    const std::size_t u = coefficientsInT.size();
    // Undo the scale: C_k / s^k, with s^k a product from the left.
    Vec scaled(u);
    // sk is scale^k, built by repeated multiplication; with scale 2, C_2 is divided by 4.
    double sk = 1.0;
    for (std::size_t k = 0; k < u; ++k) {
        scaled[k] = coefficientsInT[k] / sk;
        sk = sk * change.scale;
    }
    // Undo the shift: C'_j = sum_{k=j..m} binom(k, j) (-c)^(k-j) C_k.
    Vec result(u);
    const double minusCentre = -change.centre;
    for (std::size_t j = 0; j < u; ++j) {
        double s = 0.0;
        double binom = 1.0;  // binom(j, j)
        double shift = 1.0;  // (-c)^0
        for (std::size_t k = j; k < u; ++k) {
            s += binom * shift * scaled[k];
            // binom(k + 1, j) = binom(k, j) * (k + 1) / (k + 1 - j), exact for these sizes.
            binom = binom * static_cast<double>(k + 1) / static_cast<double>(k + 1 - j);
            shift = shift * minusCentre;
        }
        result[j] = s;
    }
    return result;
}

Vec CoefficientsInX(const Vec& coefficientsInT, const VariableChange& change, double yMean) {
    Vec result = CoefficientsInX(coefficientsInT, change);
    // Centring y shifts only the constant term, so only element 0 gets yMean back.
    if (!result.empty()) result[0] = result[0] + yMean;
    return result;
}

bool AllFinite(const Vec& coefficients, std::size_t count) {
    // A size mismatch counts as failure, as with the empty Vec returned for a negative degree.
    if (coefficients.size() != count) return false;
    for (double c : coefficients)
        if (!std::isfinite(c)) return false;
    return true;
}

}  // namespace vantrel

#include "core/numeric/PolyFitBasis.h"

#include <cmath>

#include "core/numeric/ExtendedSums.h"

namespace vantrel {

namespace {

// Each step gains roughly the digits that the normal equations lose (their condition number
// times the working precision); three steps reach the rounding of the long double sums for
// every degree the program fits.
constexpr int kRefinementSteps = 3;

long double WeightAt(const Vec& weights, std::size_t i) {
    return weights.empty() ? 1.0L : static_cast<long double>(weights[i]);
}

}  // namespace

bool ExtendedNormalInverse(const Vec& t, int degree, const Vec& weights, std::vector<long double>& inverse) {
    if (degree < 0) return false;
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    std::vector<long double> power(2 * u - 1, 0.0L);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const long double w = WeightAt(weights, i);
        if (w == 0.0L) continue;
        const long double ti = t[i];
        long double p = 1.0L;
        for (std::size_t k = 0; k < power.size(); ++k) {
            power[k] += w * p;
            p *= ti;
        }
    }
    return InvertExtended(power.data(), degree, inverse);
}

bool InvertExtended(const long double* power, int degree, std::vector<long double>& inverse) {
    if (degree < 0) return false;
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    // Gauss-Jordan with partial pivoting on [N | I].
    std::vector<long double> a(u * u);
    inverse.assign(u * u, 0.0L);
    for (std::size_t j = 0; j < u; ++j) {
        for (std::size_t l = 0; l < u; ++l) a[j * u + l] = power[j + l];
        inverse[j * u + j] = 1.0L;
    }
    for (std::size_t col = 0; col < u; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < u; ++r)
            if (std::fabs(a[r * u + col]) > std::fabs(a[pivot * u + col])) pivot = r;
        const long double p = a[pivot * u + col];
        if (p == 0.0L || !std::isfinite(p)) return false;
        if (pivot != col) {
            for (std::size_t l = 0; l < u; ++l) {
                std::swap(a[pivot * u + l], a[col * u + l]);
                std::swap(inverse[pivot * u + l], inverse[col * u + l]);
            }
        }
        for (std::size_t l = 0; l < u; ++l) {
            a[col * u + l] /= p;
            inverse[col * u + l] /= p;
        }
        for (std::size_t r = 0; r < u; ++r) {
            if (r == col) continue;
            const long double f = a[r * u + col];
            if (f == 0.0L) continue;
            for (std::size_t l = 0; l < u; ++l) {
                a[r * u + l] -= f * a[col * u + l];
                inverse[r * u + l] -= f * inverse[col * u + l];
            }
        }
    }
    for (long double v : inverse)
        if (!std::isfinite(v)) return false;
    return true;
}

std::vector<long double> CoefficientMapToX(const VariableChange& change, int degree) {
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    std::vector<long double> map(u * u, 0.0L);
    const long double minusCentre = -static_cast<long double>(change.centre);
    long double scalePower = 1.0L;  // scale^k
    for (std::size_t k = 0; k < u; ++k) {
        // Column k: binom(k, j) (-c)^(k-j) / s^k for j = k, k-1, ..., 0.
        long double binom = 1.0L;  // binom(k, j), starting at j = k
        long double shift = 1.0L;  // (-c)^(k - j)
        for (std::size_t j = k + 1; j-- > 0;) {
            map[j * u + k] = binom * shift / scalePower;
            // binom(k, j - 1) = binom(k, j) * j / (k - j + 1)
            binom = binom * static_cast<long double>(j) / static_cast<long double>(k - j + 1);
            shift *= minusCentre;
        }
        scalePower *= static_cast<long double>(change.scale);
    }
    return map;
}

namespace {

// The fit in t of y itself, where the refinement starts: the offset goes into the constant term.
std::vector<long double> StartOfRefinement(const PolyFitBasis& basis) {
    std::vector<long double> c(basis.coefficientsInT.begin(), basis.coefficientsInT.end());
    c[0] += static_cast<long double>(basis.yOffset);
    return c;
}

// One step of the refinement: c += inverse * rhs. False when it left c as it was.
bool RefinementStep(const std::vector<long double>& inverse, const std::vector<long double>& rhs,
                    std::vector<long double>& c) {
    const std::size_t u = c.size();
    bool changed = false;
    for (std::size_t j = 0; j < u; ++j) {
        long double delta = 0.0L;
        for (std::size_t k = 0; k < u; ++k) delta += inverse[j * u + k] * rhs[k];
        const long double before = c[j];
        c[j] += delta;
        changed = changed || !(c[j] == before);
    }
    return changed;
}

// The refined coefficients in x, rounded; plain where they are not all finite.
Vec RefinedInX(const PolyFitBasis& basis, const std::vector<long double>& c, const Vec& plain) {
    const std::size_t u = c.size();
    const std::vector<long double> map = CoefficientMapToX(basis.change, static_cast<int>(u) - 1);
    Vec result(u);
    for (std::size_t j = 0; j < u; ++j) {
        long double s = 0.0L;
        for (std::size_t k = j; k < u; ++k) s += map[j * u + k] * c[k];
        result[j] = static_cast<double>(s);
    }
    if (!AllFinite(result, u)) return plain;
    return result;
}

}  // namespace

Vec AccurateCoefficientsInXPlain(const Vec& x, const Vec& y, const PolyFitBasis& basis) {
    const Vec plain = CoefficientsInX(basis.coefficientsInT, basis.change, basis.yOffset);
    const std::size_t u = basis.coefficientsInT.size();
    if (u == 0 || !AllFinite(basis.coefficientsInT, u)) return plain;
    const int degree = static_cast<int>(u) - 1;
    const Vec t = ToScaledVariable(x, basis.change);
    std::vector<long double> inverse;
    if (!ExtendedNormalInverse(t, degree, basis.weights, inverse)) return plain;

    std::vector<long double> c = StartOfRefinement(basis);
    std::vector<long double> rhs(u);
    for (int step = 0; step < kRefinementSteps; ++step) {
        // rhs = sum w_i r_i t_i^k with r = y - p(t).
        for (long double& v : rhs) v = 0.0L;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // A point of weight 0 takes no part (its y may be infinite).
            if (WeightAt(basis.weights, i) == 0.0L) continue;
            const long double ti = t[i];
            long double p = c[u - 1];
            for (std::size_t k = u - 1; k-- > 0;) p = p * ti + c[k];
            const long double wr = WeightAt(basis.weights, i) * (static_cast<long double>(y[i]) - p);
            long double tk = 1.0L;
            for (std::size_t k = 0; k < u; ++k) {
                rhs[k] += wr * tk;
                tk *= ti;
            }
        }
        RefinementStep(inverse, rhs, c);
    }
    return RefinedInX(basis, c, plain);
}

Vec AccurateCoefficientsInX(const double* t, const double* y, std::size_t n, PolyFitBasis& basis) {
    basis.normalInverse.clear();
    basis.normalSingular = false;
    const Vec plain = CoefficientsInX(basis.coefficientsInT, basis.change, basis.yOffset);
    const std::size_t u = basis.coefficientsInT.size();
    if (u == 0 || !AllFinite(basis.coefficientsInT, u)) return plain;
    const int degree = static_cast<int>(u) - 1;
    const double* weights = basis.weights.empty() ? nullptr : basis.weights.data();
    std::vector<long double> power(2 * u - 1);
    ExtendedPowerSums(t, weights, n, degree, power.data());
    if (!InvertExtended(power.data(), degree, basis.normalInverse)) {
        basis.normalInverse.clear();
        basis.normalSingular = true;
        return plain;
    }

    std::vector<long double> c = StartOfRefinement(basis);
    std::vector<long double> rhs(u);
    for (int step = 0; step < kRefinementSteps; ++step) {
        ExtendedResidualSums(t, y, weights, n, c.data(), degree, rhs.data());
        // A step that leaves c as it was would do so again: the steps left would change nothing.
        if (!RefinementStep(basis.normalInverse, rhs, c)) break;
    }
    return RefinedInX(basis, c, plain);
}

}  // namespace vantrel

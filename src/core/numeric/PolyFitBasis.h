// The final weighted fit behind a polynomial fit's coefficients, kept in the variable it was
// made in, and what can be worked out from it afterwards in extended precision: the inverse of
// its normal matrix and coefficients in x as accurate as the data allow.
#pragma once

#include <cstddef>
#include <vector>

#include "core/numeric/PolyFit.h"
#include "core/numeric/Vec.h"

namespace vantrel {

struct PolyFitBasis {
    VariableChange change;  // the fit was made in t = (x - centre) / scale
    double yOffset = 0.0;   // ... of y - yOffset
    Vec coefficientsInT;    // its coefficients in t, ascending powers
    Vec weights;            // the weights of that fit; empty for unit weights
    // weights * weightScale are the robustness weights as the method defines them (the fit
    // itself may use them normalised, which changes nothing but the residual spread).
    double weightScale = 1.0;
    // The routine reported zeros instead of these coefficients (too few points kept a weight).
    bool coefficientsWithheld = false;
    // The inverse of that fit's normal matrix in extended precision (ExtendedNormalInverse), kept
    // once AccurateCoefficientsInX has made it so that the statistics need not make it again.
    // Empty when not made, or when the matrix is singular (normalSingular).
    std::vector<long double> normalInverse;
    bool normalSingular = false;
};

// The inverse of the normal matrix N(j, l) = sum w_i t_i^(j+l) (unit weights when weights is
// empty), accumulated and inverted in long double: (degree + 1)^2 values, row by row. False
// when the matrix is singular (a pivot of 0 or not finite); inverse is then unspecified.
bool ExtendedNormalInverse(const Vec& t, int degree, const Vec& weights, std::vector<long double>& inverse);
// The same from the 2 degree + 1 power sums of N (ExtendedPowerSums).
bool InvertExtended(const long double* power, int degree, std::vector<long double>& inverse);

// The linear map from coefficients in t to coefficients in x (c_x = M c_t): M(j, k) =
// binom(k, j) (-centre)^(k - j) / scale^k for k >= j, 0 otherwise. (degree + 1)^2 values, row
// by row.
std::vector<long double> CoefficientMapToX(const VariableChange& change, int degree);

// The coefficients in x of the fit described by basis, on the points (x, y): the fit in t is
// refined by iterative refinement with residuals, sums and the conversion to x in long double,
// then rounded. This removes the error that the normal equations add; the fitted values that
// the fit produced are not touched. Falls back to the plain conversion when the coefficients
// are not finite or the normal matrix is singular in long double too.
//
// This one takes the n values t_i = (x_i - centre) / scale of basis.change that the fit was made
// in, and keeps the inverse of the normal matrix in basis (normalInverse, normalSingular); its
// sums are those of ExtendedSums.h. AccurateCoefficientsInXPlain is its plain reference, step by
// step on the points themselves; the two agree bit for bit.
Vec AccurateCoefficientsInX(const double* t, const double* y, std::size_t n, PolyFitBasis& basis);
Vec AccurateCoefficientsInXPlain(const Vec& x, const Vec& y, const PolyFitBasis& basis);

}  // namespace vantrel

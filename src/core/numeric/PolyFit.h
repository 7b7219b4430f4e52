// Weighted polynomial least squares through the normal equations, its evaluation, and the
// change of variable t = (x - c) / s that every fit is made in.
//
// Coefficients are always in ascending powers, element 0 the constant term.
#pragma once

#include <cstddef>

#include "core/numeric/Vec.h"

namespace vantrel {

// Fits a polynomial of the given degree to (x, y) by weighted least squares. x and y hold
// n >= 1 values; weights holds n values, or is empty for unit weights. Always returns
// degree + 1 coefficients: quiet NaNs when the normal matrix fails the pivot test of Invert.
// If fitted is non-empty on entry it is replaced by PolyVal(coefficients, x) (n values);
// if empty, it stays empty.
Vec PolyFit(const Vec& x, const Vec& y, int degree);
Vec PolyFit(const Vec& x, const Vec& y, int degree, const Vec& weights);
Vec PolyFit(const Vec& x, const Vec& y, int degree, const Vec& weights, Vec& fitted);

// The same fit on raw arrays of n points, writing degree + 1 coefficients to coefficients
// (weights may be null for unit weights). Allocates nothing for degree <= 7.
void PolyFit(const double* x, const double* y, std::size_t n, int degree, const double* weights,
             double* coefficients);

// Horner's rule at every element of x; coefficients holds at least one value.
Vec PolyVal(const Vec& coefficients, const Vec& x);
// The same into a caller buffer, resized to x's length (no allocation once it is large enough).
void PolyVal(const Vec& coefficients, const Vec& x, Vec& out);
// The polynomial at one point, by Horner's rule.
double PolyVal(const double* coefficients, std::size_t count, double x);
// The same at n points x into out (count >= 1).
void PolyVal(const double* coefficients, std::size_t count, const double* x, std::size_t n, double* out);

// The change of variable t = (x - centre) / scale. scale is the power of two for which
// max |x - centre| / scale lies in (0.5, 1]; 1 when that maximum is 0 or not finite; at most
// 2^1023.
struct VariableChange {
    double centre = 0.0;
    double scale = 1.0;
};

// The power of two s with maxDistance / s in (0.5, 1] (see VariableChange).
double PowerOfTwoScale(double maxDistance);
// The change for n values about a given centre.
VariableChange ChangeOfVariable(const double* x, std::size_t n, double centre);
VariableChange ChangeOfVariable(const Vec& x, double centre);
// The change about the mean of x (sum in index order divided by n).
VariableChange ChangeOfVariableAboutMean(const Vec& x);
VariableChange ChangeOfVariableAboutMean(const double* x, std::size_t n);
// t_i = (x_i - centre) / scale, into t (resized to x's length).
void ToScaledVariable(const Vec& x, const VariableChange& change, Vec& t);
void ToScaledVariable(const double* x, std::size_t n, const VariableChange& change, double* t);
Vec ToScaledVariable(const Vec& x, const VariableChange& change);

// Converts coefficients in t back to the units of x: C_k / s^k, then the binomial shift
// C'_j = sum over k = j..m of binom(k, j) * (-c)^(k-j) * C_k (k ascending). Whole powers are
// products taken from left to right.
Vec CoefficientsInX(const Vec& coefficientsInT, const VariableChange& change);
// The same, then yMean added to the constant term (data whose Y was centred).
Vec CoefficientsInX(const Vec& coefficientsInT, const VariableChange& change, double yMean);

// True when every coefficient is finite and there are exactly count of them.
bool AllFinite(const Vec& coefficients, std::size_t count);

}  // namespace vantrel

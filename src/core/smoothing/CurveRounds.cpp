#include "core/smoothing/CurveRounds.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/Vec.h"

namespace vantrel {

namespace {

// Below this times the mean of |y| the residuals' scale counts as none: the fit is exact.
constexpr double kExactScale = 1e-7;
// Residuals within these fractions of the cut-off weigh 1 and 0 without the bisquare formula.
constexpr double kWholeWeight = 0.001;
constexpr double kNoWeight = 0.999;

}  // namespace

bool CurveRobustnessWeights(std::size_t n, const double* y, const double* fitted, double* weights) {
    std::vector<double> residuals;
    residuals.reserve(n);
    double sumAbsY = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sumAbsY += std::fabs(y[i]);
        const double r = AbsoluteResidual(y[i], fitted[i]);
        if (std::isfinite(r)) residuals.push_back(r);
    }
    if (residuals.empty()) return false;
    const double cutoff = BisquareCutoff(MedianInPlace(residuals.data(), residuals.size()));
    if (cutoff < kExactScale * (sumAbsY / static_cast<double>(n))) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = AbsoluteResidual(y[i], fitted[i]);
        if (r <= kWholeWeight * cutoff)
            weights[i] = 1.0;
        else if (r <= kNoWeight * cutoff)
            weights[i] = BisquareWeight(r / cutoff);
        else
            weights[i] = 0.0;  // beyond the cut-off, or not finite
    }
    return true;
}

}  // namespace vantrel

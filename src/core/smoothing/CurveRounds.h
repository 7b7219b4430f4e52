// The robustness rounds over the whole curve, around any pass that fits every point once: the
// fast smoother and its plain reference share them, so the two differ only in their passes.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/numeric/SmootherRow.h"

namespace vantrel {

// Every point's robustness weight from the residuals y - fitted of the whole curve (n points):
// m the median of the finite |r_i| (the mean of the two middle ones for an even count), c the
// bisquare cut-off 6m; 1 where |r_i| <= 0.001c, 0 where |r_i| > 0.999c (and where r_i is not
// finite), the bisquare weight of |r_i| / c in between. False, with weights untouched, when the
// rounds should stop: no finite residual, or c below 1e-7 times the mean of |y| (the fit then
// stands as it is).
bool CurveRobustnessWeights(std::size_t n, const double* y, const double* fitted, double* weights);

// The distance-weighted fits, then `rounds` rounds of CurveRobustnessWeights and fits with them,
// into out (and rows, when not null): pass(out, rows, pointWeights) fits every point once with
// the given point weights (none: all 1) and says false when it was stopped, which ends the
// rounds with false. A point whose refit is not finite keeps its fit (and row) from before.
template <class Pass>
bool CurveRounds(std::size_t n, const double* y, int rounds, double* out, SmootherRows* rows, Pass pass) {
    if (!pass(out, rows, nullptr)) return false;
    if (rounds <= 0) return true;
    std::vector<double> weights(n);
    std::vector<double> refit(n);
    SmootherRows refitRows;
    for (int round = 0; round < rounds; ++round) {
        if (!CurveRobustnessWeights(n, y, out, weights.data())) break;
        if (!pass(refit.data(), rows != nullptr ? &refitRows : nullptr, weights.data())) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(refit[i])) continue;
            out[i] = refit[i];
            if (rows != nullptr) {
                rows->own[i] = refitRows.own[i];
                rows->sumSquares[i] = refitRows.sumSquares[i];
            }
        }
    }
    return true;
}

}  // namespace vantrel

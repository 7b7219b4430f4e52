#include "core/smoothing/SmoothLocalReweightedPlain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/CurveRounds.h"
#include "core/smoothing/SmoothingWindow.h"

namespace vantrel {

Vec TricubeWeights(const Vec& windowX, std::size_t target) {
    if (target >= windowX.size()) return Vec(windowX.size());
    const Vec d = apply(windowX - windowX[target], std::fabs);
    const double largest = max(d);
    Vec w(d.size());
    for (std::size_t k = 0; k < d.size(); ++k) w[k] = TricubeWeight(d[k] / largest);
    return w;
}

namespace {

// The method at point p of n, with half-window h: its value, and the row of its final fit when
// rows is not null.
double SmoothPoint(const double* x, const double* y, std::size_t n, std::size_t p, std::size_t h,
                   const ReweightedSmoothing& how, SmootherRows* rows) {
    const std::size_t u = static_cast<std::size_t>(how.degree) + 1;
    // (1) The window: 2h + 1 points about p, the first or last 2h + 1 at the ends.
    const std::size_t start = WindowStart(p, h, n);
    const std::size_t target = p - start;
    const Vec wx(x + start, 2 * h + 1);
    const Vec wy(y + start, 2 * h + 1);
    // (2) The distance weights, (3) the change of variable t = (x - mean) / s, (4) the fit.
    Vec tricube = TricubeWeights(wx, target);
    if (how.pointWeights != nullptr) tricube = tricube * Vec(how.pointWeights + start, 2 * h + 1);
    const Vec t = ToScaledVariable(wx, ChangeOfVariableAboutMean(wx));
    Vec c = PolyFit(t, wy, how.degree, tricube);
    // Each round: (5) the median of the absolute residuals, 6 times it the cut-off, (6) bisquare
    // weights times the distance weights, and the refit; a refit that is not finite leaves the
    // fit before it. refitWeights: the weights of the fit in c, after a round.
    Vec refitWeights;
    for (int r = 0; r < how.rounds && AllFinite(c, u); ++r) {
        Vec weights = BisquareWeights(wy, PolyVal(c, t)) * tricube;
        Vec refit = PolyFit(t, wy, how.degree, weights);
        if (!AllFinite(refit, u)) break;
        c = std::move(refit);
        refitWeights = std::move(weights);
    }
    // (7) The fit's value at the point, and the row of the smoother matrix behind it.
    SmootherRowFigures figures;
    const Vec& weights = refitWeights.empty() ? tricube : refitWeights;
    if (rows != nullptr && AllFinite(c, u) &&
        SmootherRow(t.data(), weights.data(), weights.size(), how.degree, t[target], target, figures))
        rows->Set(p, figures);
    return PolyVal(c.data(), c.size(), t[target]);
}

}  // namespace

void SmoothLocalReweightedPlain(int n, const double* x, const double* y, double* out,
                                const ReweightedSmoothing& how) {
    if (n <= 0) return;
    if (how.robustWeights == RobustWeights::WholeCurve && how.pointWeights == nullptr) {
        // The rounds over the whole curve, each pass every point's plain distance-weighted fit.
        CurveRounds(static_cast<std::size_t>(n), y, how.rounds, out, how.rows,
                    [&](double* into, SmootherRows* rows, const double* weights) {
                        ReweightedSmoothing pass = how;
                        pass.rounds = 0;
                        pass.robustWeights = RobustWeights::PerWindow;
                        pass.pointWeights = weights;
                        pass.rows = rows;
                        SmoothLocalReweightedPlain(n, x, y, into, pass);
                        return how.progress == nullptr || !how.progress->StopRequested();
                    });
        return;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    if (how.rows != nullptr) how.rows->Reset(count);
    if (how.degree < 0 || how.degree > kMaxSmoothingDegree) {
        std::fill(out, out + count, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    const std::size_t h = smoothing_detail::HalfWindow(how.window, count);
    if (h == 0) {
        std::copy(y, y + count, out);
        return;
    }
    for (std::size_t p = 0; p < count; ++p) {
        if (how.progress != nullptr && how.progress->StopRequested()) return;
        out[p] = SmoothPoint(x, y, count, p, h, how, how.rows);
    }
}

}  // namespace vantrel

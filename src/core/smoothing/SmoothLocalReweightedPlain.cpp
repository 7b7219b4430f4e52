#include "core/smoothing/SmoothLocalReweightedPlain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/SmoothLocalReweighted.h"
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

void SmoothLocalReweightedPlain(int n, const double* x, const double* y, double* out, int window, int degree,
                                int rounds) {
    if (n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(n);
    if (degree < 0 || degree > kMaxSmoothingDegree) {
        std::fill(out, out + count, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    const std::size_t h = smoothing_detail::HalfWindow(window, count);
    if (h == 0) {
        std::copy(y, y + count, out);
        return;
    }
    const std::size_t length = 2 * h + 1;
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    for (std::size_t p = 0; p < count; ++p) {
        // The window: 2h + 1 points about p, the first or last 2h + 1 at the ends.
        const std::size_t start = WindowStart(p, h, count);
        const std::size_t target = p - start;
        const Vec wx(x + start, length);
        const Vec wy(y + start, length);
        const Vec tricube = TricubeWeights(wx, target);
        // The fit in t = (x - mean) / s, then the robustness rounds; a refit that is not finite
        // leaves the fit before it.
        const Vec t = ToScaledVariable(wx, ChangeOfVariableAboutMean(wx));
        Vec c = PolyFit(t, wy, degree, tricube);
        for (int r = 0; r < rounds && AllFinite(c, u); ++r) {
            const Vec weights = BisquareWeights(wy, PolyVal(c, t)) * tricube;
            Vec refit = PolyFit(t, wy, degree, weights);
            if (!AllFinite(refit, u)) break;
            c = refit;
        }
        out[p] = PolyVal(c.data(), c.size(), t[target]);
    }
}

}  // namespace vantrel

#include "SmoothingTestSupport.h"

#include <cmath>
#include <cstring>
#include <random>

#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"

namespace vantrel::test {

Series NoisySeries(std::size_t n, std::uint64_t seed, bool wholeNumbers) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> step(0.05, 2.0);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Series s;
    double x = 1000.0;
    for (std::size_t i = 0; i < n; ++i) {
        x += step(rng);
        double y = 5.0 * std::sin(x / 40.0) + 0.002 * x + noise(rng);
        if (unit(rng) < 0.05) y += 25.0;
        if (wholeNumbers) y = std::round(y);
        s.x.push_back(x);
        s.y.push_back(y);
    }
    return s;
}

std::vector<double> PlainSmoothLocalReweighted(const Series& s, int window, int degree, int rounds) {
    const std::size_t n = s.x.size();
    const std::size_t h = static_cast<std::size_t>(window / 2);
    const std::size_t length = 2 * h + 1;
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    std::vector<double> out(n);
    for (std::size_t p = 0; p < n; ++p) {
        std::size_t start = p < h ? 0 : (p + h >= n ? n - length : p - h);
        const std::size_t target = p - start;
        const Vec wx(s.x.data() + start, length);
        const Vec wy(s.y.data() + start, length);

        const Vec d = apply(wx - wx[target], std::fabs);
        const Vec q = d / max(d);
        const Vec v = 1.0 - q * q * q;
        const Vec tricube = v * v * v;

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
    return out;
}

long FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Which NaN an operation passes on (its sign, its payload) is the compiler's choice.
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<long>(i);
    }
    return -1;
}

std::vector<double> RunReweighted(const Series& s, int window, int degree, int rounds, int threads) {
    std::vector<double> out(s.x.size(), -12345.0);
    SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), out.data(), window, degree, rounds, threads);
    return out;
}

std::vector<double> RunRobust(const Series& s, int window, int degree) {
    std::vector<double> out(s.x.size(), -12345.0);
    SmoothLocalRobust(s.n(), s.x.data(), s.y.data(), out.data(), window, degree);
    return out;
}

}  // namespace vantrel::test

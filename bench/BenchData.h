// The benchmark data set: 9999 irregularly spaced points on a cubic trend with noise and an
// outlier every 97th point. bench/compare_numpy.py builds the same points from the same formula.
#pragma once

#include <cmath>
#include <vector>

namespace vantrel::bench {

inline constexpr int kBenchPoints = 9999;

struct BenchData {
    std::vector<double> x;
    std::vector<double> y;
};

inline BenchData MakeBenchData(int n = kBenchPoints) {
    BenchData d;
    d.x.resize(n);
    d.y.resize(n);
    for (int i = 0; i < n; ++i) {
        const double x = 0.01 * i + 0.004 * std::sin(1.7 * i);
        const double noise = 0.3 * std::sin(12.9898 * i) * std::cos(78.233 * i);
        double y = 2.0 + 0.5 * x - 0.03 * x * x + 0.001 * x * x * x + noise;
        if (i % 97 == 0) y += 25.0;
        d.x[i] = x;
        d.y[i] = y;
    }
    return d;
}

}  // namespace vantrel::bench

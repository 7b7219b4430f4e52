/*
 * Builds the seeded test series and runs each smoother on it into a fresh output vector. Every Run
 * helper first fills the output with -12345, so any point the smoother never writes keeps that
 * value and stands out in a test.
 */
#include "SmoothingTestSupport.h"

#include <cmath>
#include <random>

#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalReweightedPlain.h"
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
        // Steps from 0.05 up to below 2.0 keep X strictly ascending and unevenly spaced, starting
        // just above 1000.
        x += step(rng);
        double y = 5.0 * std::sin(x / 40.0) + 0.002 * x + noise(rng);
        // Roughly one point in twenty is raised by 25, far beyond the 0.3 noise, which gives the
        // gross outliers that robust smoothing has to ignore.
        if (unit(rng) < 0.05) y += 25.0;
        if (wholeNumbers) y = std::round(y);
        s.x.push_back(x);
        s.y.push_back(y);
    }
    return s;
}

std::vector<double> RunReweighted(const Series& s, int window, int degree, int rounds, int threads) {
    std::vector<double> out(s.x.size(), -12345.0);
    SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), out.data(),
                          {.window = window, .degree = degree, .rounds = rounds, .threads = threads});
    return out;
}

std::vector<double> RunReweightedPlain(const Series& s, int window, int degree, int rounds) {
    std::vector<double> out(s.x.size(), -12345.0);
    SmoothLocalReweightedPlain(s.n(), s.x.data(), s.y.data(), out.data(),
                               {.window = window, .degree = degree, .rounds = rounds});
    return out;
}

std::vector<double> RunRobust(const Series& s, int window, int degree) {
    std::vector<double> out(s.x.size(), -12345.0);
    SmoothLocalRobust(s.n(), s.x.data(), s.y.data(), out.data(), window, degree);
    return out;
}

}  // namespace vantrel::test

// Shared test data, and the smoothers run on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::test {

struct Series {
    std::vector<double> x;
    std::vector<double> y;
    int n() const { return static_cast<int>(x.size()); }
};

// Ascending, irregularly spaced X; a wavy Y with noise and a few gross outliers. With
// wholeNumbers, Y is rounded so that residuals tie.
Series NoisySeries(std::size_t n, std::uint64_t seed, bool wholeNumbers = false);

std::vector<double> RunReweighted(const Series& s, int window, int degree, int rounds, int threads = 0);
std::vector<double> RunReweightedPlain(const Series& s, int window, int degree, int rounds);
std::vector<double> RunRobust(const Series& s, int window, int degree);

}  // namespace vantrel::test

// The Fit command on any points and parameters: the four routines through the dispatch,
// with NaN, infinities, huge values, repeated and descending X.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fitting/FitRequest.h"

namespace {

constexpr int kMaxFuzzPoints = 64;  // enough for every window shape, small enough to run fast

double TakeDouble(const std::uint8_t*& data, std::size_t& size) {
    // Mostly small integers (repeats, ties, exact fits), sometimes raw bit patterns.
    if (size == 0) return 0.0;
    const std::uint8_t kind = *data++;
    --size;
    if (kind < 200 || size < sizeof(double)) return static_cast<double>(kind % 40) - 10.0;
    double value;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    if (size < 4) return 0;
    FitParameters parameters;
    parameters.nMode = data[0] & 1;
    parameters.nDegree = data[1] % (kDegreeRange.max + 1);
    parameters.nHalfWindow = 1 + data[2] % 12;
    parameters.nRobustIter = static_cast<int>(data[3] % 16) - 3;
    data += 4;
    size -= 4;

    std::vector<double> x, y;
    while (size > 0 && static_cast<int>(x.size()) < kMaxFuzzPoints) {
        x.push_back(TakeDouble(data, size));
        y.push_back(TakeDouble(data, size));
    }
    const int n = static_cast<int>(x.size());
    std::vector<double> fitted(x.size());
    const FitOutcome outcome = RunFit(parameters, n, x.data(), y.data(), fitted.data());
    if (outcome.nonFinite < 0 || outcome.nonFinite > n) std::abort();
    if (!outcome.refused && outcome.Polynomial() &&
        outcome.coefficients.size() != static_cast<std::size_t>(parameters.nDegree + 1))
        std::abort();
    return 0;
}

#include "core/plot/AxisTransform.h"

#include <algorithm>
#include <string>

namespace vantrel {

namespace {

// The decades a double can hold, from the subnormals' end to the largest.
constexpr int kLowestDecade = -307, kHighestDecade = 308;
constexpr int kMostLabelledDecades = 10;
// Decade numbers written out in full while all of them are within these powers.
constexpr int kShortestPower = -2, kLongestPower = 3;
constexpr int kDecadeSteps[] = {1, 2, 5, 10, 20, 50, 100, 200};

double Decade(int k) { return std::pow(10.0, k); }

// The largest k with 10^k <= v (v > 0 and finite), exact where log10 rounds.
int DecadeAtOrBelow(double v) {
    int k = static_cast<int>(std::floor(std::log10(v)));
    if (Decade(k + 1) <= v) ++k;
    if (Decade(k) > v) --k;
    return std::clamp(k, kLowestDecade, kHighestDecade);
}

// "10⁻⁴": the power in superscript digits, as text, so that every picture format keeps it text.
std::string PowerOfTen(int k) {
    static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string digits;
    for (int n = std::abs(k); n > 0 || digits.empty(); n /= 10) digits.insert(0, kDigits[n % 10]);
    return std::string("10") + (k < 0 ? "⁻" : "") + digits;
}

std::string DecadeLabel(int k, bool written) {
    if (!written) return PowerOfTen(k);
    if (k >= 0) return "1" + std::string(static_cast<std::size_t>(k), '0');
    return "0." + std::string(static_cast<std::size_t>(-k - 1), '0') + "1";
}

}  // namespace

NiceRange NiceLogLimits(double lo, double hi, double lower, double upper) {
    if (hi < lo) std::swap(lo, hi);
    int kLo = DecadeAtOrBelow(lo), kHi = DecadeAtOrBelow(hi);
    if (Decade(kHi) < hi) ++kHi;
    if (kHi == kLo) {
        if (kLo > kLowestDecade) --kLo;
        if (kHi < kHighestDecade) ++kHi;
    }
    NiceRange r;
    r.step = 1.0;  // a decade
    r.min = std::clamp(Decade(kLo), std::max(lower, DBL_MIN), upper);
    r.max = std::clamp(Decade(kHi), std::max(lower, DBL_MIN), upper);
    if (!(r.max > r.min)) r.max = r.min * 10.0 <= upper ? r.min * 10.0 : std::nextafter(r.min, DBL_MAX);
    return r;
}

AxisTicks MakeLogTicks(double min, double max, int coarser, std::vector<double>& minor) {
    minor.clear();
    if (!(min > 0.0) || !(max > min) || !std::isfinite(max)) return MakeTicks(min, max, coarser);
    int first = DecadeAtOrBelow(min);
    if (Decade(first) < min) ++first;
    const int last = DecadeAtOrBelow(max);
    if (last - first < 1) return MakeTicks(min, max, coarser);

    // The step in decades: the smallest of the steps (moved up by `coarser`) that numbers at
    // most kMostLabelledDecades + 1 decades.
    const int count = static_cast<int>(std::size(kDecadeSteps));
    int index = 0;
    while (index + 1 < count && (last - first) / kDecadeSteps[index] > kMostLabelledDecades) ++index;
    index = std::min(index + coarser, count - 1);
    const int step = kDecadeSteps[index];

    AxisTicks t;
    t.step = step;
    const int firstShown = first + ((step - first % step) % step);  // a multiple of the step
    bool written = true;
    for (int k = firstShown; k <= last; k += step)
        written = written && k >= kShortestPower && k <= kLongestPower;
    for (int k = firstShown; k <= last; k += step) {
        t.values.push_back(Decade(k));
        t.labels.push_back(DecadeLabel(k, written));
    }
    if (t.values.size() < 2) return MakeTicks(min, max, coarser);
    if (step == 1) {
        for (int k = first - 1; k <= last; ++k)
            for (int m = 2; m <= 9; ++m) {
                const double v = m * Decade(k);
                if (v > min && v < max) minor.push_back(v);
            }
    }
    return t;
}

double TidyLimit(const AxisTransform& t, double value, double span) {
    const double scale = t.log ? std::fabs(value) : span;
    const double q = std::pow(10.0, std::floor(std::log10(scale)) - 4);
    if (!(q > 0.0) || !std::isfinite(q)) return value;
    const double r = std::round(value / q) * q;
    return std::isfinite(r) && (!t.log || r > 0.0) ? r : value;
}

}  // namespace vantrel

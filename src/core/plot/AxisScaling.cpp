#include "core/plot/AxisScaling.h"

#include "core/text/CLocale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace vantrel {

namespace {

constexpr double kMantissas[] = {1.0, 2.0, 5.0, 10.0};
constexpr double kDataStepsPerSpan = 8.0;  // the limits' step is at least an eighth of the span
constexpr double kEqualValueRoom = 0.1;    // room on each side of a single value, relative
constexpr double kDataMargin = 0.03;       // room on each side of the data, of their span
constexpr int kMostIntervals = 10;
constexpr double kMostTickSteps = 1000;  // a sanity bound: the step makes at most kMostIntervals
// Labels longer than this take out a common offset or power of ten.
constexpr std::size_t kLongLabel = 7;
constexpr double kOffsetDigits = 1e4;  // |value| / step from which an offset pays

// "1.7e+09" -> "1.7e9", "2e-07" -> "2e-7".
std::string CompactExponent(std::string text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
    bool negative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    return mantissa + "e" + (negative ? "-" : "") + exponent;
}

std::string FormatG(double value, int digits) {
    if (value == 0.0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return CompactExponent(buf);
}

// The next 1/2/5 step above `step`.
double NextStep(double step) {
    const double e = std::floor(std::log10(step));
    const double base = std::pow(10.0, e);
    for (double m : kMantissas)
        if (m * base > step * (1 + 1e-9)) return m * base;
    return 10.0 * base;
}

// Fewest digits (at least enough for the integer part, so no exponent appears below 1e6)
// with which every value prints differently and within a thousandth of a step of itself.
std::vector<std::string> Labels(const std::vector<double>& values, double step) {
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    int digits = largest >= 1.0 ? static_cast<int>(std::floor(std::log10(largest))) + 1 : 1;
    digits = std::clamp(digits, 1, 17);
    std::vector<std::string> labels;
    for (; digits <= 17; ++digits) {
        labels.clear();
        std::set<std::string> seen;
        bool ok = true;
        for (double v : values) {
            labels.push_back(FormatG(v, digits));
            ok = ok && seen.insert(labels.back()).second &&
                 std::fabs(std::strtod(labels.back().c_str(), nullptr) - v) <= std::fabs(step) * 1e-3;
        }
        if (ok) break;
    }
    return labels;
}

}  // namespace

double NiceStepAtLeast(double raw) {
    const double base = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : kMantissas)
        if (m * base >= raw) return m * base;
    return 10.0 * base;
}

NiceRange NiceLimits(double lo, double hi, double lower, double upper) {
    if (hi < lo) std::swap(lo, hi);
    if (lo == hi) {
        const double room = lo == 0.0 ? 1.0 : std::fabs(lo) * kEqualValueRoom;
        lo = std::max(lo - room, -DBL_MAX);
        hi = std::min(hi + room, DBL_MAX);
    } else {
        // A margin first, so that no point lands on the frame when the data end on round numbers.
        const double margin = (hi * 0.5 - lo * 0.5) * (2.0 * kDataMargin);
        lo = std::max(lo - margin, -DBL_MAX);
        hi = std::min(hi + margin, DBL_MAX);
    }
    // Half spans throughout: data from -1e308 to 1e308 must not overflow.
    const double halfSpan = hi * 0.5 - lo * 0.5;
    NiceRange r;
    r.step = NiceStepAtLeast(halfSpan / (kDataStepsPerSpan * 0.5));
    double kLo = std::floor(lo / r.step), kHi = std::ceil(hi / r.step);
    if (kLo * r.step > lo) kLo -= 1.0;
    if (kHi * r.step < hi) kHi += 1.0;
    r.min = std::clamp(kLo * r.step, lower, upper);
    r.max = std::clamp(kHi * r.step, lower, upper);
    if (!(r.max > r.min)) {  // steps below the smallest doubles, or bounds closing in
        r.min = std::max(lo, lower);
        r.max = std::min(std::nextafter(hi, DBL_MAX), upper);
        if (!(r.max > r.min)) r.max = std::nextafter(r.min, DBL_MAX);
    }
    return r;
}

std::string ShortNumber(double value) {
    if (value == 0.0) return "0";
    CLocaleScope cLocale;
    for (int digits = 1; digits < 17; ++digits) {
        const std::string text = FormatG(value, digits);
        if (std::strtod(text.c_str(), nullptr) == value) return text;
    }
    return FormatG(value, 17);
}

AxisTicks MakeTicks(double min, double max, int coarser) {
    CLocaleScope cLocale;
    AxisTicks t;
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max)) return t;
    const double halfSpan = max * 0.5 - min * 0.5;
    t.step = NiceStepAtLeast(halfSpan / (kMostIntervals * 0.5));
    for (int i = 0; i < coarser; ++i) t.step = NextStep(t.step);
    if (!(t.step > 0.0) || !std::isfinite(t.step)) return t;
    const double tolerance = t.step * 1e-9;
    // The quotients carry the limits' rounding, relative to their size: a millionth of a step
    // is no tick's business.
    const double first = std::ceil(min / t.step - 1e-6), last = std::floor(max / t.step + 1e-6);
    if (!(last >= first) || last - first > kMostTickSteps) return t;
    // Counted by a whole number: past 2^53 steps from zero, first + 1 is first again, and
    // neighbouring multiples of the step may round to one double. Such ticks are left out, so
    // the loop always ends and the values always rise.
    const int count = static_cast<int>(last - first);
    std::vector<double> steps;  // each tick as a whole number of steps
    for (int i = 0; i <= count; ++i) {
        const double k = first + i;
        double v = k * t.step;
        if (std::fabs(v) < tolerance) v = 0.0;  // no "-0" or "1e-17" in place of zero
        v = std::clamp(v, min, max);
        if (!t.values.empty() && !(v > t.values.back())) continue;
        steps.push_back(k);
        t.values.push_back(v);
    }

    const auto longest = [](const std::vector<std::string>& labels) {
        std::size_t n = 0;
        for (const std::string& s : labels) n = std::max(n, s.size());
        return n;
    };
    t.labels = Labels(t.values, t.step);
    if (longest(t.labels) <= kLongLabel) return t;

    // The offset is a multiple of a power of ten above the span, so of the step too: the rest of
    // each tick is a whole number of steps, free of the offset's rounding.
    std::vector<double> shown = t.values;
    double offset = 0.0;
    const double largest = std::max(std::fabs(min), std::fabs(max));
    if (largest / t.step >= kOffsetDigits && (min >= 0.0 || max <= 0.0)) {
        const double unit = std::pow(10.0, std::ceil(std::log10(max * 0.5 - min * 0.5) + std::log10(2.0)));
        const double edge = min >= 0.0 ? min : max;
        double units = std::round(edge / unit);
        if (min >= 0.0 && (units * unit - min) > tolerance) units -= 1.0;
        if (max <= 0.0 && (max - units * unit) > tolerance) units += 1.0;
        offset = std::strtod(FormatG(units * unit, 15).c_str(), nullptr);
        const double offsetSteps = std::round(offset / t.step);
        for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = (steps[i] - offsetSteps) * t.step;
    }
    int power = 0;
    double rest = 0.0;
    for (double v : shown) rest = std::max(rest, std::fabs(v));
    double shownStep = t.step;
    if (rest >= 1e6 || (rest > 0.0 && rest < 1e-3)) {
        power = static_cast<int>(std::floor(std::log10(rest)));
        const double scale = std::pow(10.0, power);
        for (double& v : shown) v /= scale;
        shownStep /= scale;
    }
    t.labels = Labels(shown, shownStep);
    if (power != 0) t.marker = "\u00D71e" + std::to_string(power);
    if (offset != 0.0) {
        if (!t.marker.empty()) t.marker += " ";
        t.marker += (offset > 0 ? "+" : "") + ShortNumber(offset);
    }
    return t;
}

}  // namespace vantrel

#include "core/plot/AxisScaling.h"

#include <cmath>

namespace vantrel {

namespace {

double RoundLimit(double a, bool up) {
    if (a == 0.0) return 0.0;
    if (!std::isfinite(a)) return a;
    const int e = static_cast<int>(std::log10(std::fabs(a)) + 1.0);  // toward zero
    const double step = std::pow(10.0, e - 2);
    if (step == 0.0) return a;  // below the smallest double: a / step would be infinite
    const double q = a / step;
    return (up ? std::ceil(q) : std::floor(q)) * step;
}

}  // namespace

double RoundLimitDown(double a) { return RoundLimit(a, false); }
double RoundLimitUp(double a) { return RoundLimit(a, true); }

}  // namespace vantrel

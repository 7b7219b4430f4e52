// Rounding of automatic axis limits to two significant digits.
//
// e = log10(|a|) + 1 truncated toward zero, step = 10^(e - 2); a lower limit becomes
// floor(a / step) * step, an upper one ceil(a / step) * step; 0 stays 0. Magnitudes below 0.1
// thus keep one digit only (0.0567 -> 0.05 / 0.06). A value whose step would underflow to 0
// (below about 1e-321) is returned unchanged; near the largest double the result may be
// infinite, which the callers clamp to their bounds.
#pragma once

namespace vantrel {

double RoundLimitDown(double a);
double RoundLimitUp(double a);

}  // namespace vantrel

/*
 * Formats the readout strip's texts under CLocaleScope. FormatDigits does all number printing.
 * ToPixel picks a digit count from the axis resolution for the pointer readout. PointReadout uses
 * a fixed 10 digits for the picked point and adds the fit value and residual from series 1.
 */
#include "core/plot/Readout.h"

#include "core/text/CLocale.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

constexpr int kPointDigits = 10;  // a point's values: enough for offset data, no float noise

std::string FormatDigits(double v, int digits) {
    char buf[64];
    // Turns -0.0 into 0.0 so a zero never prints as "-0".
    std::snprintf(buf, sizeof buf, "%.*g", digits, v == 0.0 ? 0.0 : v);
    return buf;
}

// Digits of v down to the order of a pixel's width.
std::string ToPixel(double v, double unitsPerPixel) {
    // Non-finite values print with one significant digit.
    if (!std::isfinite(v)) return FormatDigits(v, 1);
    const double res = std::fabs(unitsPerPixel);
    // A zero, NaN or infinite resolution gives no digit count to derive, so 6 digits are used.
    if (!(res > 0.0) || !std::isfinite(res)) return FormatDigits(v, 6);
    const double magnitude = std::max(std::fabs(v), res);
    // The digit count runs from v's leading decimal place down to the pixel's: v = 3.25 with 0.01
    // per pixel gives 0 - (-2) + 1 = 3 digits, "3.25". A value smaller than a pixel gets 1 digit.
    const int digits = static_cast<int>(std::floor(std::log10(magnitude)) - std::floor(std::log10(res))) + 1;
    return FormatDigits(v, std::clamp(digits, 1, 17));
}

}  // namespace

std::string PointerReadout(double x, double y, double xUnitsPerPixel, double yUnitsPerPixel) {
    CLocaleScope cLocale;
    return FormatMessage(strings::kReadoutPointer, ToPixel(x, xUnitsPerPixel).c_str(),
                         ToPixel(y, yUnitsPerPixel).c_str());
}

std::string PointReadout(const XYGraphCore& graph, int point) {
    if (graph.m_series.GetSize() < 1) return {};
    const CTaggedGraphDataSeries& data = *graph.m_series[0];
    // A missing series, an index outside the data or missing arrays give an empty text.
    if (point < 0 || point >= data.m_nPoints || !data.m_pX || !data.m_pY) return {};
    CLocaleScope cLocale;
    const double x = data.m_pX[point], y = data.m_pY[point];
    std::string text = FormatMessage(strings::kReadoutPoint, point + 1, FormatDigits(x, kPointDigits).c_str(),
                                     FormatDigits(y, kPointDigits).c_str());
    if (graph.m_series.GetSize() >= 2) {
        const CTaggedGraphDataSeries& fit = *graph.m_series[1];
        // The fit part is added only when series 1 has this index and Y values; the residual is
        // data minus fit.
        if (point < fit.m_nPoints && fit.m_pY) {
            const double f = fit.m_pY[point];
            text += FormatMessage(strings::kReadoutFit, FormatDigits(f, kPointDigits).c_str(),
                                  FormatDigits(y - f, kPointDigits).c_str());
        }
    }
    return text;
}

}  // namespace vantrel

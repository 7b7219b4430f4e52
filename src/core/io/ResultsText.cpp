#include "core/io/ResultsText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vantrel {

namespace {

constexpr int kFixedDecimals = 6;            // "%lf"
constexpr int kPreciseDigits = 17;           // "%.17g"
constexpr int kShortDigits = 6;              // "%.6g"
constexpr int kCoefficientDigits = 10;       // "%.10g"
constexpr std::size_t kMaxValueChars = 400;  // 1e308 in fixed notation is 309 digits + 7

}  // namespace

// std::to_chars never consults the locale, and with a precision it rounds exactly as printf
// does, so the text is the same as "%lf" / "%.17g" in the C locale.
void AppendValue(std::string& out, double value, NumberStyle style) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    char buffer[kMaxValueChars];
    const int digits = style == NumberStyle::Precise       ? kPreciseDigits
                       : style == NumberStyle::Coefficient ? kCoefficientDigits
                                                           : kShortDigits;
    const std::to_chars_result result =
        style == NumberStyle::Fixed
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kFixedDecimals)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    out.append(buffer, result.ptr);
}

std::string FormatValue(double value, NumberStyle style) {
    std::string text;
    AppendValue(text, value, style);
    return text;
}

static void AppendLineEnd(std::string& out, LineEnd lineEnd) {
    out += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

std::string ResultsText(int n, const double* x, const double* y, const double* fitted, LineEnd lineEnd,
                        NumberStyle style) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        AppendValue(text, x[i], style);
        text += '\t';
        AppendValue(text, y[i], style);
        if (fitted != nullptr) {
            text += '\t';
            AppendValue(text, fitted[i], style);
        }
        AppendLineEnd(text, lineEnd);
    }
    return text;
}

std::string ValueLines(int count, const double* values, LineEnd lineEnd, NumberStyle style) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        AppendValue(text, values[i], style);
        AppendLineEnd(text, lineEnd);
    }
    return text;
}

}  // namespace vantrel

/*
 * Converts between text and numbers in one fixed form, whatever the process locale is. Integers
 * are read by hand, digit by digit. Other numbers are read by strtod_l with the C locale object
 * from CLocale.h. Output goes through std::to_chars, which never consults a locale. The functions
 * share no state and may be called in any order.
 */
#include "core/text/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/text/CLocale.h"
#include "core/text/CharClass.h"

namespace vantrel {

bool ParseInteger(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The limit is INT_MAX + 1, not INT_MAX, so that "-2147483648" is accepted. The cap also
        // keeps the long long from overflowing on a long run of digits: it never goes past
        // (INT_MAX + 1) * 10 + 9.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (i == digitsStart) return false;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i != text.size()) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    // Only a positive magnitude of INT_MAX + 1 can fail here, because the digit loop has already
    // capped the rest.
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

std::optional<int> ParseIntegerIn(std::string_view text, int lo, int hi) {
    int value = 0;
    if (!ParseInteger(text, value) || value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    const std::string copy(text);  // strtod needs the terminating NUL
    const char* begin = copy.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, CLocale());
    if (end == begin) return std::nullopt;
    for (const char* p = end; p != begin + copy.size(); ++p)
        if (!IsWhiteSpace(*p)) return std::nullopt;  // an embedded NUL counts as trailing text too
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatNumber(double value) {
    char buffer[64];
    // Fifteen significant digits in general form, so 0.1 gives "0.1" and 1e20 gives "1e+20". 64
    // bytes is ample for any double at that precision.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string GroupedCount(std::uint64_t count) {
    std::string digits = std::to_string(count);
    // Commas go in from the right at every third digit. For 1234567, one goes in at 4 and then one
    // at 1, giving "1,234,567". The test at > 3 keeps a comma off the front.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace vantrel

#include "core/io/NumberField.h"

#include <charconv>
#include <cstdio>

#include "core/text/CLocale.h"
#include "core/text/CharClass.h"

namespace vantrel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal field: optional minus, digits with at most one point, an optional exponent
// with digits. On these std::from_chars gives the correctly rounded value, as strtod and
// scanf do; everything else (a plus sign, hex, nan, a bare "1e") goes to scanf itself.
bool IsPlainDecimal(std::string_view field) {
    std::size_t i = 0;
    if (i < field.size() && field[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < field.size() && IsDigit(field[i])) ++i, ++digits;
    if (i < field.size() && field[i] == '.') {
        ++i;
        while (i < field.size() && IsDigit(field[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i == field.size()) return true;
    if (field[i] != 'e' && field[i] != 'E') return false;
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < field.size() && IsDigit(field[i])) ++i, ++exponentDigits;
    return exponentDigits > 0 && i == field.size();
}

bool FromChars(std::string_view field, double& value) {
    double parsed;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), parsed);
    // Out of range (overflow, underflow) is left to scanf, which gives inf or the rounded tiny value.
    if (error != std::errc() || end != field.data() + field.size()) return false;
    value = parsed;
    return true;
}

// scanf on a copy ended by NUL, in the C locale; returns the characters used, or -1.
int Scan(std::string_view field, const char* format, double& value, NumberScratch& scratch) {
    scratch.text.assign(field);
    int used = -1;
    CLocaleScope cLocale;
    if (std::sscanf(scratch.text.c_str(), format, &value, &used) != 1) return -1;
    return used;
}

}  // namespace

bool ConvertPlainDecimal(std::string_view field, double& value) {
    return IsPlainDecimal(field) && FromChars(field, value);
}

bool ConvertWholeField(std::string_view field, double& value, NumberScratch& scratch) {
    if (field.empty()) return false;
    if (ConvertPlainDecimal(field, value)) return true;
    double scanned = 0.0;
    if (Scan(field, "%lf%n", scanned, scratch) != static_cast<int>(field.size())) return false;
    value = scanned;
    return true;
}

bool HasOnlyNumberChars(std::string_view field) {
    for (char c : field) {
        if (!IsNumberChar(c)) return false;
    }
    return true;
}

}  // namespace vantrel

// Numbers as a person types them and as the program shows them, one rule each: the main
// window's integer boxes, the graph's limit boxes, the fit request and every vantrel-fit option
// read and write through these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// A decimal integer that fits an int: optional blanks (spaces and tabs), one optional sign,
// decimal digits, optional blanks; nothing else. False leaves value as it was.
bool ParseInteger(std::string_view text, int& value);
// The same, with the value only when it lies in [lo, hi].
std::optional<int> ParseIntegerIn(std::string_view text, int lo, int hi);

// A finite number as strtod reads it in the C locale (leading white space skipped), followed
// by nothing but white space: "nan", "inf", an overflow, an embedded NUL or any other trailing
// text is not a number.
std::optional<double> ParseNumber(std::string_view text);

// A count with its thousands grouped by commas, whatever the locale: "1,000,000".
std::string GroupedCount(std::uint64_t count);

// "%.15g" in the C locale.
std::string FormatNumber(double value);

}  // namespace vantrel

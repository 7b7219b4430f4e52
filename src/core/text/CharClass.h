// Character classes: white space as the C library's isspace in the C locale, the blanks a
// typed integer may carry, and the characters a number is made of.
#pragma once

namespace vantrel {

inline bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Space and tab: an integer typed in a box or given to an option may carry these, no other
// white space.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// The UTF-8 byte-order mark some editors put at the start of a text.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
inline constexpr int kUtf8BomLength = 3;

}  // namespace vantrel

// Converting one field of a data line to a number.
//
// Files and pasted text alike keep the C library's "%lf" conversion in the C locale: a field is
// a number when that conversion uses all of it ("1e" reads 1 and "0x1p3" reads 8, as "%lf"
// takes them whole; "1-2" is not one number).
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Reused between calls so that the rare fields the fast path leaves aside need no allocation
// per field.
struct NumberScratch {
    std::string text;
};

// The whole field as "%lf" reads it; false when the conversion stops short of its end or
// finds no number.
bool ConvertWholeField(std::string_view field, double& value, NumberScratch& scratch);

// The common case of ConvertWholeField, on its own: true with the value when the field is a
// plain decimal (optional minus, digits with at most one point, an optional exponent) whose
// value lies in range; false leaves the field to ConvertWholeField.
bool ConvertPlainDecimal(std::string_view field, double& value);

// Made only of the characters numbers are written with: digits, + - . e E.
bool HasOnlyNumberChars(std::string_view field);

}  // namespace vantrel

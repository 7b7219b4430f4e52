// How a data line splits into fields: the separator, detected from the first data line, and
// quoted fields as spreadsheets write them ("1,5" with the quotes; "" inside for a quote).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class Separator {
    WhiteSpace,  // runs of white space, as plain two-column files have always been read
    Tab,         // the same split, on a line that holds a tab: decimal commas are read too
    Comma,       // every comma outside quotes separates
    Semicolon,   // semicolons separate; decimal commas are read
};

struct Field {
    std::string_view text;  // inside the quotes for a quoted field, white space trimmed otherwise
    bool quoted = false;
    bool malformed = false;  // a quote left open, or text after the closing quote
};

// A semicolon outside quotes makes the line semicolon-separated; else a tab makes it
// tab-separated; else a comma comma-separated; else it is white space.
Separator DetectSeparator(std::string_view line);

// Replaces fields with those of line. A line of only white space has no fields.
void SplitFields(std::string_view line, Separator separator, std::vector<Field>& fields);

// Whether a comma inside this field is a decimal comma.
inline bool ReadsDecimalComma(Separator separator, const Field& field) {
    return field.quoted || separator == Separator::Semicolon || separator == Separator::Tab;
}

// The column names a header line gives under the data's separator, quotes removed. On a
// tab-separated table each tab ends a name, so names may hold spaces ("Temperature (K)").
std::vector<std::string> ColumnNames(std::string_view header, Separator separator);

bool IsBlankLine(std::string_view line);

}  // namespace vantrel

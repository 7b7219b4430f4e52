// The one line-by-line reader under the data-file reader and the paste parser.
//
// Header lines first (any line that is not all numbers), then the first data line: its
// separator (white space, comma, semicolon or tab) and its number of columns hold for every
// line after it, each line read on its own. X and Y are two of the columns, chosen once the
// shape of the table is known. The read stops as soon as the input is certain to be refused
// (too many points, a line too long), so memory stays proportional to what can be accepted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/io/LineSource.h"
#include "core/io/LoadOutcome.h"

namespace vantrel {

struct ColumnChoice {
    int x = 0;  // 0-based column numbers
    int y = 1;
    friend bool operator==(const ColumnChoice&, const ColumnChoice&) = default;
};

// What is known when the first data line has been read.
struct TableShape {
    int columns = 0;
    std::vector<std::string> names;  // from the last header line; may be fewer or more than columns
};

// The name a column goes by: its header name, or "column N" (N from 1).
std::string ColumnLabel(const TableShape& shape, int column);

// The columns read when none are chosen: the first two, or the two after a first column
// whose header name is empty (row names).
ColumnChoice DefaultColumns(const TableShape& shape);

// A choice; or a refusal to show; or neither: the user cancelled and nothing changes.
struct ColumnAnswer {
    std::optional<ColumnChoice> choice;
    std::string refusal;
};
using ColumnChooser = std::function<ColumnAnswer(const TableShape&)>;

// The columns given by the user as text, each a number from 1 (by the one integer rule of every
// box and option) or else a header name; a column that does not exist is refused, its refusal
// ("there is no column 3; the data has 2") put into frame (a format with one %s).
ColumnChooser ColumnsByNumberOrName(std::string x, std::string y, const char* frame);

struct ReadRules {
    int maxPoints = kMaxWindowPoints;
    ColumnChooser chooseColumns;  // none: DefaultColumns
    std::string sourceName;       // what a failed read names: the file, or empty for standard input
};

// Both read every number as "%lf" takes a whole field, so the same text gives the same points
// bit for bit either way, and skip blank lines wherever they stand; they differ only in their
// least number of points.
enum class TextKind {
    File,   // a single point loads
    Paste,  // two points at least; text ends at a zero byte
};

LoadOutcome ReadPoints(LineSource& lines, TextKind kind, const ReadRules& rules);

}  // namespace vantrel

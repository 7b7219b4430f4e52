// The results text written by Save and Copy text, and the one number formatter that every
// output of the program uses (results text, coefficients, the batch program).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

enum class LineEnd { CrLf, Lf };  // CrLf for files, Lf for the clipboard and standard output

enum class NumberStyle {
    Fixed,        // "%lf": fixed notation, six decimals
    Precise,      // "%.17g": enough digits to read the same double back
    Short,        // "%.6g": the figures of the Statistics box
    Coefficient,  // "%.10g": polynomial coefficients, small ones included (never shown as zero)
};

// One value in the C locale whatever the process locale; NaN prints as "nan" (never "-nan"),
// infinities as "inf" and "-inf".
std::string FormatValue(double value, NumberStyle style = NumberStyle::Fixed);
void AppendValue(std::string& out, double value, NumberStyle style = NumberStyle::Fixed);

// One line per point, values separated by tabs: X, Y, and the fitted value as a third column
// when fitted is not null. n == 0 gives the empty text.
std::string ResultsText(int n, const double* x, const double* y, const double* fitted, LineEnd lineEnd,
                        NumberStyle style = NumberStyle::Fixed);

// The same text in consecutive pieces of whole lines, handed to take in order; the pieces after
// the one being taken are formatted meanwhile on the other cores, so that writing a long text
// overlaps making it. Stops when take returns false and then returns false; true once every
// piece was taken.
using TakePiece = std::function<bool(std::string_view piece)>;
bool ResultsTextPieces(int n, const double* x, const double* y, const double* fitted, LineEnd lineEnd,
                       NumberStyle style, const TakePiece& take);

// Lines of any kind made the same way: writeLine puts line `index` at `at` (at most lineRoom
// characters) and returns its end. The JSON report's points are written so.
using WriteLine = std::function<char*(char* at, int index)>;
bool LinePieces(int n, std::size_t lineRoom, const WriteLine& writeLine, const TakePiece& take);

// One value per line (the coefficient list), in the given order.
std::string ValueLines(int count, const double* values, LineEnd lineEnd,
                       NumberStyle style = NumberStyle::Fixed);

}  // namespace vantrel

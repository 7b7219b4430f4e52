// The exchange between the four axis limits and the text of their boxes.
//
// Showing: every limit is written with "%.15g" in the C locale (FormatNumber, core/text).
// Reading: the boxes are taken in the fixed order X max (104), X min (103), Y max (101),
// Y min (102); each text is read by ParseNumber (core/text: strtod in the C locale, "nan" and
// "inf" are not numbers, nor is anything with trailing non-blank characters) and range-checked. The range of
// a maximum starts 1e-10 above the minimum as it stands at that moment; the range of a minimum
// ends at the maximum just taken. The first failure stops the exchange; limits taken before
// it keep their new values; the refused box stores nothing, and the range in its message comes
// from the limits as stored. The window shows `message` in its message box, puts the stored value
// back into `failedId` and gives it the focus.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace vantrel {

struct AxisLimits {
    double xMin = 0.0, xMax = 10.0, yMin = 0.0, yMax = 10.0;
    bool operator==(const AxisLimits&) const = default;
};

struct LimitBounds {
    double xLower = -1.7976931348623157e308, xUpper = 1.7976931348623157e308;
    double yLower = -1.7976931348623157e308, yUpper = 1.7976931348623157e308;
};

// Control ids of the limit boxes; the tab order inside the graph is 101, 102, 103, 104.
inline constexpr int kIdYMax = 101;
inline constexpr int kIdYMin = 102;
inline constexpr int kIdXMin = 103;
inline constexpr int kIdXMax = 104;

// Box texts, indexed by box: [0] = 101 Y max, [1] = 102 Y min, [2] = 103 X min, [3] = 104 X max.
using LimitTexts = std::array<std::string, 4>;
inline constexpr int LimitTextIndex(int id) { return id - kIdYMax; }

struct LimitExchangeResult {
    AxisLimits limits;  // the limits after the exchange (partly updated on failure)
    bool ok = true;
    int failedId = 0;     // box that refused its text, 0 when ok
    std::string message;  // "Please enter a number." or "Please enter a number between %s and %s."
};

LimitTexts LimitBoxTexts(const AxisLimits& limits);  // what the boxes show

LimitExchangeResult ExchangeLimits(const LimitTexts& texts, const AxisLimits& current,
                                   const LimitBounds& bounds);

}  // namespace vantrel

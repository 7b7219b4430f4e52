/*
 * Converts between the four axis limits and their box texts. LimitBoxTexts formats the limits in
 * box order. ExchangeLimits reads the boxes back through ExchangeOne in a fixed order, each into a
 * copy of the current limits, and stops at the first refusal with the failing id and message set.
 */
#include "core/plot/LimitExchange.h"

#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

namespace vantrel {

namespace {

constexpr double kMinimumSpan = 1e-10;  // a maximum must exceed its minimum by this much

// One box: parse, range-check, and only then store. False (with the message set) stops the exchange
// and leaves the member as it was.
bool ExchangeOne(const std::string& text, int id, double& member, double lo, double hi,
                 LimitExchangeResult& result) {
    // Parsing comes before the range check, so text that is not a number gives the plain message,
    // not the range one.
    const std::optional<double> value = ParseNumber(text);
    if (!value) {
        result.ok = false;
        result.failedId = id;
        result.message = strings::kEnterNumber;
        return false;
    }
    if (*value < lo || *value > hi) {
        result.ok = false;
        result.failedId = id;
        result.message =
            FormatMessage(strings::kEnterNumberRange, FormatNumber(lo).c_str(), FormatNumber(hi).c_str());
        return false;
    }
    member = *value;
    return true;
}

}  // namespace

LimitTexts LimitBoxTexts(const AxisLimits& l) {
    return LimitTexts{FormatNumber(l.yMax), FormatNumber(l.yMin), FormatNumber(l.xMin), FormatNumber(l.xMax)};
}

LimitExchangeResult ExchangeLimits(const LimitTexts& texts, const AxisLimits& current,
                                   const LimitBounds& bounds) {
    LimitExchangeResult r;
    r.limits = current;
    AxisLimits& l = r.limits;
    // X max is taken first against the old X min. From xMin 0, xMax 10 and texts "5" for X max and
    // "7" for X min, xMax becomes 5. X min is then refused, because 7 lies outside xLower..5, and
    // the result holds xMax 5, xMin 0.
    if (!ExchangeOne(texts[LimitTextIndex(kIdXMax)], kIdXMax, l.xMax, l.xMin + kMinimumSpan, bounds.xUpper,
                     r))
        return r;
    if (!ExchangeOne(texts[LimitTextIndex(kIdXMin)], kIdXMin, l.xMin, bounds.xLower, l.xMax, r)) return r;
    if (!ExchangeOne(texts[LimitTextIndex(kIdYMax)], kIdYMax, l.yMax, l.yMin + kMinimumSpan, bounds.yUpper,
                     r))
        return r;
    // The result needs no check: on failure ExchangeOne has already filled in r.
    ExchangeOne(texts[LimitTextIndex(kIdYMin)], kIdYMin, l.yMin, bounds.yLower, l.yMax, r);
    return r;
}

}  // namespace vantrel

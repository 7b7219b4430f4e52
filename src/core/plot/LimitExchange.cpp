#include "core/plot/LimitExchange.h"

#include "core/text/Strings.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

// The C locale, so that a decimal comma in the user's locale never changes what a box means.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

constexpr double kMinimumSpan = 1e-10;  // a maximum must exceed its minimum by this much

// One box: parse, range-check, and only then store. False (with the message set) stops the exchange
// and leaves the member as it was.
bool ExchangeOne(const std::string& text, int id, double& member, double lo, double hi,
                 LimitExchangeResult& result) {
    const std::optional<double> value = ParseLimitText(text);
    if (!value) {
        result.ok = false;
        result.failedId = id;
        result.message = strings::kEnterNumber;
        return false;
    }
    if (*value < lo || *value > hi) {
        char buf[256];
        std::snprintf(buf, sizeof buf, strings::kEnterNumberRange, FormatLimit(lo).c_str(),
                      FormatLimit(hi).c_str());
        result.ok = false;
        result.failedId = id;
        result.message = buf;
        return false;
    }
    member = *value;
    return true;
}

}  // namespace

std::string FormatLimit(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

std::optional<double> ParseLimitText(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, CLocale());
    if (end == begin) return std::nullopt;
    for (const char* p = end; p != begin + text.size(); ++p)
        if (!IsBlank(*p)) return std::nullopt;       // an embedded NUL counts as trailing text too
    if (!std::isfinite(value)) return std::nullopt;  // "nan", "inf" and overflow are not numbers
    return value;
}

LimitTexts LimitBoxTexts(const AxisLimits& l) {
    return LimitTexts{FormatLimit(l.yMax), FormatLimit(l.yMin), FormatLimit(l.xMin), FormatLimit(l.xMax)};
}

LimitExchangeResult ExchangeLimits(const LimitTexts& texts, const AxisLimits& current,
                                   const LimitBounds& bounds) {
    LimitExchangeResult r;
    r.limits = current;
    AxisLimits& l = r.limits;
    if (!ExchangeOne(texts[LimitTextIndex(104)], 104, l.xMax, l.xMin + kMinimumSpan, bounds.xUpper, r))
        return r;
    if (!ExchangeOne(texts[LimitTextIndex(103)], 103, l.xMin, bounds.xLower, l.xMax, r)) return r;
    if (!ExchangeOne(texts[LimitTextIndex(101)], 101, l.yMax, l.yMin + kMinimumSpan, bounds.yUpper, r))
        return r;
    ExchangeOne(texts[LimitTextIndex(102)], 102, l.yMin, bounds.yLower, l.yMax, r);
    return r;
}

}  // namespace vantrel

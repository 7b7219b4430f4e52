/*
 * Writes one fit as a single JSON object in two steps, which the caller takes in order.
 * FitReportHead builds every key except the points as an insertion-ordered nlohmann::ordered_json
 * and turns non-finite numbers into null. WriteFitReport dumps that head compactly and reopens it
 * by dropping its closing brace. It then hands the points array to take piece by piece, each point
 * formatted by hand into a fixed-size buffer by WriteNumber rather than built as JSON values.
 */
#include "core/fitting/FitReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace vantrel {

namespace {

nlohmann::ordered_json Number(double value) {
    // JSON has no NaN or infinity, so such values become null.
    if (!std::isfinite(value)) return nullptr;
    return value;
}

nlohmann::ordered_json Numbers(const std::vector<double>& values) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (double v : values) array.push_back(Number(v));
    return array;
}

constexpr std::size_t kNumberRoom = 32;
constexpr double kShortWholeNumbers =
    9007199254740992.0;  // 2^53: every whole number below is exact  // the shortest form of any double,
                         // "-2.2250738585072014e-308"
constexpr char kPointKeys[][10] = {
    "{\"x\":", ",\"y\":", ",\"fit\":", ",\"se\":", ",\"lower\":", ",\"upper\":"};
// One comma, six keys of at most nine characters (",\"lower\":" and ",\"upper\":") each followed
// by a number of at most kNumberRoom, and the closing brace: 1 + 6 × 41 + 1 = 248 bytes per point.
constexpr std::size_t kPointRoom = 1 + 6 * (9 + kNumberRoom) + 1;

// Copies the text without a terminator and returns its end, so calls chain.
char* Put(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

// The shortest text that reads back as the same double, as the head's numbers are written
// ("2.0", "0.5", "1e+300"); null where the value is not finite.
char* WriteNumber(char* at, double value) {
    if (!std::isfinite(value)) return Put(at, "null");
    // Whole numbers below 2^53 (indices, time stamps, counts) are written as their digits
    // ("1000000.0" rather than "1e+06"), without the search for the shortest digits.
    if (std::fabs(value) < kShortWholeNumbers && value == std::trunc(value) && !std::signbit(value)) {
        // The sign test keeps -0.0 out of this branch; the general path writes it as "-0.0" rather
        // than "0.0".
        at = std::to_chars(at, at + kNumberRoom, static_cast<std::int64_t>(value)).ptr;
        return Put(at, ".0");
    }
    char* const start = at;
    at = std::to_chars(at, at + kNumberRoom, value).ptr;
    // to_chars writes the shortest text that reads back as the same double, which may lack a
    // point: 2^53 comes out as "9007199254740992" and gains ".0", while "1e+300" is left alone.
    if (std::find_if(start, at, [](char c) { return c == '.' || c == 'e'; }) == at) at = Put(at, ".0");
    return at;
}

}  // namespace

nlohmann::ordered_json FitReportHead(const FitParameters& parameters, const FitOutcome& outcome,
                                     bool statistics) {
    const bool polynomial = outcome.Polynomial();
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    report["mode"] = polynomial ? "polynomial" : "smooth";
    report["degree"] = parameters.nDegree;
    // Null in polynomial mode, where no window is used.
    report["half_window"] =
        polynomial ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(parameters.nHalfWindow);
    report["robust"] = parameters.nRobustIter;
    const FitStatistics empty;
    // Without statistics, the figures come from a default-constructed FitStatistics.
    const FitStatistics& s = outcome.statistics ? *outcome.statistics : empty;
    if (statistics) report["n"] = s.n;
    if (polynomial) {
        report["coefficients"] = Numbers(outcome.coefficients);
        if (statistics) {
            report["terms"] = TermNames(static_cast<int>(outcome.coefficients.size()));
            report["standard_errors"] = Numbers(s.coefficientSe);
            report["t_values"] = Numbers(s.coefficientT);
            report["p_values"] = Numbers(s.coefficientP);
            nlohmann::ordered_json intervals = nlohmann::ordered_json::array();
            // Pairs bounds only up to the shorter of the two arrays, each pair as a two-element
            // [lower, upper] array.
            for (std::size_t j = 0; j < s.coefficientLower.size() && j < s.coefficientUpper.size(); ++j)
                intervals.push_back({Number(s.coefficientLower[j]), Number(s.coefficientUpper[j])});
            report["confidence_intervals"] = std::move(intervals);
        }
    }
    if (statistics) {
        report["residual_sd"] = Number(s.residualSd);
        report["r_squared"] = Number(s.rSquared);
        report["adjusted_r_squared"] = Number(s.adjustedRSquared);
        report["residual_df"] = Number(s.residualDf);
        report["equivalent_parameters"] = Number(s.equivalentParameters);
        report["f_statistic"] = Number(s.fStatistic);
        report["f_p_value"] = Number(s.fPValue);
        // Why the figures above are null, when some fitted values are missing.
        report["statistics_not_computed"] =
            s.notComputed.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(s.notComputed);
    }
    // The count of non-finite fitted values is written whether or not statistics were asked for.
    report["not_computed"] = outcome.nonFinite;
    return report;
}

bool WriteFitReport(const nlohmann::ordered_json& head, int n, const double* x, const double* y,
                    const double* fitted, const FitOutcome& outcome, LineEnd lineEnd, const TakePiece& take) {
    // A compact dump on one line; the replace handler puts U+FFFD in place of invalid UTF-8
    // instead of throwing.
    std::string opening = head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    opening.pop_back();  // the closing brace: the points come before it
    // An object's dump always ends in '}', so after the pop an empty head is just "{" and needs no
    // comma before the points key.
    opening += head.empty() ? "\"points\":[" : ",\"points\":[";
    if (!take(opening)) return false;

    const FitStatistics empty;
    const FitStatistics& s = outcome.statistics ? *outcome.statistics : empty;
    // Points past the end of any of the three per-point arrays get NaN and are written as null.
    const std::size_t known = std::min({s.se.size(), s.lower.size(), s.upper.size()});
    const WriteLine point = [&](char* at, int i) {
        // Every point except the first starts with a comma, which kPointRoom counts.
        if (i > 0) *at++ = ',';
        const std::size_t k = static_cast<std::size_t>(i);
        const double nan = std::nan("");
        const double values[6] = {x[i],
                                  y[i],
                                  fitted[i],
                                  k < known ? s.se[k] : nan,
                                  k < known ? s.lower[k] : nan,
                                  k < known ? s.upper[k] : nan};
        for (int v = 0; v < 6; ++v) at = WriteNumber(Put(at, kPointKeys[v]), values[v]);
        *at++ = '}';
        return at;
    };
    if (!LinePieces(n, kPointRoom, point, take)) return false;
    // Closes the points array and the object, then ends the line.
    return take(lineEnd == LineEnd::CrLf ? "]}\r\n" : "]}\n");
}

}  // namespace vantrel

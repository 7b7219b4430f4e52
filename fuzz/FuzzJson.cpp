// The JSON report of vantrel-fit with a file name of any bytes and points of any values: it always
// parses as JSON, names the file exactly where the name is UTF-8 (with U+FFFD for the bytes of one
// that is not), and holds every point, each number read back as the same double (null where it
// is not finite).
//
// Input: the file name up to the first NUL byte, then the points' X and Y as raw doubles.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/fitting/FitReport.h"
#include "core/fitting/FitRequest.h"

namespace {

constexpr std::size_t kMostPoints = 64;

bool SameNumber(const nlohmann::json& read, double value) {
    if (!std::isfinite(value)) return read.is_null();
    return read.is_number() && read.get<double>() == value;
}

bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t nameLength = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    const std::string name(reinterpret_cast<const char*>(data), nameLength);
    const std::size_t rest = nul != nullptr ? size - nameLength - 1 : 0;
    const std::size_t n = std::min(kMostPoints, rest / (2 * sizeof(double)));
    std::vector<double> x(n), y(n), fitted(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(&x[i], nul + 1 + 2 * i * sizeof(double), sizeof(double));
        std::memcpy(&y[i], nul + 1 + (2 * i + 1) * sizeof(double), sizeof(double));
    }
    const int count = static_cast<int>(n);
    const FitParameters parameters{kModePolynomial, 1, 3, static_cast<int>(size % 3) - 1};
    const FitOutcome outcome =
        count > 0 ? RunFit(parameters, count, x.data(), y.data(), fitted.data(), true) : FitOutcome{};

    nlohmann::ordered_json head{{"file", name}};
    head.update(FitReportHead(parameters, outcome));
    std::string text;
    WriteFitReport(head, count, x.data(), y.data(), fitted.data(), outcome, LineEnd::Lf,
                   [&](std::string_view piece) {
                       text += piece;
                       return true;
                   });
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) std::abort();
    nlohmann::json report;
    try {
        report = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        std::abort();
    }
    if (!report["file"].is_string()) std::abort();
    if (IsUtf8(name) && report["file"].get<std::string>() != name) std::abort();
    const nlohmann::json& points = report["points"];
    if (!points.is_array() || points.size() != n) std::abort();
    for (std::size_t i = 0; i < n; ++i) {
        if (!SameNumber(points[i]["x"], x[i]) || !SameNumber(points[i]["y"], y[i]) ||
            !SameNumber(points[i]["fit"], fitted[i]))
            std::abort();
    }
    return 0;
}

#include "core/fitting/FitReport.h"

#include <cmath>
#include <limits>

namespace vantrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

nlohmann::ordered_json Number(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

nlohmann::ordered_json Numbers(const std::vector<double>& values) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (double v : values) array.push_back(Number(v));
    return array;
}

}  // namespace

nlohmann::ordered_json FitReportJson(const FitParameters& parameters, int n, const double* x, const double* y,
                                     const double* fitted, const FitOutcome& outcome) {
    const bool polynomial = outcome.Polynomial();
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    report["mode"] = polynomial ? "polynomial" : "smooth";
    report["degree"] = parameters.nDegree;
    report["half_window"] =
        polynomial ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(parameters.nHalfWindow);
    report["robust"] = parameters.nRobustIter;
    const FitStatistics empty;
    const FitStatistics& s = outcome.statistics ? *outcome.statistics : empty;
    report["n"] = s.n;
    if (polynomial) {
        report["coefficients"] = Numbers(outcome.coefficients);
        report["standard_errors"] = Numbers(s.coefficientSe);
    }
    report["residual_sd"] = Number(s.residualSd);
    report["r_squared"] = Number(s.rSquared);
    report["adjusted_r_squared"] = Number(s.adjustedRSquared);
    report["residual_df"] = Number(s.residualDf);
    report["equivalent_parameters"] = Number(s.equivalentParameters);
    report["not_computed"] = outcome.nonFinite;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i) {
        const bool known = static_cast<std::size_t>(i) < s.se.size();
        points.push_back({{"x", Number(x[i])},
                          {"y", Number(y[i])},
                          {"fit", Number(fitted[i])},
                          {"se", Number(known ? s.se[i] : kNaN)},
                          {"lower", Number(known ? s.lower[i] : kNaN)},
                          {"upper", Number(known ? s.upper[i] : kNaN)}});
    }
    report["points"] = std::move(points);
    return report;
}

std::string FitReportText(const nlohmann::ordered_json& report) { return report.dump(); }

}  // namespace vantrel

// A fit and its statistics as one JSON object (vantrel-fit --format json): the parameters, the
// figures of the Statistics box, the coefficients with their standard errors in polynomial
// mode, and every point with its fitted value, standard error and 95% band.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/fitting/FitRequest.h"

namespace vantrel {

// The object for one fit. outcome must carry statistics (RunFit with wantStatistics); x, y and
// fitted hold the n points the fit was run on. Non-finite numbers are null. A caller that
// reports several fits adds its own keys (a file name, say) to each object.
nlohmann::ordered_json FitReportJson(const FitParameters& parameters, int n, const double* x, const double* y,
                                     const double* fitted, const FitOutcome& outcome);

// The object as text, numbers written so that they read back as the same doubles.
std::string FitReportText(const nlohmann::ordered_json& report);

}  // namespace vantrel

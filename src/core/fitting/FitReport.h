// A fit and its statistics as one JSON object (vantrel-fit --format json): the parameters, the
// figures of the Statistics box, the coefficients with their standard errors in polynomial
// mode, and every point with its fitted value, standard error and 95% band.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/fitting/FitRequest.h"
#include "core/io/ResultsText.h"

namespace vantrel {

// Every key of the object but the points. outcome should carry statistics (RunFit with
// wantStatistics); without them the figures are null. A caller that reports several fits adds
// its own keys (a file name, say) in front. Without statistics, only the parameters, the
// coefficients and the count of values not computed (the Python module's results when no
// statistics were asked for, which otherwise carry the same fields under the same names).
nlohmann::ordered_json FitReportHead(const FitParameters& parameters, const FitOutcome& outcome,
                                     bool statistics = true);

// The whole object as text on one line, ending with lineEnd, in pieces handed to take in order:
// the head, then the n points (x, y and fitted, with the statistics' se and band), written as
// they are made, so that the memory it takes does not grow with n. Numbers read back as the
// same doubles; non-finite ones are null. Text that is not UTF-8 (a file name) has its invalid
// bytes replaced by U+FFFD. False when take refused a piece.
bool WriteFitReport(const nlohmann::ordered_json& head, int n, const double* x, const double* y,
                    const double* fitted, const FitOutcome& outcome, LineEnd lineEnd, const TakePiece& take);

}  // namespace vantrel

// One lane's point in the smoother's vector code: where its window lies and its buffers. The
// same on every vector target. (The lanes' fits themselves are kept side by side in packs.)
#pragma once

#include <cstddef>

namespace vantrel::smoothing_detail {

struct LaneWindow {
    const double* y = nullptr;   // the window's y, in a row
    const double* t = nullptr;   // its t = (x - mean) / s, in a row
    double* residual = nullptr;  // room for its absolute residuals (short windows)
    std::size_t target = 0;      // the point's own place in its window
};

}  // namespace vantrel::smoothing_detail

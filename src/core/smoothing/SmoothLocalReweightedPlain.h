// The reference for SmoothLocalReweighted: the same method written the straightforward way,
// one point, one window and one Vec operation at a time, on the calling thread only.
// SmoothLocalReweighted must give exactly its results, bit for bit (NaNs aside, whose sign and
// payload are the compiler's choice), and the rows of the very same fits; the tests and the
// benchmarks hold the two side by side.
#pragma once

#include "core/smoothing/SmoothLocalReweighted.h"

namespace vantrel {

// The contract of SmoothLocalReweighted (see SmoothLocalReweighted.h), on the calling thread:
// how.threads and how.stopLeaves are not looked at. A stop requested of how.progress ends it
// between points, leaving out and the rows partly written; it reports no progress itself.
void SmoothLocalReweightedPlain(int n, const double* x, const double* y, double* out,
                                const ReweightedSmoothing& how);

}  // namespace vantrel

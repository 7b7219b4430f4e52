// The reference for SmoothLocalReweighted: the same method written the straightforward way,
// one point, one window and one Vec operation at a time, on the calling thread only.
// SmoothLocalReweighted must give exactly its results, bit for bit (NaNs aside, whose sign and
// payload are the compiler's choice); the tests and the benchmarks hold the two side by side.
#pragma once

namespace vantrel {

// The contract of SmoothLocalReweighted (see SmoothLocalReweighted.h), without the threads.
void SmoothLocalReweightedPlain(int n, const double* x, const double* y, double* out, int window, int degree,
                                int rounds);

}  // namespace vantrel

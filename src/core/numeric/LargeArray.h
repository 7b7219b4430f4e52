// Arrays as long as the points, asked of the system in large pages where it offers them: the
// first touch of each fresh 4 KiB page costs far more than filling it, and a million points
// fill thousands of them per array.
#pragma once

#include <cstddef>
#include <vector>

namespace vantrel {

// Advises the system to back the whole pages of [data, data + bytes) with large pages. A hint:
// where it is refused or not offered, nothing changes.
void PreferLargePages(void* data, std::size_t bytes);

// Room for n values in values, not yet written (so not yet touched), on large pages where the
// system offers them.
void ReserveLarge(std::vector<double>& values, std::size_t n);

// n values in values (zero, its earlier ones dropped rather than copied), on large pages where
// the system offers them: for an array that is written in full next.
void ResizeLarge(std::vector<double>& values, std::size_t n);

}  // namespace vantrel

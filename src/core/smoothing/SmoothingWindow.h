// The half-window both smoothers work with.
#pragma once

#include <cstddef>

namespace vantrel::smoothing_detail {

// h = window div 2 (0 for a window below 1), reduced to (n - 1) / 2 when 2h + 1 > n, so that
// every window lies inside the data.
inline std::size_t HalfWindow(int window, std::size_t n) {
    std::size_t h = window > 1 ? static_cast<std::size_t>(window / 2) : 0;
    if (n == 0) return 0;
    const std::size_t largest = (n - 1) / 2;
    return h > largest ? largest : h;
}

}  // namespace vantrel::smoothing_detail

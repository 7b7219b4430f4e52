// Small canvases as text, so a fixture shows the expected pixels as a picture.
#pragma once

#include "core/plot/Canvas.h"

#include <string>
#include <vector>

namespace vantrel::test {

// '.' white, '#' any other colour.
inline std::vector<std::string> Ascii(const Canvas& c) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x) row += c.GetPixel(x, y) == RGB(255, 255, 255) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

inline int CountNonWhite(const Canvas& c, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += c.GetPixel(x, y) != RGB(255, 255, 255);
    return n;
}

}  // namespace vantrel::test

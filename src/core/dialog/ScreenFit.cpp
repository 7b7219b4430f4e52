#include "core/dialog/ScreenFit.h"

#include <algorithm>

namespace vantrel {

Rect FitWindowInto(const Rect& client, const FrameMargins& frame, const Rect& area, int minWidth,
                   int minHeight) {
    const int width = std::max(minWidth, std::min(client.Width(), area.Width() - frame.left - frame.right));
    const int height =
        std::max(minHeight, std::min(client.Height(), area.Height() - frame.top - frame.bottom));
    // Moved in from the right and bottom first, so that where the window is larger than the area its
    // title bar stays in reach at the top left.
    int left = std::min(client.left, area.right - frame.right - width);
    int top = std::min(client.top, area.bottom - frame.bottom - height);
    left = std::max(left, area.left + frame.left);
    top = std::max(top, area.top + frame.top);
    return Rect{left, top, left + width, top + height};
}

std::optional<Rect> RestoredWindow(const Rect& remembered, const FrameMargins& frame, const Rect& area,
                                   int minWidth, int minHeight) {
    if (FitWindowInto(remembered, frame, area, minWidth, minHeight) != remembered) return std::nullopt;
    return remembered;
}

}  // namespace vantrel

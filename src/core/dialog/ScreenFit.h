// The main window on the screen: how large it opens and where, so that it lies, frame included,
// inside the screen's available area whatever the scale factor.
#pragma once

#include <optional>

#include "core/plot/Canvas.h"

namespace vantrel {

// What the window manager's frame adds around the client area on each side.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The client rectangle that puts the window, frame included, inside area: its size at most the
// one asked for and no smaller than the minimum (the minimum wins where the area is smaller
// still), moved only as far as needed to come inside.
Rect FitWindowInto(const Rect& client, const FrameMargins& frame, const Rect& area, int minWidth,
                   int minHeight);

// A window's remembered client area, where it still fits the screen as it was left (frame included,
// no smaller than the minimum); nothing where the screen, its scale factor or the minimum changed
// so that it would have to be moved or resized.
std::optional<Rect> RestoredWindow(const Rect& remembered, const FrameMargins& frame, const Rect& area,
                                   int minWidth, int minHeight);

}  // namespace vantrel

/*
 * Each growing box is handled in turn; positions are tested against the natural rectangles, but
 * the growth is added to placed, so moves from several boxes add up for controls below more than
 * one.
 */
#include "core/dialog/ColumnLayout.h"

namespace vantrel {

std::vector<Rect> StretchColumn(const std::vector<Rect>& natural, const std::vector<std::size_t>& growing,
                                int extraHeight) {
    std::vector<Rect> placed = natural;
    if (extraHeight <= 0 || growing.empty()) return placed;
    const int count = static_cast<int>(growing.size());
    for (int k = 0; k < count; ++k) {
        // extraHeight 10 over 3 boxes gives 3 each, and the first gets the remainder 1 too: 4, 3,
        // 3.
        const int growth = extraHeight / count + (k == 0 ? extraHeight % count : 0);
        const Rect& box = natural[growing[static_cast<std::size_t>(k)]];
        for (std::size_t i = 0; i < natural.size(); ++i) {
            const Rect& control = natural[i];
            if (i == growing[static_cast<std::size_t>(k)]) {
                placed[i].bottom += growth;
            } else if (control.top >= box.bottom) {
                placed[i].top += growth;
                placed[i].bottom += growth;
            } else if (control.top <= box.top && control.bottom >= box.bottom) {
                placed[i].bottom += growth;  // a frame around the box
            }
        }
    }
    return placed;
}

}  // namespace vantrel

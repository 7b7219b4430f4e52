/*
 * Turns a swatch click into a colour: the fixed table entry, the given custom colour, or nothing.
 */
#include "core/plot/ColourTable.h"

namespace vantrel {

std::optional<COLORREF> ChosenColour(int index, COLORREF customColour) {
    if (index >= 0 && static_cast<std::size_t>(index) < kFixedSwatches)
        return kSwatchColours[static_cast<std::size_t>(index)];
    if (index == kCustomSwatch) return customColour;
    return std::nullopt;
}

}  // namespace vantrel

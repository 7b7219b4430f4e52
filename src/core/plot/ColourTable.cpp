#include "core/plot/ColourTable.h"

namespace vantrel {

std::optional<COLORREF> ChosenColour(int id, COLORREF customColour) {
    if (id >= kFirstSwatchId && id <= kLastSwatchId)
        return kSwatchColours[static_cast<std::size_t>(id - kFirstSwatchId)];
    if (id == kCustomSwatchId) return customColour;
    return std::nullopt;
}

}  // namespace vantrel

// The colour chooser's table: fifteen fixed swatches and the custom one, counted by swatch index
// (0 to 14 the fixed ones in the chooser's order, 15 the custom one), and the decision a click on a
// swatch makes. The chooser window maps its controls to these indices.
#pragma once

#include "core/plot/Canvas.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vantrel {

inline constexpr std::size_t kFixedSwatches = 15;
inline constexpr int kCustomSwatch = 15;  // the index of the custom swatch, after the fixed ones
inline constexpr std::size_t kSwatchCount = kFixedSwatches + 1;
inline constexpr COLORREF kInitialCustomColour = 0x4080FF;

// COLORREF of the fixed swatches, by index.
inline constexpr std::array<COLORREF, kFixedSwatches> kSwatchColours = {
    0x000000, 0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080, 0x808080,
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};

// The colour a click on swatch `index` chooses: its fixed colour, the current custom colour for
// the custom swatch, nothing for any other index (not a swatch).
std::optional<COLORREF> ChosenColour(int index, COLORREF customColour);

}  // namespace vantrel

// The colour chooser's table: fifteen fixed swatches (ids 1190 to 1204) and the custom one
// (1222), and the decision a click makes. The Qt dialog CChooseColour fills its CClrButton
// swatches from this table and ends with OK and the colour ChosenColour gives.
#pragma once

#include "core/plot/Canvas.h"

#include <array>
#include <optional>

namespace vantrel {

inline constexpr int kFirstSwatchId = 1190;
inline constexpr int kLastSwatchId = 1204;
inline constexpr int kCustomSwatchId = 1222;
inline constexpr int kNewColourId = 1668;
inline constexpr COLORREF kInitialCustomColour = 0x4080FF;

// COLORREF of swatches 1190..1204, in id order.
inline constexpr std::array<COLORREF, 15> kSwatchColours = {0x000000, 0x000080, 0x008000, 0x800000, 0x008080,
                                                            0x808000, 0x800080, 0x808080, 0x0000FF, 0x00FF00,
                                                            0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};

// The colour a button click (notification 0) on `id` chooses: a fixed swatch, the current
// custom colour for 1222, nothing for any other control.
std::optional<COLORREF> ChosenColour(int id, COLORREF customColour);

}  // namespace vantrel

// The colour chooser's dialog template (130) and its control ids.
#pragma once

#include "ui/platform/DialogTemplate.h"

inline constexpr int IDD_CHOOSE_COLOUR = 130;

// Colour chooser controls.
inline constexpr int IDC_SWATCH_FIRST = 1190;  // 1190 to 1204, the fifteen fixed colours
inline constexpr int IDC_SWATCH_LAST = 1204;
inline constexpr int IDC_SWATCH_CUSTOM = 1222;
inline constexpr int IDC_NEW_COLOUR = 1668;

const DialogTemplate& ChooseColourTemplate();

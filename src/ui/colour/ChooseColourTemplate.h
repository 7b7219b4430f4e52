// The colour chooser's dialog template (130) and its control ids.
#pragma once

#include "ui/platform/DialogTemplate.h"

inline constexpr int IDD_CHOOSE_COLOUR = 130;

// The fixed swatches 1190 to 1204 (the colour table's swatches 0 to 14), the custom swatch and New.
inline constexpr int IDC_SWATCH_FIRST = 1190;
inline constexpr int IDC_SWATCH_LAST = 1204;
inline constexpr int IDC_SWATCH_CUSTOM = 1222;
inline constexpr int IDC_NEW_COLOUR = 1668;

// The colour table's index of the swatch with control id `id`, or -1 for any other control.
int SwatchIndex(int id);

const DialogTemplate& ChooseColourTemplate();

// The colour chooser's dialog template (130) and its control ids.
#pragma once

#include "ui/platform/DialogTemplate.h"

inline constexpr int IDD_CHOOSE_COLOUR = 130;

// Its control ids are the colour table's (core/plot/ColourTable.h).

const DialogTemplate& ChooseColourTemplate();

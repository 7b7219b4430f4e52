/*
 * Holds the chooser's fixed template: a 255 by 74 dialog with Cancel, fifteen fixed swatches, the
 * custom swatch inside a "Custom" group box, New and a label. It also maps control ids to
 * colour-table indices through SwatchIndex, which the chooser uses both to build and to look up
 * its swatches.
 */
#include "ui/colour/ChooseColourTemplate.h"

#include "core/plot/ColourTable.h"
#include "ui/platform/PlatformTypes.h"

namespace {

using K = ControlKind;
// Tab-stop style flag, given to every button and left off the group box and label.
constexpr unsigned T = kTabStop;

// 255 x 74, positions as the chooser has always had them.
const DialogTemplate kChooseColour{IDD_CHOOSE_COLOUR,
                                   "Choose colour",
                                   255,
                                   74,
                                   8,
                                   0,
                                   {
                                       {IDCANCEL, K::PushButton, "Cancel", T, 8, 52, 57, 14},
                                       {IDC_SWATCH_FIRST, K::OwnerDrawButton, "", T, 8, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 1, K::OwnerDrawButton, "", T, 29, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 2, K::OwnerDrawButton, "", T, 49, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 3, K::OwnerDrawButton, "", T, 70, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 4, K::OwnerDrawButton, "", T, 90, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 5, K::OwnerDrawButton, "", T, 111, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 6, K::OwnerDrawButton, "", T, 131, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 7, K::OwnerDrawButton, "", T, 152, 33, 14, 8},
                                       {IDC_SWATCH_FIRST + 8, K::OwnerDrawButton, "", T, 8, 21, 14, 8},
                                       {IDC_SWATCH_FIRST + 9, K::OwnerDrawButton, "", T, 29, 21, 14, 8},
                                       {IDC_SWATCH_FIRST + 10, K::OwnerDrawButton, "", T, 49, 21, 14, 8},
                                       {IDC_SWATCH_FIRST + 11, K::OwnerDrawButton, "", T, 70, 21, 14, 8},
                                       {IDC_SWATCH_FIRST + 12, K::OwnerDrawButton, "", T, 90, 21, 14, 8},
                                       {IDC_SWATCH_FIRST + 13, K::OwnerDrawButton, "", T, 111, 21, 14, 8},
                                       {IDC_SWATCH_CUSTOM, K::OwnerDrawButton, "", T, 224, 30, 14, 8},
                                       {IDC_NEW_COLOUR, K::PushButton, "New", T, 179, 26, 33, 14},
                                       {IDC_SWATCH_FIRST + 14, K::OwnerDrawButton, "", T, 131, 21, 14, 8},
                                       {IDC_STATIC, K::GroupBox, "Custom", 0, 173, 13, 74, 35},
                                       {IDC_STATIC, K::Label, "Click a colour to choose it", 0, 8, 7, 88, 8},
                                   }};

}  // namespace

// For example 1195 gives 5, 1222 gives the custom index, and 1668 (New) gives -1.
int SwatchIndex(int id) {
    // The range is inclusive: fifteen ids give indices 0 to 14.
    if (id >= IDC_SWATCH_FIRST && id <= IDC_SWATCH_LAST) return id - IDC_SWATCH_FIRST;
    if (id == IDC_SWATCH_CUSTOM) return vantrel::kCustomSwatch;
    return -1;
}

// Returns a reference to an object with static storage, valid for the whole run.
const DialogTemplate& ChooseColourTemplate() { return kChooseColour; }

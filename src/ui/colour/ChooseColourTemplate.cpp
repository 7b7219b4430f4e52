#include "ui/colour/ChooseColourTemplate.h"

#include "core/plot/ColourTable.h"
#include "ui/platform/PlatformTypes.h"

namespace {

using K = ControlKind;
using vantrel::kCustomSwatchId;
using vantrel::kFirstSwatchId;
using vantrel::kNewColourId;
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
                                       {kFirstSwatchId, K::OwnerDrawButton, "", T, 8, 33, 14, 8},
                                       {kFirstSwatchId + 1, K::OwnerDrawButton, "", T, 29, 33, 14, 8},
                                       {kFirstSwatchId + 2, K::OwnerDrawButton, "", T, 49, 33, 14, 8},
                                       {kFirstSwatchId + 3, K::OwnerDrawButton, "", T, 70, 33, 14, 8},
                                       {kFirstSwatchId + 4, K::OwnerDrawButton, "", T, 90, 33, 14, 8},
                                       {kFirstSwatchId + 5, K::OwnerDrawButton, "", T, 111, 33, 14, 8},
                                       {kFirstSwatchId + 6, K::OwnerDrawButton, "", T, 131, 33, 14, 8},
                                       {kFirstSwatchId + 7, K::OwnerDrawButton, "", T, 152, 33, 14, 8},
                                       {kFirstSwatchId + 8, K::OwnerDrawButton, "", T, 8, 21, 14, 8},
                                       {kFirstSwatchId + 9, K::OwnerDrawButton, "", T, 29, 21, 14, 8},
                                       {kFirstSwatchId + 10, K::OwnerDrawButton, "", T, 49, 21, 14, 8},
                                       {kFirstSwatchId + 11, K::OwnerDrawButton, "", T, 70, 21, 14, 8},
                                       {kFirstSwatchId + 12, K::OwnerDrawButton, "", T, 90, 21, 14, 8},
                                       {kFirstSwatchId + 13, K::OwnerDrawButton, "", T, 111, 21, 14, 8},
                                       {kCustomSwatchId, K::OwnerDrawButton, "", T, 224, 30, 14, 8},
                                       {kNewColourId, K::PushButton, "New", T, 179, 26, 33, 14},
                                       {kFirstSwatchId + 14, K::OwnerDrawButton, "", T, 131, 21, 14, 8},
                                       {IDC_STATIC, K::GroupBox, "Custom", 0, 173, 13, 74, 35},
                                       {IDC_STATIC, K::Label, "Click a colour to choose it", 0, 8, 7, 88, 8},
                                   }};

}  // namespace

const DialogTemplate& ChooseColourTemplate() { return kChooseColour; }

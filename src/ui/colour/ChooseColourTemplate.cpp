#include "ui/colour/ChooseColourTemplate.h"

#include "ui/platform/PlatformTypes.h"

namespace {

using K = ControlKind;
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
                                       {1190, K::OwnerDrawButton, "", T, 8, 33, 14, 8},
                                       {1191, K::OwnerDrawButton, "", T, 29, 33, 14, 8},
                                       {1192, K::OwnerDrawButton, "", T, 49, 33, 14, 8},
                                       {1193, K::OwnerDrawButton, "", T, 70, 33, 14, 8},
                                       {1194, K::OwnerDrawButton, "", T, 90, 33, 14, 8},
                                       {1195, K::OwnerDrawButton, "", T, 111, 33, 14, 8},
                                       {1196, K::OwnerDrawButton, "", T, 131, 33, 14, 8},
                                       {1197, K::OwnerDrawButton, "", T, 152, 33, 14, 8},
                                       {1198, K::OwnerDrawButton, "", T, 8, 21, 14, 8},
                                       {1199, K::OwnerDrawButton, "", T, 29, 21, 14, 8},
                                       {1200, K::OwnerDrawButton, "", T, 49, 21, 14, 8},
                                       {1201, K::OwnerDrawButton, "", T, 70, 21, 14, 8},
                                       {1202, K::OwnerDrawButton, "", T, 90, 21, 14, 8},
                                       {1203, K::OwnerDrawButton, "", T, 111, 21, 14, 8},
                                       {IDC_SWATCH_CUSTOM, K::OwnerDrawButton, "", T, 224, 30, 14, 8},
                                       {IDC_NEW_COLOUR, K::PushButton, "New", T, 179, 26, 33, 14},
                                       {1204, K::OwnerDrawButton, "", T, 131, 21, 14, 8},
                                       {IDC_STATIC, K::GroupBox, "Custom", 0, 173, 13, 74, 35},
                                       {IDC_STATIC, K::Label, "Click a colour to choose it", 0, 8, 7, 88, 8},
                                   }};

}  // namespace

const DialogTemplate& ChooseColourTemplate() { return kChooseColour; }

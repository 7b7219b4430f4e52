#include "ui/dialog/VantrelDlgTemplate.h"

#include "core/text/Strings.h"
#include "ui/platform/PlatformTypes.h"

namespace {

using K = ControlKind;
constexpr unsigned T = kTabStop;

// 718 x 456: a left-hand column 140 units wide (Source, Fit, Display, the output buttons, the
// closing buttons), the graph in the rest, placed at run time right of "Source". The window can
// be made smaller down to the whole column beside a small graph.
const DialogTemplate kVantrel{
    IDD_VANTREL_DIALOG,
    "Vantrel",
    718,
    456,
    8,
    kDialogResizable | kDialogMinMaxBoxes,
    {
        // In reading order, which is the tab order: the left column top to bottom, each row left to
        // right; the graph (made at run time) comes after Save graph, then OK, Cancel and Help.
        // Read-only boxes are not tab stops. Fit is the default button: Enter fits, except in an edit
        // box, which takes it for itself.
        {IDC_SOURCE, K::GroupBox, "Source", 0, 7, 4, 140, 54},
        {IDC_LOAD, K::PushButton, "Load", T, 14, 17, 50, 14, strings::kTipLoad},
        {IDC_STATIC, K::Label, "Items: ", 0, 72, 20, 26, 8},
        {IDC_ITEMS, K::Edit, "", kReadOnly, 98, 17, 42, 13, strings::kTipItems},
        {IDC_PASTE, K::PushButton, "Paste", T, 14, 37, 50, 14, strings::kTipPaste},
        {IDC_STATIC, K::GroupBox, "Fit", 0, 7, 62, 140, 206},
        {IDC_STATIC, K::Label, "Degree", 0, 14, 78, 50, 8, strings::kTipDegree},
        {IDC_DEGREE, K::Edit, "", T, 70, 76, 30, 13, strings::kTipDegree},
        {IDC_SMOOTH, K::RadioButton, "Smooth", T | kGroup, 14, 94, 52, 10, strings::kTipSmooth},
        {IDC_POLYNOMIAL, K::RadioButton, "Polynomial", 0, 70, 94, 60, 10, strings::kTipPolynomial},
        {IDC_STATIC, K::Label, "Half-window", 0, 14, 112, 52, 8, strings::kTipHalfWindow},
        {IDC_HALFWINDOW, K::Edit, "", T, 70, 110, 30, 13, strings::kTipHalfWindow},
        {IDC_STATIC, K::Label, "Robust iter", 0, 14, 128, 52, 8, strings::kTipRobustIter},
        {IDC_ROBUSTITER, K::Edit, "", T, 70, 126, 30, 13, strings::kTipRobustIter},
        {IDC_RESULTS, K::MultiLineEdit, "", kReadOnly | kVScroll | kDisabled, 14, 144, 126, 44,
         strings::kTipResults},
        {IDC_STATIC, K::Label, "Statistics", 0, 14, 191, 60, 8, strings::kTipStatistics},
        {IDC_STATISTICS, K::MultiLineEdit, "", kReadOnly | kVScroll | kWordWrap, 14, 200, 126, 44,
         strings::kTipStatistics},
        {IDC_FIT, K::DefPushButton, "Fit", T, 14, 248, 126, 14, strings::kTipFit},
        {IDC_STATIC, K::GroupBox, "Display", 0, 7, 272, 140, 90},
        {IDC_STATIC, K::Label, "Data", 0, 14, 286, 28, 8},
        {IDC_STATIC, K::Label, "type     size ", 0, 44, 286, 50, 8},
        {IDC_STATIC, K::Label, "symbol", 0, 14, 298, 28, 8},
        {IDC_DATASYMBOLTYPE, K::Edit, "", T, 44, 296, 18, 13, strings::kTipSymbolType},
        {IDC_DATASYMBOLSIZE, K::Edit, "", T, 65, 296, 18, 13, strings::kTipSymbolSize},
        {IDC_DATALINE, K::CheckBox, "line", T, 88, 297, 28, 10, strings::kTipDataLine},
        {IDC_DATACOLOUR, K::OwnerDrawButton, "", T, 118, 296, 22, 13, strings::kTipDataColour},
        {IDC_STATIC, K::Label, "Fit", 0, 14, 316, 28, 8},
        {IDC_STATIC, K::Label, "type     size ", 0, 44, 316, 50, 8},
        {IDC_BAND, K::CheckBox, "band", T, 100, 315, 38, 10, strings::kTipBand},
        {IDC_STATIC, K::Label, "symbol", 0, 14, 328, 28, 8},
        {IDC_FITSYMBOLTYPE, K::Edit, "", T, 44, 326, 18, 13, strings::kTipSymbolType},
        {IDC_FITSYMBOLSIZE, K::Edit, "", T, 65, 326, 18, 13, strings::kTipSymbolSize},
        {IDC_FITLINE, K::CheckBox, "line", T, 88, 327, 28, 10, strings::kTipFitLine},
        {IDC_FITCOLOUR, K::OwnerDrawButton, "", T, 118, 326, 22, 13, strings::kTipFitColour},
        {IDC_GRID, K::CheckBox, "grid", T, 14, 345, 34, 10, strings::kTipGrid},
        {IDC_STATIC, K::Label, "AutoScl", 0, 56, 346, 32, 8},
        {IDC_AUTOX, K::CheckBox, "X", T, 90, 345, 22, 10, strings::kTipAutoX},
        {IDC_AUTOY, K::CheckBox, "Y", T, 114, 345, 22, 10, strings::kTipAutoY},
        {IDC_COPYGRAPH, K::PushButton, "Copy graph", T, 7, 368, 68, 14, strings::kTipCopyGraph},
        {IDC_COPYTEXT, K::PushButton, "Copy text", T, 79, 368, 68, 14, strings::kTipCopyText},
        {IDC_SAVE, K::PushButton, "Save", T, 7, 386, 68, 14, strings::kTipSave},
        {IDC_SAVEGRAPH, K::PushButton, "Save graph", T, 79, 386, 68, 14, strings::kTipSaveGraph},
        {IDOK, K::PushButton, "OK", T, 7, 435, 44, 14, strings::kTipOK},
        {IDCANCEL, K::PushButton, "Cancel", T, 55, 435, 44, 14, strings::kTipCancel},
        {ID_HELP, K::PushButton, "&Help", T, 103, 435, 44, 14, strings::kTipHelp},
    }};

}  // namespace

const DialogTemplate& VantrelDialogTemplate() { return kVantrel; }

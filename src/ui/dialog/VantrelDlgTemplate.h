// The main window's dialog template (102) and its control ids.
#pragma once

#include "ui/platform/DialogTemplate.h"

// kVantrel in VantrelDlgTemplate.cpp is built with this id; the order of its items, not these
// numbers, sets the tab order.
inline constexpr int IDD_VANTREL_DIALOG = 102;

// Main window controls.
inline constexpr int IDC_LOAD = 1000;
inline constexpr int IDC_PASTE = 1001;
inline constexpr int IDC_DEGREE = 1002;
inline constexpr int IDC_HALFWINDOW = 1003;
inline constexpr int IDC_FIT = 1004;
inline constexpr int IDC_ITEMS = 1005;
inline constexpr int IDC_SAVE = 1006;
inline constexpr int IDC_SOURCE = 1007;
inline constexpr int IDC_DATACOLOUR = 1008;
inline constexpr int IDC_FITCOLOUR = 1009;
inline constexpr int IDC_COPYGRAPH = 1010;
inline constexpr int IDC_COPYTEXT = 1011;
// Smooth opens the radio group (kGroup) that Polynomial belongs to; m_nMode 0 stands for Smooth, 1
// for Polynomial.
inline constexpr int IDC_SMOOTH = 1012;
inline constexpr int IDC_POLYNOMIAL = 1013;
// The template creates this box disabled; the dialog enables it for polynomial fits only.
inline constexpr int IDC_RESULTS = 1014;
inline constexpr int IDC_ROBUSTITER = 1015;
inline constexpr int IDC_SAVEGRAPH = 1016;
inline constexpr int IDC_STATISTICS = 1017;
inline constexpr int IDC_DATASYMBOLTYPE = 1261;
inline constexpr int IDC_DATASYMBOLSIZE = 1262;
inline constexpr int IDC_GRID = 1263;
inline constexpr int IDC_DATALINE = 1264;
inline constexpr int IDC_FITSYMBOLTYPE = 1265;
inline constexpr int IDC_FITSYMBOLSIZE = 1266;
inline constexpr int IDC_FITLINE = 1267;
inline constexpr int IDC_BAND = 1268;
inline constexpr int IDC_AUTOX = 1374;
inline constexpr int IDC_AUTOY = 1375;

// Returns the one namespace-scope kVantrel, so the reference stays valid for the whole run.
const DialogTemplate& VantrelDialogTemplate();

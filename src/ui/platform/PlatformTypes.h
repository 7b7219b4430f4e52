// The few window-system types and constants the windows share, under the names they are known by.
#pragma once

#include <cstdint>

#include "core/plot/ColourRef.h"

using BOOL = int;
using vantrel::COLORREF;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Dialog results and the standard command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;
inline constexpr int ID_HELP = 57670;

// Notification codes carried by OnCommand.
inline constexpr int BN_CLICKED = 0;
inline constexpr int EN_KILLFOCUS = 0x0200;
// Ours: Enter pressed in an edit box. A window that does not handle it leaves the key to its
// default button.
inline constexpr int EN_ENTER = 0x0F01;

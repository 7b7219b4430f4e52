// What the main window keeps from one run to the next (the fit parameters, the display settings,
// the colours, the last folder used and the window's place), and the text it is kept as. Every
// value is read back by the rule its box or control applies; a value missing, damaged or out of
// range leaves that setting at its default, so no settings file can stop the program or hand the
// window a value it would refuse from the keyboard.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/fitting/FitRequest.h"
#include "core/plot/Canvas.h"
#include "core/plot/ColourTable.h"

namespace vantrel {

struct WindowSettings {
    FitParameters fit;

    bool grid = true;
    bool dataLine = false;
    bool fitLine = true;
    bool band = false;
    int dataSymbolType = 1;
    int dataSymbolSize = 3;
    int fitSymbolType = 0;
    int fitSymbolSize = 3;
    COLORREF dataColour = 0x00FF0000;  // blue
    COLORREF fitColour = 0x000000FF;   // red
    COLORREF customColour = kInitialCustomColour;

    std::string lastFolder;  // empty: none yet
    // The window's client area when it was last left un-maximised, in the screen's logical pixels.
    std::optional<Rect> window;
    bool maximised = false;

    bool operator==(const WindowSettings& other) const;
};

using SettingsEntries = std::map<std::string, std::string>;

WindowSettings ReadWindowSettings(const SettingsEntries& entries);
SettingsEntries WindowSettingsEntries(const WindowSettings& settings);

// A settings file larger than this is not ours (or is damaged): it is not read.
inline constexpr std::size_t kMaxSettingsFileSize = 64 * 1024;

// The file's text: one "key=value" line per entry; in values a backslash, a line feed and a
// carriage return are written \\, \n and \r, so any folder name survives byte for byte. Reading
// skips blank lines, lines starting with '#' or '[' and lines without '='.
SettingsEntries ParseSettingsText(std::string_view text);
std::string SettingsText(const SettingsEntries& entries);

}  // namespace vantrel

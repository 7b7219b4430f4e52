/*
 * Converts WindowSettings to and from a flat map of "section/name" keys to text, and that map to
 * and from the key=value file text. To load, the caller passes the text through ParseSettingsText
 * and then ReadWindowSettings; to save, through WindowSettingsEntries and then SettingsText.
 * Reading starts from a default-constructed WindowSettings and overwrites a field only when its
 * entry is present and passes its check, so a bad entry keeps that default. Writing emits every
 * field, except that the last folder and the window place appear only when set.
 */
#include "core/dialog/WindowSettings.h"

#include <cstdio>
#include <tuple>

#include "core/text/NumberText.h"

namespace vantrel {

namespace {

// A remembered window larger than this, or this far off, is taken for damage.
constexpr int kMaxWindowCoordinate = 100000;

const char* const kSmooth = "smooth";
const char* const kPolynomial = "polynomial";

// The view points into the map's own string, so it stays valid only while entries lives and that
// entry is unchanged.
std::optional<std::string_view> Find(const SettingsEntries& entries, const char* key) {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return std::string_view(found->second);
}

// Empty when the key is missing; otherwise whatever ParseIntegerIn makes of the text within
// range's bounds.
std::optional<int> Integer(const SettingsEntries& entries, const char* key, const IntRange& range) {
    const auto text = Find(entries, key);
    return text ? ParseIntegerIn(*text, range.min, range.max) : std::nullopt;
}

void ReadInteger(const SettingsEntries& entries, const char* key, const IntRange& range, int& value) {
    // value is written only on a successful read, so a missing or rejected entry keeps the
    // caller's default.
    if (const auto read = Integer(entries, key, range)) value = *read;
}

void ReadBool(const SettingsEntries& entries, const char* key, bool& value) {
    const auto text = Find(entries, key);
    // An empty optional compares unequal to any string, so a missing key, or a spelling such as
    // "True" or "1", leaves value untouched.
    if (text == "true") value = true;
    if (text == "false") value = false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is not a hexadecimal digit.
    return -1;
}

// "#RRGGBB"; COLORREF holds blue in its high byte, red in its low one.
void ReadColour(const SettingsEntries& entries, const char* key, COLORREF& value) {
    const auto text = Find(entries, key);
    if (!text || text->size() != 7 || (*text)[0] != '#') return;
    COLORREF rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const int digit = HexDigit((*text)[i]);
        // A bad digit returns before value is assigned, so a damaged colour keeps its default.
        if (digit < 0) return;
        // Four bits per digit: "#FF8000" builds 0xFF8000, with red in bits 16 to 23.
        rgb = rgb << 4 | static_cast<COLORREF>(digit);
    }
    // Swaps the outer bytes into COLORREF order: 0xFF8000 becomes 0x0080FF.
    value = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

std::string ColourText(COLORREF colour) {
    char text[8];
    // Eight bytes hold '#', six digits and the terminator; the low byte is printed first, so
    // 0x0080FF gives "#FF8000", which ReadColour turns back into the same value.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>(colour >> 8 & 0xFF), static_cast<unsigned>(colour >> 16 & 0xFF));
    return text;
}

// All four values or none: a window's place is not made up of defaults.
std::optional<Rect> ReadWindow(const SettingsEntries& entries) {
    constexpr IntRange place{-kMaxWindowCoordinate, kMaxWindowCoordinate};
    constexpr IntRange size{1, kMaxWindowCoordinate};
    const auto left = Integer(entries, "window/left", place);
    const auto top = Integer(entries, "window/top", place);
    const auto width = Integer(entries, "window/width", size);
    const auto height = Integer(entries, "window/height", size);
    if (!left || !top || !width || !height) return std::nullopt;
    // Width and height are at least 1, so the rectangle is never empty, and the right and bottom
    // edges stay at most 200000, well inside an int.
    return Rect{*left, *top, *left + *width, *top + *height};
}

// Indexed by a bool, which converts to 0 or 1.
const char* const kBool[] = {"false", "true"};

}  // namespace

bool WindowSettings::operator==(const WindowSettings& o) const {
    // FitParameters declares no comparison, so its four fields are compared as a tuple; together
    // with the std::tie below, every field of both structs takes part.
    const auto fitOf = [](const FitParameters& p) {
        return std::tuple(p.nMode, p.nDegree, p.nHalfWindow, p.nRobustIter);
    };
    const auto rest = [](const WindowSettings& s) {
        return std::tie(s.grid, s.dataLine, s.fitLine, s.band, s.dataSymbolType, s.dataSymbolSize,
                        s.fitSymbolType, s.fitSymbolSize, s.dataColour, s.fitColour, s.customColour,
                        s.lastFolder, s.window, s.maximised);
    };
    return fitOf(fit) == fitOf(o.fit) && rest(*this) == rest(o);
}

WindowSettings ReadWindowSettings(const SettingsEntries& entries) {
    WindowSettings s;
    // Any mode text other than the two names leaves the default smooth mode.
    if (const auto mode = Find(entries, "fit/mode")) {
        if (*mode == kSmooth) s.fit.nMode = kModeSmooth;
        if (*mode == kPolynomial) s.fit.nMode = kModePolynomial;
    }
    ReadInteger(entries, "fit/degree", kDegreeRange, s.fit.nDegree);
    ReadInteger(entries, "fit/halfWindow", kHalfWindowRange, s.fit.nHalfWindow);
    // Parsed without a range, so negative values are kept as well as positive ones.
    if (const auto text = Find(entries, "fit/robustIter")) ParseInteger(*text, s.fit.nRobustIter);

    ReadBool(entries, "display/grid", s.grid);
    ReadBool(entries, "display/dataLine", s.dataLine);
    ReadBool(entries, "display/fitLine", s.fitLine);
    ReadBool(entries, "display/band", s.band);
    ReadInteger(entries, "display/dataSymbolType", kSymbolRange, s.dataSymbolType);
    ReadInteger(entries, "display/dataSymbolSize", kSymbolRange, s.dataSymbolSize);
    ReadInteger(entries, "display/fitSymbolType", kSymbolRange, s.fitSymbolType);
    ReadInteger(entries, "display/fitSymbolSize", kSymbolRange, s.fitSymbolSize);
    ReadColour(entries, "colours/data", s.dataColour);
    ReadColour(entries, "colours/fit", s.fitColour);
    ReadColour(entries, "colours/custom", s.customColour);

    if (const auto folder = Find(entries, "folders/last")) s.lastFolder = *folder;
    // Set only when all four window keys read; otherwise it stays empty.
    s.window = ReadWindow(entries);
    ReadBool(entries, "window/maximised", s.maximised);
    return s;
}

SettingsEntries WindowSettingsEntries(const WindowSettings& s) {
    // Every mode other than kModeSmooth is written as polynomial, so an odd mode number reads back
    // as kModePolynomial.
    SettingsEntries entries{
        {"fit/mode", s.fit.IsPolynomial() ? kPolynomial : kSmooth},
        {"fit/degree", std::to_string(s.fit.nDegree)},
        {"fit/halfWindow", std::to_string(s.fit.nHalfWindow)},
        {"fit/robustIter", std::to_string(s.fit.nRobustIter)},
        {"display/grid", kBool[s.grid]},
        {"display/dataLine", kBool[s.dataLine]},
        {"display/fitLine", kBool[s.fitLine]},
        {"display/band", kBool[s.band]},
        {"display/dataSymbolType", std::to_string(s.dataSymbolType)},
        {"display/dataSymbolSize", std::to_string(s.dataSymbolSize)},
        {"display/fitSymbolType", std::to_string(s.fitSymbolType)},
        {"display/fitSymbolSize", std::to_string(s.fitSymbolSize)},
        {"colours/data", ColourText(s.dataColour)},
        {"colours/fit", ColourText(s.fitColour)},
        {"colours/custom", ColourText(s.customColour)},
        {"window/maximised", kBool[s.maximised]},
    };
    // An empty folder and an absent window write no keys, so reading the entries back gives an
    // empty folder and an empty window again.
    if (!s.lastFolder.empty()) entries["folders/last"] = s.lastFolder;
    if (s.window) {
        entries["window/left"] = std::to_string(s.window->left);
        entries["window/top"] = std::to_string(s.window->top);
        // Width and height are written rather than right and bottom, matching what ReadWindow adds
        // back to left and top.
        entries["window/width"] = std::to_string(s.window->Width());
        entries["window/height"] = std::to_string(s.window->Height());
    }
    return entries;
}

SettingsEntries ParseSettingsText(std::string_view text) {
    SettingsEntries entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no line feed left, end is npos: substr takes the rest, and the whole text is
        // consumed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Drops the carriage return of a CRLF line end, so such files read the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        // The key is everything before the first '=', untrimmed and possibly empty; later '='
        // signs belong to the value.
        if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string_view::npos) continue;
        std::string value;
        for (std::size_t i = equals + 1; i < line.size(); ++i) {
            char c = line[i];
            // A backslash takes the next character: n and r become a line feed and a carriage
            // return, and anything else, a second backslash included, stands for itself, so
            // "C:\\Data" reads as C:\Data. A backslash at the very end of the line is kept as it
            // is.
            if (c == '\\' && i + 1 < line.size()) {
                const char next = line[++i];
                c = next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            }
            value += c;
        }
        // A repeated key keeps the value from its last line.
        entries[std::string(line.substr(0, equals))] = std::move(value);
    }
    return entries;
}

std::string SettingsText(const SettingsEntries& entries) {
    std::string text;
    // std::map iterates in key order, so the lines come out sorted by key.
    for (const auto& [key, value] : entries) {
        text += key;
        text += '=';
        for (const char c : value) {
            // Only the value is escaped; the key is written as it is.
            if (c == '\\')
                text += "\\\\";
            else if (c == '\n')
                text += "\\n";
            else if (c == '\r')
                text += "\\r";
            else
                text += c;
        }
        text += '\n';
    }
    return text;
}

}  // namespace vantrel

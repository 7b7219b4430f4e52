/*
 * Checks that window settings survive the trip from settings to entries to file text and back, and
 * how damaged or partial input is read. WindowSettingsEntries turns a WindowSettings into
 * key/value entries, SettingsText writes those entries as text, ParseSettingsText reads text back
 * into entries, and ReadWindowSettings builds settings from entries. ReadWindowSettings keeps the
 * default for any key that is missing or refused. The tests chain all four calls in that order,
 * and they also pass hand-made entries straight to ReadWindowSettings.
 */
#include "core/dialog/WindowSettings.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Gives each field set here a chosen value meant to stand apart from a default-constructed
// WindowSettings, so a field lost on the round trip shows up as a mismatch.
WindowSettings Changed() {
    WindowSettings s;
    // The order is mode, degree, half-window, robust count; the -1 is a negative robust count,
    // which ChooseRoutine maps to a robust routine.
    s.fit = FitParameters{kModePolynomial, 2, 40, -1};
    s.grid = false;
    s.dataLine = true;
    s.fitLine = false;
    s.band = true;
    s.dataSymbolType = 4;
    s.dataSymbolSize = 9;
    s.fitSymbolType = 0;
    s.fitSymbolSize = 0;
    s.dataColour = 0x000000FF;  // red
    s.fitColour = 0x00123456;
    s.customColour = 0x00FFFFFF;
    // Any bytes a folder's name may hold: a line feed, a backslash, '=', '#', a byte that is not UTF-8.
    s.lastFolder = "/data/run 1\n=\\n#\xff/x\r";
    // A negative left edge is stored as given; width 800 and height 560 come from right minus left
    // and bottom minus top.
    s.window = Rect{-20, 35, 780, 595};
    s.maximised = true;
    return s;
}

TEST(WindowSettings, EverySettingComesBackThroughTheFileText) {
    const WindowSettings changed = Changed();
    // The whole struct is compared, so this fails if any field is written under one key and read
    // under another.
    EXPECT_EQ(ReadWindowSettings(ParseSettingsText(SettingsText(WindowSettingsEntries(changed)))), changed);
    const WindowSettings defaults;
    EXPECT_EQ(ReadWindowSettings(ParseSettingsText(SettingsText(WindowSettingsEntries(defaults)))), defaults);
    // With no entries at all, each setting keeps its default.
    EXPECT_EQ(ReadWindowSettings({}), defaults);
}

TEST(WindowSettings, ColoursAreWrittenAsRedGreenBlue) {
    WindowSettings s;
    s.dataColour = 0x000000FF;  // red in the low byte
    s.fitColour = 0x00FF0000;   // blue in the high byte
    s.customColour = 0x00804020;
    const SettingsEntries entries = WindowSettingsEntries(s);
    // 0x000000FF has only its low byte set, and the text writes that byte first, giving #FF0000;
    // 0x00804020 has bytes 20, 40, 80 from low to high, written as #204080.
    EXPECT_EQ(entries.at("colours/data"), "#FF0000");
    EXPECT_EQ(entries.at("colours/fit"), "#0000FF");
    EXPECT_EQ(entries.at("colours/custom"), "#204080");
    // Reading reverses the order and accepts lower-case hex: #00ff7f puts 00 in the low byte, FF
    // in the next and 7F in the high byte, giving 0x007FFF00.
    EXPECT_EQ(ReadWindowSettings({{"colours/data", "#00ff7f"}}).dataColour, 0x007FFF00u);
}

// A value the window would refuse leaves its setting at the default.
TEST(WindowSettings, ADamagedValueLeavesItsSettingAtTheDefault) {
    const WindowSettings defaults;
    // The cases cover words where numbers are expected, numbers outside the box ranges (degree 0
    // to 6, half-window 1 to 5000), partial numbers such as 2x or 1.5, boolean spellings the
    // reader does not accept, and colours without exactly six hex digits after #.
    const struct {
        const char* key;
        const char* value;
    } damaged[] = {
        {"fit/mode", "Polynomial"},
        {"fit/mode", "1"},
        {"fit/degree", "7"},
        {"fit/degree", "-1"},
        {"fit/degree", "1.5"},
        {"fit/degree", ""},
        {"fit/degree", "2x"},
        {"fit/halfWindow", "0"},
        {"fit/halfWindow", "5001"},
        {"fit/robustIter", "99999999999"},
        {"fit/robustIter", "ten"},
        {"display/grid", "0"},
        {"display/band", "yes"},
        {"display/band", "TRUE"},
        {"display/dataSymbolSize", "10"},
        {"display/fitSymbolType", "-1"},
        {"colours/data", "#12345"},
        {"colours/data", "#1234567"},
        {"colours/fit", "#GG0000"},
        {"colours/custom", "red"},
        {"colours/custom", "# 12345"},
    };
    // Each damaged entry is read on its own, so the whole result must equal the defaults: a
    // refused value may not change any other field either.
    for (const auto& d : damaged)
        EXPECT_EQ(ReadWindowSettings({{d.key, d.value}}), defaults) << d.key << "=" << d.value;
}

TEST(WindowSettings, AWindowPlaceIsTakenWholeOrNotAtAll) {
    // A complete window place: right and bottom are left plus width and top plus height, so 10 +
    // 800 = 810 and 20 + 560 = 580.
    const SettingsEntries whole{
        {"window/left", "10"}, {"window/top", "20"}, {"window/width", "800"}, {"window/height", "560"}};
    EXPECT_EQ(ReadWindowSettings(whole).window, (Rect{10, 20, 810, 580}));
    const struct {
        const char* key;
        const char* value;  // null: left out
    } broken[] = {
        {"window/left", nullptr},     {"window/top", "x"},        {"window/width", "0"},
        {"window/height", "-560"},    {"window/width", "200000"}, {"window/left", "-2147483648"},
        {"window/top", "2147483647"},
    };
    // Each case damages or removes one of the four keys, and the window must then be nullopt, not
    // built from the three keys that remain; values at the ends of int range are refused as well.
    for (const auto& b : broken) {
        SettingsEntries entries = whole;
        if (b.value)
            entries[b.key] = b.value;
        else
            entries.erase(b.key);
        EXPECT_EQ(ReadWindowSettings(entries).window, std::nullopt) << b.key;
    }
}

TEST(WindowSettings, FileTextSkipsWhatIsNoEntry) {
    // This text shows the parser's rules: # lines, [section] lines, blank lines and lines without
    // = are skipped; an empty key is kept; only the first = splits a line; a later duplicate key
    // replaces an earlier one; a backslash drops itself before the next character, and a trailing
    // lone backslash is kept.
    const SettingsEntries read = ParseSettingsText(
        "# a comment\r\n[General]\r\nfit/degree=2\r\nno equals sign\n\n=empty key\nfolders/last=a=b\\\n"
        "fit/degree=4\nfit/halfWindow=\\q\\");
    const SettingsEntries want{{"", "empty key"},
                               {"fit/degree", "4"},  // the last of a key counts
                               {"folders/last", "a=b\\"},
                               {"fit/halfWindow", "q\\"}};
    EXPECT_EQ(read, want);
    // The string is built with an explicit length of 9, so the bytes after the NUL reach the
    // parser; the value of a keeps its NUL.
    EXPECT_EQ(ParseSettingsText(std::string("a=1\0\nb=2", 9)).at("a"), std::string("1\0", 2));
}

}  // namespace
}  // namespace vantrel

/*
 * Checks ParseCommandLine and DisplayConfigured against tables of cases, each run as a gtest
 * value-parameterised suite. Each ParseCase gives an argument list and the StartRequest fields it
 * should produce. Each DisplayCase gives a fake environment and whether a display counts as
 * configured. DisplayConfigured is handed FakeGetenv instead of the process environment, so every
 * test must load g_env before calling it.
 */
#include "ui/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// defaultSettings defaults to false, so most rows leave out the sixth field; only two rows set it
// to true.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    StartAction action;
    bool automationNotice;
    std::optional<std::string> file;
    bool defaultSettings = false;
};

// gtest finds this overload and prints a failing case by its name instead of dumping the struct's
// bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, DecidesWhatToDo) {
    const ParseCase& c = GetParam();
    const StartRequest request = ParseCommandLine(c.args);
    EXPECT_EQ(request.action, c.action);
    EXPECT_EQ(request.automationNotice, c.automationNotice);
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(request.defaultSettings, c.defaultSettings);
    // An error message is expected exactly when the action is UsageError; Run, PrintHelp,
    // PrintVersion and NoServerExit must leave it empty.
    EXPECT_EQ(request.error.empty(), c.action != StartAction::UsageError);
}

// The rows fix the precedence. A slash or single-dash registration switch in any case beats files,
// help and unknown options. Of help and version, the first one given wins. After "--" every word
// is a file. The first file wins. "-" and slash paths such as "/tmp" are files. UnknownOption
// still records "3" as the file.
const ParseCase kParseCases[] = {
    {"Nothing", {}, StartAction::Run, false, std::nullopt},
    {"File", {"data.txt"}, StartAction::Run, false, "data.txt"},
    {"AbsolutePathIsNoSwitch", {"/home/user/register"}, StartAction::Run, false, "/home/user/register"},
    {"SlashPathOfSwitchLength", {"/tmp"}, StartAction::Run, false, "/tmp"},
    {"FirstFileWins", {"a.txt", "b.txt"}, StartAction::Run, false, "a.txt"},
    {"DashDashEndsOptions", {"--", "-odd.txt"}, StartAction::Run, false, "-odd.txt"},
    {"LoneDashIsAFile", {"-"}, StartAction::Run, false, "-"},
    {"Help", {"--help"}, StartAction::PrintHelp, false, std::nullopt},
    {"ShortHelp", {"-h"}, StartAction::PrintHelp, false, std::nullopt},
    {"Version", {"--version"}, StartAction::PrintVersion, false, std::nullopt},
    {"FirstOfHelpAndVersion", {"--version", "--help"}, StartAction::PrintVersion, false, std::nullopt},
    {"UnknownOption", {"--degree", "3"}, StartAction::UsageError, false, "3"},
    {"RegisterSlash", {"/Register"}, StartAction::NoServerExit, false, std::nullopt},
    {"RegServerDashLower", {"-regserver"}, StartAction::NoServerExit, false, std::nullopt},
    {"UnregisterUpper", {"/UNREGISTER"}, StartAction::NoServerExit, false, std::nullopt},
    {"UnregServerMixed", {"-UnRegServer"}, StartAction::NoServerExit, false, std::nullopt},
    {"RegisterWinsOverFileAndHelp",
     {"x.txt", "--help", "/RegServer"},
     StartAction::NoServerExit,
     false,
     "x.txt"},
    {"RegisterWinsOverUnknown", {"--bogus", "/Unregister"}, StartAction::NoServerExit, false, std::nullopt},
    {"AutomationRunsOn", {"/Automation"}, StartAction::Run, true, std::nullopt},
    {"EmbeddingWithFile", {"-EMBEDDING", "d.txt"}, StartAction::Run, true, "d.txt"},
    {"DoubleDashSwitchIsUnknown", {"--regserver"}, StartAction::UsageError, false, std::nullopt},
    {"SwitchAfterDashDashIsAFile", {"--", "/Register"}, StartAction::Run, false, "/Register"},
    {"DefaultSettings", {"--default-settings", "d.txt"}, StartAction::Run, false, "d.txt", true},
    {"DefaultSettingsAfterTheFile", {"d.txt", "--default-settings"}, StartAction::Run, false, "d.txt", true},
    {"DefaultSettingsAfterDashDashIsAFile",
     {"--", "--default-settings"},
     StartAction::Run,
     false,
     "--default-settings"},
};

// The name generator uses each case's name field, so names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParseCommandLineTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fake environment for DisplayConfigured.
std::map<std::string, std::string> g_env;
// Returns nullptr for an unset name, as getenv does. The pointer refers into g_env's string, so it
// is valid only until g_env is next assigned.
const char* FakeGetenv(const char* name) {
    const auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
}

struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> env;
    bool configured;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DisplayConfiguredTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayConfiguredTest, JudgesTheEnvironment) {
    // g_env is replaced whole for each case, so no variable carries over from an earlier case.
    g_env = GetParam().env;
    EXPECT_EQ(DisplayConfigured(FakeGetenv), GetParam().configured);
}

// The rows expect the following. Without QT_QPA_PLATFORM, or with it empty, a non-empty DISPLAY or
// WAYLAND_DISPLAY suffices. xcb needs DISPLAY, wayland and wayland-egl need WAYLAND_DISPLAY, and
// offscreen needs neither. The platform is matched ignoring case and any ":options". A ";" list
// passes if any entry does.
const DisplayCase kDisplayCases[] = {
    {"NothingSet", {}, false},
    {"EmptyDisplay", {{"DISPLAY", ""}}, false},
    {"X11", {{"DISPLAY", ":0"}}, true},
    {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
    {"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
    {"XcbWithDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":3"}}, true},
    {"WaylandWithoutSocket", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, false},
    {"WaylandEglWithSocket", {{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, true},
    {"FallbackList", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, true},
    {"FallbackListNeitherSet", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
    {"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
    {"OffscreenUpperCaseWithOptions", {{"QT_QPA_PLATFORM", "OFFSCREEN:size=100x100"}}, true},
    {"XcbWithOptions", {{"QT_QPA_PLATFORM", "xcb:nomitshm"}, {"DISPLAY", ":0"}}, true},
    {"EmptyPlatformFallsBack", {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":0"}}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DisplayConfiguredTest, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// What the command line asks of the desktop program, decided before any window exists so that
// --help, --version and the registration switches work without a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class StartAction {
    Run,           // open the window (loading `file` first when one is named)
    PrintHelp,     // usage text on standard output, status 0
    PrintVersion,  // "vantrel VERSION", status 0
    NoServerExit,  // a registration switch: the no-automation sentence, status 0, no window
    UsageError,    // `error` on standard error, status 2
};

struct StartRequest {
    StartAction action = StartAction::Run;
    // Automation or Embedding was given: say there is no automation server, then run normally.
    bool automationNotice = false;
    // --default-settings: start with the default settings instead of those kept from the last run.
    bool defaultSettings = false;
    std::optional<std::string> file;  // the first file named; further ones are ignored, as with a drop
    std::string error;
};

// args excludes the program name. The framework's switches (Register, RegServer, Unregister,
// UnregServer, Automation, Embedding) are recognised after "/" or "-" in any letter case; a
// registration switch wins over everything else, since it never opens a window.
StartRequest ParseCommandLine(const std::vector<std::string>& args);

// Whether Qt can be expected to open a window, judged from the environment only: QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY. getenv is injected so the rule is testable.
bool DisplayConfigured(const char* (*getenv)(const char*));

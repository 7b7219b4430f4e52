/*
 * Turns the program's arguments into one StartRequest, and judges from the environment alone
 * whether a window can open. ParseCommandLine walks the arguments once, taking framework switches
 * and known options until "--". Any other argument starting with '-' is a usage error, and the
 * first remaining argument becomes the file. Help and version only replace Run, an unknown option
 * replaces anything but an earlier error, and a registration switch seen anywhere overrides them
 * all at the end. DisplayConfigured checks the entries of QT_QPA_PLATFORM in order against DISPLAY
 * and WAYLAND_DISPLAY.
 */
#include "ui/shell/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Each byte goes through unsigned char, so bytes above 127 never reach tolower as negative values.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

enum class Switch { None, Register, Unregister, Automation };

// "/RegServer", "-regserver" and so on; anything else (a path like "/home/x.txt" included) is not one.
Switch FrameworkSwitch(std::string_view arg) {
    // A lone "/" or "-" is too short to be a switch; "-" then falls through ParseCommandLine to
    // the file rule.
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return Switch::None;
    // Only the first character is dropped, so "-RegServer" and "/regserver" match, but
    // "--regserver" keeps a '-' in its name and is not a switch.
    const std::string name = Lower(arg.substr(1));
    if (name == "register" || name == "regserver") return Switch::Register;
    if (name == "unregister" || name == "unregserver") return Switch::Unregister;
    if (name == "automation" || name == "embedding") return Switch::Automation;
    return Switch::None;
}

// An empty variable counts the same as an unset one.
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

StartRequest ParseCommandLine(const std::vector<std::string>& args) {
    StartRequest request;
    // Once "--" is seen, every later argument, even "-x" or "/RegServer", is only a file
    // candidate.
    bool optionsEnded = false;
    bool registration = false;
    for (const std::string& arg : args) {
        if (!optionsEnded) {
            const Switch sw = FrameworkSwitch(arg);
            if (sw == Switch::Register || sw == Switch::Unregister) {
                registration = true;
                continue;
            }
            if (sw == Switch::Automation) {
                request.automationNotice = true;
                continue;
            }
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                // Help only replaces Run, so "--version --help" still prints the version and an
                // earlier error stands.
                if (request.action == StartAction::Run) request.action = StartAction::PrintHelp;
                continue;
            }
            if (arg == "--default-settings") {
                request.defaultSettings = true;
                continue;
            }
            if (arg == "--version") {
                if (request.action == StartAction::Run) request.action = StartAction::PrintVersion;
                continue;
            }
            // Only the first unknown option is named in the error; later ones are skipped, and a
            // file argument is still recorded.
            if (arg.size() > 1 && arg[0] == '-') {
                if (request.action != StartAction::UsageError) {
                    request.action = StartAction::UsageError;
                    request.error = "unknown option '" + arg + "'";
                }
                continue;
            }
        }
        // Later file arguments are dropped without a message.
        if (!request.file) request.file = arg;
    }
    // Applied after the loop, so "--bogus /RegServer" exits quietly with status 0 and its error is
    // discarded.
    if (registration) {
        request.action = StartAction::NoServerExit;
        request.error.clear();
    }
    return request;
}

bool DisplayConfigured(const char* (*getenv)(const char*)) {
    const std::string platform = Lower(Set(getenv("QT_QPA_PLATFORM")) ? getenv("QT_QPA_PLATFORM") : "");
    const bool x11 = Set(getenv("DISPLAY"));
    const bool wayland = Set(getenv("WAYLAND_DISPLAY"));
    // Qt takes a list ("wayland;xcb") and tries each in turn; plugin options follow a colon.
    if (platform.empty()) return x11 || wayland;
    std::string_view rest = platform;
    while (!rest.empty()) {
        // For "wayland-egl:opt;xcb", the first entry reads "wayland-egl" once the options after
        // ':' are cut off. With WAYLAND_DISPLAY unset, the loop moves on to "xcb".
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        if (entry == "xcb") {
            if (x11) return true;
        } else if (entry.substr(0, 7) == "wayland") {
            if (wayland) return true;
        } else if (!entry.empty()) {
            return true;  // offscreen, minimal, vnc, eglfs...: they need no display server
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Every named entry wanted a display server that is not set, for example "xcb" alone with
    // DISPLAY empty.
    return false;
}

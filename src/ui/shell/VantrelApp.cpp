#include "ui/shell/VantrelApp.h"

#include <unistd.h>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/CLocale.h"
#include "core/text/Strings.h"
#include "core/text/Version.h"
#include "ui/dialog/StoredSettings.h"
#include "ui/dialog/VantrelDlg.h"
#include "ui/shell/Artwork.h"
#include "ui/shell/CommandLine.h"
#include "ui/shell/LayoutLog.h"
#include "ui/shell/ShellCommands.h"

namespace {

// While the application object is being made, Qt's complaints about the platform are held back: when
// the display cannot be opened it reports that as a fatal error and aborts, and the user should see
// one sentence instead.
struct StartupMessages {
    QtMessageHandler previous = nullptr;
    bool displayRefused = false;
    std::string held;
};
StartupMessages g_startup;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString category = QString::fromUtf8(context.category != nullptr ? context.category : "");
    if (category.startsWith(QStringLiteral("qt.qpa")) &&
        message.contains(QStringLiteral("connect to display")))
        g_startup.displayRefused = true;
    if (type != QtFatalMsg) {
        g_startup.held += message.toStdString() + "\n";
        return;
    }
    if (g_startup.displayRefused) {
        std::fprintf(stderr, "%s\n", strings::kNoDisplay);
    } else {
        std::fputs(g_startup.held.c_str(), stderr);
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    std::fflush(stderr);
    _exit(1);
}

// Installed only around the base constructor, which is where Qt opens the display.
int& GuardStartup(int& argc) {
    g_startup.previous = qInstallMessageHandler(HoldStartupMessage);
    return argc;
}

const char* Getenv(const char* name) { return std::getenv(name); }

}  // namespace

CVantrelApp::CVantrelApp(int& argc, char** argv) : QApplication(GuardStartup(argc), argv) {
    qInstallMessageHandler(g_startup.previous);
    if (!g_startup.held.empty()) std::fputs(g_startup.held.c_str(), stderr);
    vantrel::UseCNumericLocale();
    // The framework's settings key; the window's own settings have a file of their own
    // (ui/dialog/StoredSettings.h).
    setOrganizationName(QString::fromUtf8(strings::kOrganisation));
    setApplicationName(QString::fromUtf8(strings::kAppTitle));
    setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    setDesktopFileName(QStringLiteral("vantrel"));
    setWindowIcon(AppIcon());
}

int CVantrelApp::InitInstance(const std::optional<std::string>& file, bool defaultSettings) {
    CVantrelDlg dialog;
    if (!defaultSettings) dialog.ApplySettings(LoadWindowSettings());
    AttachShellCommands(dialog);
    if (file) {
        // As if dropped: once the window is up and its loop runs, so any message has a window to sit on.
        const std::string path = *file;
        QTimer::singleShot(0, &dialog, [&dialog, path] { dialog.LoadDataFile(path); });
    }
    dialog.DoModal();
    // Settings that cannot be written (a read-only config folder) are not worth a message box as the
    // program ends: one line on standard error.
    if (!StoreWindowSettings(dialog.Settings()))
        std::fprintf(stderr, "vantrel: the settings could not be kept in %s\n",
                     qPrintable(SettingsFilePath()));
    return 0;
}

int VantrelMain(int argc, char** argv) {
    const StartRequest request = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.action) {
        case StartAction::PrintHelp:
            std::fputs(strings::kUsage, stdout);
            return 0;
        case StartAction::PrintVersion:
            std::printf("%s\n", strings::kVersionText);
            return 0;
        case StartAction::UsageError:
            std::fprintf(stderr, "vantrel: %s\nTry 'vantrel --help'.\n", request.error.c_str());
            return 2;
        case StartAction::NoServerExit:
            std::fprintf(stderr, "%s\n", strings::kNoAutomationServer);
            return 0;
        case StartAction::Run:
            break;
    }
    if (request.automationNotice) std::fprintf(stderr, "%s\n", strings::kNoAutomationServer);
    if (!DisplayConfigured(Getenv)) {
        std::fprintf(stderr, "%s\n", strings::kNoDisplay);
        return 1;
    }
    CVantrelApp app(argc, argv);
    InstallLayoutLogIfRequested(app);
    return app.InitInstance(request.file, request.defaultSettings);
}

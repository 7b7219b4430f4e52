#include "shell/VantrelApp.h"

#include "dialog/VantrelDlg.h"
#include "platform/Locale.h"
#include "resources/Strings.h"

CVantrelApp::CVantrelApp(int& argc, char** argv) : QApplication(argc, argv) {
    FixNumericLocale();
    setOrganizationName(QString::fromUtf8(strings::kOrganisation));
    setApplicationName(QString::fromUtf8(strings::kAppTitle));
}

int CVantrelApp::InitInstance(const std::optional<std::string>& file) {
    CVantrelDlg dialog;
    dialog.Create();
    if (file) {
        // A file named at start is loaded as if dropped, once the window is up.
        dialog.show();
        dialog.LoadDataFile(*file);
    }
    dialog.DoModal();
    return 0;
}

/*
 * Wires the main window's shell commands. AttachShellCommands creates the dialog's controls first,
 * so the Help button can be looked up by ID_HELP. It then connects that button and the help
 * shortcut to the one help window, and answers each context-menu request with a freshly built
 * About menu.
 */
#include "ui/shell/ShellCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "core/text/Strings.h"
#include "ui/platform/Dialog.h"
#include "ui/platform/PlatformTypes.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/Artwork.h"
#include "ui/shell/HelpWindow.h"

QMenu* MakeShellContextMenu(CDialog& dialog) {
    auto* menu = new QMenu(&dialog);
    // A new menu is made on every request; deleting it on close keeps old menus from collecting
    // under the dialog.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu->addAction(QString::fromUtf8(strings::kAboutMenuItem)), &QAction::triggered,
                     &dialog, [&dialog] {
                         CAboutDlg about(&dialog);
                         about.DoModal();
                     });
    return menu;
}

void AttachShellCommands(CDialog& dialog) {
    // Must come before GetDlgItem, which can only find a control once it exists.
    dialog.Create();
    dialog.setWindowIcon(AppIcon());

    auto showHelp = [&dialog] { CHelpWindow::Show(&dialog); };
    // A dialog without a Help button still gets the shortcut below.
    if (auto* help = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(ID_HELP)))
        QObject::connect(help, &QAbstractButton::clicked, &dialog, showHelp);
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &dialog), &QShortcut::activated, &dialog,
                     showHelp);

    dialog.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&dialog, &QWidget::customContextMenuRequested, &dialog, [&dialog](const QPoint& at) {
        MakeShellContextMenu(dialog)->popup(dialog.mapToGlobal(at));
    });
}

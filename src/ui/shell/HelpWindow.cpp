/*
 * Builds a modeless help dialog holding the help text, a Close button and an About button, and
 * keeps one of them per parent. Show looks for it among the parent's direct children by object
 * name. The name set in the constructor is therefore what lets Show reuse a window instead of
 * making a second one.
 */
#include "ui/shell/HelpWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/text/Strings.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/Artwork.h"

namespace {
constexpr const char* kObjectName = "HelpWindow";
}

CHelpWindow::CHelpWindow(QWidget* parent) : QDialog(parent) {
    // Show finds the existing window by this name; a different name would leave each call making a
    // new window.
    setObjectName(QString::fromLatin1(kObjectName));
    setWindowTitle(QString::fromUtf8(strings::kHelpCaption));
    setWindowIcon(AppIcon());
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setHtml(QString::fromUtf8(strings::kHelpText));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close only hides the dialog, since no delete-on-close is set, so it stays a child of parent
    // for Show to find again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // The About box is reached from here too, as "&Help" is where people look for it.
    QPushButton* about =
        buttons->addButton(QString::fromUtf8(strings::kAboutMenuItem), QDialogButtonBox::ActionRole);
    about->setObjectName(QStringLiteral("AboutButton"));
    connect(about, &QPushButton::clicked, this, [this] {
        // A modal About box on the stack, parented to the help window, gone when DoModal returns.
        CAboutDlg box(this);
        box.DoModal();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(520, 560);
}

CHelpWindow* CHelpWindow::Show(QWidget* parent) {
    // parent is dereferenced, so it must not be null.
    auto* window =
        parent->findChild<CHelpWindow*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new CHelpWindow(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

/*
 * Builds a help window that shows HTML text in a scrolling browser above a Close button. Show
 * looks for an existing one among the parent's direct children by object name and reuses it, so
 * repeated calls raise one window instead of stacking copies.
 */
#include "shell/HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "resources/Strings.h"
#include "shell/Artwork.h"

namespace {
constexpr const char* kObjectName = "HelpWindow";
}

CHelpWindow::CHelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kObjectName));
    setWindowTitle(QString::fromUtf8(strings::kHelpCaption));
    setWindowIcon(AppIcon());
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setHtml(QString::fromUtf8(strings::kHelpText));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected and close() hides the dialog without deleting it, so it stays a child
    // of the parent and Show finds it again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(520, 560);
}

CHelpWindow* CHelpWindow::Show(QWidget* parent) {
    // The parent is dereferenced, so it must not be null.
    auto* window = parent->findChild<CHelpWindow*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new CHelpWindow(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

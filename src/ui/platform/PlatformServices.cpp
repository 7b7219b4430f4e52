/*
 * Implements the desktop services with Qt: CQtPlatform backs each IPlatform call with a Qt dialog
 * or the clipboard, and Platform() hands out either it or one a test installed with SetPlatform.
 * AfxMessageBox and AfxQuestion go through Platform() after MessageParent logs the text, counts
 * the box and picks the parent. A caller that sees the count change can call SwallowCurrentClick,
 * which arms an application-wide filter that drops the rest of that click. WhenFirstExposed runs
 * an action once through a self-removing filter.
 */
#include "ui/platform/PlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "core/dialog/FileDialogs.h"
#include "core/text/Strings.h"

namespace {

class CQtPlatform final : public IPlatform {
  public:
    void MessageBox(QWidget* parent, const std::string& text, MessageIcon icon) override {
        QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                        QString::fromUtf8(strings::kAppTitle), QString::fromUtf8(text), QMessageBox::Ok,
                        parent);
        box.exec();
    }

    bool AskYesNo(QWidget* parent, const std::string& text) override {
        QMessageBox box(QMessageBox::Question, QString::fromUtf8(strings::kAppTitle), QString::fromUtf8(text),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        // No is both the Enter default and the Esc answer, so only an explicit Yes returns true.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<FileDialogAnswer> GetOpenFileName(QWidget* parent,
                                                    const FileDialogOptions& options) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog, options);
    }

    std::optional<FileDialogAnswer> GetSaveFileName(QWidget* parent,
                                                    const FileDialogOptions& options) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Clearing DontConfirmOverwrite makes the dialog ask before replacing an existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        // The dialog adds the chosen filter's extension to a name typed without one, before it asks
        // about overwriting.
        const auto suffixOf = [](const QString& filter) {
            return QString::fromStdString(vantrel::FilterExtension(filter.toStdString()));
        };
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
        // The first filter is the one selected at the start, so its suffix applies before the user
        // picks another.
        if (!options.filters.empty())
            dialog.setDefaultSuffix(suffixOf(QString::fromStdString(options.filters.front())));
        return Run(dialog, options);
    }

    ClipboardText GetClipboardText() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return {ClipboardRead::CannotAttach, {}};
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        if (data == nullptr) return {ClipboardRead::CannotAttach, {}};
        if (data->hasText()) {
            // X11 delivers nothing when the owner fails to convert or does not answer in time.
            const QString text = data->text();
            if (text.isEmpty()) return {ClipboardRead::GetDataFailed, {}};
            // The text is narrowed to 8-bit Latin-1 for the callers' byte strings.
            return {ClipboardRead::Text, text.toLatin1().toStdString()};
        }
        for (const QString& format : data->formats()) {
            // Some text/ format is offered but not as text Qt can read, so the caller is told it
            // is unrecognised rather than empty.
            if (format.startsWith(QLatin1String("text/"))) return {ClipboardRead::Unrecognised, {}};
        }
        return {ClipboardRead::NoText, {}};
    }

    bool SetClipboardText(const std::string& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        // Each byte becomes one Latin-1 character, and the explicit size keeps any embedded zero
        // bytes.
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        return true;
    }

    bool SetClipboardImage(const QImage& image) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        clipboard->setImage(image);
        return true;
    }

    std::optional<COLORREF> ChooseSystemColour(QWidget* parent, COLORREF initial) override {
        const QColor colour = QColorDialog::getColor(
            QColor(vantrel::GetRValue(initial), vantrel::GetGValue(initial), vantrel::GetBValue(initial)),
            parent);
        // QColorDialog::getColor returns an invalid colour when the user cancels.
        if (!colour.isValid()) return std::nullopt;
        return ColourFromQt(colour);
    }

    int RunModal(QDialog& dialog) override { return dialog.exec(); }

  private:
    static std::optional<FileDialogAnswer> Run(QFileDialog& dialog, const FileDialogOptions& options) {
        dialog.setWindowTitle(QString::fromStdString(options.title));
        QStringList filters;
        for (const std::string& filter : options.filters) filters.append(QString::fromStdString(filter));
        dialog.setNameFilters(filters);
        // Paths arrive in the local 8-bit encoding and decodeName turns them into a QString. A
        // folder opens as is, a file opens its folder with its name proposed, and an empty start
        // leaves the dialog's own default.
        const QFileInfo start(QFile::decodeName(QByteArray::fromStdString(options.start)));
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else if (!options.start.empty()) {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
        // The end-to-end tests find the name box and the filter list by these names.
        if (auto* name = dialog.findChild<QWidget*>(QStringLiteral("fileNameEdit")))
            SetLayoutName(name, "FileName");
        if (auto* type = dialog.findChild<QWidget*>(QStringLiteral("fileTypeCombo")))
            SetLayoutName(type, "FileType");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        // indexOf gives -1 when the selected filter is not in the list, and max turns that into
        // filter 0.
        return FileDialogAnswer(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString(),
                                std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))));
    }
};

IPlatform* g_platform = nullptr;
unsigned g_messageBoxCount = 0;

// Eats one mouse press and everything up to its release.
class CClickSwallower final : public QObject {
  public:
    bool m_bActive = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_bActive) return QObject::eventFilter(watched, event);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease:
                m_bActive = false;
                return true;
            // A key press disarms the swallower without being eaten, so a click that never
            // completes does not keep later ones from working.
            case QEvent::KeyPress:
                m_bActive = false;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

COLORREF ColourFromQt(const QColor& colour) {
    return vantrel::RGB(colour.red(), colour.green(), colour.blue());
}

IPlatform& Platform() {
    // Constructed on the first call and kept for the program's life, so there is a real platform
    // to fall back to.
    static CQtPlatform real;
    return g_platform != nullptr ? *g_platform : real;
}

IPlatform* SetPlatform(IPlatform* platform) {
    IPlatform* previous = g_platform;
    g_platform = platform;
    return previous;
}

namespace {

// Where a message box or question sits, after logging its text when that is asked for.
QWidget* MessageParent(const std::string& text) {
    // Any value of the variable, even an empty one, turns the logging on.
    if (std::getenv("VANTREL_LOG_MESSAGES") != nullptr) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    // Counted before the box is shown, so the count has already changed when the modal box returns
    // to the caller.
    ++g_messageBoxCount;
    // The active modal widget comes first, so a box raised from an open dialog sits over that
    // dialog.
    QWidget* parent = QApplication::activeModalWidget();
    return parent != nullptr ? parent : QApplication::activeWindow();
}

}  // namespace

int AfxMessageBox(const std::string& text, MessageIcon icon) {
    Platform().MessageBox(MessageParent(text), text, icon);
    return IDOK;
}

bool AfxQuestion(const std::string& text) { return Platform().AskYesNo(MessageParent(text), text); }

unsigned MessageBoxCount() { return g_messageBoxCount; }

void SwallowCurrentClick() {
    static CClickSwallower* swallower = nullptr;
    // Made on the first call only, parented to the application so it goes with it, and installed
    // application-wide; later calls just arm it again.
    if (swallower == nullptr) {
        swallower = new CClickSwallower;
        swallower->setParent(qApp);
        qApp->installEventFilter(swallower);
    }
    swallower->m_bActive = true;
}

void SetLayoutName(QWidget* widget, const char* name) {
    widget->setProperty(kLayoutNameProperty, QString::fromUtf8(name));
}

std::optional<std::string> FirstDroppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile()) return std::nullopt;
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

namespace {

// Runs its action on its window's first expose, then removes itself.
class OnFirstExpose : public QObject {
  public:
    OnFirstExpose(QWidget* window, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Expose also arrives when the window is hidden, so isExposed tells a real showing apart.
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            // The filter is removed and deletion deferred before the action runs, because this
            // object is still inside its own eventFilter and the action must run only once.
            watched->removeEventFilter(this);
            deleteLater();
            m_action();
        }
        return false;
    }

  private:
    QWidget* m_window;
    std::function<void()> m_action;
};

}  // namespace

void WhenFirstExposed(QWidget* window, const char* once, std::function<void()> action) {
    QWindow* handle = window->windowHandle();
    // Without a native window handle nothing is installed and the once-property stays unset, so a
    // later call can still try.
    if (handle == nullptr || window->property(once).toBool()) return;
    window->setProperty(once, true);
    handle->installEventFilter(new OnFirstExpose(window, std::move(action)));
}

void ActivateWhenExposed(QWidget* window) {
    WhenFirstExposed(window, "activationAsked", [window] { window->activateWindow(); });
}

// Qt keeps override cursors on a stack, so nested CWaitCursor objects each push and pop one.
CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

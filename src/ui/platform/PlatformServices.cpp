#include "ui/platform/PlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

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

    std::optional<std::string> GetOpenFileName(QWidget* parent, const FileDialogOptions& options) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog, options);
    }

    std::optional<std::string> GetSaveFileName(QWidget* parent, const FileDialogOptions& options) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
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
            return {ClipboardRead::Text, text.toLatin1().toStdString()};
        }
        for (const QString& format : data->formats()) {
            if (format.startsWith(QLatin1String("text/"))) return {ClipboardRead::Unrecognised, {}};
        }
        return {ClipboardRead::NoText, {}};
    }

    bool SetClipboardText(const std::string& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        return true;
    }

    bool SetClipboardImage(const QImage& image) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        clipboard->setImage(image);
        return true;
    }

    std::optional<COLORREF> ChooseSystemColour(QWidget* parent) override {
        const QColor colour = QColorDialog::getColor(Qt::black, parent);
        if (!colour.isValid()) return std::nullopt;
        return ColourFromQt(colour);
    }

    int RunModal(QDialog& dialog) override { return dialog.exec(); }

  private:
    static std::optional<std::string> Run(QFileDialog& dialog, const FileDialogOptions& options) {
        dialog.setWindowTitle(QString());
        dialog.setNameFilters(
            QString::fromStdString(QtNameFilters(options.filter)).split(QStringLiteral(";;")));
        if (options.defaultExtension != nullptr && *options.defaultExtension != '\0')
            dialog.setDefaultSuffix(QString::fromUtf8(options.defaultExtension));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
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
    static CQtPlatform real;
    return g_platform != nullptr ? *g_platform : real;
}

IPlatform* SetPlatform(IPlatform* platform) {
    IPlatform* previous = g_platform;
    g_platform = platform;
    return previous;
}

int AfxMessageBox(const std::string& text, MessageIcon icon) {
    if (std::getenv("VANTREL_LOG_MESSAGES") != nullptr) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    ++g_messageBoxCount;
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    Platform().MessageBox(parent, text, icon);
    return IDOK;
}

unsigned MessageBoxCount() { return g_messageBoxCount; }

void SwallowCurrentClick() {
    static CClickSwallower* swallower = nullptr;
    if (swallower == nullptr) {
        swallower = new CClickSwallower;
        swallower->setParent(qApp);
        qApp->installEventFilter(swallower);
    }
    swallower->m_bActive = true;
}

std::optional<std::string> FirstDroppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile()) return std::nullopt;
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

namespace {

// Activates its window on the first expose, then removes itself.
class ActivateOnExpose : public QObject {
  public:
    explicit ActivateOnExpose(QWidget* window) : QObject(window), m_window(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            m_window->activateWindow();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* m_window;
};

}  // namespace

void ActivateWhenExposed(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (handle == nullptr || window->property("activationAsked").toBool()) return;
    window->setProperty("activationAsked", true);
    handle->installEventFilter(new ActivateOnExpose(window));
}

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

std::string QtNameFilters(const char* filter) {
    // "Name|pattern|Name|pattern||": the pattern goes in brackets after the name unless it is there.
    std::string result;
    std::string rest = filter != nullptr ? filter : "";
    while (!rest.empty()) {
        const auto bar1 = rest.find('|');
        if (bar1 == std::string::npos || bar1 == 0) break;
        const auto bar2 = rest.find('|', bar1 + 1);
        const std::string name = rest.substr(0, bar1);
        std::string pattern =
            rest.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar1 - 1);
        if (pattern == "*.*") pattern = "*";  // on Linux "*.*" would hide names without a dot
        if (!result.empty()) result += ";;";
        const std::string bracketed = "(" + pattern + ")";
        const bool named = name.size() >= bracketed.size() &&
                           name.compare(name.size() - bracketed.size(), bracketed.size(), bracketed) == 0;
        result += named ? name : name + " " + bracketed;
        if (bar2 == std::string::npos) break;
        rest = rest.substr(bar2 + 1);
    }
    return result;
}

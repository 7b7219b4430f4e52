#include "ui/dialog/LongWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

#include "core/text/Strings.h"
#include "ui/platform/PlatformServices.h"
#include "ui/platform/PlatformTypes.h"

namespace {

constexpr int kBarSteps = 1000;
constexpr int kUpdateMs = 50;  // the bar moves 20 times a second
constexpr int kWindowWidth = 320;

std::chrono::milliseconds g_progressDelay{300};

// Holds back the user's input to the window the work belongs to while it runs (the work reads what
// that window holds); Esc there asks the work to stop. Painting, resizing and the rest go on, and the
// progress window and any message box take their input as usual.
class InputHold : public QObject {
  public:
    InputHold(const QWidget* held, std::function<void()> stop) : m_held(held), m_stop(std::move(stop)) {
        if (m_held != nullptr) qApp->installEventFilter(this);
    }
    ~InputHold() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (!InHeldWindow(watched)) return false;
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_stop();
                return true;
            case QEvent::Close:
                if (!InHeldWindow(watched)) return false;
                event->ignore();
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                return InHeldWindow(watched);
            default:
                return false;
        }
    }

  private:
    bool InHeldWindow(const QObject* watched) const {
        if (const auto* widget = qobject_cast<const QWidget*>(watched)) return widget->window() == m_held;
        return watched == m_held->windowHandle();
    }

    const QWidget* m_held;
    std::function<void()> m_stop;
};

}  // namespace

std::chrono::milliseconds ProgressDelay() { return g_progressDelay; }
void SetProgressDelay(std::chrono::milliseconds delay) { g_progressDelay = delay; }

CProgressWindow::CProgressWindow(QWidget* parent, const char* caption, std::function<double()> fraction,
                                 std::function<bool()> finished, std::function<void()> cancel)
    : QDialog(parent),
      m_fraction(std::move(fraction)),
      m_finished(std::move(finished)),
      m_cancel(std::move(cancel)) {
    setWindowTitle(QString::fromUtf8(caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QString::number(IDC_PROGRESSBAR));
    m_pBar->setRange(0, kBarSteps);
    m_pBar->setValue(0);
    m_pCancel = new QPushButton(QString::fromUtf8(strings::kProgressCancel), this);
    m_pCancel->setObjectName(QString::number(IDCANCEL));
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, &CProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pCancel, 0, Qt::AlignRight);
    setMinimumWidth(kWindowWidth);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CProgressWindow::Update);
}

void CProgressWindow::Update() {
    if (m_finished()) {
        done(QDialog::Accepted);
        return;
    }
    m_pBar->setValue(static_cast<int>(m_fraction() * kBarSteps));
}

void CProgressWindow::reject() {
    // The work is asked to stop; it closes this window when it has.
    m_pCancel->setEnabled(false);
    m_cancel();
}

void CProgressWindow::hideEvent(QHideEvent* event) {
    m_pTimer->stop();
    QDialog::hideEvent(event);
}

void CProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Update();
    m_pTimer->start(kUpdateMs);
    ActivateWhenExposed(this);
}

bool RunLongWork(QWidget* parent, const char* caption, const LongWork& work) {
    std::atomic<bool> finished{false};
    bool stopAsked = false;
    const auto stop = [&] {
        if (stopAsked) return;
        stopAsked = true;
        work.requestStop();
    };
    CProgressWindow progress(
        parent, caption, work.fraction, [&finished] { return finished.load(std::memory_order_acquire); },
        stop);
    const InputHold hold(parent != nullptr ? parent->window() : nullptr, [&progress] { progress.reject(); });
    std::optional<CWaitCursor> busy(std::in_place);
    QEventLoop loop;
    // After the work the window's thread ends whichever loop runs: this one, or the progress
    // window's inside it.
    const auto end = [&] {
        if (progress.isVisible())
            progress.done(QDialog::Accepted);
        else
            loop.quit();
    };
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, [&] {
        if (finished.load(std::memory_order_acquire)) {
            loop.quit();
            return;
        }
        if (stopAsked) return;  // stopping already: the work's end quits the loop
        busy.reset();
        progress.exec();  // until the work has returned
        loop.quit();
    });
    QObject wake;  // receives the worker's call on the window's thread; made last, so gone first

    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work.run();
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true, std::memory_order_release);
        QMetaObject::invokeMethod(&wake, end, Qt::QueuedConnection);
    });
    delay.start(ProgressDelay());
    loop.exec();
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return stopAsked;
}

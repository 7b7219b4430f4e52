// Work that may take long (a fit on many points), run off the window's thread: the windows keep
// painting and resizing while it runs, the user's input to the window it belongs to is held back
// until it ends (it must not change what the work reads), and Esc there asks it to stop. If it has
// not finished after a short wait, a modal progress window shows how far it has come, with Cancel.
#pragma once

#include <QDialog>
#include <chrono>
#include <functional>

class QProgressBar;
class QPushButton;
class QTimer;

inline constexpr int IDC_PROGRESSBAR = 1100;

struct LongWork {
    std::function<void()> run;          // on a worker thread
    std::function<double()> fraction;   // share done, 0 to 1; read from the window's thread
    std::function<void()> requestStop;  // from the window's thread; run should return soon after
};

// The progress window: the share done as a bar and Cancel. Cancel, Esc and its close box ask the
// work to stop; the window then stays (Cancel disabled) until the work has returned, which closes it.
class CProgressWindow : public QDialog {
  public:
    CProgressWindow(QWidget* parent, const char* caption, std::function<double()> fraction,
                    std::function<bool()> finished, std::function<void()> cancel);

    // Cancel, Esc and the close box.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Update();

    std::function<double()> m_fraction;
    std::function<bool()> m_finished;
    std::function<void()> m_cancel;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_pCancel = nullptr;
    QTimer* m_pTimer = nullptr;  // moves the bar while the window is shown
};

// Runs work and returns once its run has returned (rethrowing what it threw). True when the user
// asked it to stop (Cancel, Esc, closing the progress window): what it computed is then not wanted.
bool RunLongWork(QWidget* parent, const char* caption, const LongWork& work);

// How long work runs before the progress window appears (300 ms); tests shorten it.
std::chrono::milliseconds ProgressDelay();
void SetProgressDelay(std::chrono::milliseconds delay);

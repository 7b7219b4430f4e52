// The one-line progress display of vantrel-fit on a terminal: "Fitting… 42%", redrawn in place.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/numeric/FitProgress.h"

namespace vantrel::cli {

class ProgressLine {
  public:
    // Shows the line on err only when enabled (err is a terminal), once fits have been running
    // (running() true) for kDelay, and updates it kInterval apart; it is cleared when no fit
    // runs and when the display ends.
    ProgressLine(std::FILE* err, bool enabled, const FitProgress& progress, std::function<bool()> running);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Runs write() (messages, results on the same terminal) with the line cleared; the line
    // comes back on the next update.
    void Aside(const std::function<void()>& write);

    static constexpr std::chrono::milliseconds kDelay{1000};
    static constexpr std::chrono::milliseconds kInterval{100};

    // The text of the line for a share of the work done.
    static std::string Text(double fraction);
    // The text for the progress as it stands: the round count where the fits count rounds,
    // else the share of the work done.
    static std::string Text(const FitProgress& progress);

  private:
    void Run();
    void ClearLocked();

    std::FILE* m_err;
    const FitProgress& m_progress;
    std::function<bool()> m_running;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::size_t m_shown = 0;  // characters of the line on the terminal now
    std::thread m_thread;
};

// Whether a stream is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace vantrel::cli

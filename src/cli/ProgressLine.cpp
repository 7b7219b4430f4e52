/*
 * A background thread, started by the constructor when enabled, wakes every kInterval under
 * m_mutex and redraws the progress text in place on m_err with a carriage return, once running()
 * has held for kDelay. Aside and the destructor take the same mutex and wipe the line first, so
 * their output never mixes with a redraw. m_shown holds how many characters the terminal shows
 * now, which clearing and shorter redraws blank out. The thread reads m_progress and m_err until
 * it is joined in the destructor.
 */
#include "cli/ProgressLine.h"

#include <unistd.h>

#include <cmath>
#include <system_error>

#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

namespace vantrel::cli {

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

ProgressLine::ProgressLine(std::FILE* err, bool enabled, const FitProgress& progress,
                           std::function<bool()> running)
    : m_err(err), m_progress(progress), m_running(std::move(running)) {
    // Disabled, no thread starts and m_shown stays 0, so Aside only runs write() and the
    // destructor clears nothing.
    if (!enabled) return;
    // The line is a courtesy: where no thread can start, the fit runs without it.
    try {
        // Started in the body, after every member is initialised, so Run() finds the mutex, the
        // condition variable and m_done ready.
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
}

ProgressLine::~ProgressLine() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the wait's predicate cannot miss it between its check and its
        // sleep.
        m_done = true;
    }
    m_wake.notify_all();
    // Joined before the final clear, so no redraw can follow it.
    if (m_thread.joinable()) m_thread.join();
    const std::lock_guard<std::mutex> lock(m_mutex);
    ClearLocked();
}

std::string ProgressLine::Text(double fraction) {
    // Whole percents, rounded down: 100% only once everything is done.
    return FormatMessage(strings::kFitProgressLine, static_cast<int>(std::floor(fraction * 100.0)));
}

std::string ProgressLine::Text(const FitProgress& progress) {
    const std::uint64_t rounds = progress.Rounds();
    if (rounds == 0) return Text(progress.Fraction());
    // Clamped so the line never shows more rounds done than there are rounds.
    const std::uint64_t done = std::min(progress.RoundsDone(), rounds);
    return FormatMessage(strings::kFitProgressRounds, GroupedCount(done).c_str(),
                         GroupedCount(rounds).c_str());
}

void ProgressLine::Aside(const std::function<void()>& write) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    ClearLocked();
    write();
}

void ProgressLine::ClearLocked() {
    if (m_shown == 0) return;
    // Spaces over the whole shown width, between two carriage returns, leave the cursor at the
    // start of an empty line.
    std::fprintf(m_err, "\r%s\r", std::string(m_shown, ' ').c_str());
    std::fflush(m_err);
    m_shown = 0;
}

void ProgressLine::Run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_mutex);
    Clock::time_point since{};  // when the fits now running began; zero when none runs
    // The predicate form returns false on each timeout and true only once m_done is set, so the
    // body runs about once per kInterval.
    while (!m_wake.wait_for(lock, kInterval, [this] { return m_done; })) {
        if (!m_running()) {
            since = {};
            ClearLocked();
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (since == Clock::time_point{}) since = now;
        // With kDelay 1000 ms and kInterval 100 ms, the first line appears about ten wakes after
        // fits begin, so short fits show nothing.
        if (now - since < kDelay) continue;
        const std::string text = Text(m_progress);
        // Pad over a longer line before it.
        const std::size_t width = text.size();
        std::fprintf(m_err, "\r%s%s", text.c_str(),
                     m_shown > width ? std::string(m_shown - width, ' ').c_str() : "");
        std::fflush(m_err);
        // After padding, the terminal still holds the longer width, so m_shown keeps the maximum
        // until the next clear.
        m_shown = std::max(m_shown, width);
    }
}

}  // namespace vantrel::cli

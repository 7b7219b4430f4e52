// How far a running fit has come, and a request to stop it. The fit routines add finished work
// as they go and look at the stop request between chunks of points; any thread (or a signal
// handler, for RequestStop) may read the progress or ask for the stop.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace vantrel {

// What a stop on request leaves in a fit's outputs: the caller's values as they were (the fit then
// works in scratch as long as the points and copies it out at the end), or anything, for a
// caller that drops the outputs when the fit is stopped.
enum class StopLeaves { Untouched, Anything };

class FitProgress {
  public:
    // A lock-free atomic store, so a signal handler may call it.
    void RequestStop() noexcept { m_stop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const noexcept { return m_stop.load(std::memory_order_relaxed); }

    // 0..1 share of the whole fit's work done so far (0 before any work is known).
    double Fraction() const noexcept {
        const std::uint64_t total = m_total.load(std::memory_order_relaxed);
        if (total == 0) return 0.0;
        const std::uint64_t done = m_done.load(std::memory_order_relaxed);
        return std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    }

    // Used by the routines: work that lies ahead, and work finished.
    void AddTotal(std::uint64_t units) noexcept { m_total.fetch_add(units, std::memory_order_relaxed); }
    void Advance(std::uint64_t units) noexcept { m_done.fetch_add(units, std::memory_order_relaxed); }

    // Reweighting rounds that may stop early (when the fits come round again) make the share
    // of work a poor guide: a routine that makes them also counts them here, the most it may
    // make and each one made, so that progress can be shown as a round count that moves.
    void AddRounds(std::uint64_t most) noexcept { m_rounds.fetch_add(most, std::memory_order_relaxed); }
    void AdvanceRound() noexcept { m_roundsDone.fetch_add(1, std::memory_order_relaxed); }
    // The most rounds of the fits running (0 when none counts rounds), and those made so far.
    std::uint64_t Rounds() const noexcept { return m_rounds.load(std::memory_order_relaxed); }
    std::uint64_t RoundsDone() const noexcept { return m_roundsDone.load(std::memory_order_relaxed); }

  private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<std::uint64_t> m_done{0};
    std::atomic<std::uint64_t> m_rounds{0};
    std::atomic<std::uint64_t> m_roundsDone{0};
};

}  // namespace vantrel

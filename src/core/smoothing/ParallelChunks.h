// Spreads independent points over the cores in chunks that each thread takes as it becomes
// free, so a thread that the system holds back leaves its share to the others.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "core/numeric/FitProgress.h"

namespace vantrel::smoothing_detail {

inline constexpr unsigned kMostThreads = 8;

// Threads worth starting for `work` units when one thread should have at least `perThread`;
// at most `most` when that is positive.
inline unsigned ThreadsFor(double work, double perThread, int most) {
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads));
    if (most > 0) threads = std::min(threads, static_cast<unsigned>(most));
    const double useful = work / perThread;
    if (useful < threads) threads = useful < 1.0 ? 1u : static_cast<unsigned>(useful);
    return threads;
}

// Calls work(thread, first, last) for consecutive chunks of [begin, end) on `threads` threads,
// the calling one included (thread 0). A thread that cannot be started leaves its chunks to the
// others; an exception from work stops the taking of chunks and is rethrown here. With progress,
// each finished chunk advances it by its points, and no chunk is taken once a stop is requested.
template <class Work>
void ForEachChunk(std::size_t begin, std::size_t end, std::size_t chunk, unsigned threads, const Work& work,
                  FitProgress* progress = nullptr) {
    std::atomic<std::size_t> next{begin};
    std::atomic<bool> failed{false};
    std::vector<std::exception_ptr> failures(threads);
    const auto run = [&](unsigned thread) {
        try {
            while (!failed.load(std::memory_order_relaxed)) {
                if (progress != nullptr && progress->StopRequested()) return;
                const std::size_t first = next.fetch_add(chunk);
                if (first >= end) return;
                const std::size_t last = std::min(first + chunk, end);
                work(thread, first, last);
                if (progress != nullptr) progress->Advance(last - first);
            }
        } catch (...) {
            failures[thread] = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(run, t);
        } catch (...) {
            break;
        }
    }
    run(0);
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}

}  // namespace vantrel::smoothing_detail

// A sequence of items made on helper threads, up to a few ahead of the one the calling thread
// takes, and taken in order; while the item it waits for is not ready, the calling thread makes
// the next one itself. The reader parses its blocks of lines this way, the results text formats
// its pieces.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {

enum class HelpersStart {
    Now,         // with the pipeline
    AfterFirst,  // once the first item is taken: a sequence of one item never starts a thread
};

// What the items are and how they are made. Maker provides
//   using Item = ...;     what a slot holds (reused for the items after it)
//   using Worker = ...;   what each thread keeps of its own to make items with
//   Worker NewWorker() const;
//   bool Claim(Item& item, int index);           item `index`'s input, in order, under the
//                                                pipeline's lock; false if no item follows it
//   void Make(Item& item, Worker& worker) const; the item's work, beside the other threads
// A sequence has at least one item.
template <class Maker>
class OrderedPipeline {
  public:
    using Item = typename Maker::Item;
    using Worker = typename Maker::Worker;

    // helpers: threads beside the calling one (fewer where a thread cannot be started: the
    // calling thread then makes what they would have); ahead: items in flight per thread.
    OrderedPipeline(Maker& maker, unsigned helpers, int ahead, HelpersStart start)
        : m_maker(maker),
          m_worker(maker.NewWorker()),
          m_slots(static_cast<std::size_t>(helpers + 1) * static_cast<std::size_t>(std::max(ahead, 1))),
          m_helpersWanted(helpers),
          m_start(start) {
        if (m_start == HelpersStart::Now) StartHelpers();
    }

    ~OrderedPipeline() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& helper : m_helpers) helper.join();
    }

    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // Calls take(item) for each item in order, up to the last one (true) or until take returns
    // false (false). What a helper throws is thrown here.
    template <class Take>
    bool Run(const Take& take) {
        for (int index = 0;; ++index) {
            if (index == 1 && m_start == HelpersStart::AfterFirst) StartHelpers();
            Slot& slot = SlotOf(index);
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!slot.ready) {
                if (m_failure) std::rethrow_exception(m_failure);
                if (!WorkOnce(lock, m_worker)) m_changed.wait(lock);
            }
            lock.unlock();
            // Nobody writes a ready slot until it is taken.
            const bool last = slot.last;
            const bool took = take(slot.item);
            lock.lock();
            slot.ready = false;
            m_taken = index + 1;
            lock.unlock();
            m_changed.notify_all();
            if (!took) return false;
            if (last) return true;
        }
    }

  private:
    struct Slot {
        Item item;
        bool ready = false;
        bool last = false;
    };

    Slot& SlotOf(int index) { return m_slots[static_cast<std::size_t>(index) % m_slots.size()]; }

    void StartHelpers() {
        for (unsigned h = 0; h < m_helpersWanted; ++h) {
            try {
                m_helpers.emplace_back([this] { Help(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    // With the lock held: claims the next item and makes it, when its slot is free (the item as
    // many places before it was taken). False when there is nothing to do now.
    bool WorkOnce(std::unique_lock<std::mutex>& lock, Worker& worker) {
        if (m_stop || m_claimedLast || m_failure || m_next >= m_taken + static_cast<int>(m_slots.size()))
            return false;
        const int index = m_next++;
        Slot& slot = SlotOf(index);
        slot.last = !m_maker.Claim(slot.item, index);
        m_claimedLast = slot.last;
        lock.unlock();
        m_maker.Make(slot.item, worker);
        lock.lock();
        slot.ready = true;
        m_changed.notify_all();
        return true;
    }

    void Help() {
        std::unique_lock<std::mutex> lock(m_mutex);
        try {
            Worker worker = m_maker.NewWorker();
            while (!m_stop && !m_claimedLast && !m_failure)
                if (!WorkOnce(lock, worker)) m_changed.wait(lock);
        } catch (...) {
            if (!lock.owns_lock()) lock.lock();
            m_failure = std::current_exception();
            m_changed.notify_all();
        }
    }

    Maker& m_maker;
    Worker m_worker;  // the calling thread's
    std::vector<Slot> m_slots;
    const unsigned m_helpersWanted;
    const HelpersStart m_start;
    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;   // the next item to claim
    int m_taken = 0;  // items taken so far
    bool m_claimedLast = false;
    bool m_stop = false;
    std::exception_ptr m_failure;
};

}  // namespace vantrel

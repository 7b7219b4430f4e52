// Stops a fit part-way from another thread, as a Cancel button or Ctrl+C would.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "core/numeric/FitProgress.h"

namespace vantrel::test {

// Runs fit() on this thread while another asks progress for a stop as soon as some of the work
// is counted done. Returns the share of the work that was done when the stop was asked.
template <class Fit>
double StopPartWay(FitProgress& progress, const Fit& fit) {
    std::atomic<double> seen{0.0};
    std::thread stopper([&] {
        while (progress.Fraction() == 0.0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        seen = progress.Fraction();
        progress.RequestStop();
    });
    fit();
    stopper.join();
    return seen;
}

}  // namespace vantrel::test

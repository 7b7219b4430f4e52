#include "cli/FitInterrupt.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "cli/FitProgram.h"

namespace vantrel::cli {

namespace {

FitProgress g_progress;
std::atomic<int> g_fitsRunning{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<int> g_savesRunning{0};
std::atomic<bool> g_outputSaved{false};

// Only async-signal-safe calls: atomic loads and stores, and _exit.
extern "C" void OnInterrupt(int) {
    if (g_fitsRunning.load() > 0 && !g_progress.StopRequested()) {
        g_progress.RequestStop();
        return;
    }
    // A save under way finishes first, and once an output is saved the program ends as usual:
    // the status then says what was saved.
    if (g_savesRunning.load() > 0 || (g_outputSaved.load() && !g_progress.StopRequested())) {
        g_progress.RequestStop();
        return;
    }
    _exit(kExitInterrupted);
}

}  // namespace

FitProgress& ProgramProgress() { return g_progress; }

void InstallInterruptHandling() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

InterruptibleFit::InterruptibleFit() noexcept { ++g_fitsRunning; }
InterruptibleFit::~InterruptibleFit() { --g_fitsRunning; }

SavingOutput::SavingOutput() noexcept { ++g_savesRunning; }
SavingOutput::~SavingOutput() { --g_savesRunning; }
void SavingOutput::Saved() noexcept { g_outputSaved = true; }

bool FitRunning() noexcept { return g_fitsRunning.load() > 0; }

}  // namespace vantrel::cli

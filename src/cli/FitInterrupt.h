// Ctrl+C and a closed standard output in vantrel-fit.
#pragma once

#include "core/numeric/FitProgress.h"

namespace vantrel::cli {

// The progress of every fit the program runs, and the stop that Ctrl+C asks of them.
FitProgress& ProgramProgress();

// SIGINT while a fit runs asks ProgramProgress() for a stop: the fits end soon, nothing is
// written, and the program ends with status 130. While an output is saved (SavingOutput), the
// save finishes first. At any other time, or a second time, SIGINT ends the program at once, with the same
// status and nothing more written. SIGPIPE is ignored, so a standard output that nobody reads any longer is a
// write error like any other.
void InstallInterruptHandling();

// Brackets one fit: while any is running, SIGINT stops fits rather than the program.
class InterruptibleFit {
  public:
    InterruptibleFit() noexcept;
    ~InterruptibleFit();
    InterruptibleFit(const InterruptibleFit&) = delete;
    InterruptibleFit& operator=(const InterruptibleFit&) = delete;
};

// Brackets the save of an output: SIGINT meanwhile lets it finish (and stops any fit still
// running), so that a file is never left half-written; once it is saved, the status says so.
class SavingOutput {
  public:
    SavingOutput() noexcept;
    ~SavingOutput();
    // The output is saved: from now on a first SIGINT lets the program end as usual.
    void Saved() noexcept;
    SavingOutput(const SavingOutput&) = delete;
    SavingOutput& operator=(const SavingOutput&) = delete;
};

// Whether a fit is running now.
bool FitRunning() noexcept;

}  // namespace vantrel::cli

// What a load or a paste hands back to the dialog: the points, or why there are none, and the
// messages in the order the user sees them.
#pragma once

#include <string>
#include <vector>

namespace vantrel {

// One message box: its text and whether it carries the warning icon (only the reader's
// "Couldn't open file" does).
struct UserMessage {
    std::string text;
    bool warningIcon = false;

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

enum class LoadStatus {
    Loaded,     // x and y hold the new points; the old ones and any fit are gone
    Failed,     // no points any more: the dialog goes to its no-points state
    Unchanged,  // nothing was read (file not opened, clipboard not attached): keep what is loaded
};

struct LoadOutcome {
    LoadStatus status = LoadStatus::Failed;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<UserMessage> messages;  // sort hint first, then the error if one follows
    // The last header line split into column names (empty without a header), and the two
    // columns read as X and Y (0-based).
    std::vector<std::string> columnNames;
    int columns = 0;  // of the table read
    int xColumn = 0;
    int yColumn = 1;
};

// Ends a load or paste in failure: no points, the message after those already given.
inline LoadOutcome FailedLoad(LoadOutcome& outcome, std::string message) {
    outcome.status = LoadStatus::Failed;
    outcome.x.clear();
    outcome.y.clear();
    outcome.messages.push_back({std::move(message), false});
    return std::move(outcome);
}

// Most points a load or paste accepts: in the window, and in the batch program.
inline constexpr int kMaxWindowPoints = 1000000;
inline constexpr int kMaxBatchPoints = 100000000;

}  // namespace vantrel

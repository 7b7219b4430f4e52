// Saving a text file without ever leaving a half-written one in place of a good one.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

struct SaveOutcome {
    bool ok = false;
    std::string message;  // empty on success, else the text to show ("Couldn't write file" ...)
};

// Writes text to path: into a new temporary file in the target's folder (the old file's
// permissions, or those a new file would get), flushed to disk, then renamed over the target
// only when everything is written. A symbolic link is replaced where it points. Where the
// folder is not writable, or the target is not a regular file (a device, a pipe), it writes in
// place. A file we may not write to is not replaced.
// Failures: "Couldn't open file" when the target cannot be created or opened for writing,
// "Couldn't write file" when writing fails; an existing regular file is then left as it was
// (except after an in-place write that failed part way).
SaveOutcome SaveTextFile(const std::string& path, std::string_view text);

}  // namespace vantrel

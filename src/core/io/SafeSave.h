// Saving a file without ever leaving a half-written one in place of a good one, and without
// losing what the old file carried (owner, permissions, ACL, extended attributes, other links).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

struct SaveOutcome {
    bool ok = false;
    std::string message;  // empty on success, else the text to show ("Couldn't write file\n..." ...)
};

// Writes bytes to path, the one way every file of ours is saved (results text, pictures).
//
// A regular file is written into an unnamed temporary file in the target's folder (a named one
// where the file system has no unnamed files), given the old file's owner, group, permission
// bits, ACL and extended attributes, flushed to disk, and only then named and renamed over the
// target; a killed save leaves the old file and nothing else (a named temporary file left by a
// SIGKILL is removed by the next save into that folder). A symbolic link is replaced where it
// points.
//
// The old file itself is written over instead (space reserved first, then written, cut to
// length and flushed; every error still reported) where replacing it would lose something:
// the target has other hard links, its owner, group, ACL or attributes cannot be given to a new
// file, the folder is not writable, or the rename is refused (a sticky folder). Such a write
// takes an exclusive lock on the file (flock), so that saves of ours into it follow one another.
//
// SIGHUP, SIGINT and SIGTERM are held while a temporary file has a name and while a file is
// written over, then raised again: they end the process (or reach its own handler) once the file
// is whole. Only SIGKILL or a power loss during a write over the old file can leave it torn.
//
// A pipe or device is opened without waiting for a reader and written directly. A path naming
// one of the process's own descriptors ("/dev/stdout", "/dev/fd/N", "/proc/self/fd/N") is written
// to that open descriptor as it stands (appending where it appends), never replaced.
//
// Failures: "Couldn't open file" when the target cannot be created or opened for writing (or
// is a folder, or a file we may not write to, or a pipe nothing reads from), "Couldn't write
// file" when writing fails, each followed by the path as given and the system's reason
// ("Couldn't write file\n/home/me/fit.txt: No space left on device"); a regular file is then
// left as it was, except after an in-place write that failed part way.
SaveOutcome SaveBytes(const std::string& path, std::string_view bytes);

// The same save of content made in consecutive pieces: content hands each piece to take in
// order and returns false where take did. The pieces go to the temporary file (or the pipe) as
// they are made, so the whole content is never held in memory; only a write over the old file
// itself gathers them first, to reserve its space. content may be called more than once (a
// rename refused after the temporary file was written falls back to a write over the old file)
// and must make the same bytes each time.
using SavePiece = std::function<bool(std::string_view piece)>;
using SavePieces = std::function<bool(const SavePiece& take)>;
SaveOutcome SavePiecewise(const std::string& path, const SavePieces& content);

// The results text goes through the same save.
inline SaveOutcome SaveTextFile(const std::string& path, std::string_view text) {
    return SaveBytes(path, text);
}

// ---- Test seam -------------------------------------------------------------------------------

// The system calls of a save that a test can make fail.
enum class SaveStep {
    CreateTemporary,  // the unnamed temporary file (EOPNOTSUPP there: the named fallback)
    CreateNamed,      // the named temporary file of the fallback
    KeepOwner,        // owner and group of the old file
    KeepMode,         // permission bits
    KeepAcl,          // reading and setting the ACL
    KeepAttributes,   // reading and setting the extended attributes
    Write,            // each chunk written to the temporary file
    Sync,             // flushing the temporary file
    Link,             // naming the unnamed temporary file
    Rename,           // the rename over the target
    OpenInPlace,      // opening the old file (or a pipe or device) for writing
    Reserve,          // reserving the space of an in-place write
    WriteInPlace,     // each chunk written over the old file
    Truncate,         // cutting the old file to its new length
    SyncInPlace,      // flushing the old file
};

// Called before each of those calls; a non-zero errno makes the call fail as if the system had
// returned it. The programs never set it. Not for use while saves run on other threads.
using SaveFaultHook = std::function<int(SaveStep)>;
void SetSaveFaultHook(SaveFaultHook hook);

}  // namespace vantrel

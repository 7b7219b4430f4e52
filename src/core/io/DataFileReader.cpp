/*
 * Opens a path only when it names a regular file, refusing directories, pipes and devices, then
 * reads points from it. Files, already open streams and text in memory all reach ReadPoints as
 * file text. A file that cannot be opened yields an Unchanged outcome, so the points already
 * loaded and any shown fit stay.
 */
#include "core/io/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/io/FileMessage.h"
#include "core/text/Strings.h"

namespace vantrel {

// Returns an open stream, or null with message set; every refused case closes the descriptor.
std::FILE* OpenRegularFile(const std::string& path, std::string& message) {
    // The open does not block, so that a pipe cannot wait for a writer before it is refused.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        message = FileMessage(strings::kCouldntOpenFile, path, errno);
        return nullptr;
    }
    struct stat info;
    std::FILE* stream = nullptr;
    if (fstat(fd, &info) != 0) {
        message = FileMessage(strings::kCouldntOpenFile, path, errno);
    } else if (S_ISDIR(info.st_mode)) {
        message = FileMessage(strings::kCouldntOpenFile, path, EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        message = FileMessage(strings::kCouldntOpenFile, path, strings::kNotARegularFile);
    } else if ((stream = fdopen(fd, "r")) == nullptr) {
        message = FileMessage(strings::kCouldntOpenFile, path, errno);
    }
    // A successful fdopen owns the descriptor; otherwise it is still open and must be closed here.
    if (stream == nullptr) close(fd);
    return stream;
}

LoadOutcome CouldntOpen(std::string message) {
    LoadOutcome unchanged;
    unchanged.status = LoadStatus::Unchanged;
    unchanged.messages.push_back({std::move(message), true});
    return unchanged;
}

LoadOutcome LoadDataFile(const std::string& path, const ReadRules& rules) {
    std::string message;
    std::FILE* stream = OpenRegularFile(path, message);
    if (stream == nullptr) return CouldntOpen(std::move(message));
    // A copy, so that the caller's rules keep their own sourceName.
    ReadRules named = rules;
    named.sourceName = path;
    LoadOutcome outcome = ReadDataStream(stream, named);
    // The stream is closed whatever the read returned.
    std::fclose(stream);
    return outcome;
}

LoadOutcome ReadDataStream(std::FILE* stream, const ReadRules& rules) {
    StreamLines lines(stream);
    return ReadPoints(lines, TextKind::File, rules);
}

LoadOutcome ReadDataText(std::string_view content, const ReadRules& rules) {
    TextLines lines(content);
    return ReadPoints(lines, TextKind::File, rules);
}

}  // namespace vantrel

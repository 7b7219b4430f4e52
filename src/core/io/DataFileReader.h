// The data-file reader: the point reader (PointReader.h) on a file or a stream, with "%lf"
// numbers in the C locale whatever the process locale is.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/io/LoadOutcome.h"
#include "core/io/PointReader.h"

namespace vantrel {

// Opens path (regular files only) and reads it. A file that cannot be opened, or is not a
// regular file, gives LoadStatus::Unchanged with "Couldn't open file", the path and the reason
// (warning icon).
LoadOutcome LoadDataFile(const std::string& path, const ReadRules& rules = {});

// Reads an open stream (standard input) to its end, or until the read is refused.
LoadOutcome ReadDataStream(std::FILE* stream, const ReadRules& rules = {});

// The same reader on text held in memory.
LoadOutcome ReadDataText(std::string_view content, const ReadRules& rules = {});

// Opens path for reading if it is a regular file (without waiting on a pipe); null otherwise,
// with message set to "Couldn't open file", the path and the reason.
std::FILE* OpenRegularFile(const std::string& path, std::string& message);

// The outcome of a file that could not be opened: nothing changes, the message with the
// warning icon.
LoadOutcome CouldntOpen(std::string message);

}  // namespace vantrel

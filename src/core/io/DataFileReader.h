// The data-file reader: header lines, a first data line of exactly two columns, then a stream
// of X Y numbers, one point counted per line, at most 9999 points.
//
// Numbers are converted exactly as the C library's "%lf" does, always in the C locale
// whatever the process locale is ("1e" reads 1, "0x1p3" reads 8, "nan" and "inf" are values).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/io/LoadOutcome.h"

namespace vantrel {

// Lines are read in pieces of at most this many characters; a longer line counts as several.
inline constexpr int kLinePieceLength = 9999;

// Opens path (regular files only) and reads it. A file that cannot be opened, or is not a
// regular file, gives LoadStatus::Unchanged with "Couldn't open file" (warning icon).
LoadOutcome LoadDataFile(const std::string& path);

// The whole content of a regular file (the paste parser's input in the batch program); false
// when it cannot be opened or is not a regular file.
bool ReadRegularFile(const std::string& path, std::string& content);

// Reads an open stream from its current position to the end; the stream must be seekable
// (it is read twice). Does not close it.
LoadOutcome ReadDataFile(std::FILE* stream);

// The same reader on text held in memory (standard input, fuzzing).
LoadOutcome ReadDataText(std::string_view content);

}  // namespace vantrel

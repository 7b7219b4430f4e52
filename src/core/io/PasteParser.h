// The paste parser: the point reader (PointReader.h) on clipboard text. Numbers are read as a
// file's are (double precision, whole fields), so a paste gives the points a file with the same
// text gives; blank lines are skipped anywhere, and at least two points are needed.
#pragma once

#include <cstdio>
#include <string_view>

#include "core/io/LoadOutcome.h"
#include "core/io/PointReader.h"

namespace vantrel {

// How fetching the clipboard text went (the fetch itself belongs to the window layer).
enum class ClipboardStatus {
    TextOk,              // text fetched, or no text on the clipboard (pass empty text)
    CouldntAttach,       // the clipboard could not be opened: nothing changes
    GetDataFailed,       // text listed but not fetched: message, then parsed as empty text
    UnrecognisedFormat,  // text on an unexpected medium: message, then parsed as empty text
};

// The whole Paste command after the clipboard has been read. The text is taken as a
// zero-terminated text: anything from a NUL byte on is ignored. A UTF-8 byte-order mark at
// its start is skipped.
LoadOutcome ParsePaste(ClipboardStatus status, std::string_view text, const ReadRules& rules = {});

// The same on text read from a stream (the batch program's --paste), as it arrives.
LoadOutcome ParsePasteStream(std::FILE* stream, const ReadRules& rules = {});

}  // namespace vantrel

// The paste parser: clipboard text in, points out. Blank and non-numeric lines before the
// first data line are skipped; from there on the text is a stream of tokens read at single
// precision ("%f"), widened to double.
#pragma once

#include <string_view>

#include "core/io/LoadOutcome.h"

namespace vantrel {

// How fetching the clipboard text went (the fetch itself belongs to the window layer).
enum class ClipboardStatus {
    TextOk,              // text fetched, or no text on the clipboard (pass empty text)
    CouldntAttach,       // the clipboard could not be opened: nothing changes
    GetDataFailed,       // text listed but not fetched: message, then parsed as empty text
    UnrecognisedFormat,  // text on an unexpected medium: message, then parsed as empty text
};

// Number of tokens (runs of 0-9 + - . e E between white space), or -1 as soon as the text
// holds any other character.
int CountNumbers(std::string_view text);

// Converts the token at the front of text with "%f" (single precision, C locale) and removes
// that whole token, leading white space included. False when the text is empty or the front
// does not convert.
bool TakeNumber(std::string_view& text, double& value);

// The whole Paste command after the clipboard has been read. The text is taken as a
// zero-terminated text: anything from a NUL byte on is ignored. A UTF-8 byte-order mark at
// its start is skipped.
LoadOutcome ParsePaste(ClipboardStatus status, std::string_view text);

}  // namespace vantrel

/*
 * Runs the point reader on pasted text, held in memory or read from a stream; a clipboard fetch
 * that failed either leaves everything as it is or is read as empty text.
 */
#include "core/io/PasteParser.h"

#include "core/text/Strings.h"

namespace vantrel {

LoadOutcome ParsePaste(ClipboardStatus status, std::string_view text, const ReadRules& rules) {
    std::vector<UserMessage> clipboardMessages;
    switch (status) {
        case ClipboardStatus::TextOk:
            break;
        case ClipboardStatus::CouldntAttach: {
            LoadOutcome unchanged;
            unchanged.status = LoadStatus::Unchanged;
            unchanged.messages.push_back({strings::kCouldntAttachClipboard, false});
            return unchanged;
        }
        case ClipboardStatus::GetDataFailed:
            clipboardMessages.push_back({strings::kGetDataFailed, false});
            // Empty text makes the reader refuse with its no-pasted-text message, which then
            // follows this one.
            text = {};
            break;
        case ClipboardStatus::UnrecognisedFormat:
            clipboardMessages.push_back({strings::kUnrecognisedFormat, false});
            text = {};
            break;
    }
    TextLines lines(text);
    LoadOutcome outcome = ReadPoints(lines, TextKind::Paste, rules);
    // The clipboard message goes first, ahead of the sort hint and any error the reader gave.
    outcome.messages.insert(outcome.messages.begin(), clipboardMessages.begin(), clipboardMessages.end());
    return outcome;
}

LoadOutcome ParsePasteStream(std::FILE* stream, const ReadRules& rules) {
    StreamLines lines(stream);
    return ReadPoints(lines, TextKind::Paste, rules);
}

}  // namespace vantrel

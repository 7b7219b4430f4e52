#include "core/io/PasteParser.h"

#include <cstdio>
#include <string>

#include "core/text/CLocale.h"
#include "core/text/CharClass.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel {

int CountNumbers(std::string_view text) {
    int count = 0;
    bool inToken = false;
    for (char c : text) {
        if (IsWhiteSpace(c)) {
            if (inToken) ++count;
            inToken = false;
        } else if (!IsNumberChar(c)) {
            return -1;
        } else {
            inToken = true;
        }
    }
    return inToken ? count + 1 : count;
}

bool TakeNumber(std::string_view& text, double& value) {
    if (text.empty()) return false;
    std::size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start])) ++start;
    text.remove_prefix(start);

    // "%f" stops at the first white space, so the token is all it can see.
    std::size_t tokenEnd = 0;
    while (tokenEnd < text.size() && !IsWhiteSpace(text[tokenEnd])) ++tokenEnd;
    const std::string token(text.substr(0, tokenEnd));
    float single = 0.0f;
    int converted;
    {
        CLocaleScope cLocale;
        converted = std::sscanf(token.c_str(), "%f", &single);
    }
    if (converted != 1) return false;
    value = static_cast<double>(single);

    // Only space, tab, carriage return and line feed end the token here; a vertical tab or a
    // form feed stays inside it.
    const std::size_t end = text.find_first_of(" \t\r\n");
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return true;
}

namespace {

// Drops blank lines and lines with other characters from the front; true when the front line
// is a first data line of two numbers.
bool FindFirstDataLine(std::string_view& text) {
    while (true) {
        const std::size_t lineFeed = text.find('\n');
        const int count = CountNumbers(text.substr(0, lineFeed));
        if (count == 2) return true;
        if (count != 0 && count != -1) return false;
        text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
        if (text.empty()) return false;
    }
}

}  // namespace

LoadOutcome ParsePaste(ClipboardStatus status, std::string_view text) {
    LoadOutcome outcome;
    switch (status) {
        case ClipboardStatus::TextOk:
            break;
        case ClipboardStatus::CouldntAttach:
            outcome.status = LoadStatus::Unchanged;
            outcome.messages.push_back({strings::kCouldntAttachClipboard, false});
            return outcome;
        case ClipboardStatus::GetDataFailed:
            outcome.messages.push_back({strings::kGetDataFailed, false});
            text = {};
            break;
        case ClipboardStatus::UnrecognisedFormat:
            outcome.messages.push_back({strings::kUnrecognisedFormat, false});
            text = {};
            break;
    }
    text = text.substr(0, text.find('\0'));
    if (text.substr(0, kUtf8BomLength) == kUtf8Bom) text.remove_prefix(kUtf8BomLength);

    if (text.empty() || !FindFirstDataLine(text)) return FailedLoad(outcome, strings::kNeedTwoDimensions);

    const int tokens = CountNumbers(text);
    if (tokens == -1) return FailedLoad(outcome, strings::kNonNumericBody);
    if (tokens < 4) return FailedLoad(outcome, strings::kLessThanFour);
    if (tokens % 2 != 0) return FailedLoad(outcome, FormatMessage(strings::kMissingItems, 2, tokens));
    const int count = tokens / 2;
    if (count > kMaxPoints) return FailedLoad(outcome, strings::kTooManyPoints);

    outcome.x.resize(count);
    outcome.y.resize(count);
    bool hintShown = false;
    for (int i = 0; i < count; ++i) {
        if (!TakeNumber(text, outcome.x[i])) return FailedLoad(outcome, strings::kShouldNotHappen);
        if (i > 0 && outcome.x[i - 1] > outcome.x[i] && !hintShown) {
            outcome.messages.push_back({strings::kSortHint, false});
            hintShown = true;
        }
        if (!TakeNumber(text, outcome.y[i])) return FailedLoad(outcome, strings::kShouldNotHappen);
    }
    outcome.status = LoadStatus::Loaded;
    return outcome;
}

}  // namespace vantrel

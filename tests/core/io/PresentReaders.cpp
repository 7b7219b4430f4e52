#include "core/io/PresentReaders.h"

#include <cstring>
#include <string>

#include "core/text/CLocale.h"
#include "core/text/CharClass.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel::present {

namespace {
const std::string kTooManyPresent = FormatMessage(strings::kTooManyPoints, kMaxPoints);
}  // namespace

namespace {

// Reads one piece of a line as fgets does with a buffer of kLinePieceLength + 1 bytes: up to
// and including the line feed, or kLinePieceLength characters. False at the end of the file
// when nothing was read.
bool ReadLinePiece(std::FILE* stream, std::string& piece) {
    piece.clear();
    while (static_cast<int>(piece.size()) < kLinePieceLength) {
        const int c = std::getc(stream);
        if (c == EOF) break;
        piece += static_cast<char>(c);
        if (c == '\n') break;
    }
    return !piece.empty();
}

// The piece as the C string fgets leaves: a NUL byte ends it.
std::string_view AsCString(const std::string& piece) { return std::string_view(piece.c_str()); }

bool IsHeaderLine(std::string_view line) {
    for (char c : line) {
        if (!IsWhiteSpace(c) && !IsNumberChar(c)) return true;
    }
    return false;
}

int CountColumns(std::string_view line) {
    int columns = 0;
    bool inColumn = false;
    for (char c : line) {
        if (IsWhiteSpace(c)) {
            if (inColumn) ++columns;
            inColumn = false;
        } else {
            inColumn = true;
        }
    }
    return inColumn ? columns + 1 : columns;
}

// Moves past a UTF-8 byte-order mark at the current position, if there is one.
void SkipByteOrderMark(std::FILE* stream) {
    std::fpos_t start;
    if (std::fgetpos(stream, &start) != 0) return;
    for (int i = 0; i < kUtf8BomLength; ++i) {
        if (std::getc(stream) != static_cast<unsigned char>(kUtf8Bom[i])) {
            std::clearerr(stream);
            std::fsetpos(stream, &start);
            return;
        }
    }
}

}  // namespace

LoadOutcome ReadDataFile(std::FILE* stream) {
    LoadOutcome outcome;
    SkipByteOrderMark(stream);
    std::fpos_t dataStart;
    if (std::fgetpos(stream, &dataStart) != 0) return FailedLoad(outcome, strings::kReadError);

    // Header lines, then the first data line (the end of the file reads as an empty line).
    std::string piece;
    long headerLines = 0;
    while (ReadLinePiece(stream, piece) && IsHeaderLine(AsCString(piece))) ++headerLines;
    if (CountColumns(AsCString(piece)) != 2) return FailedLoad(outcome, strings::kNeedTwoDimensions);

    // Every line from the first data line on is a point. Counting stops where the count is
    // refused anyway, so an endless stream cannot hold the reader.
    int count = 1;
    while (count <= kMaxPoints && ReadLinePiece(stream, piece)) ++count;
    if (count > kMaxPoints) return FailedLoad(outcome, kTooManyPresent);

    std::clearerr(stream);
    if (std::fsetpos(stream, &dataStart) != 0) return FailedLoad(outcome, strings::kReadError);
    for (long i = 0; i < headerLines; ++i) ReadLinePiece(stream, piece);

    outcome.x.resize(count);
    outcome.y.resize(count);
    bool hintShown = false;
    CLocaleScope cLocale;
    for (int i = 0; i < count; ++i) {
        if (std::fscanf(stream, "%lf", &outcome.x[i]) != 1) return FailedLoad(outcome, strings::kReadError);
        if (i > 0 && outcome.x[i - 1] > outcome.x[i] && !hintShown) {
            outcome.messages.push_back({strings::kSortHint, false});
            hintShown = true;
        }
        if (std::fscanf(stream, "%lf", &outcome.y[i]) != 1) return FailedLoad(outcome, strings::kReadError);
    }
    outcome.status = LoadStatus::Loaded;
    return outcome;
}

LoadOutcome ReadDataText(std::string_view content) {
    // fmemopen refuses a zero-length buffer on some C libraries; an empty text reads as one
    // empty line either way.
    static char empty[1] = {'\0'};
    std::FILE* stream = content.empty() ? fmemopen(empty, 0, "r")
                                        : fmemopen(const_cast<char*>(content.data()), content.size(), "r");
    if (stream == nullptr) {
        LoadOutcome outcome;
        return FailedLoad(outcome, content.empty() ? strings::kNeedTwoDimensions : strings::kReadError);
    }
    LoadOutcome outcome = ReadDataFile(stream);
    std::fclose(stream);
    return outcome;
}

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
    if (count > kMaxPoints) return FailedLoad(outcome, kTooManyPresent);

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

}  // namespace vantrel::present

#include "core/io/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/text/CLocale.h"
#include "core/text/CharClass.h"
#include "core/text/Strings.h"

namespace vantrel {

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
    if (count > kMaxPoints) return FailedLoad(outcome, strings::kTooManyPoints);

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

namespace {

// Opens path for reading only if it is a regular file. The open does not block, so that a
// pipe cannot wait for a writer before it is refused.
std::FILE* OpenRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info;
    std::FILE* stream = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) stream = fdopen(fd, "r");
    if (stream == nullptr) close(fd);
    return stream;
}

}  // namespace

LoadOutcome LoadDataFile(const std::string& path) {
    std::FILE* stream = OpenRegularFile(path);
    if (stream == nullptr) {
        LoadOutcome unchanged;
        unchanged.status = LoadStatus::Unchanged;
        unchanged.messages.push_back({strings::kCouldntOpenFile, true});
        return unchanged;
    }
    LoadOutcome outcome = ReadDataFile(stream);
    std::fclose(stream);
    return outcome;
}

bool ReadRegularFile(const std::string& path, std::string& content) {
    std::FILE* stream = OpenRegularFile(path);
    if (stream == nullptr) return false;
    content.clear();
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, got);
    const bool ok = !std::ferror(stream);
    std::fclose(stream);
    return ok;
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

}  // namespace vantrel

#include "core/io/LineSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantrel {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

// A carriage return that no line feed follows ends a line as one does (old Mac files, some
// instruments): it becomes a line feed. One at the very end of [begin, end) is left as it is: the
// text after it decides, and at the end of the input it is white space at the end of the last line.
void EndLoneCarriageReturns(char* begin, char* end) {
    for (char* cr = begin; cr < end; ++cr) {
        cr = static_cast<char*>(std::memchr(cr, '\r', static_cast<std::size_t>(end - cr)));
        if (cr == nullptr) return;
        if (cr + 1 < end && cr[1] != '\n') *cr = '\n';
    }
}

}  // namespace

LineSource::Result TextLines::Next(std::string_view& line) {
    if (m_text.empty()) return Result::End;
    // A line feed ends a line, and so does a carriage return on its own; the carriage return of
    // CR LF stays in the line, as white space.
    std::size_t lineEnd = m_text.find_first_of("\r\n");
    if (lineEnd != std::string_view::npos && m_text[lineEnd] == '\r' && lineEnd + 1 < m_text.size() &&
        m_text[lineEnd + 1] == '\n')
        ++lineEnd;
    const std::size_t length = lineEnd == std::string_view::npos ? m_text.size() : lineEnd;
    if (length > static_cast<std::size_t>(kMaxLineLength)) return Result::TooLong;
    line = m_text.substr(0, length);
    m_text.remove_prefix(lineEnd == std::string_view::npos ? m_text.size() : lineEnd + 1);
    return Result::Line;
}

LineSource::Result TextLines::NextLines(std::string& lines, std::size_t size) {
    if (m_text.empty()) return Result::End;
    std::size_t take = m_text.size();
    if (take > size) {
        std::size_t lineFeed = m_text.rfind('\n', size - 1);
        if (lineFeed == std::string_view::npos) lineFeed = m_text.find('\n', size);
        if (lineFeed != std::string_view::npos) take = lineFeed + 1;
    }
    lines.assign(m_text.substr(0, take));
    m_text.remove_prefix(take);
    EndLoneCarriageReturns(lines.data(), lines.data() + lines.size());
    return Result::Line;
}

bool StreamLines::ReadMore() {
    // Keep only the unread text, at the front, and make room for one more block.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_scanned -= m_begin;
        m_begin = 0;
    }
    if (m_buffer.size() < m_end + kBlockSize) m_buffer.resize(m_end + kBlockSize);
    const std::size_t got = std::fread(m_buffer.data() + m_end, 1, kBlockSize, m_stream);
    if (got < kBlockSize) {
        m_atEnd = true;
        if (std::ferror(m_stream)) m_error = errno;
    }
    // A carriage return that ended the text before waited for this block's first byte.
    const std::size_t from = m_end > m_begin && m_buffer[m_end - 1] == '\r' ? m_end - 1 : m_end;
    m_end += got;
    EndLoneCarriageReturns(m_buffer.data() + from, m_buffer.data() + m_end);
    m_scanned = std::min(m_scanned, from);
    return got > 0;
}

LineSource::Result StreamLines::Next(std::string_view& line) {
    while (true) {
        const char* start = m_buffer.data() + m_begin;
        const void* lineFeed = std::memchr(m_buffer.data() + m_scanned, '\n', m_end - m_scanned);
        if (lineFeed != nullptr) {
            const std::size_t length = static_cast<const char*>(lineFeed) - start;
            if (length > static_cast<std::size_t>(kMaxLineLength)) return Result::TooLong;
            line = std::string_view(start, length);
            m_begin += length + 1;
            m_scanned = m_begin;
            return Result::Line;
        }
        m_scanned = m_end;
        if (m_end - m_begin > static_cast<std::size_t>(kMaxLineLength)) return Result::TooLong;
        if (m_atEnd || !ReadMore()) {
            if (std::ferror(m_stream)) return Result::Error;
            if (m_begin == m_end) return Result::End;
            // A last line without a line feed.
            line = std::string_view(m_buffer.data() + m_begin, m_end - m_begin);
            m_begin = m_scanned = m_end;
            return Result::Line;
        }
    }
}

LineSource::Result StreamLines::NextLines(std::string& lines, std::size_t size) {
    while (true) {
        const std::size_t unread = m_end - m_begin;
        if (unread >= size || m_atEnd) {
            const char* start = m_buffer.data() + m_begin;
            if (const void* lineFeed = unread > 0 ? memrchr(start, '\n', unread) : nullptr) {
                // The buffer itself goes to the caller, and the caller's old string takes the
                // start of the next line: no copy of the lines.
                const std::size_t end = static_cast<const char*>(lineFeed) - m_buffer.data() + 1;
                const std::size_t tail = m_end - end;
                lines.swap(m_buffer);
                m_buffer.reserve(size + 2 * kBlockSize);  // once per string: none is regrown later
                if (m_buffer.size() < tail + kBlockSize) m_buffer.resize(tail + kBlockSize);
                std::memcpy(m_buffer.data(), lines.data() + end, tail);
                lines.resize(end);
                if (m_begin > 0) lines.erase(0, m_begin);
                m_begin = m_scanned = 0;
                m_end = tail;
                return Result::Line;
            }
            if (m_atEnd) {
                if (std::ferror(m_stream)) return Result::Error;
                if (unread == 0) return Result::End;
                // A last line without a line feed.
                lines.assign(start, unread);
                m_begin = m_scanned = m_end;
                return Result::Line;
            }
            if (unread > static_cast<std::size_t>(kMaxLineLength)) return Result::TooLong;
        }
        ReadMore();  // more text, or the end of the stream
    }
}

std::size_t StreamLines::RemainingHint() const {
    struct stat info;
    const int fd = fileno(m_stream);
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    const long at = std::ftell(m_stream);
    if (at < 0 || at > info.st_size) return 0;
    return static_cast<std::size_t>(info.st_size - at) + (m_end - m_begin);
}

}  // namespace vantrel

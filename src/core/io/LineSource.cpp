#include "core/io/LineSource.h"

#include <cstring>

namespace vantrel {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}  // namespace

LineSource::Result TextLines::Next(std::string_view& line) {
    if (m_text.empty()) return Result::End;
    const std::size_t lineFeed = m_text.find('\n');
    const std::size_t length = lineFeed == std::string_view::npos ? m_text.size() : lineFeed;
    if (length > static_cast<std::size_t>(kMaxLineLength)) return Result::TooLong;
    line = m_text.substr(0, length);
    m_text.remove_prefix(lineFeed == std::string_view::npos ? m_text.size() : lineFeed + 1);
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
    m_end += got;
    if (got < kBlockSize) m_atEnd = true;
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

}  // namespace vantrel

// Lines of text one at a time, from memory or from a stream, never holding more than one line
// (and one read-ahead block): what the point reader reads through.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vantrel {

// The longest line any table we read can need; a longer line ends the read at once, so an
// endless line (a stream of zero bytes, say) costs no more memory than this.
inline constexpr int kMaxLineLength = 1 << 20;

class LineSource {
  public:
    enum class Result { Line, End, TooLong, Error };
    virtual ~LineSource() = default;
    // The next line without its line feed (a carriage return before it stays: it is white
    // space to the reader). A carriage return that no line feed follows ends a line too. The
    // view lasts until the next call.
    virtual Result Next(std::string_view& line) = 0;
    // The next whole lines, about `size` bytes of them (more when one line is longer), into
    // lines with their line feeds (the last line of the input may have none); Line while there
    // is text. TooLong and Error come only once the lines before them were handed out; a line
    // longer than kMaxLineLength inside the lines is the caller's to find.
    virtual Result NextLines(std::string& lines, std::size_t size) = 0;
    // How many bytes of text are still to come, when that is known beforehand; else 0.
    virtual std::size_t RemainingHint() const = 0;
    // After Error: the system's error number of the read that failed.
    virtual int ReadError() const { return 0; }
};

// Lines of a text in memory.
class TextLines : public LineSource {
  public:
    explicit TextLines(std::string_view text) : m_text(text) {}
    Result Next(std::string_view& line) override;
    Result NextLines(std::string& lines, std::size_t size) override;
    std::size_t RemainingHint() const override { return m_text.size(); }

  private:
    std::string_view m_text;
};

// Lines of an open stream, read in blocks; the stream stays open.
class StreamLines : public LineSource {
  public:
    explicit StreamLines(std::FILE* stream) : m_stream(stream) {}
    Result Next(std::string_view& line) override;
    Result NextLines(std::string& lines, std::size_t size) override;
    std::size_t RemainingHint() const override;
    int ReadError() const override { return m_error; }

  private:
    bool ReadMore();

    std::FILE* m_stream;
    std::string m_buffer;
    std::size_t m_begin = 0;    // start of the unread text in m_buffer
    std::size_t m_end = 0;      // end of the text read so far
    std::size_t m_scanned = 0;  // m_buffer[m_begin, m_scanned) holds no line feed
    bool m_atEnd = false;
    int m_error = 0;
};

}  // namespace vantrel

#include "core/io/PointReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "core/io/FileMessage.h"
#include "core/io/NumberField.h"
#include "core/io/OrderedPipeline.h"
#include "core/io/TableFields.h"
#include "core/numeric/LargeArray.h"
#include "core/text/CharClass.h"
#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

namespace vantrel {

std::string ColumnLabel(const TableShape& shape, int column) {
    if (column >= 0 && column < static_cast<int>(shape.names.size()) && !shape.names[column].empty())
        return shape.names[column];
    return FormatMessage(strings::kColumnNumber, column + 1);
}

ColumnChooser ColumnsByNumberOrName(std::string x, std::string y, const char* frame) {
    return [x = std::move(x), y = std::move(y), frame](const TableShape& shape) {
        ColumnAnswer answer;
        int chosen[2] = {0, 1};
        const std::string* parts[2] = {&x, &y};
        for (int i = 0; i < 2; ++i) {
            const std::string& part = *parts[i];
            if (int number = 0; ParseInteger(part, number)) {
                if (number < 1 || number > shape.columns) {
                    answer.refusal = FormatMessage(
                        frame, FormatMessage(strings::kNoColumnNumber, part.c_str(), shape.columns).c_str());
                    return answer;
                }
                chosen[i] = number - 1;
            } else {
                const auto named = std::find(shape.names.begin(), shape.names.end(), part);
                if (named == shape.names.end() || named - shape.names.begin() >= shape.columns) {
                    answer.refusal =
                        FormatMessage(frame, FormatMessage(strings::kNoColumnNamed, part.c_str()).c_str());
                    return answer;
                }
                chosen[i] = static_cast<int>(named - shape.names.begin());
            }
        }
        answer.choice = ColumnChoice{chosen[0], chosen[1]};
        return answer;
    };
}

ColumnChoice DefaultColumns(const TableShape& shape) {
    // A first column without a name holds row names (as R's write.csv writes them).
    if (shape.columns >= 3 && !shape.names.empty() && shape.names[0].empty()) return ColumnChoice{1, 2};
    return ColumnChoice{};
}

namespace {

// How the fields of a line become numbers: what each thread that reads lines keeps of its own.
class LineParser {
  public:
    explicit LineParser(TextKind kind) : m_kind(kind) {}

    Separator separator = Separator::WhiteSpace;
    int columns = 0;
    ColumnChoice choice;
    std::vector<Field> fields;

    // The field's text with a decimal comma made a point where the separator allows one.
    std::string_view NumberText(const Field& field) {
        if (!ReadsDecimalComma(separator, field) || field.text.find(',') == std::string_view::npos)
            return field.text;
        m_commaField.assign(field.text);
        for (char& c : m_commaField) {
            if (c == ',') c = '.';
        }
        return m_commaField;
    }

    // A field that makes its line a data line: only number characters, or a number-like word
    // that converts whole ("nan", "inf", "0x1p3").
    bool IsNumberLike(const Field& field) {
        if (field.malformed || field.text.empty()) return false;
        const std::string_view text = NumberText(field);
        double value;
        return HasOnlyNumberChars(text) || ConvertWholeField(text, value, m_scratch);
    }

    // The field's number; false when it is no number.
    bool Convert(const Field& field, double& value) {
        const std::string_view text = field.malformed ? std::string_view() : NumberText(field);
        return ConvertWholeField(text, value, m_scratch);
    }

    // The point of a data line that the read takes as it stands: the right number of fields,
    // X and Y finite numbers. False for any line that needs the reader's closer look (blank, too
    // long, ragged, not a number, not finite, holding a zero byte in pasted text).
    bool PlainPoint(std::string_view line, double& x, double& y) {
        // Pasted text ends at a zero byte, even in a column that is neither X nor Y.
        if (m_kind == TextKind::Paste && std::memchr(line.data(), '\0', line.size()) != nullptr) return false;
        if (QuickPoint(line, x, y)) return true;
        if (line.size() > static_cast<std::size_t>(kMaxLineLength) || IsBlankLine(line)) return false;
        SplitFields(line, separator, fields);
        return static_cast<int>(fields.size()) == columns && Convert(fields[choice.x], x) &&
               Convert(fields[choice.y], y) && std::isfinite(x) && std::isfinite(y);
    }

  private:
    // A line split on white space or on commas, no field opening a quote, X and Y plain
    // decimals: the same fields and values as the general way, without making the list of
    // fields. False for any other line, which then goes the general way.
    bool QuickPoint(std::string_view line, double& x, double& y) const {
        if (line.size() > static_cast<std::size_t>(kMaxLineLength)) return false;
        if (separator == Separator::Comma) return QuickCommaPoint(line, x, y);
        if (separator != Separator::WhiteSpace && separator != Separator::Tab) return false;
        int column = 0;
        std::size_t i = 0;
        while (true) {
            while (i < line.size() && IsWhiteSpace(line[i])) ++i;
            if (i == line.size()) break;
            if (line[i] == '"' || column == columns) return false;
            const std::size_t start = i;
            while (i < line.size() && !IsWhiteSpace(line[i])) ++i;
            if (!TakeQuickField(column, line.substr(start, i - start), x, y)) return false;
            ++column;
        }
        return column == columns;
    }

    // Each field runs to the next comma or the line's end, white space around it left out (an
    // empty field at X or Y is no plain decimal).
    bool QuickCommaPoint(std::string_view line, double& x, double& y) const {
        int column = 0;
        std::size_t i = 0;
        while (true) {
            while (i < line.size() && IsWhiteSpace(line[i])) ++i;
            if ((i < line.size() && line[i] == '"') || column == columns) return false;
            const std::size_t start = i;
            const void* comma = std::memchr(line.data() + i, ',', line.size() - i);
            i = comma != nullptr ? static_cast<std::size_t>(static_cast<const char*>(comma) - line.data())
                                 : line.size();
            std::size_t end = i;
            while (end > start && IsWhiteSpace(line[end - 1])) --end;
            if (!TakeQuickField(column, line.substr(start, end - start), x, y)) return false;
            ++column;
            if (i == line.size()) break;
            ++i;  // past the comma: a field follows, empty if the line ends here
        }
        return column == columns;
    }

    // Field `column` of a quick line: X or Y where it is one of them, false where that is no
    // finite plain decimal.
    bool TakeQuickField(int column, std::string_view text, double& x, double& y) const {
        if (column != choice.x && column != choice.y) return true;
        double value;
        if (!ConvertPlainDecimal(text, value) || !std::isfinite(value)) return false;
        if (column == choice.x) x = value;
        if (column == choice.y) y = value;
        return true;
    }

    TextKind m_kind;
    NumberScratch m_scratch;
    std::string m_commaField;
};

// A block of whole data lines, and the points of the plain lines at its start.
struct Batch {
    LineSource::Result result = LineSource::Result::End;  // Line: text holds lines
    std::string text;
    std::vector<double> x, y;
    std::size_t plainEnd = 0;  // where the first line that is not plain starts

    void Parse(LineParser& parser) {
        x.clear();
        y.clear();
        std::size_t at = 0;
        while (at < text.size()) {
            const char* start = text.data() + at;
            const void* lineFeed = std::memchr(start, '\n', text.size() - at);
            const std::size_t length =
                lineFeed != nullptr ? static_cast<const char*>(lineFeed) - start : text.size() - at;
            double px, py;
            if (!parser.PlainPoint(std::string_view(start, length), px, py)) break;
            x.push_back(px);
            y.push_back(py);
            at += lineFeed != nullptr ? length + 1 : length;
        }
        plainEnd = at;
    }
};

// Small enough that the few blocks in flight stay in the cache and cost few fresh pages.
constexpr std::size_t kBatchBytes = 1 << 18;
constexpr int kBatchesAheadPerThread = 2;
constexpr unsigned kMostHelpers = 7;

// The batches of a source: read in order, parsed on every thread with a parser of its own.
struct BatchMaker {
    using Item = Batch;
    using Worker = LineParser;

    LineSource& source;
    const LineParser prototype;  // a copy of its own: the caller's parser goes on changing

    LineParser NewWorker() const { return prototype; }
    bool Claim(Batch& batch, int) {
        batch.result = source.NextLines(batch.text, kBatchBytes);
        return batch.result == LineSource::Result::Line;
    }
    void Make(Batch& batch, LineParser& parser) const {
        if (batch.result == LineSource::Result::Line) batch.Parse(parser);
    }
};

class PointReader {
  public:
    PointReader(LineSource& lines, TextKind kind, const ReadRules& rules)
        : m_lines(lines), m_kind(kind), m_rules(rules), m_parser(kind) {}

    LoadOutcome Read() {
        try {
            if (FindFirstDataLine() && ChooseColumns() && ReadDataLines()) {
                TrimPoints();
                m_outcome.status = LoadStatus::Loaded;
            }
        } catch (const std::bad_alloc&) {
            Fail(strings::kNoMemoryForPoints);
        }
        return std::move(m_outcome);
    }

  private:
    // The next line of source into m_line; false at the end of it (m_atEnd set when source is
    // the input itself), or after failing on a line too long or a read error.
    bool NextLine(LineSource& source) {
        if (m_nulSeen) {
            m_atEnd = true;
            return false;
        }
        switch (source.Next(m_line)) {
            case LineSource::Result::Line:
                ++m_lineNumber;
                if (m_kind == TextKind::Paste) {
                    // Pasted text is a C string: it ends at a zero byte.
                    const std::size_t nul = m_line.find('\0');
                    if (nul != std::string_view::npos) {
                        m_line = m_line.substr(0, nul);
                        m_nulSeen = true;
                    }
                }
                if (m_lineNumber == 1 && m_line.substr(0, kUtf8BomLength) == kUtf8Bom)
                    m_line.remove_prefix(kUtf8BomLength);
                return true;
            case LineSource::Result::End:
                if (&source == &m_lines) m_atEnd = true;
                return false;
            case LineSource::Result::TooLong:
                return FailTooLong();
            case LineSource::Result::Error:
                return FailReading();
        }
        return false;
    }

    bool Fail(std::string message) {
        m_outcome = FailedLoad(m_outcome, std::move(message));
        m_failed = true;
        return false;
    }

    // A read that failed is the system's doing, not the data's: the source and the reason.
    bool FailReading() {
        const std::string& name =
            m_rules.sourceName.empty() ? std::string(strings::kStandardInputName) : m_rules.sourceName;
        return Fail(FileMessage(strings::kCouldntReadFile, name, m_lines.ReadError()));
    }

    bool FailTooMany() { return Fail(FormatMessage(strings::kTooManyPoints, m_rules.maxPoints)); }
    bool FailTooLong() {
        return Fail(FormatMessage(strings::kLineTooLong, m_lineNumber + 1, kMaxLineLength));
    }

    // Header lines (remembered for the column names) up to the first data line, left split in
    // m_parser.fields. Blank lines are skipped, among the header lines as anywhere else.
    bool FindFirstDataLine() {
        std::string header;
        int headerLines = 0;
        bool anyText = false;
        while (NextLine(m_lines)) {
            if (IsBlankLine(m_line)) {
                // Skipped, but counted as the header lines are: endless blank lines end too.
                if (++headerLines > m_rules.maxPoints) return FailTooMany();
                continue;
            }
            anyText = true;
            m_parser.separator = DetectSeparator(m_line);
            SplitFields(m_line, m_parser.separator, m_parser.fields);
            bool data = false;
            for (const Field& field : m_parser.fields) {
                if (field.text.empty() && !field.malformed) continue;
                data = m_parser.IsNumberLike(field);
                if (!data) break;
            }
            if (data) {
                m_shape.names = ColumnNames(header, m_parser.separator);
                m_shape.columns = static_cast<int>(m_parser.fields.size());
                if (m_shape.columns < 2)
                    return FailNeedTwo(FormatMessage(strings::kFoundOneColumn, m_lineNumber));
                return true;
            }
            // Headers are for people: a text with more of them than points is refused like one with
            // too many points, so that an endless one cannot hold the reader.
            if (++headerLines > m_rules.maxPoints) return FailTooMany();
            header.assign(m_line);
        }
        if (!m_atEnd) return false;
        if (!anyText && m_kind == TextKind::Paste) return FailNeedTwo(strings::kFoundNoPastedText);
        if (!anyText) return FailNeedTwo(FormatMessage(strings::kFoundNoText, SourceName().c_str()));
        return FailNeedTwo(FormatMessage(strings::kFoundNoDataLine, SourceName().c_str()));
    }

    // What the messages call the text read: the file, standard input, or the pasted text.
    std::string SourceName() const {
        if (!m_rules.sourceName.empty()) return m_rules.sourceName;
        return m_kind == TextKind::Paste ? strings::kPastedTextName : strings::kStandardInputName;
    }

    // The refusal of a text without two columns of numbers, and below it what was found.
    bool FailNeedTwo(const std::string& found) {
        return Fail(std::string(strings::kNeedTwoDimensions) + "\n" + found);
    }

    // A refusal of one line of a named file names the file and the line below it.
    bool FailOnLine(std::string message, int line) {
        if (!m_rules.sourceName.empty())
            message += "\n" + FormatMessage(strings::kFileAndLine, m_rules.sourceName.c_str(), line);
        return Fail(std::move(message));
    }

    bool ChooseColumns() {
        ColumnAnswer answer;
        if (m_rules.chooseColumns) {
            answer = m_rules.chooseColumns(m_shape);
        } else {
            answer.choice = DefaultColumns(m_shape);
        }
        if (!answer.choice) {
            if (!answer.refusal.empty()) return Fail(answer.refusal);
            m_outcome.status = LoadStatus::Unchanged;  // cancelled: nothing changes
            return false;
        }
        const ColumnChoice choice = *answer.choice;
        const auto inTable = [this](int column) { return column >= 0 && column < m_shape.columns; };
        if (!inTable(choice.x) || !inTable(choice.y)) return Fail(strings::kNeedTwoDimensions);
        m_parser.columns = m_shape.columns;
        m_parser.choice = choice;
        m_outcome.columnNames = m_shape.names;
        m_outcome.columns = m_shape.columns;
        m_outcome.xColumn = choice.x;
        m_outcome.yColumn = choice.y;
        return true;
    }

    bool Convert(const Field& field, int column, double& value) {
        if (!m_parser.Convert(field, value))
            return FailOnLine(FormatMessage(strings::kLineColumnNotNumber, m_lineNumber, column + 1),
                              m_lineNumber);
        if (!std::isfinite(value))
            return FailOnLine(FormatMessage(strings::kLineNotFinite, m_lineNumber), m_lineNumber);
        return true;
    }

    bool RefuseRaggedLine(int line, int numbers) {
        const int needed = m_shape.columns;
        return FailOnLine(numbers == 1 ? FormatMessage(strings::kLineHoldsOneNumber, line, needed)
                                       : FormatMessage(strings::kLineHoldsNumbers, line, numbers, needed),
                          line);
    }

    void AddPoint(double x, double y) {
        m_outcome.x.push_back(x);
        m_outcome.y.push_back(y);
    }

    // Room for the points of the text still to come, judged from the bytes per point of the first
    // batch; a wrong guess costs one regrowth or one trim.
    void ReserveAfter(const Batch& batch) {
        if (m_textAfterFirstLine == 0 || batch.x.empty()) return;
        const double bytesPerPoint =
            static_cast<double>(batch.plainEnd) / static_cast<double>(batch.x.size());
        const double expected =
            static_cast<double>(m_textAfterFirstLine) / bytesPerPoint * kReserveMargin + 1.0;
        const double most = static_cast<double>(m_rules.maxPoints);
        const std::size_t points = static_cast<std::size_t>(std::min(expected, most));
        ReserveLarge(m_outcome.x, points);
        ReserveLarge(m_outcome.y, points);
    }

    // The arrays given back are no larger than the points need, or than a small margin over.
    void TrimPoints() {
        if (m_outcome.x.capacity() - m_outcome.x.size() > m_outcome.x.size() / kTrimShare) {
            m_outcome.x.shrink_to_fit();
            m_outcome.y.shrink_to_fit();
        }
    }

    static constexpr double kReserveMargin = 1.03;
    static constexpr std::size_t kTrimShare = 16;

    // The hint that X goes down somewhere, once, at the first point below the one before it.
    void NoteOrder(double previous, double x) {
        if (!m_hintShown && previous > x) {
            m_outcome.messages.push_back({strings::kSortHint, false});
            m_hintShown = true;
        }
    }

    // The line in m_parser.fields as one point.
    bool TakePoint() {
        const std::vector<Field>& fields = m_parser.fields;
        if (static_cast<int>(fields.size()) != m_shape.columns) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (!m_parser.IsNumberLike(fields[i]))
                    return FailOnLine(
                        FormatMessage(strings::kLineColumnNotNumber, m_lineNumber, static_cast<int>(i) + 1),
                        m_lineNumber);
            }
            return RefuseRaggedLine(m_lineNumber, static_cast<int>(fields.size()));
        }
        const ColumnChoice choice = m_parser.choice;
        double x, y;
        if (!Convert(fields[choice.x], choice.x, x) || !Convert(fields[choice.y], choice.y, y)) return false;
        if (m_outcome.x.size() >= static_cast<std::size_t>(m_rules.maxPoints)) return FailTooMany();
        if (!m_outcome.x.empty()) NoteOrder(m_outcome.x.back(), x);
        AddPoint(x, y);
        return true;
    }

    // One line after the first data line, in m_line. Blank lines are skipped wherever they
    // stand (between blocks of points, at the end); the line numbers still count them.
    bool TakeDataLine() {
        if (IsBlankLine(m_line)) {
            if (++m_blankLines > m_rules.maxPoints) return FailTooMany();
            return true;
        }
        SplitFields(m_line, m_parser.separator, m_parser.fields);
        return TakePoint();
    }

    // A batch in order: its plain points at once, unless the bound on the points needs each
    // line looked at; then the rest of its lines one by one.
    bool TakeBatch(Batch& batch) {
        if (batch.result != LineSource::Result::Line) {
            if (batch.result == LineSource::Result::End) m_atEnd = true;
            if (batch.result == LineSource::Result::TooLong) return FailTooLong();
            if (batch.result == LineSource::Result::Error) return FailReading();
            return false;
        }
        std::string_view rest = batch.text;
        if (!batch.x.empty() &&
            m_outcome.x.size() + batch.x.size() <= static_cast<std::size_t>(m_rules.maxPoints)) {
            if (m_outcome.x.size() == 1) ReserveAfter(batch);
            double previous = m_outcome.x.back();
            for (const double x : batch.x) {
                if (m_hintShown) break;
                NoteOrder(previous, x);
                previous = x;
            }
            m_lineNumber += static_cast<int>(batch.x.size());
            m_outcome.x.insert(m_outcome.x.end(), batch.x.begin(), batch.x.end());
            m_outcome.y.insert(m_outcome.y.end(), batch.y.begin(), batch.y.end());
            rest.remove_prefix(batch.plainEnd);
        }
        TextLines lines(rest);
        while (NextLine(lines)) {
            if (!TakeDataLine()) return false;
        }
        return !m_failed && !m_atEnd;
    }

    // From the first data line (already split) to the end, the lines after it in batches read
    // in order and parsed on all cores.
    bool ReadDataLines() {
        if (!TakePoint()) return false;
        m_textAfterFirstLine = m_lines.RemainingHint();
        // Helpers start only once the text proves longer than one batch.
        BatchMaker maker{m_lines, m_parser};
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        OrderedPipeline<BatchMaker> batches(maker, std::min(cores - 1, kMostHelpers), kBatchesAheadPerThread,
                                            HelpersStart::AfterFirst);
        batches.Run([this](Batch& batch) { return TakeBatch(batch); });
        if (!m_atEnd || m_failed) return false;
        if (m_kind == TextKind::Paste && m_outcome.x.size() < 2)
            return Fail(std::string(strings::kLessThanFour) + "\n" + strings::kPasteHoldsOnePoint);
        return true;
    }

    LineSource& m_lines;
    TextKind m_kind;
    const ReadRules& m_rules;
    LineParser m_parser;
    LoadOutcome m_outcome;
    std::string_view m_line;
    int m_lineNumber = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_nulSeen = false;
    TableShape m_shape;
    bool m_hintShown = false;
    int m_blankLines = 0;
    std::size_t m_textAfterFirstLine = 0;  // when the source knows it
};

}  // namespace

LoadOutcome ReadPoints(LineSource& lines, TextKind kind, const ReadRules& rules) {
    return PointReader(lines, kind, rules).Read();
}

}  // namespace vantrel

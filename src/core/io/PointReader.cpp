#include "core/io/PointReader.h"

#include <cmath>
#include <new>

#include "core/io/NumberField.h"
#include "core/io/TableFields.h"
#include "core/text/CharClass.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel {

std::string ColumnLabel(const TableShape& shape, int column) {
    if (column >= 0 && column < static_cast<int>(shape.names.size()) && !shape.names[column].empty())
        return shape.names[column];
    return FormatMessage(strings::kColumnNumber, column + 1);
}

namespace {

class PointReader {
  public:
    PointReader(LineSource& lines, TextKind kind, const ReadRules& rules)
        : m_lines(lines), m_kind(kind), m_rules(rules) {}

    LoadOutcome Read() {
        try {
            if (FindFirstDataLine() && ChooseColumns() && ReadDataLines())
                m_outcome.status = LoadStatus::Loaded;
        } catch (const std::bad_alloc&) {
            Fail(strings::kNoMemoryForPoints);
        }
        if (m_outcome.status == LoadStatus::Loaded) {
            m_outcome.x.shrink_to_fit();
            m_outcome.y.shrink_to_fit();
        }
        return std::move(m_outcome);
    }

  private:
    // The next line into m_line; false at the end, or after failing on a line too long or a
    // read error.
    bool NextLine() {
        if (m_nulSeen) {
            m_atEnd = true;
            return false;
        }
        switch (m_lines.Next(m_line)) {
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
                m_atEnd = true;
                return false;
            case LineSource::Result::TooLong:
                Fail(FormatMessage(strings::kLineTooLong, m_lineNumber + 1, kMaxLineLength));
                return false;
            case LineSource::Result::Error:
                Fail(strings::kReadError);
                return false;
        }
        return false;
    }

    bool Fail(std::string message) {
        m_outcome = FailedLoad(m_outcome, std::move(message));
        return false;
    }

    bool FailTooMany() { return Fail(FormatMessage(strings::kTooManyPoints, m_rules.maxPoints)); }

    // The field's text with a decimal comma made a point where the separator allows one.
    std::string_view NumberText(const Field& field) {
        if (!ReadsDecimalComma(m_separator, field) || field.text.find(',') == std::string_view::npos)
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

    // Header lines (remembered for the column names) up to the first data line, left split in
    // m_fields. Paste skips blank lines; in a file a blank line there is an empty first data line.
    bool FindFirstDataLine() {
        std::string header;
        int headerLines = 0;
        while (NextLine()) {
            if (IsBlankLine(m_line)) {
                if (m_kind == TextKind::File) return Fail(strings::kNeedTwoDimensions);
                continue;
            }
            m_separator = DetectSeparator(m_line);
            SplitFields(m_line, m_separator, m_fields);
            bool data = false;
            for (const Field& field : m_fields) {
                if (field.text.empty() && !field.malformed) continue;
                data = IsNumberLike(field);
                if (!data) break;
            }
            if (data) {
                m_shape.names = ColumnNames(header, m_separator);
                m_shape.columns = static_cast<int>(m_fields.size());
                if (m_shape.columns < 2) return Fail(strings::kNeedTwoDimensions);
                return true;
            }
            // Headers are for people: a text with more of them than points is refused like one with
            // too many points, so that an endless one cannot hold the reader.
            if (++headerLines > m_rules.maxPoints) return FailTooMany();
            header.assign(m_line);
        }
        return m_atEnd ? Fail(strings::kNeedTwoDimensions) : false;
    }

    bool ChooseColumns() {
        ColumnAnswer answer;
        if (m_rules.chooseColumns) {
            answer = m_rules.chooseColumns(m_shape);
        } else {
            answer.choice = ColumnChoice{};
        }
        if (!answer.choice) {
            if (!answer.refusal.empty()) return Fail(answer.refusal);
            m_outcome.status = LoadStatus::Unchanged;  // cancelled: nothing changes
            return false;
        }
        m_choice = *answer.choice;
        const auto inTable = [this](int column) { return column >= 0 && column < m_shape.columns; };
        if (!inTable(m_choice.x) || !inTable(m_choice.y)) return Fail(strings::kNeedTwoDimensions);
        m_outcome.columnNames = m_shape.names;
        m_outcome.xColumn = m_choice.x;
        m_outcome.yColumn = m_choice.y;
        return true;
    }

    bool Convert(const Field& field, int column, double& value) {
        const std::string_view text = field.malformed ? std::string_view() : NumberText(field);
        const bool converted = m_kind == TextKind::File ? ConvertWholeField(text, value, m_scratch)
                                                        : ConvertFieldStart(text, value, m_scratch);
        if (!converted) return Fail(FormatMessage(strings::kLineColumnNotNumber, m_lineNumber, column + 1));
        if (!std::isfinite(value)) return Fail(FormatMessage(strings::kLineNotFinite, m_lineNumber));
        return true;
    }

    bool RefuseRaggedLine(int line, int numbers) {
        const int needed = m_shape.columns;
        return Fail(numbers == 1 ? FormatMessage(strings::kLineHoldsOneNumber, line, needed)
                                 : FormatMessage(strings::kLineHoldsNumbers, line, numbers, needed));
    }

    // The line in m_fields as one point.
    bool TakePoint() {
        if (static_cast<int>(m_fields.size()) != m_shape.columns) {
            for (std::size_t i = 0; i < m_fields.size(); ++i) {
                if (!IsNumberLike(m_fields[i]))
                    return Fail(
                        FormatMessage(strings::kLineColumnNotNumber, m_lineNumber, static_cast<int>(i) + 1));
            }
            return RefuseRaggedLine(m_lineNumber, static_cast<int>(m_fields.size()));
        }
        double x, y;
        if (!Convert(m_fields[m_choice.x], m_choice.x, x) || !Convert(m_fields[m_choice.y], m_choice.y, y))
            return false;
        if (static_cast<int>(m_outcome.x.size()) >= m_rules.maxPoints) return FailTooMany();
        if (!m_outcome.x.empty() && m_outcome.x.back() > x && !m_hintShown) {
            m_outcome.messages.push_back({strings::kSortHint, false});
            m_hintShown = true;
        }
        m_outcome.x.push_back(x);
        m_outcome.y.push_back(y);
        return true;
    }

    // From the first data line (already split) to the end. Blank lines at the end are ignored;
    // in a file a blank line with data after it is refused, pasted text skips it.
    bool ReadDataLines() {
        if (!TakePoint()) return false;
        int firstBlank = 0, blankLines = 0;
        while (NextLine()) {
            if (IsBlankLine(m_line)) {
                if (firstBlank == 0) firstBlank = m_lineNumber;
                if (++blankLines > m_rules.maxPoints) return FailTooMany();
                continue;
            }
            if (firstBlank != 0 && m_kind == TextKind::File) return RefuseRaggedLine(firstBlank, 0);
            firstBlank = 0;
            SplitFields(m_line, m_separator, m_fields);
            if (!TakePoint()) return false;
        }
        if (!m_atEnd) return false;
        if (m_kind == TextKind::Paste && m_outcome.x.size() < 2) return Fail(strings::kLessThanFour);
        return true;
    }

    LineSource& m_lines;
    TextKind m_kind;
    const ReadRules& m_rules;
    LoadOutcome m_outcome;
    std::string_view m_line;
    int m_lineNumber = 0;
    bool m_atEnd = false;
    bool m_nulSeen = false;
    Separator m_separator = Separator::WhiteSpace;
    std::vector<Field> m_fields;
    TableShape m_shape;
    ColumnChoice m_choice;
    bool m_hintShown = false;
    NumberScratch m_scratch;
    std::string m_commaField;
};

}  // namespace

LoadOutcome ReadPoints(LineSource& lines, TextKind kind, const ReadRules& rules) {
    return PointReader(lines, kind, rules).Read();
}

}  // namespace vantrel

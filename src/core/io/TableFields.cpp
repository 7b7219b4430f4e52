/*
 * Splits one line of a delimited table into fields and chooses which separator a line uses.
 * DetectSeparator looks only outside quotes: a semicolon decides at once, otherwise a tab beats a
 * comma, and with neither the line splits on whitespace. SplitFields clears the caller's vector
 * and refills it, sending tab lines through the whitespace splitter. ColumnNames alone splits a
 * tabbed header at each tab and collapses doubled quotes in the names.
 */
#include "core/io/TableFields.h"

#include "core/text/CharClass.h"

namespace vantrel {

namespace {

constexpr char kQuote = '"';

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// From the opening quote at line[start]: the index of the closing quote, or npos when the
// quote stays open ("" inside stands for one quote).
std::size_t ClosingQuote(std::string_view line, std::size_t start) {
    // Doubled quotes are stepped over as a pair, so in "a""b" the scan skips the inner "" and
    // returns the index of the last quote.
    std::size_t i = start + 1;
    while (i < line.size()) {
        if (line[i] == kQuote) {
            if (i + 1 < line.size() && line[i + 1] == kQuote) {
                i += 2;
                continue;
            }
            return i;
        }
        ++i;
    }
    return std::string_view::npos;
}

// A quoted field starting at line[start]; returns the index just after its closing quote.
std::size_t QuotedField(std::string_view line, std::size_t start, Field& field) {
    field.quoted = true;
    const std::size_t close = ClosingQuote(line, start);
    if (close == std::string_view::npos) {
        // An unclosed quote takes the rest of the line as its text and marks the field malformed
        // instead of failing.
        field.text = line.substr(start + 1);
        field.malformed = true;
        return line.size();
    }
    field.text = line.substr(start + 1, close - start - 1);
    return close + 1;
}

void SplitOnWhiteSpace(std::string_view line, std::vector<Field>& fields) {
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsWhiteSpace(line[i])) ++i;
        if (i == line.size()) return;
        Field field;
        const std::size_t start = i;
        if (line[i] == kQuote) {
            i = QuotedField(line, start, field);
            // Text joined to the closing quote, as in "a"b, marks the field malformed; the loop
            // below consumes that text, but the field keeps only the quoted part.
            if (i < line.size() && !IsWhiteSpace(line[i])) field.malformed = true;
        }
        while (i < line.size() && !IsWhiteSpace(line[i])) ++i;
        if (!field.quoted) field.text = line.substr(start, i - start);
        fields.push_back(field);
    }
}

void SplitOnCharacter(std::string_view line, char separator, std::vector<Field>& fields) {
    std::size_t i = 0;
    while (true) {
        Field field;
        std::size_t start = i;
        while (start < line.size() && IsWhiteSpace(line[start])) ++start;
        if (start < line.size() && line[start] == kQuote) {
            i = QuotedField(line, start, field);
            while (i < line.size() && IsWhiteSpace(line[i])) ++i;
            // After a closing quote only whitespace may come before the separator; anything else
            // marks the field malformed and is skipped.
            if (i < line.size() && line[i] != separator) field.malformed = true;
        } else {
            i = start;
        }
        while (i < line.size() && line[i] != separator) ++i;
        if (!field.quoted) field.text = Trim(line.substr(start, i - start));
        fields.push_back(field);
        // A separator at the end of the line still yields a final empty field, so "a," gives two
        // fields.
        if (i == line.size()) return;
        ++i;  // past the separator: a field follows, empty if the line ends here
    }
}

}  // namespace

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsWhiteSpace(c)) return false;
    }
    return true;
}

Separator DetectSeparator(std::string_view line) {
    bool inQuotes = false, tab = false, comma = false;
    for (char c : line) {
        // Toggling on each quote leaves a doubled "" with no net effect, so it never opens or
        // closes a quoted span.
        if (c == kQuote) inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == ';') return Separator::Semicolon;
        tab = tab || c == '\t';
        comma = comma || c == ',';
    }
    return tab ? Separator::Tab : comma ? Separator::Comma : Separator::WhiteSpace;
}

void SplitFields(std::string_view line, Separator separator, std::vector<Field>& fields) {
    fields.clear();
    // A blank line yields no fields at all, not one empty field.
    if (IsBlankLine(line)) return;
    switch (separator) {
        case Separator::WhiteSpace:
        case Separator::Tab:
            SplitOnWhiteSpace(line, fields);
            break;
        case Separator::Comma:
            SplitOnCharacter(line, ',', fields);
            break;
        case Separator::Semicolon:
            SplitOnCharacter(line, ';', fields);
            break;
    }
}

std::vector<std::string> ColumnNames(std::string_view header, Separator separator) {
    std::vector<Field> fields;
    // Splitting a tabbed header at each single tab keeps a column name such as "fit error" whole
    // and keeps empty columns between adjacent tabs.
    if (separator == Separator::Tab && header.find('\t') != std::string_view::npos) {
        SplitOnCharacter(header, '\t', fields);
    } else {
        SplitFields(header, separator, fields);
    }
    std::vector<std::string> names;
    for (const Field& field : fields) {
        std::string name;
        for (std::size_t i = 0; i < field.text.size(); ++i) {
            name += field.text[i];
            // Inside a quoted name a doubled quote becomes one, so a""b gives a"b.
            if (field.quoted && field.text[i] == kQuote && i + 1 < field.text.size() &&
                field.text[i + 1] == kQuote)
                ++i;
        }
        // Quoted names keep their inner padding, so it is trimmed here.
        names.push_back(std::string(Trim(name)));
    }
    return names;
}

}  // namespace vantrel

/*
 * Parses the text form of a table into a TableSource. The whole text is first checked and
 * converted from UTF-8 to Windows-1250, then fed line by line to a parser with three states. Field
 * lines and a rows line may come first. A rows line switches to rows, where each line is a
 * bar-separated record in the listed columns; a bare "record" switches to record blocks of NAME =
 * value lines. Once the parser leaves the structure state it never returns to it, and every error
 * names the origin file and the current line.
 */
#include "tools/table_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "runtime/text.h"
#include "runtime/cp1250.h"

namespace tools {

namespace {

// Splits on spaces and tabs, skipping runs of them, so "  a\t b " gives "a" and "b" with no empty
// words.
std::vector<std::string_view> splitWords(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Empty parts are kept, each trimmed: "a||b" gives "a", "" and "b", and a line without a bar gives
// one part.
std::vector<std::string_view> splitColumns(std::string_view s)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = s.find('|', start);
        parts.push_back(runtime::trimmedWhitespace(s.substr(start, bar == std::string_view::npos ? s.npos : bar - start)));
        if (bar == std::string_view::npos)
            return parts;
        start = bar + 1;
    }
}

// The first word of a line, when it is one of the keywords.
bool startsWithKeyword(std::string_view line, std::string_view keyword)
{
    // The keyword must be followed by a space, a tab or the end of the line, so "fields" does not
    // match "field".
    if (line.substr(0, keyword.size()) != keyword)
        return false;
    return line.size() == keyword.size() || line[keyword.size()] == ' ' || line[keyword.size()] == '\t';
}

bool validFieldName(const std::string& name)
{
    // At most 10 characters, so the name and its zero byte fit before the type byte of a 32-byte
    // descriptor.
    if (name.empty() || name.size() > 10)
        return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

class Parser {
public:
    Parser(std::string name, std::filesystem::path origin) : origin_(std::move(origin))
    {
        table_.name = std::move(name);
        table_.origin = origin_;
    }

    TableSource run(const std::string& text)
    {
        // The text is converted once as a whole; storedText has already checked every line, so
        // each line read here is in Windows-1250.
        std::istringstream in(storedText(text));
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            // Dropping a trailing CR lets files with CRLF line endings parse.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            take(raw);
        }
        return std::move(table_);
    }

private:
    enum class Section { Structure, Rows, Records };

    [[noreturn]] void fail(const std::string& message) const
    {
        throw ToolError(origin_.generic_string() + ":" + std::to_string(line_) + ": " + message);
    }

    // The text is UTF-8 of printable characters that Windows-1250 holds (the
    // Romanian letters among them); the tables get it in 1250.
    std::string storedText(const std::string& text)
    {
        // Lines are counted the same way as in run, so errors point at the same line numbers.
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        while (std::getline(in, raw)) {
            ++line;
            for (const char c : raw) {
                const auto byte = static_cast<unsigned char>(c);
                // Control bytes other than tab and CR are refused, and so is DEL (0x7F).
                if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F) {
                    line_ = line;
                    fail("only printable characters are allowed (byte " + std::to_string(byte) + ")");
                }
            }
            // A line holding a character outside Windows-1250 is refused before it is converted.
            if (!runtime::fitsCp1250(raw)) {
                line_ = line;
                fail("only UTF-8 text of characters that Windows-1250 holds is allowed");
            }
            const std::string stored = runtime::cp1250FromUtf8(raw);
            for (const char c : stored) {
                const auto byte = static_cast<unsigned char>(c);
                // After conversion, bytes 0x80 to 0x9F whose Windows-1250 code point is still
                // below 0xA0, and byte 0xAD, are refused as not printable.
                if ((byte >= 0x80 && byte < 0xA0 && runtime::codePointFromCp1250(byte) < 0xA0) || byte == 0xAD) {
                    line_ = line;
                    fail("only printable characters are allowed (byte " + std::to_string(byte) + ")");
                }
            }
        }
        return runtime::cp1250FromUtf8(text);
    }

    void take(std::string_view raw)
    {
        // Blank lines and lines starting with # are skipped in every section.
        const std::string_view line = runtime::trimmedWhitespace(raw);
        if (line.empty() || line.front() == '#')
            return;
        switch (section_) {
        case Section::Structure:
            takeStructureLine(line);
            break;
        case Section::Rows:
            takeRow(line);
            break;
        case Section::Records:
            takeRecordLine(line);
            break;
        }
    }

    void takeStructureLine(std::string_view line)
    {
        if (startsWithKeyword(line, "field"))
            takeField(line);
        else if (startsWithKeyword(line, "rows"))
            takeColumns(line);
        else if (line == "record") {
            section_ = Section::Records;
            // The "record" line itself opens the first record.
            startRecord();
        } else
            fail("expected 'field', 'rows' or 'record', found '" + std::string(line) + "'");
    }

    void takeField(std::string_view line)
    {
        // Everything from a # onward is a trailing comment and is cut off.
        const std::size_t hash = line.find('#');
        const auto words = splitWords(runtime::trimmedWhitespace(line.substr(0, hash)));
        // The words are the keyword, the name and the type, then an optional width and optional
        // decimals.
        if (words.size() < 3 || words.size() > 5)
            fail("a field line reads: field NAME TYPE [WIDTH [DECIMALS]]");
        FieldSpec field;
        // Names are upper-cased, so the duplicate check below ignores case.
        field.name = runtime::upperCase(words[1]);
        field.line = line_;
        if (!validFieldName(field.name))
            fail("'" + std::string(words[1]) + "' is no field name (a letter, then letters, digits or _, at most 10)");
        // The type may be written in either case: "c" is taken as 'C'.
        if (words[2].size() != 1 || std::string_view("CNLD").find(runtime::upperCase(words[2])[0]) == std::string_view::npos)
            fail("field " + field.name + ": type must be C, N, L or D");
        field.type = runtime::upperCase(words[2])[0];
        // A missing width is 0, which a C or N field then refuses; L and D fields get their fixed
        // widths.
        const int width = words.size() > 3 ? number(words[3], "width") : 0;
        field.decimals = words.size() > 4 ? number(words[4], "decimals") : 0;
        switch (field.type) {
        case 'C':
            if (width < 1 || width > 65535)
                fail("field " + field.name + ": a C field is 1 to 65535 wide");
            if (field.decimals != 0)
                fail("field " + field.name + ": a C field has no decimals");
            field.width = width;
            break;
        case 'N':
            if (width < 1 || width > 20)
                fail("field " + field.name + ": an N field is 1 to 20 wide");
            // Decimals leave room for the point and one digit before it: width 6 allows 4 decimals
            // ("9.9999"), but width 5 does not, because 4 > 3.
            if (field.decimals > 0 && field.decimals > width - 2)
                fail("field " + field.name + ": " + std::to_string(field.decimals) +
                     " decimals do not fit in width " + std::to_string(width));
            field.width = width;
            break;
        case 'L':
        case 'D':
            // A width given for L or D must be 1 or 8 respectively.
            if (words.size() > 3 && width != (field.type == 'L' ? 1 : 8))
                fail("field " + field.name + ": an " + std::string(1, field.type) + " field is " +
                     (field.type == 'L' ? "1" : "8") + " wide");
            field.width = field.type == 'L' ? 1 : 8;
            field.decimals = 0;
            break;
        }
        for (const FieldSpec& other : table_.fields)
            if (other.name == field.name)
                fail("field " + field.name + " is declared twice");
        table_.fields.push_back(field);
    }

    int number(std::string_view text, const char* what)
    {
        int value = 0;
        // from_chars stops at the first character that is not a digit, so "12a" leaves end short
        // and is refused. A value too large for int sets error, and a leading "+" is refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0)
            fail(std::string(what) + " '" + std::string(text) + "' is not a whole number");
        return value;
    }

    void takeColumns(std::string_view line)
    {
        section_ = Section::Rows;
        std::set<std::string> seen;
        // Skipping the four letters of "rows" leaves the bar-separated list: "rows code | name"
        // gives CODE and NAME. These names are checked against the fields only in resolveTable.
        for (const std::string_view column : splitColumns(line.substr(4))) {
            const std::string name = runtime::upperCase(column);
            if (name.empty())
                fail("a column name is missing in the rows line");
            if (!seen.insert(name).second)
                fail("column " + name + " is named twice");
            columns_.push_back(name);
        }
    }

    void takeRow(std::string_view line)
    {
        const auto values = splitColumns(line);
        // Each row must give exactly one part per column; an empty part is a blank value.
        if (values.size() != columns_.size())
            fail("the row has " + std::to_string(values.size()) + " values for " +
                 std::to_string(columns_.size()) + " columns");
        RecordSource record;
        record.line = line_;
        for (std::size_t i = 0; i < values.size(); ++i)
            record.values.emplace_back(columns_[i], std::string(values[i]));
        table_.records.push_back(std::move(record));
    }

    void startRecord()
    {
        RecordSource record;
        // The record keeps the line of its "record" keyword for error messages.
        record.line = line_;
        table_.records.push_back(std::move(record));
    }

    void takeRecordLine(std::string_view line)
    {
        // Another "record" line closes the current record and opens the next.
        if (line == "record") {
            startRecord();
            return;
        }
        // Only the first '=' separates the name from the value, so a value may itself contain '='.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            fail("expected 'record' or 'NAME = value', found '" + std::string(line) + "'");
        const std::string name = runtime::upperCase(runtime::trimmedWhitespace(line.substr(0, equals)));
        if (name.empty())
            fail("a field name is missing before '='");
        // back() always has a record here, because the Records section is entered only through
        // startRecord.
        RecordSource& record = table_.records.back();
        for (const auto& [other, value] : record.values)
            if (other == name)
                fail("field " + name + " is given twice in one record");
        // The value is trimmed, so "NAME =" gives a blank value.
        record.values.emplace_back(name, std::string(runtime::trimmedWhitespace(line.substr(equals + 1))));
    }

    std::filesystem::path origin_;
    TableSource table_;
    Section section_ = Section::Structure;
    std::vector<std::string> columns_;
    int line_ = 0;
};

}  // namespace

TableSource parseTableText(const std::string& text, const std::string& name,
                           const std::filesystem::path& origin)
{
    // The name is the table's name and the origin is what errors and records point to.
    return Parser(name, origin).run(text);
}

TableSource readTableFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ToolError(file.generic_string() + ": cannot be read");
    std::ostringstream text;
    // The whole file is read as bytes in binary mode, so the parser itself handles CR.
    text << in.rdbuf();
    if (in.bad())
        throw ToolError(file.generic_string() + ": cannot be read");
    // The file's stem becomes the table name: "units.table" gives "units".
    return parseTableText(text.str(), file.stem().string(), file);
}

}  // namespace tools

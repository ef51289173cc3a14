/*
 * Turns a definition file's bytes into lines and answers lookups over them. splitDefinition fixes
 * the endings, tabs and long lines; DefinitionText keeps the lines in aline. The value and flag
 * lookups share walkBlock, which finds the section's opening line and searches the lines under it
 * up to the first blank one. The HEADERS and IMAGE lookups search the whole file, and the row and
 * column lookups share imagePositionLine.
 */
#include "report/definition_text.h"

#include "report/expression_node.h"
#include "runtime/text.h"

namespace report {

namespace {

// The same width limits the split lines and decides whether padded adds its blank.
constexpr std::size_t kLineWidth = 500;

// The line as its capitals, with one blank after it when shorter than 500
// columns (lines count as filled with blanks to 500 columns).
std::string padded(std::string_view line, bool capitals)
{
    std::string out = capitals ? runtime::upperCase(line) : std::string(line);
    if (out.size() < kLineWidth)
        out += ' ';
    return out;
}

bool isBlank(std::string_view line)
{
    return runtime::trimmedLeft(line).empty();
}

std::string expandTabs(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        if (c == '\t')
            out.append(4 - out.size() % 4, ' ');
        else
            out += c;
    }
    return out;
}

// Four characters from `from`, or "" past the end.
std::string fourFrom(const std::string& line, std::size_t from)
{
    // substr clips at the end, so fewer than four characters come back near it.
    return from < line.size() ? line.substr(from, 4) : std::string{};
}

}  // namespace

std::vector<std::string> splitDefinition(std::string_view bytes)
{
    // Only one trailing Ctrl-Z byte is dropped.
    if (!bytes.empty() && bytes.back() == '\x1a')
        bytes.remove_suffix(1);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Both bytes of the pair are skipped: ++i passes the LF and continue passes the byte
        // itself.
        if (static_cast<unsigned char>(bytes[i]) == 141 && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        text += bytes[i];
    }
    // Lines end in CR LF; a file without any, as an editor may save it, in LF.
    const std::string_view ending =
        text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos ? "\n" : "\r\n";
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(ending, start);
        std::string line = expandTabs(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
        // The piece keeps its last blank: a 600-character line with its last blank within 500 at
        // 449 gives 450 and 150; with no blank it is cut at 500.
        while (line.size() > kLineWidth) {
            const auto blank = line.rfind(' ', kLineWidth - 1);
            const std::size_t cut = blank == std::string::npos ? kLineWidth : blank + 1;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + ending.size();
    }
    // Empty input would leave one empty line; it gives no lines instead.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    return lines;
}

std::string clean(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != '"' && c != '\'')
            out += c;
    return out;
}

double leadingNumber(std::string_view text)
{
    // Only spaces are skipped; "  -3.5kg" gives -3.5, "-" gives 0, and "12." is taken whole.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return 0;
    const std::size_t start = i;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digits)
        return 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    return runtime::parseNumber(text.substr(start, std::min<std::size_t>(i - start, 60)));
}

template <class Found>
bool DefinitionText::walkBlock(std::string_view section, std::string_view keyword, Found&& found) const
{
    // The appended blank keeps "TOTAL" from matching "TOTALS"; matching ignores case. A line
    // holding the opening is never tested for the keyword.
    const std::string opening = runtime::upperCase(section) + ' ';
    const std::string key = runtime::upperCase(keyword) + ' ';
    bool inside = false;
    for (const std::string& line : aline) {
        const std::string caps = padded(line, true);
        if (caps.find(opening) != std::string::npos) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // The first blank line inside the block ends the search, so later blocks are never
        // searched.
        if (isBlank(line))
            return false;
        if (const auto at = caps.find(key); at != std::string::npos) {
            // The position is just past the keyword, at the blank after it in the line, or the
            // line's end.
            found(line, at + key.size() - 1);
            return true;
        }
    }
    return false;
}

std::string DefinitionText::leadato(std::string_view section, std::string_view keyword, const std::string& fallback) const
{
    std::string value = fallback;
    walkBlock(section, keyword, [&](const std::string& line, std::size_t after) {
        std::string rest = std::string(runtime::trimmedRight(after < line.size() ? std::string_view(line).substr(after) : std::string_view{}));
        // "TITLE  'Sales' ;" gives "'Sales'": right-trimmed, one semicolon dropped, trimmed again;
        // quotes stay.
        if (!rest.empty() && rest.back() == ';')
            rest.pop_back();
        value = std::string(runtime::trimmed(rest));
    });
    return value;
}

bool DefinitionText::leadatologic(std::string_view section, std::string_view keyword, bool fallback) const
{
    return walkBlock(section, keyword, [](const std::string&, std::size_t) {}) ? true : fallback;
}

std::string DefinitionText::leadatoh(const std::string& fallback, int which) const
{
    for (const std::string& line : aline) {
        // The search is case-sensitive, and only the first HEADERS line counts: bad braces there
        // give the fallback. The braces are kept.
        if (line.find("HEADERS") == std::string::npos)
            continue;
        const auto open = which == 1 ? line.find('{') : line.rfind('{');
        const auto close = which == 1 ? line.find('}') : line.rfind('}');
        if (open == std::string::npos || close == std::string::npos || close < open)
            return fallback;
        return line.substr(open, close - open + 1);
    }
    return fallback;
}

std::string DefinitionText::leaimage(const std::string& fallback) const
{
    for (const std::string& line : aline) {
        const auto image = line.find("IMAGE");
        if (image == std::string::npos)
            continue;
        // The name starts one character past "IMAGE"; the first "AT" in the line, of any case,
        // ends it, and an "AT" at or before the start leaves it empty.
        const std::size_t start = image + 6;
        const auto at = runtime::upperCase(line).find("AT");
        std::string name;
        if (start < line.size()) {
            if (at == std::string::npos)
                name = line.substr(start);
            else if (at > start)
                name = line.substr(start, at - start);
        }
        return std::string(runtime::trimmedRight(clean(name)));
    }
    return fallback;
}

const std::string* DefinitionText::imagePositionLine() const
{
    for (const std::string& line : aline)
        if (padded(line, true).find("IMAGE ") != std::string::npos)
            return &line;
    return nullptr;
}

std::string DefinitionText::learowi(int which) const
{
    const std::string* line = imagePositionLine();
    if (!line)
        return "0";
    const auto at = runtime::upperCase(*line).find(which == 1 ? "AT" : "TO");
    // For "IMAGE p AT 2, 5 TO 20, 40" this gives "2, 5"; a missing AT or TO gives "", but a
    // missing IMAGE line gives "0".
    return at == std::string::npos ? std::string{} : fourFrom(*line, at + 3);
}

std::string DefinitionText::leacoli(int which) const
{
    const std::string* line = imagePositionLine();
    if (!line)
        return "0";
    // The first comma is used for cell 1 and the last for the other: " 5 T" and " 40", whose
    // leading numbers are 5 and 40.
    const auto comma = which == 1 ? line->find(',') : line->rfind(',');
    return comma == std::string::npos ? std::string{} : fourFrom(*line, comma + 1);
}

}  // namespace report

/*
 * Turns cell text into the XML that a workbook's sheets hold. Both text writers copy runs of bytes
 * that kLookAt marks as plain in one go, and stop only at markup characters, controls, '_' and
 * non-ASCII bytes. appendEscaped checks the UTF-8 and counts UTF-16 units against the cell limit.
 * appendEscapedCp1250 maps each byte through a table built once by passing that byte's UTF-8
 * through appendEscaped, so both paths escape alike. The other helpers handle attribute values,
 * edge white space, sheet-name comparison and column letters.
 */
#include "exchange/sheet_xml.h"

#include <algorithm>
#include <array>

#include "runtime/cp1250.h"

namespace exchange {

namespace {

// A cell's limit in UTF-16 units; appendEscaped reports TooLong above it.
constexpr std::size_t kMostUnits = 32767;

// 0: copied as it is; 1: to escape or look at.
constexpr std::array<unsigned char, 256> kLookAt = [] {
    std::array<unsigned char, 256> t{};
    // Controls below 0x20 other than tab and line feed are marked, so carriage return is escaped
    // too.
    for (std::size_t c = 0; c < 0x20; ++c)
        t[c] = c != '\t' && c != '\n';
    // '_' is marked because it may begin text that would read back as an escape.
    t['&'] = t['<'] = t['>'] = t['_'] = 1;
    // Non-ASCII bytes are UTF-8 sequences to check, or Windows-1250 characters to map.
    for (std::size_t c = 0x80; c < 0x100; ++c)
        t[c] = 1;
    return t;
}();

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

void appendEscape(std::string& out, unsigned code)
{
    static const char digits[] = "0123456789ABCDEF";
    // Writes code as _x followed by four upper-case hex digits and _, e.g. 0x1F gives _x001F_.
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(code >> shift) & 0xF];
    out += '_';
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t sequenceLength(std::string_view s)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return s.size() >= 2 && continuation(b(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (s.size() < 3 || !continuation(b(1)) || !continuation(b(2)))
            return 0;
        if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) > 0x9F))
            return 0;  // too long a form, or a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (s.size() < 4 || !continuation(b(1)) || !continuation(b(2)) || !continuation(b(3)))
            return 0;
        // F0 with a second byte below 0x90 is an overlong form; F4 above 0x8F would pass U+10FFFF.
        if ((lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

bool looksEscaped(std::string_view text, std::size_t i)
{
    // Needs seven characters _xHHHH_ starting at i, so i + 6 must lie inside the text.
    return i + 6 < text.size() && text[i + 1] == 'x' && isHex(text[i + 2]) && isHex(text[i + 3]) &&
           isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_';
}

// Each Windows-1250 byte as the XML text of its character.
struct Cp1250Entry {
    // Room for the text of one byte; the _xHHHH_ escape of a control byte takes seven of these.
    char bytes[8];
    unsigned char size;
};

const std::array<Cp1250Entry, 256>& cp1250Entries()
{
    static const std::array<Cp1250Entry, 256> entries = [] {
        std::array<Cp1250Entry, 256> t{};
        for (std::size_t b = 0; b < 256; ++b) {
            std::string xml;
            // Going through appendEscaped gives controls and markup characters the same escapes
            // they get in UTF-8 text.
            appendEscaped(xml, runtime::utf8FromCp1250(std::string(1, static_cast<char>(b))));
            std::copy(xml.begin(), xml.end(), t[b].bytes);
            t[b].size = static_cast<unsigned char>(xml.size());
        }
        return t;
    }();
    return entries;
}

}  // namespace

void appendEscapedCp1250(std::string& out, std::string_view text)
{
    const auto& entries = cp1250Entries();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && !kLookAt[static_cast<unsigned char>(text[i])])
            ++i;
        out.append(text.data() + start, i - start);
        if (i == text.size())
            break;
        // '_' has no fixed table entry: whether it is escaped depends on the characters after it.
        if (text[i] == '_') {
            if (looksEscaped(text, i))
                appendEscape(out, '_');
            else
                out += '_';
        } else {
            const Cp1250Entry& e = entries[static_cast<unsigned char>(text[i])];
            out.append(e.bytes, e.size);
        }
        ++i;
    }
}

TextCheck appendEscaped(std::string& out, std::string_view text)
{
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && !kLookAt[static_cast<unsigned char>(text[i])])
            ++i;
        out.append(text.data() + start, i - start);
        units += i - start;
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = sequenceLength(text.substr(i));
            if (length == 0)
                return TextCheck::NotUtf8;
            // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8; XML cannot carry them, so they
            // become _xFFFE_ and _xFFFF_.
            if (length == 3 && c == 0xEF && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                static_cast<unsigned char>(text[i + 2]) >= 0xBE)
                appendEscape(out, 0xFFFE + (static_cast<unsigned char>(text[i + 2]) - 0xBE));
            else
                out.append(text.data() + i, length);
            // A four-byte sequence lies beyond the BMP and takes a surrogate pair, two UTF-16
            // units.
            units += length == 4 ? 2 : 1;
            i += length;
            continue;
        }
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '_') {
            if (looksEscaped(text, i))
                appendEscape(out, '_');
            else
                out += '_';
        } else
            appendEscape(out, c);
        // An escaped ASCII character still counts as one unit, since it reads back as one
        // character.
        ++units;
        ++i;
    }
    // The whole text has been appended even when TooLong is returned.
    return units > kMostUnits ? TextCheck::TooLong : TextCheck::Fine;
}

// Also escapes the double quote, for a value written between double quotes.
void appendAttribute(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

bool needsPreserve(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    // Counts one unit for each byte that is not a continuation, and two for a lead of 0xF0 or
    // above; e.g. C3 A9 gives 1. The text is taken to be valid UTF-8.
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (!continuation(b))
            units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool sameSheetName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Only ASCII letters are folded; any other bytes, UTF-8 ones included, must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

const std::string& ColumnNames::name(int column)
{
    // Names are filled in order up to the zero-based column, so a later call for a known column is
    // a plain lookup.
    while (static_cast<int>(names_.size()) <= column) {
        std::string letters;
        // Bijective base 26 with n = column + 1: column 27 gives n = 28, so 'B' from 27 % 26, then
        // n = 1 gives 'A', making AB.
        for (int n = static_cast<int>(names_.size()) + 1; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
        names_.push_back(std::move(letters));
    }
    return names_[static_cast<std::size_t>(column)];
}

}  // namespace exchange

/*
 * Byte-level helpers on single-byte text. Trimming returns views into the caller's text, so each
 * result lives only as long as that text. Case mapping either touches only A-Z and a-z or maps
 * Windows-1250 letters through a 0x20 offset over two ranges plus a table of pairs.
 */
#include "runtime/text.h"

namespace runtime {

std::string_view trimmedLeft(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view trimmed(std::string_view s)
{
    // Left then right, so "  ab  " gives "ab", and all blanks give an empty view.
    return trimmedRight(trimmedLeft(s));
}

std::string_view trimmedWhitespace(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

char upperCase(char c)
{
    // Bytes above 0x7F are unchanged, so accented letters keep their case here.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

namespace {
// Capitals outside A-Z whose small letter is not 0x20 above them.
struct Pair {
    unsigned char capital;
    unsigned char small;
};
// Searched by small letter when raising case and by capital when lowering it, so each pair serves
// both directions.
constexpr Pair kOtherPairs[] = {
    {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},  // Š Ś Ť Ž Ź
    {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE},  // Ł Ą Ş Ż Ľ
};
}  // namespace

char upperCaseLetter(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    // 0xE0-0xFE hold the small letters of 0xC0-0xDE; 0xF7 is the division sign.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    // Only reached when the byte lies outside both offset ranges, so the ten pairs are scanned one
    // by one.
    for (const Pair& p : kOtherPairs)
        if (p.small == b) return static_cast<char>(p.capital);
    return c;
}

char lowerCaseLetter(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    // 0xD7 is the multiplication sign; 0xDF (ß) is a small letter.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    for (const Pair& p : kOtherPairs)
        if (p.capital == b) return static_cast<char>(p.small);
    return c;
}

std::string upperCaseLetters(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upperCaseLetter(c);
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Texts of different lengths are never equal, so the loop only runs on equal sizes.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperCase(a[i]) != upperCase(b[i]))
            return false;
    return true;
}

std::string upperCase(std::string_view s)
{
    // Each byte goes through the ASCII-only mapping, so "straße" becomes "STRAßE".
    std::string out(s);
    for (char& c : out)
        c = upperCase(c);
    return out;
}

std::string lowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerCase(c);
    return out;
}

}  // namespace runtime

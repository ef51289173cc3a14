/*
 * Converts between Windows-1250 bytes and UTF-8. Decoding maps each high byte through HIGH_HALF
 * and writes it with appendUtf8. Encoding reads one code point at a time with nextCodePoint, folds
 * comma-below s and t through withCedilla, and searches HIGH_HALF for the byte. A malformed
 * sequence or a missing character becomes '?' on conversion and false in fitsCp1250.
 */
#include "runtime/cp1250.h"

#include <array>

namespace runtime {
namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> HIGH_HALF = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Picks the length from the size of the code point. For example, 0x0103 fits under 0x800 and so
// becomes 0xC4 then 0x83.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// No decoded sequence holds more than 21 bits, so this value never collides with a real code
// point.
constexpr char32_t INVALID = 0xFFFFFFFF;

// Decodes one character at bytes[i], advancing i; INVALID for a malformed sequence.
char32_t nextCodePoint(std::string_view bytes, std::size_t& i)
{
    // The lead byte is consumed even when it is rejected, so each rejected lead costs exactly one
    // input byte.
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        cp = lead & 0x07;
    } else {
        return INVALID;
    }
    for (int k = 0; k < more; ++k) {
        // A sequence cut off at the end returns INVALID with i at the end, which ends the caller's
        // loop.
        if (i >= bytes.size()) return INVALID;
        const auto next = static_cast<unsigned char>(bytes[i]);
        // A bad continuation byte is left unconsumed, so the caller reads it next as a new lead.
        if ((next & 0xC0) != 0x80) return INVALID;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

char32_t codePointFromCp1250(unsigned char byte)
{
    return byte < 0x80 ? byte : HIGH_HALF[byte - 0x80];
}

char32_t withCedilla(char32_t cp)
{
    switch (cp) {
    case 0x0218: return 0x015E;  // S comma below -> S cedilla
    case 0x0219: return 0x015F;
    case 0x021A: return 0x0162;  // T comma below -> T cedilla
    case 0x021B: return 0x0163;
    default: return cp;
    }
}

std::optional<char> cp1250ByteOf(char32_t cp)
{
    cp = withCedilla(cp);
    if (cp < 0x80) return static_cast<char>(cp);
    // A linear search over the 128 entries, taking the first byte that matches.
    for (std::size_t k = 0; k < HIGH_HALF.size(); ++k) {
        if (HIGH_HALF[k] == cp) return static_cast<char>(0x80 + k);
    }
    return std::nullopt;
}

char cp1250FromCodePoint(char32_t cp)
{
    return cp1250ByteOf(cp).value_or('?');
}

bool fitsCp1250(std::string_view utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp == INVALID || !cp1250ByteOf(cp)) return false;
    }
    return true;
}

std::string utf8FromCp1250(std::string_view bytes)
{
    std::string out;
    // Each input byte yields at least one UTF-8 byte, so the input size is a lower bound.
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, codePointFromCp1250(static_cast<unsigned char>(c)));
    return out;
}

std::string cp1250FromUtf8(std::string_view utf8)
{
    std::string out;
    // Each code point takes at least one input byte and yields one output byte, so the output
    // never exceeds the input.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, i);
        out += cp == INVALID ? '?' : cp1250FromCodePoint(cp);
    }
    return out;
}

}  // namespace runtime

// Windows-1250, the single-byte encoding of the tables, to and from UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Every byte has a meaning; the five bytes 1250 leaves unassigned stand for
// the control characters of the same number, so every byte comes back unchanged.
std::string utf8FromCp1250(std::string_view bytes);

// Romanian letters with comma below (s, t in both cases) become their cedilla
// forms; any other character that 1250 lacks becomes "?". Malformed UTF-8
// bytes count as characters 1250 lacks.
std::string cp1250FromUtf8(std::string_view utf8);

// One character: the 1250 byte for a Unicode code point, or '?'.
char cp1250FromCodePoint(char32_t codePoint);
// The 1250 byte for a code point, comma-below s and t by their cedilla forms;
// none when 1250 lacks the character.
std::optional<char> cp1250ByteOf(char32_t codePoint);
// The comma-below forms of s and t (both cases) as cedilla forms; any other
// code point as it is.
char32_t withCedilla(char32_t codePoint);
// True when the UTF-8 text is well formed and every character has a 1250 byte.
bool fitsCp1250(std::string_view utf8);
char32_t codePointFromCp1250(unsigned char byte);

}  // namespace runtime

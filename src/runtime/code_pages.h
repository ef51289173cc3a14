// The single-byte code pages other programs write table files in, read into
// Unicode so that their text can be stored in Windows-1250.
#pragma once

#include <optional>

namespace runtime {

enum class CodePage { Cp1250, Cp437, Cp850, Cp852, Cp866, Cp1251, Cp1252 };

// The code page's number as users know it (852, 1250, ...).
int codePageNumber(CodePage page);

// The character a byte stands for in `page`: bytes below 0x80 are ASCII in
// every page; none where the page leaves the byte unassigned. For 1250 itself
// every byte is its own character (see cp1250.h).
std::optional<char32_t> codePointIn(CodePage page, unsigned char byte);

}  // namespace runtime

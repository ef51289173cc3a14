// Cell texts, sheet names and cell references as a workbook's XML holds them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class TextCheck { Fine, TooLong, NotUtf8 };

// Appends UTF-8 text as a cell's XML text. The characters XML cannot carry
// (controls other than tab and line feed, carriage return, U+FFFE, U+FFFF)
// go as the spreadsheet's _xHHHH_ escapes, and a text that itself looks like
// such an escape has its "_" escaped, so that every character reads back as
// it was. A cell holds at most 32767 UTF-16 units.
TextCheck appendEscaped(std::string& out, std::string_view utf8);

// The same for text in Windows-1250, as the tables store it: every byte is
// one character. The caller keeps it within a cell's 32767 characters.
void appendEscapedCp1250(std::string& out, std::string_view cp1250);

// Appends text for an attribute's value (names, ranges).
void appendAttribute(std::string& out, std::string_view text);

// Whether the text begins or ends with white space that XML would drop.
bool needsPreserve(std::string_view text);

std::size_t utf16Length(std::string_view utf8);

// Sheet names are the same when they differ only in the case of ASCII letters.
bool sameSheetName(std::string_view a, std::string_view b);

// Column letters (A, B, ..., Z, AA, ...), made once per column.
class ColumnNames {
public:
    const std::string& name(int column);

private:
    std::vector<std::string> names_;
};

}  // namespace exchange

// The text form in which the supplied tables are kept under data/.
//
// One file per table, named <table>.table; the table file built from it is
// <table>.dbf. The text is UTF-8 of printable characters that Windows-1250
// holds (the Romanian letters with cedilla or comma below among them); the
// values are read as 1250, so widths count stored characters. Lines:
//
//   # comment                       anywhere, also blank lines
//   field NAME TYPE [WIDTH [DEC]]   the structure, in file order; TYPE is C, N,
//                                   L or D; L is 1 wide and D 8 wide whatever
//                                   is written; a "# ..." tail is a comment
//   rows NAME | NAME | ...          the columns of the rows that follow: every
//                                   further line is one record, its values in
//                                   that order, separated by "|"
//   record                          or: every record is a "record" line followed
//   NAME = value                    by one line per field it fills
//
// A file holds either a rows section or record blocks (or no records at all).
// Values are trimmed of the blanks around them; fields a record does not name
// stay blank. Value forms: C as the text (at most the width), N as a decimal
// number such as 18 or -2.5 (at most the field's decimals), L as T or F,
// D as YYYY-MM-DD; an empty value is the blank value of the field.
//
// The demo register in data/demo/ uses the same form without field lines: its
// rows replace those of the table of the same name.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// A fault in the sources or in the working folder, told as one clear line.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldSpec {
    std::string name;  // upper case
    char type = 'C';   // 'C', 'N', 'L' or 'D'
    int width = 0;
    int decimals = 0;
    int line = 0;      // where it was declared
};

// One record as written: the values it names, in the order written.
struct RecordSource {
    int line = 0;
    std::vector<std::pair<std::string, std::string>> values;  // field name (upper case), value
};

struct TableSource {
    std::string name;              // the table's name: the file name without ".table"
    std::filesystem::path origin;  // the file, for messages
    std::vector<FieldSpec> fields;
    std::vector<RecordSource> records;
};

// Parses the text of one table file. `name` is the table's name; `origin`
// is named in messages ("origin:line: ..."). Throws ToolError.
TableSource parseTableText(const std::string& text, const std::string& name,
                           const std::filesystem::path& origin);

// Reads and parses one <table>.table file. Throws ToolError.
TableSource readTableFile(const std::filesystem::path& file);

}  // namespace tools

// The strict reading of a table file that is to replace a table of the
// register (an import, a merge): header, lengths and every value must agree,
// or the file is refused with the reason, and nothing is guessed at.
//
// Opening a table for work stays tolerant (Table::open): other programs'
// files keep opening. A file read here must instead be exactly what its
// header says: the header's record count, header length and record length
// agree with the file's length (one final 0x1A byte allowed, nothing else),
// each record starts with a deleted mark (' ' or '*'), no field name comes
// twice, every value of a field the table shares reads as its type and fits
// the table's field as it is (no number rounded, no text cut), and text is
// converted to Windows-1250 from the code page the header names, or refused
// when a character has no place in it.
#pragma once

#include "store/field.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace store {

class Table;

// The layout records are read into: a table's fields and record length, and
// its name as the user knows it ("cadre"), for the messages.
struct TableLayout {
    std::vector<Field> fields;
    int recordLength = 0;
    std::string name;
};
TableLayout layoutOf(const Table& table, const std::string& name);

// Why a file cannot replace a table's records.
struct ImportCheck {
    enum class Problem {
        None,
        CannotOpen,       // missing, not a regular file, held by another program, or denied (osCode)
        NotATable,        // not a dBase III table
        Damaged,          // lengths disagree, or a record cannot be read in full (record when known)
        SameFile,         // the table's own file
        NoCommonField,    // no field of the table
        TypeDiffers,      // `field` has another type (or a date another width) than the table's field
        NumberTooWide,    // `value` of `field` in `record` does not fit the table's field
        FieldTwice,       // the file names `field` twice
        NotANumber,       // `value` of `field` in `record` cannot be read as a number
        NotADate,         // idem, as a date
        NotALogical,      // idem, as true or false
        TooManyDecimals,  // `value` has more decimals than the table's field keeps
        TextTooLong,      // `value` is longer than the table's field
        UnknownCodePage,  // the header names a code page the program cannot read (codePage: the mark)
        NotIn1250,        // `value` has a character that Windows-1250 lacks (codePoint)
        Stopped,          // the caller's receiver of the records stopped the reading
        OtherFormat,      // a table of another dBase family (version: the header's first byte)
        NotACnp,          // `value` of a numeric CNP in `record` is not a whole number of 13 digits
    };
    Problem problem = Problem::None;
    std::string field{};
    long record = 0;        // 1-based, in the file's order
    std::string value{};    // the value as found, trimmed (in Windows-1250, unmappable bytes as '?')
    int osCode = 0;
    int codePage = 0;       // UnknownCodePage: the header's mark byte
    char32_t codePoint = 0; // NotIn1250: the first character 1250 lacks
    int version = 0;        // OtherFormat: the header's version byte
    bool ok() const { return problem == Problem::None; }
};

// Why `file` cannot replace table `table` ("cadre"), in Romanian, without
// diacritics, as the end of a sentence starting "Importul nu s-a efectuat: ".
// Empty when the check found nothing.
std::string refusalReason(const ImportCheck& check, const std::string& file, const std::string& table);

// What a strict read saw besides the records.
struct SourceSummary {
    std::vector<std::string> fieldNames;  // the file's fields, upper case, in order
    long live = 0;                        // live records handed on
    long deleted = 0;                     // records marked deleted, left out
    long records = 0;                     // the records the header counts (once it is read)
    int codePage = 1250;                  // the code page the text was read from
};

// Receives runs of live records already in the target's layout (deleted mark
// ' ', `count` records of target.recordLength bytes each). False stops the read.
using RecordSink = std::function<bool(const char* records, long count)>;

// Reads `file` strictly as the records of a table laid out as `target`,
// fields paired by name (the table's fields the file lacks stay blank, the
// file's fields the table lacks are dropped). The sink receives records while
// the file is read, so a refusal may come after some were handed on: whatever
// the sink built must then be thrown away. Opens the file shared, read only.
ImportCheck readStrict(const std::filesystem::path& file, const TableLayout& target, const RecordSink& sink,
                       SourceSummary& summary);

// The same, each record handed on with its number in the file (1-based).
using NumberedSink = std::function<bool(const char* records, const long* numbers, long count)>;
ImportCheck readStrictNumbered(const std::filesystem::path& file, const TableLayout& target, const NumberedSink& sink,
                               SourceSummary& summary);

// Only the records numbered `numbers` (ascending) of a file read before, each
// checked and converted as the whole read does; a header that no longer agrees
// with the file, or a number that names no live record, refuses the file.
ImportCheck readStrictAt(const std::filesystem::path& file, const TableLayout& target,
                         const std::vector<long>& numbers, const NumberedSink& sink);

// The same, keeping the records in memory.
struct StrictRecords {
    ImportCheck check;
    std::string refusal;        // refusalReason(check, file, target.name); empty when read
    SourceSummary summary;
    std::vector<char> records;  // summary.live records of the target's record length
    bool ok() const { return check.ok(); }
};
StrictRecords readStrictRecords(const std::filesystem::path& file, const TableLayout& target);

}  // namespace store

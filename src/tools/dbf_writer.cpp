/*
 * Builds a whole dBase III table file in memory. encodeDbf first checks that the header and record
 * lengths fit their two-byte header slots and that the date fits one byte of years after 1900. It
 * then writes the 32-byte header, one descriptor per field from descriptor, the 0x0D end of the
 * header, and each record as a space followed by encodeField's bytes for every field, and it ends
 * with 0x1A. When a value fails to encode, the error is thrown again with the record's source
 * place from Table::where.
 */
#include "tools/dbf_writer.h"

#include "tools/field_encoding.h"

namespace tools {

namespace {

// Writes the low `bytes` bytes of value at `at`, least significant first, into a string that is
// already sized; for example 0x0123 with 2 bytes gives 0x23, then 0x01.
void putLittleEndian(std::string& out, std::size_t at, unsigned long value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string descriptor(const FieldSpec& field)
{
    // The parser keeps names to at most 10 characters, so byte 10 stays zero before the type byte
    // at 11.
    std::string d(32, '\0');
    d.replace(0, field.name.size(), field.name);
    d[11] = field.type;
    if (field.type == 'C') {
        // A C field wider than 255 keeps its high byte where N keeps decimals.
        d[16] = static_cast<char>(field.width & 0xFF);
        d[17] = static_cast<char>((field.width >> 8) & 0xFF);
    } else {
        d[16] = static_cast<char>(field.width);
        d[17] = static_cast<char>(field.decimals);
    }
    return d;
}

}  // namespace

std::string encodeDbf(const Table& table, const runtime::Date& date)
{
    // Example: fields 10, 8 and 1 wide give a header of 32+96+1 = 129 bytes and records of 1+19 =
    // 20 bytes, the 1 being the record's leading mark.
    const std::size_t headerLength = 32 + 32 * table.fields.size() + 1;
    std::size_t recordLength = 1;
    for (const FieldSpec& field : table.fields)
        recordLength += static_cast<std::size_t>(field.width);
    if (table.fields.empty())
        throw ToolError("table " + table.name + " has no fields");
    if (headerLength > 0xFFFF || recordLength > 0xFFFF)
        throw ToolError("table " + table.name + ": too many or too wide fields for the table layout");
    if (date.year < 1900 || date.year > 1900 + 255)
        throw ToolError("the date of the tables must lie in the years 1900 to 2155");

    std::string out(32, '\0');
    out[0] = 0x03;
    out[1] = static_cast<char>(date.year - 1900);
    out[2] = static_cast<char>(date.month);
    out[3] = static_cast<char>(date.day);
    putLittleEndian(out, 4, table.records.size(), 4);
    putLittleEndian(out, 8, headerLength, 2);
    putLittleEndian(out, 10, recordLength, 2);
    out[29] = static_cast<char>(kCodePageMark1250);
    for (const FieldSpec& field : table.fields)
        out += descriptor(field);
    out += '\x0D';

    // The extra 1 is room for the closing 0x1A.
    out.reserve(headerLength + recordLength * table.records.size() + 1);
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        // A space marks the record as not deleted.
        out += ' ';
        for (std::size_t f = 0; f < table.fields.size(); ++f) {
            try {
                out += encodeField(table.fields[f], table.records[r][f]);
            } catch (const ToolError& e) {
                throw ToolError(table.where(r) + ": " + e.what());
            }
        }
    }
    out += '\x1A';
    return out;
}

}  // namespace tools

// The dBase III bytes that make-workdir writes.
#include "tools/dbf_writer.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

// at() throws on an index past the end instead of reading beyond the string. The cast gives a
// value from 0 to 255.
unsigned byteAt(const std::string& s, std::size_t i)
{
    return static_cast<unsigned char>(s.at(i));
}

// Reads a 16-bit little-endian value from bytes i and i+1; for example 0x2D followed by 0x01 gives
// 0x12D, which is 301.
unsigned little16(const std::string& s, std::size_t i)
{
    return byteAt(s, i) | byteAt(s, i + 1) << 8;
}

// One field of each type is declared. The second record is all blank. recordLines gives each
// record's source line, which error messages quote.
Table smallTable()
{
    Table table;
    table.name = "small";
    table.fields = {{"NUME", 'C', 3, 0, 1}, {"ORE", 'N', 5, 2, 2}, {"DIR", 'L', 1, 0, 3}, {"ZI", 'D', 8, 0, 4}};
    table.records = {{"AB", "18.5", "T", "2026-09-01"}, {"", "", "", ""}};
    table.recordsOrigin = "small.table";
    table.recordLines = {6, 7};
    return table;
}

TEST(DbfWriter, WritesHeaderDescriptorsRecordsAndEndMark)
{
    const std::string file = encodeDbf(smallTable(), runtime::Date{2026, 12, 16});
    // The header is 32 fixed bytes, plus 32 bytes per field descriptor, plus the 0x0D end byte:
    // 161. A record is one deletion-flag byte plus the field widths: 18.
    const std::size_t headerLength = 32 + 4 * 32 + 1;
    const std::size_t recordLength = 1 + 3 + 5 + 1 + 8;
    ASSERT_EQ(file.size(), headerLength + 2 * recordLength + 1);

    EXPECT_EQ(byteAt(file, 0), 0x03u);
    EXPECT_EQ(byteAt(file, 1), 126u);  // 2026 - 1900
    EXPECT_EQ(byteAt(file, 2), 12u);
    EXPECT_EQ(byteAt(file, 3), 16u);
    // The record count is a 32-bit little-endian value in bytes 4 to 7.
    EXPECT_EQ(little16(file, 4) | little16(file, 6) << 16, 2u);
    EXPECT_EQ(little16(file, 8), headerLength);
    EXPECT_EQ(little16(file, 10), recordLength);
    EXPECT_EQ(byteAt(file, 28), 0u);
    EXPECT_EQ(byteAt(file, 29), kCodePageMark1250);
    for (std::size_t i : {12u, 20u, 27u, 30u, 31u})
        EXPECT_EQ(byteAt(file, i), 0u) << "header byte " << i;

    // The second descriptor starts at 32 + 32 = 64. It holds the name padded with zeros to 11
    // bytes, the type at offset 11, the width at 16 and the decimals at 17.
    const std::string ore = file.substr(64, 32);
    EXPECT_EQ(ore.substr(0, 11), std::string("ORE\0\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(ore[11], 'N');
    EXPECT_EQ(byteAt(ore, 16), 5u);
    EXPECT_EQ(byteAt(ore, 17), 2u);
    EXPECT_EQ(file.substr(32 + 3 * 32 + 11, 1), "D");
    EXPECT_EQ(byteAt(file, headerLength - 1), 0x0Du);

    // The leading blank is the deletion flag. "AB" is padded to 3, 18.5 becomes 18.50
    // right-aligned in 5, then T, then the date without dashes.
    EXPECT_EQ(file.substr(headerLength, recordLength), " AB 18.50T20260901");
    EXPECT_EQ(file.substr(headerLength + recordLength, recordLength), std::string(recordLength, ' '));
    EXPECT_EQ(byteAt(file, file.size() - 1), 0x1Au);
}

// A width of 300 does not fit in one byte. Byte 16 holds 300 & 0xFF, which is 44, and the decimals
// byte holds the high byte, 1. The record length is 1 + 300 = 301.
TEST(DbfWriter, KeepsTheHighByteOfAWideTextFieldInTheDecimalsByte)
{
    Table table;
    table.name = "wide";
    table.fields = {{"OBS", 'C', 300, 0, 1}};
    const std::string file = encodeDbf(table, runtime::Date{2026, 1, 2});
    EXPECT_EQ(byteAt(file, 32 + 16), 300u & 0xFF);
    EXPECT_EQ(byteAt(file, 32 + 17), 1u);
    EXPECT_EQ(little16(file, 10), 301u);
    EXPECT_EQ(file.size(), 32u + 32 + 1 + 1);  // no records: header, 0x0D, then 0x1A
}

TEST(DbfWriter, NamesTheSourceLineOfAValueThatDoesNotFit)
{
    Table table = smallTable();
    table.records[1][1] = "1234.5";
    try {
        encodeDbf(table, runtime::Date{2026, 12, 16});
        FAIL() << "no error";
    } catch (const ToolError& e) {
        EXPECT_STREQ(e.what(), "small.table:7: field ORE: '1234.5' does not fit in 5 characters");
    }
}

// The year byte counts from 1900, so it holds years up to 2155, and 2200 is refused.
TEST(DbfWriter, RefusesADateTheHeaderCannotHold)
{
    EXPECT_THROW(encodeDbf(smallTable(), runtime::Date{2200, 1, 1}), ToolError);
}

}  // namespace
}  // namespace tools

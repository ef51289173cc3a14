// The text form of the supplied tables and the encoding of its values.
#include "tools/field_encoding.h"
#include "tools/table.h"
#include "tools/table_source.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

// The table name "t" and origin "t.table" given here open every error message expected below.
TableSource parse(const std::string& text)
{
    return parseTableText(text, "t", "t.table");
}

// A Romanian letter takes two bytes in UTF-8 but counts once toward the width, so the six letters
// fit in width 7.
TEST(TableSource, RomanianLettersAreKeptInWindows1250AndCountOnceInTheWidth)
{
    const TableSource source = parse("field NUME C 7\nrows NUME\nŞTEFĂN\nţâşîăŢ\n");
    // The same source serves as both structure and records.
    const Table table = resolveTable(source, source);
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[0][0], "\xAATEF\xC3N");
    EXPECT_EQ(table.records[1][0], "\xFE\xE2\xBA\xEE\xE3\xDE");
    // Comma-below s and t are written as their cedilla forms.
    const TableSource commas = parse("field A C 2\nrows A\nșț\n");
    EXPECT_EQ(resolveTable(commas, commas).records.at(0).at(0), "\xBA\xFE");
}

// Field names are turned to upper case and the rows line matches them whatever the case. Columns
// given in any order land in field order, and fields missing from the rows line are blank.
// Comments, blank lines, trailing CR and surrounding blanks are dropped. L gets width 1 and D gets
// width 8 when no width is given.
TEST(TableSource, ReadsStructureAndRowsIntoFieldOrder)
{
    const TableSource source = parse(
        "# a comment\n"
        "field  code N 6 0   # school code\n"
        "field  NAME C 30\n"
        "\n"
        "field  Flag L\n"
        "field  SAVED D\n"
        "rows NAME | CODE\n"
        "  SCOALA NR. 1 |  12  \r\n"
        "# between rows\n"
        "LICEUL | \n");
    ASSERT_EQ(source.fields.size(), 4u);
    EXPECT_EQ(source.fields[0].name, "CODE");
    EXPECT_EQ(source.fields[0].type, 'N');
    EXPECT_EQ(source.fields[0].width, 6);
    EXPECT_EQ(source.fields[2].name, "FLAG");
    EXPECT_EQ(source.fields[2].width, 1);
    EXPECT_EQ(source.fields[3].width, 8);

    const Table table = resolveTable(source, source);
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[0], (std::vector<std::string>{"12", "SCOALA NR. 1", "", ""}));
    EXPECT_EQ(table.records[1], (std::vector<std::string>{"", "LICEUL", "", ""}));
    // where(1) is the second record's source line, counted with comment and blank lines included.
    EXPECT_EQ(table.where(1), "t.table:10");
}

// A record block lists NAME = value lines with names in any case. Only the first = splits a line,
// so "A = B" stays as the value. A field left out is blank.
TEST(TableSource, ReadsRecordBlocks)
{
    const TableSource source = parse(
        "field NUME C 20\n"
        "field NRORE N 6 2\n"
        "record\n"
        "NUME  = POPESCU ION\n"
        "nrore = 18.5\n"
        "\n"
        "record\n"
        "# only a name\n"
        "NUME = A = B\n");
    const Table table = resolveTable(source, source);
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[0], (std::vector<std::string>{"POPESCU ION", "18.5"}));
    EXPECT_EQ(table.records[1], (std::vector<std::string>{"A = B", ""}));
}

// The structure and the records may come from different sources. The error names the records
// source's origin and line.
TEST(TableSource, ResolvingRefusesAFieldTheStructureLacks)
{
    const TableSource structure = parse("field A C 5\n");
    const TableSource records = parseTableText("rows A | B\nx | y\n", "t", "demo/t.table");
    try {
        resolveTable(structure, records);
        FAIL() << "no error";
    } catch (const ToolError& e) {
        EXPECT_STREQ(e.what(), "demo/t.table:2: table t has no field B");
    }
}

// Each case pairs a malformed source with the exact message it must produce.
struct BadSource {
    const char* text;
    const char* message;  // the whole message, origin and line included
};

// gtest prints the expected message for a failing case instead of the raw text.
void PrintTo(const BadSource& c, std::ostream* out)
{
    *out << c.message;
}

class MalformedSource : public testing::TestWithParam<BadSource> {};

// Every case must throw ToolError, and its message must match in full.
TEST_P(MalformedSource, IsRefusedWithItsLine)
{
    try {
        parse(GetParam().text);
        FAIL() << "accepted: " << GetParam().text;
    } catch (const ToolError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The cases set the limits: a name of at most 10 characters starting with a letter; C from 1 to
// 65535 wide with no decimals; N from 1 to 20 wide with decimals below the width; L exactly 1
// wide; D exactly 8 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSource,
    testing::Values(
        BadSource{"field A C 5\nbogus\n", "t.table:2: expected 'field', 'rows' or 'record', found 'bogus'"},
        BadSource{"field A X 5\n", "t.table:1: field A: type must be C, N, L or D"},
        BadSource{"field ELEVENCHARS C 5\n",
                  "t.table:1: 'ELEVENCHARS' is no field name (a letter, then letters, digits or _, at most 10)"},
        BadSource{"field 1A C 5\n",
                  "t.table:1: '1A' is no field name (a letter, then letters, digits or _, at most 10)"},
        BadSource{"field A C\n", "t.table:1: field A: a C field is 1 to 65535 wide"},
        BadSource{"field A C 0\n", "t.table:1: field A: a C field is 1 to 65535 wide"},
        BadSource{"field A C 5 2\n", "t.table:1: field A: a C field has no decimals"},
        BadSource{"field A N 5 4\n", "t.table:1: field A: 4 decimals do not fit in width 5"},
        BadSource{"field A N 21\n", "t.table:1: field A: an N field is 1 to 20 wide"},
        BadSource{"field A N x\n", "t.table:1: width 'x' is not a whole number"},
        BadSource{"field A L 2\n", "t.table:1: field A: an L field is 1 wide"},
        BadSource{"field A D 10\n", "t.table:1: field A: an D field is 8 wide"},
        BadSource{"field A\n", "t.table:1: a field line reads: field NAME TYPE [WIDTH [DECIMALS]]"},
        BadSource{"field A C 5\nfield a C 6\n", "t.table:2: field A is declared twice"},
        BadSource{"field A C 5\nrows A | a\n", "t.table:2: column A is named twice"},
        BadSource{"field A C 5\nrows A |\n", "t.table:2: a column name is missing in the rows line"},
        BadSource{"field A C 5\nrows A\nx\nx | y\n", "t.table:4: the row has 2 values for 1 columns"},
        BadSource{"field A C 5\nrecord\nA x\n", "t.table:3: expected 'record' or 'NAME = value', found 'A x'"},
        BadSource{"field A C 5\nrecord\n = x\n", "t.table:3: a field name is missing before '='"},
        BadSource{"field A C 5\nrecord\nA = 1\na = 2\n", "t.table:4: field A is given twice in one record"},
        BadSource{"field A C 5\nrows A\nT\xC2\xC2RG\n",
                  "t.table:3: only UTF-8 text of characters that Windows-1250 holds is allowed"},
        BadSource{"field A C 5\nrows A\n\xCE\xA9\n",  // Greek capital omega
                  "t.table:3: only UTF-8 text of characters that Windows-1250 holds is allowed"},
        BadSource{"field A C 5\nrows A\nx\x01y\n", "t.table:3: only printable characters are allowed (byte 1)"}));

// Each case gives a field's type, width and decimals, a source value, and either the bytes
// expected or part of the refusal message.
struct Encoding {
    char type;
    int width;
    int decimals;
    const char* value;
    const char* bytes;  // nullptr: refused
    const char* why;    // part of the refusal
};

void PrintTo(const Encoding& c, std::ostream* out)
{
    *out << c.type << c.width << "." << c.decimals << " '" << c.value << "'";
}

class FieldEncoding : public testing::TestWithParam<Encoding> {};

// For an accepted value the whole byte string must match. For a refused value, the message must
// start with "field F: '" and contain the why text.
TEST_P(FieldEncoding, GivesTheRecordBytesOrRefuses)
{
    const Encoding& c = GetParam();
    const FieldSpec field{"F", c.type, c.width, c.decimals, 1};
    if (c.bytes) {
        EXPECT_EQ(encodeField(field, c.value), c.bytes);
        return;
    }
    try {
        const std::string bytes = encodeField(field, c.value);
        FAIL() << "accepted as '" << bytes << "'";
    } catch (const ToolError& e) {
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("field F: '", 0), 0u) << e.what();
    }
}

// N values are right-aligned with exactly the field's decimals. "-0.0" loses its sign, "0042"
// loses its leading zeros, and "-100.5" needs 7 characters as "-100.50", so it does not fit in 6.
// "1.", ".5" and exponent forms are refused. An empty value becomes all blanks for every type.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldEncoding,
    testing::Values(
        Encoding{'C', 5, 0, "AB", "AB   ", nullptr},
        Encoding{'C', 3, 0, "ABC", "ABC", nullptr},
        Encoding{'C', 3, 0, "ABCD", nullptr, "is 4 characters, the field 3"},
        Encoding{'C', 4, 0, "", "    ", nullptr},
        Encoding{'N', 6, 2, "18", " 18.00", nullptr},
        Encoding{'N', 6, 2, "18.5", " 18.50", nullptr},
        Encoding{'N', 6, 2, "-2.5", " -2.50", nullptr},
        Encoding{'N', 6, 2, "-0.0", "  0.00", nullptr},
        Encoding{'N', 6, 2, "999.99", "999.99", nullptr},
        Encoding{'N', 6, 2, "1000", nullptr, "does not fit in 6 characters"},
        Encoding{'N', 6, 2, "-100.5", nullptr, "does not fit"},
        Encoding{'N', 6, 2, "1.234", nullptr, "has more than 2 decimals"},
        Encoding{'N', 4, 0, "2005", "2005", nullptr},
        Encoding{'N', 4, 0, "0042", "  42", nullptr},
        Encoding{'N', 4, 0, "1.5", nullptr, "has more than 0 decimals"},
        Encoding{'N', 4, 0, "", "    ", nullptr},
        Encoding{'N', 6, 2, "1.", nullptr, "is not a number"},
        Encoding{'N', 6, 2, ".5", nullptr, "is not a number"},
        Encoding{'N', 6, 2, "1e3", nullptr, "is not a number"},
        Encoding{'N', 6, 2, "-", nullptr, "is not a number"},
        Encoding{'L', 1, 0, "T", "T", nullptr},
        Encoding{'L', 1, 0, "F", "F", nullptr},
        Encoding{'L', 1, 0, "", " ", nullptr},
        Encoding{'L', 1, 0, "Y", nullptr, "is neither T nor F"},
        Encoding{'D', 8, 0, "2024-02-29", "20240229", nullptr},
        Encoding{'D', 8, 0, "", "        ", nullptr},
        Encoding{'D', 8, 0, "2026-02-29", nullptr, "is no day of the calendar"},
        Encoding{'D', 8, 0, "2026-13-01", nullptr, "is no day of the calendar"},
        Encoding{'D', 8, 0, "16/12/2026", nullptr, "is not a date written YYYY-MM-DD"}));

}  // namespace
}  // namespace tools

// The strict reading of a file that is to replace a table: damaged and
// foreign files, each made here from a good one with its damage in a line or
// two, are refused with the reason and leave the table's bytes as they were;
// the good ones come in with every value as the file holds it.
#include "support.h"

#include "runtime/text.h"
#include "store/strict_read.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace store;
using namespace storetest;

namespace {

using P = ImportCheck::Problem;

// Target layout: CNP C13, NUME C20, ORE N(6,2) and DATA D8.
const std::vector<Col> kTarget = {{"CNP", 'C', 13}, {"NUME", 'C', 20}, {"ORE", 'N', 6, 2}, {"DATA", 'D', 8}};
// Three records: one with every value filled, one with a blank date and one with a blank number.
const std::vector<Row> kRows = {Row{{"1", "ION", " 18.00", "20240101"}}, Row{{"2", "ANA", "  2.50", "        "}},
                                Row{{"3", "DAN", "      ", "19991231"}}};
// The 32-byte main header, four 32-byte descriptors and the terminator: 161 bytes.
constexpr std::size_t kHeader = 32 + 4 * 32 + 1;
// The mark byte plus the field widths gives 48 bytes per record; within it CNP starts at 1, NUME
// at 14, ORE at 34 and DATA at 40.
constexpr std::size_t kRecord = 1 + 13 + 20 + 6 + 8;

// A well-formed source with the target's exact layout and the three rows above; options alter only
// how the file is written.
std::string good(DbfOptions options = {}) { return makeDbf(kTarget, kRows, options); }

// A file with one value of the given field in its second record.
std::string withValue(const std::vector<Col>& cols, std::size_t field, const std::string& value)
{
    // Two records with valid values; only record 2's chosen field is then replaced, so any refusal
    // of a value names record 2.
    std::vector<Row> rows = {Row{{"1", "ION", " 18.00", "20240101"}}, Row{{"2", "ANA", "  2.50", "20240101"}}};
    // When the layout has another field count, each row is resized, with empty values for the
    // added fields.
    if (cols.size() != kTarget.size())
        for (Row& r : rows)
            r.values.resize(cols.size(), "");
    rows[1].values[field] = value;
    return makeDbf(cols, rows);
}

std::string withCodePage(std::string file, unsigned char mark)
{
    // Byte 29 of the header holds the code-page mark the reader uses to convert text.
    file[29] = static_cast<char>(mark);
    return file;
}

std::string cut(const std::string& s, std::size_t size) { return s.substr(0, size); }

// One expected refusal: the file bytes, the problem, and the field and record where they matter. A
// record of 0 means the record is not checked.
struct Case {
    const char* name;
    std::string bytes;
    P problem;
    const char* field = "";
    long record = 0;
};

std::vector<Case> damagedFiles()
{
    const std::string g = good();
    std::string recordLengthWrong = g;
    // Byte 10 starts the header's record length; 48 + 2 = 50 no longer matches the descriptors.
    recordLengthWrong[10] = static_cast<char>(kRecord + 2);
    std::string shifted = g;  // a byte lost inside record 1: record 2 starts one byte early
    // Removing byte 5 of record 1 pulls ORE's slot one byte left, so it reads "18.002", with three
    // decimals. This is why the expected problem is TooManyDecimals on record 1.
    shifted.erase(kHeader + 5, 1);
    // A space inserted before the final 0x1A keeps the file at its original length.
    shifted.insert(shifted.size() - 1, " ");
    std::string marked = g;
    // This is the mark byte of record 2.
    marked[kHeader + kRecord] = 'X';
    std::vector<Col> twice = kTarget;
    // A second NUME descriptor after the four target fields.
    twice.push_back({"NUME", 'C', 5});
    std::vector<Col> wideText = kTarget;
    wideText[1].width = 30;
    std::vector<Col> threeDecimals = kTarget;
    // N(7,3) lets the source hold " 12.345", one decimal more than the target's two.
    threeDecimals[2] = {"ORE", 'N', 7, 3};
    std::vector<Col> hoursAsText = kTarget;
    hoursAsText[2] = {"ORE", 'C', 6};
    std::vector<Col> shortDate = kTarget;
    // A date field four bytes wide, which must be refused as a type difference.
    shortDate[3].width = 4;
    // "123456" fits six bytes, but N(6,2) holds at most "999.99". Header counts of 5 and of 1 both
    // disagree with the three records present.
    return {
        {"cut in the header", cut(g, 40), P::NotATable},
        {"cut in the field descriptors", cut(g, kHeader - 1), P::NotATable},
        {"cut inside a record", cut(g, kHeader + 2 * kRecord + 10), P::Damaged},
        {"cut at a record boundary", cut(g, kHeader + 2 * kRecord), P::Damaged},
        {"header counts more records than the file holds", good({.storedCount = 5}), P::Damaged},
        {"header counts fewer records than the file holds", good({.storedCount = 1}), P::Damaged},
        {"zero bytes after the records", g + std::string(512, '\0'), P::Damaged},
        {"0x1A padding after the records", g + std::string(31, '\x1A'), P::Damaged},
        {"record length wrong in the header", recordLengthWrong, P::Damaged},
        {"a record shifted by a lost byte", shifted, P::TooManyDecimals, "ORE", 1},
        {"a record mark neither blank nor star", marked, P::Damaged, "", 2},
        {"a field named twice", makeDbf(twice, {}), P::FieldTwice, "NUME"},
        {"a number of the right width that does not fit", withValue(kTarget, 2, "123456"), P::NumberTooWide, "ORE", 2},
        {"letters in a number", withValue(kTarget, 2, "   ABC"), P::NotANumber, "ORE", 2},
        {"stars with digits in a number", withValue(kTarget, 2, "**1.00"), P::NotANumber, "ORE", 2},
        {"a decimal comma", withValue(kTarget, 2, " 12,50"), P::NotANumber, "ORE", 2},
        {"two signs", withValue(kTarget, 2, "--1.00"), P::NotANumber, "ORE", 2},
        {"more decimals than the table keeps", withValue(threeDecimals, 2, " 12.345"), P::TooManyDecimals, "ORE", 2},
        {"an impossible date", withValue(kTarget, 3, "20230230"), P::NotADate, "DATA", 2},
        {"a date of one zero too many", withValue(kTarget, 3, "      00"), P::NotADate, "DATA", 2},
        {"a date with letters", withValue(kTarget, 3, "2023O101"), P::NotADate, "DATA", 2},
        {"text longer than the table's field", withValue(wideText, 1, std::string(25, 'X')), P::TextTooLong, "NUME", 2},
        {"a date of another width", makeDbf(shortDate, {}), P::TypeDiffers, "DATA"},
        {"code page 852 with a character 1250 lacks", withCodePage(withValue(kTarget, 1, "POP\xB0"), 0x64),
         P::NotIn1250, "NUME", 2},
        {"a code page the program does not know", withCodePage(g, 0x7D), P::UnknownCodePage},
        {"nothing of the table", makeDbf({{"X", 'C', 4}}, {Row{{"abc"}}}), P::NoCommonField},
        {"a number field written as text", makeDbf(hoursAsText, {}), P::TypeDiffers, "ORE"},
    };
}

class StrictRead : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ws.SET(setting::DELETED, true);
        // The target table cadre starts with one record, CNP 9; register_ keeps its bytes for
        // later comparison.
        table("cadre", kTarget, {Row{{"9", "VECHI", "  1.00", "20240101"}}});
        register_ = readFile("cadre.dbf");
    }

    // Tries the import of `bytes` as the import does (prepare, then commit
    // when accepted); the check it gave.
    ImportCheck import(const std::string& bytes, bool commit = false)
    {
        // Each try overwrites src.dbf and opens cadre afresh, then closes everything, so the next
        // read of cadre.dbf sees the file as the import left it.
        writeFile("src.dbf", bytes);
        EXPECT_TRUE(ws.DBUSEAREA(true, "cadre"));
        // CNP is passed to prepareImport as the second argument, the name of the target's field.
        ImportPlan plan = ws.prepareImport("src.dbf", "CNP");
        // A plan that is accepted but not meant to be committed is discarded like a refused one,
        // so cadre stays as it was.
        if (plan.ok() && commit)
            EXPECT_TRUE(ws.commitImport(plan));
        else
            ws.discardImport(plan);
        // Kept for tests that inspect the counts of a committed plan.
        plan_ = plan;
        ws.DBCLOSEALL();
        return plan.check;
    }

    std::string register_;
    ImportPlan plan_;
};

}  // namespace

TEST_F(StrictRead, DamagedAndForeignFilesAreRefusedAndTheTableStaysAsItWas)
{
    // Each case runs a full import against the same starting cadre, since a refusal must leave it
    // untouched.
    for (const Case& c : damagedFiles()) {
        const ImportCheck check = import(c.bytes);
        EXPECT_EQ(check.problem, c.problem) << c.name;
        EXPECT_EQ(check.field, c.field) << c.name;
        if (c.record)
            EXPECT_EQ(check.record, c.record) << c.name;
        // Every refusal must produce a non-empty reason.
        EXPECT_FALSE(refusalReason(check, "src.dbf", "cadre").empty()) << c.name;
        EXPECT_EQ(readFile("cadre.dbf"), register_) << c.name;
        // Only cadre.dbf and src.dbf may remain in the folder: a refused import leaves no
        // temporary file behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(entry.path().filename() == "cadre.dbf" || entry.path().filename() == "src.dbf")
                << c.name << ": " << entry.path();
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(StrictRead, TheReasonsNameTheFieldTheRecordAndTheValue)
{
    // Each reason string is compared in full, naming the field, the record and the trimmed value.
    EXPECT_EQ(refusalReason(import(withValue(kTarget, 2, "   ABC")), "src.dbf", "cadre"),
              "campul ORE, inregistrarea 2: \"ABC\" nu este un numar.");
    EXPECT_EQ(refusalReason(import(cut(good(), kHeader + 10)), "src.dbf", "cadre"),
              "fisierul src.dbf este deteriorat si nu poate fi citit in intregime.");
    EXPECT_EQ(refusalReason(import(withValue(kTarget, 2, "123456")), "src.dbf", "cadre"),
              "campul ORE din fisierul src.dbf are valori prea mari pentru tabela cadre.dbf (inregistrarea 2: "
              "\"123456\").");
    // The character that has no place in Windows-1250 shows as "?" in the quoted value and by its
    // code point in the reason.
    EXPECT_EQ(refusalReason(import(withCodePage(withValue(kTarget, 1, "POP\xB0"), 0x64)), "src.dbf", "cadre"),
              "campul NUME, inregistrarea 2: \"POP?\" are caracterul U+2591, care nu exista in pagina de cod "
              "Windows-1250 a programului.");
    // Read directly, without an import plan, so that the refusal text itself can be checked.
    const StrictRecords read = readStrictRecords("src.dbf", TableLayout{{}, 2, "cadre"});
    EXPECT_EQ(read.refusal, "fisierul src.dbf nu are niciun camp al tabelei cadre.dbf.");
}

TEST_F(StrictRead, WhatIsAcceptedComesInValueForValue)
{
    // One final 0x1A or none; blank numbers and dates stay blank; a number
    // written otherwise but of the same value takes the table's form.
    EXPECT_TRUE(import(good({.endOfFileByte = false})).ok());
    std::vector<Col> otherNumber = kTarget;
    otherNumber[2] = {"ORE", 'N', 8, 3};
    // The N(8,3) value "  -2.500" is the same number as " -2.50" and comes in in the table's
    // N(6,2) form.
    ASSERT_TRUE(import(withValue(otherNumber, 2, "  -2.500"), true).ok());
    // Two live source records, one live record in cadre, and two distinct ones in the plan.
    EXPECT_EQ(plan_.source.live, 2);
    EXPECT_EQ(plan_.tableLive, 1);
    EXPECT_EQ(plan_.distinct, 2);
    // CNP "2" plus 12 spaces fills 13 bytes; "ANA" plus 17 spaces fills 20.
    const std::string gap13(12, ' '), gap20(17, ' ');
    EXPECT_EQ(recordBytes(readFile("cadre.dbf"), 2), " 2" + gap13 + "ANA" + gap20 + " -2.5020240101");

    ASSERT_TRUE(import(good(), true).ok());
    const std::string now = readFile("cadre.dbf");
    EXPECT_EQ(storedCount(now), 3);
    // The blank number and blank date stay blank: six and eight spaces.
    EXPECT_EQ(recordBytes(now, 2), " 2" + gap13 + "ANA" + gap20 + "  2.50        ");
    EXPECT_EQ(recordBytes(now, 3), " 3" + gap13 + "DAN" + gap20 + "      19991231");
    // 161 + 3 × 48 + 1 = 306 bytes, ending in 0x1A.
    EXPECT_EQ(now.size(), kHeader + 3 * kRecord + 1);
    EXPECT_EQ(now.back(), '\x1A');
}

TEST_F(StrictRead, TextIsConvertedFromTheCodePageTheHeaderNames)
{
    // "STEFANESCU" with S-cedilla and A-breve, as code page 852 writes them.
    ASSERT_TRUE(import(withCodePage(withValue(kTarget, 1, "\xB8TEF\xC6NESCU"), 0x64), true).ok());
    EXPECT_EQ(plan_.source.codePage, 852);
    // NUME starts at byte 14 of the record; its first ten bytes are compared.
    EXPECT_EQ(recordBytes(readFile("cadre.dbf"), 2).substr(14, 10), "\xAATEF\xC3NESCU");
    // Windows-1250 (or no mark) is taken byte for byte.
    ASSERT_TRUE(import(withCodePage(withValue(kTarget, 1, "\xAATEF\xC3NESCU"), 0x00), true).ok());
    EXPECT_EQ(recordBytes(readFile("cadre.dbf"), 2).substr(14, 10), "\xAATEF\xC3NESCU");
}

TEST_F(StrictRead, LogicalValuesAreReadAsTheyAreMeant)
{
    const std::vector<Col> cols = {{"CNP", 'C', 13}, {"ACTIV", 'L', 1}};
    table("flags", cols, {Row{{"1", "T"}}});
    // Takes flags' layout through a workspace and closes the area before src.dbf is read.
    const TableLayout target = [&] {
        EXPECT_TRUE(ws.DBUSEAREA(true, "flags"));
        TableLayout l = ws.layout("flags");
        ws.DBCLOSEALL();
        return l;
    }();
    const struct {
        const char* stored;
        char read;
    } values[] = {{"T", 'T'}, {"y", 'T'}, {"F", 'F'}, {"n", 'F'}, {" ", ' '}, {"?", ' '}};
    for (const auto& v : values) {
        writeFile("src.dbf", makeDbf(cols, {Row{{"1", v.stored}}}));
        const StrictRecords read = readStrictRecords("src.dbf", target);
        ASSERT_TRUE(read.ok()) << v.stored;
        // Byte 14 is ACTIV's single byte, after the mark and the 13-byte CNP.
        EXPECT_EQ(read.records.at(14), v.read) << v.stored;
    }
    // Unlike "?", which reads as blank, "X" is refused.
    writeFile("src.dbf", makeDbf(cols, {Row{{"1", "X"}}}));
    EXPECT_EQ(readStrictRecords("src.dbf", target).check.problem, P::NotALogical);
}

#ifndef _WIN32
TEST_F(StrictRead, ANamedPipeIsRefusedAtOnce)
{
    // A FIFO named src.dbf: opening it for reading would wait until a writer opens it, so the test
    // returning shows the check did not wait.
    ASSERT_EQ(::mkfifo("src.dbf", 0600), 0);
    EXPECT_TRUE(ws.DBUSEAREA(true, "cadre"));
    // checkImportSource must come back with CannotOpen.
    const ImportCheck check = ws.checkImportSource("src.dbf");
    EXPECT_EQ(check.problem, P::CannotOpen);
    EXPECT_EQ(refusalReason(check, "src.dbf", "cadre"), "fisierul src.dbf nu poate fi deschis.");
    ws.DBCLOSEALL();
    EXPECT_EQ(readFile("cadre.dbf"), register_);
}
#endif

namespace {

TableLayout cadreLayout(Workspace& ws)
{
    // Opens cadre only to take its layout, then closes every area so the table is not held while a
    // file is read.
    EXPECT_TRUE(ws.DBUSEAREA(true, "cadre"));
    TableLayout layout = ws.layout("cadre");
    ws.DBCLOSEALL();
    return layout;
}

}  // namespace

// A file laid out exactly as the table is read where it lies; one with a
// field the table lacks is read field by field. Both give a number the
// table's form, and refuse the same values.
TEST_F(StrictRead, NumbersTakeTheTablesFormWhateverTheFilesLayout)
{
    const TableLayout target = cadreLayout(ws);
    const std::vector<Col> same = kTarget;
    std::vector<Col> wider = kTarget;
    // The extra field makes the source layout differ from the table's, so values are read field by
    // field.
    wider.push_back({"ALT", 'C', 3});
    const struct {
        const char* stored;
        const char* read;  // empty: refused
    } values[] = {
        {" 18.00", " 18.00"}, {"18.00 ", " 18.00"}, {"  18.5", " 18.50"}, {"    18", " 18.00"},
        {" 018.0", " 18.00"}, {"  .50 ", "  0.50"}, {" -0.00", "  0.00"}, {" -2.50", " -2.50"},
        {"     0", "  0.00"}, {"      ", "      "}, {"2.5000", "  2.50"}, {"  00.5", "  0.50"},
        {"-00.00", "  0.00"}, {"  18. ", " 18.00"}, {"  1 .5", ""},       {"  -.  ", ""},
        {"2.5001", ""},       {"-  1.0", ""},
    };
    for (const auto& v : values)
        for (const std::vector<Col>* cols : {&same, static_cast<const std::vector<Col>*>(&wider)}) {
            Row row{{"1", "ION", v.stored, "20240101"}};
            // Fills ALT with "X" for the wider layout; for the same layout the row already has
            // four values.
            row.values.resize(cols->size(), "X");
            writeFile("src.dbf", makeDbf(*cols, {row}));
            const StrictRecords read = readStrictRecords("src.dbf", target);
            const std::string layout = cols == &same ? "as the table" : "with another field";
            // An empty expected text marks a value that must be refused.
            if (*v.read == '\0') {
                EXPECT_FALSE(read.ok()) << v.stored << ", " << layout;
                continue;
            }
            ASSERT_TRUE(read.ok()) << v.stored << ", " << layout << ": " << read.refusal;
            // ORE's six bytes at record offset 34. For example, "  18.5" comes in as " 18.50" and
            // "2.5000" as "  2.50", while "2.5001", with a non-zero fourth decimal, is refused.
            EXPECT_EQ(std::string(read.records.data() + 34, 6), v.read) << v.stored << ", " << layout;
        }
}

// Records read again by their numbers come exactly as the whole read gave
// them; a number that names a deleted record or none refuses the file.
TEST_F(StrictRead, RecordsReadAgainByTheirNumbersComeAsTheWholeReadGaveThem)
{
    const TableLayout target = cadreLayout(ws);
    // Four records: the second is deleted, and the fourth has a blank number and date.
    writeFile("src.dbf", makeDbf(kTarget, {Row{{"1", "ION", "18.00 ", "20240101"}},
                                           deletedRow({"2", "ANA", "  2.50", "        "}),
                                           Row{{"3", "DAN", "   2.5", "19991231"}}, Row{{"4", "EMA", "      ", ""}}}));
    std::map<long, std::string> whole;
    SourceSummary summary;
    // The callback receives count records laid end to end, kRecord bytes each, with their record
    // numbers; returning true lets reading go on.
    ASSERT_TRUE(readStrictNumbered(
                    "src.dbf", target,
                    [&](const char* records, const long* numbers, long count) {
                        for (long k = 0; k < count; ++k)
                            whole[numbers[k]] = std::string(records + k * kRecord, kRecord);
                        return true;
                    },
                    summary)
                    .ok());
    // Three live records reach the callback; the deleted one is only counted in the summary.
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(summary.deleted, 1);

    std::map<long, std::string> again;
    auto keep = [&](const char* record, const long* numbers, long) {
        again[*numbers] = std::string(record, kRecord);
        return true;
    };
    // Rereads records 1, 3 and 4 by number; each must equal the bytes from the whole read.
    ASSERT_TRUE(readStrictAt("src.dbf", target, {1, 3, 4}, keep).ok());
    EXPECT_EQ(again, whole);
    // 2 is deleted, 5 is past the four records and 0 names none; each, next to the valid 1, gives
    // Damaged.
    for (long number : {2L, 5L, 0L}) {
        const ImportCheck check = readStrictAt("src.dbf", target, {1, number}, keep);
        EXPECT_EQ(check.problem, P::Damaged) << number;
    }
}

// What other writers leave in well-formed tables comes in: shapelib's blank
// number (a run of '*'), a blank date written "       0" or "00000000", and a
// CNP saved as a number N(13,0) by LibreOffice, taken as its 13 digits;
// anything else in such a CNP is refused with the record's number.
TEST_F(StrictRead, OtherWritersBlankValuesAndNumericCnpComeIn)
{
    const TableLayout target = cadreLayout(ws);
    std::vector<Col> numericCnp = kTarget;
    // CNP stored as a number, N(13,0).
    numericCnp[0] = {"CNP", 'N', 13, 0};
    std::vector<Col> wider = kTarget;
    wider.push_back({"ALT", 'C', 3});
    const struct {
        const char* name;
        const std::vector<Col>* cols;
        std::size_t field;
        const char* stored;
        std::size_t at, width;  // where the value lands in the record read
        const char* read;       // null: refused
    } cases[] = {
        {"shapelib's blank number", &kTarget, 2, "******", 34, 6, "      "},
        {"shapelib's blank number, another layout", &wider, 2, "******", 34, 6, "      "},
        {"a blank date as a zero", &kTarget, 3, "       0", 40, 8, "        "},
        {"a blank date as zeros", &wider, 3, "00000000", 40, 8, "        "},
        {"a CNP saved as a number", &numericCnp, 0, "2790125351918", 1, 13, "2790125351918"},
        {"a blank CNP saved as a number", &numericCnp, 0, "             ", 1, 13, "             "},
        {"a CNP number too short", &numericCnp, 0, "     35191800", 1, 13, nullptr},
        {"a negative CNP number", &numericCnp, 0, "-279012535191", 1, 13, nullptr},
    };
    for (const auto& c : cases) {
        Row row{{"1", "ION", " 18.00", "20240101"}};
        row.values.resize(c.cols->size(), "X");
        Row second = row;
        second.values[c.field] = c.stored;
        // For the numeric CNP layout, record 1 gets thirteen digits, so it passes and only record
        // 2 can be refused.
        if (c.cols == &numericCnp)
            row.values[0] = "1111111111111";
        writeFile("src.dbf", makeDbf(*c.cols, {row, second}));
        const StrictRecords read = readStrictRecords("src.dbf", target);
        if (!c.read) {
            EXPECT_EQ(read.check.problem, P::NotACnp) << c.name;
            EXPECT_EQ(read.check.record, 2) << c.name;
            // The reason quotes the stored value with its spaces trimmed.
            EXPECT_EQ(read.refusal, std::string("campul CNP, inregistrarea 2: \"") +
                                        std::string(runtime::trimmed(c.stored)) +
                                        "\" nu este un cod numeric personal de 13 cifre.")
                << c.name;
            continue;
        }
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.refusal;
        // The offsets point into the second record, past the first record's kRecord bytes.
        EXPECT_EQ(std::string(read.records.data() + kRecord + c.at, c.width), c.read) << c.name;
    }
}

// Tables of the other dBase families are refused saying what they are.
TEST_F(StrictRead, OtherDbaseFormatsAreRefusedSayingWhatTheyAre)
{
    const struct {
        unsigned char version;
        const char* says;
    } cases[] = {
        {0x83, "fisierul src.dbf are campuri memo; salvati-l ca dBase III si repetati."},
        {0x04, "fisierul src.dbf este in format dBase IV; salvati-l ca dBase III si repetati."},
        {0x8B, "fisierul src.dbf este in format dBase IV; salvati-l ca dBase III si repetati."},
        {0x30, "fisierul src.dbf este in format Visual FoxPro; salvati-l ca dBase III si repetati."},
        {0x02, "fisierul src.dbf nu este o tabela dBase sau este deteriorat."},
    };
    for (const auto& c : cases) {
        std::string bytes = good();
        // Only the version byte changes; every other byte is the good file's.
        bytes[0] = static_cast<char>(c.version);
        EXPECT_EQ(refusalReason(import(bytes), "src.dbf", "cadre"), c.says) << static_cast<int>(c.version);
        // Each refusal leaves cadre's bytes as they were.
        EXPECT_EQ(readFile("cadre.dbf"), register_);
    }
}

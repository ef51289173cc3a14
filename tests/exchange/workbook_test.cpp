// The workbooks of Exportare Excel, read back as the office tools read them:
// openpyxl for types, formats, the frozen header, the filter and the sums by
// school; LibreOffice Calc converting them to text for every cell.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "host_tools.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <thread>

#include "exchange/transfer.h"
#include "runtime/alphabet.h"
#include "runtime/cp1250.h"
#include "runtime/text.h"
#include "workbook_reader.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace {

using windowtest::Record;
using workbooktest::openpyxlAvailable;
using workbooktest::readWorkbook;
using workbooktest::sheet;

// Reads the whole file in binary mode, so it can be compared byte for byte with another file.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Picks one cell from the JSON that readWorkbook returns: a sheet holds "rows", and each row is an
// array of cell objects with keys such as value, type, format and bold.
QJsonObject cell(const QJsonObject& sheet, int row, int column)
{
    return sheet["rows"].toArray()[row].toArray()[column].toObject();
}

// Looks through the header row for a cell whose text equals the given heading.
int columnOf(const QJsonObject& sheet, const QString& header)
{
    const QJsonArray first = sheet["rows"].toArray()[0].toArray();
    for (int c = 0; c < first.size(); ++c)
        if (first[c].toObject()["value"].toString() == header) return c;
    // Records the failure but still returns column 0, so the test goes on and the wrong cells show
    // up in later checks.
    ADD_FAILURE() << "no column " << header.toStdString();
    return 0;
}

// Text of a cell as shown: numbers and dates as the register holds them.
std::string cellText(const QJsonObject& c)
{
    // Numbers always get two decimals, so a school code of 2304 reads as "2304.00". A blank cell
    // reads as "", because toString gives an empty string for a value that is not a string.
    const QJsonValue v = c["value"];
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 2).toStdString();
    return v.toString().toStdString();
}

// Four teachers of two schools, in the file out of name order; the last is
// deleted. The second teacher works below the norm: nothing above it.
const std::vector<Record> kTeachers = {
    {{"CNP", "1111111111111"}, {"NUME", "POPESCU ION"}, {"CODSC", "2304"}, {"DENS", "COLEGIUL DIN BRAŞOV"},
     {"LOCULNAST", "FĂGEŢEL"}, {"TOTALORE", "20"}, {"NROREN", "18"}, {"INTRODUS", "2026-09-23"},
     {"STAREACIV", "T"}, {"DIRECTOR", "F"}, {"VECHIME", "12.5"}, {"OBS", "DETAŞAT LA ŞCOALA GIMNAZIALĂ ÎNVĂŢĂTOR"}},
    {{"CNP", "2222222222222"}, {"NUME", "ANTON ŢICU"}, {"CODSC", "2304"}, {"DENS", "COLEGIUL DIN BRAŞOV"},
     {"TOTALORE", "10"}, {"NROREN", "18"}},
    {{"CNP", "3333333333333"}, {"NUME", "ZAHARIA ANA"}, {"CODSC", "2414"}, {"DENS", "ŞCOALA DIN ŢIGĂNEŞTI"},
     {"TOTALORE", "21.5"}, {"NROREN", "18"}},
    {{"CNP", "4444444444444"}, {"NUME", "BARBU STERS"}, {"CODSC", "2414"}, {"DENS", "ŞCOALA DIN ŢIGĂNEŞTI"},
     {"TOTALORE", "30"}, {"NROREN", "18"}},
};

// Each test gets a work folder and workspace from WorkFolderTest, and can then add records to it
// and read them back.
class Workbooks : public windowtest::WorkFolderTest {
protected:
    // The records with their texts as the table stores them (Windows-1250).
    void storedRecords(const std::string& table, std::vector<Record> rows)
    {
        // rows is taken by value, so a shared list such as kTeachers stays in UTF-8 while this
        // copy is converted.
        for (Record& r : rows)
            for (auto& [field, value] : r) value = runtime::cp1250FromUtf8(value);
        records(table, rows);
    }


    // Marks one record as deleted, leaving it in the file, and then closes every work area so the
    // export opens the table from scratch.
    void deleteRecord(const std::string& table, long recno)
    {
        ws.DBUSEAREA(true, table);
        ws.DBGOTO(recno);
        ws.DBDELETE();
        ws.DBCLOSEALL();
    }
};

TEST_F(Workbooks, TheTeachersWorkbookHasTypedCellsUnderAFrozenFilteredHeader)
{
    if (!openpyxlAvailable()) GTEST_SKIP() << "python3-openpyxl is not installed";
    // In the file, the order is POPESCU, ANTON, ZAHARIA, BARBU, so the checks of name order below
    // test sorting and not file order.
    storedRecords("cadre", kTeachers);
    // Record 4 is the last teacher in kTeachers; it must be missing from both the teacher rows and
    // the sums by school.
    deleteRecord("cadre", 4);
    storedRecords("discipline", {{{"CNP", "1111111111111"}, {"NUME", "POPESCU ION"}, {"DISCIPLINA", "LIMBA ROMÂNĂ"},
                            {"NRORE", "4.5"}, {"CLASA", "10A"}, {"CODSC", "2304"}, {"DATAI", "2026-01-05"}}});
    // The export writes cadre.xls next to cadre.xlsx, and failures stays empty only while it
    // raises no error.
    exchange::EXPORT(ws);
    EXPECT_TRUE(failures.empty());
    // The copies are still made, byte for byte.
    EXPECT_EQ(bytesOf(folder / "cadre.xls"), bytesOf(folder / "cadre.dbf"));

    const QJsonObject book = readWorkbook(folder / "cadre.xlsx");
    ASSERT_EQ(book["sheets"].toArray().size(), 2);
    const QJsonObject teachers = sheet(book, "cadre");
    EXPECT_EQ(teachers["freeze"].toString(), "A2");
    // Column AI is the 35th column: A to Z make 26, and AA to AI make nine more. Row 4 is the
    // header plus three teachers.
    EXPECT_EQ(teachers["filter"].toString(), "A1:AI4");  // 35 fields, three live teachers
    const QJsonArray header = teachers["rows"].toArray()[0].toArray();
    ASSERT_EQ(header.size(), 35);
    for (const auto& h : header) EXPECT_TRUE(h.toObject()["bold"].toBool()) << h.toObject()["value"].toString().toStdString();
    // The first column has no caption, so its heading is the field name itself. The other columns
    // below are found by their captions.
    EXPECT_EQ(header[0].toObject()["value"].toString(), "CODSC");  // no caption: the field name

    const int name = columnOf(teachers, "Numele init. si pren.");
    std::vector<std::string> names;
    // Rows 1 to 3 are the data rows under the header row at index 0.
    for (int row = 1; row <= 3; ++row) names.push_back(cellText(cell(teachers, row, name)));
    EXPECT_EQ(names, (std::vector<std::string>{"ANTON ŢICU", "POPESCU ION", "ZAHARIA ANA"}));
    ASSERT_EQ(teachers["rows"].toArray().size(), 4);

    // Row 2 is POPESCU ION: every kind of field.
    const struct {
        const char* header;
        QJsonValue value;
        const char* type;
        const char* format;
    } cases[] = {
        {"Locul nasterii", "FĂGEŢEL", "s", "General"},
        {"Unitatea scolara", "COLEGIUL DIN BRAŞOV", "s", "General"},
        {"Observatii (Detasare, Cresterea copilului, etc...)", "DETAŞAT LA ŞCOALA GIMNAZIALĂ ÎNVĂŢĂTOR", "s", "General"},
        {"CODSC", 2304, "n", "0"},
        {"Numar ore in norma", 18, "n", "0.00"},
        {"Vechimea munca", 12.5, "n", "0.00"},
        {"Total ore", 20, "n", "0.00"},
        {"INTRODUS", "2026-09-23", "d", "dd/mm/yyyy"},
        {"Casatorit", "Da", "s", "General"},
        {"Director", "Nu", "s", "General"},
        {"Anul obtinerii", QJsonValue::Null, "n", "General"},  // blank stays blank, not 0
    };
    for (const auto& c : cases) {
        // Row 2 holds the middle name in sort order. Each field is found by its heading, so the
        // check does not depend on column order.
        const QJsonObject got = cell(teachers, 2, columnOf(teachers, c.header));
        EXPECT_EQ(got["value"], c.value) << c.header;
        // A blank cell has a null value, so its type and format are not checked. The null value
        // still proves that an empty number is not written as 0.
        if (!c.value.isNull()) {
            EXPECT_EQ(got["type"].toString(), c.type) << c.header;
            EXPECT_EQ(got["format"].toString(), c.format) << c.header;
        }
    }
    // Wide enough for the longest content and for the header.
    const QJsonArray widths = teachers["widths"].toArray();
    // The heading of the notes column is 50 characters long, longer than the 38-character note
    // below it, so here the heading decides the width.
    EXPECT_GE(widths[columnOf(teachers, "Observatii (Detasare, Cresterea copilului, etc...)")].toDouble(), 51);
    // The 21-character heading is longer than any of the names, so it decides this width.
    EXPECT_GE(widths[columnOf(teachers, "Numele init. si pren.")].toDouble(), 21);
    EXPECT_GE(widths[columnOf(teachers, "Unitatea scolara")].toDouble(), 19);

    // By school: the hours above the norm count teacher by teacher (the one
    // below the norm adds nothing, and does not take hours from the other);
    // the deleted teacher is left out.
    const QJsonObject schools = sheet(book, "Pe scoli");
    EXPECT_EQ(schools["freeze"].toString(), "A2");
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : schools["rows"].toArray()) {
        std::vector<std::string> line;
        for (const auto& c : r.toArray()) line.push_back(cellText(c.toObject()));
        rows.push_back(line);
    }
    // School 2304 has hours 20 + 10 = 30 and norm 18 + 18 = 36. Its hours above the norm are
    // max(0, 2) + max(0, −8) = 2, where 30 − 36 would give 0. School 2414 keeps only 21.5 against
    // 18, which gives 3.5. The totals are 3 teachers, 51.5, 54 and 5.5.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"Cod scoala", "Unitatea scolara", "Cadre didactice", "Total ore", "Ore in norma",
                         "Ore peste norma"},
                        {"2304.00", "COLEGIUL DIN BRAŞOV", "2.00", "30.00", "36.00", "2.00"},
                        {"2414.00", "ŞCOALA DIN ŢIGĂNEŞTI", "1.00", "21.50", "18.00", "3.50"},
                        {"", "Total", "3.00", "51.50", "54.00", "5.50"},
                    }));
    // The cell at index 3 of row 3 holds the total hours on the Total row.
    EXPECT_TRUE(cell(schools, 3, 3)["bold"].toBool());

    const QJsonObject subjects = sheet(readWorkbook(folder / "discipline.xlsx"), "discipline");
    // Eight columns end at H, and row 2 is the header plus one subject.
    EXPECT_EQ(subjects["filter"].toString(), "A1:H2");
    const struct {
        const char* header;
        QJsonValue value;
    } subjectCases[] = {{"Denumirea disciplinei", "LIMBA ROMÂNĂ"}, {"Numar ore", 4.5}, {"Clasa", "10A"},
                        {"DATAI", "2026-01-05"}, {"Limba de predare", QJsonValue::Null}};
    for (const auto& c : subjectCases)
        EXPECT_EQ(cell(subjects, 1, columnOf(subjects, c.header))["value"], c.value) << c.header;
}

TEST_F(Workbooks, RowsFollowTheRomanianOrderOfNamesAsTheWindowsList)
{
    // The same names feed both tables, so both workbooks must give the same order.
    if (!openpyxlAvailable()) GTEST_SKIP() << "python3-openpyxl is not installed";
    // In file order; the bytes of Ă, Î, Ş and Ţ sort after Z.
    const std::vector<std::string> stored = {"ZAHARIA ANA", "ŢEPEŞ DAN", "BOGDAN ION", "ŞERBAN IOAN", "BĂLAN RADU",
                                             "TUDOR ION",   "ÎNCEU ANA", "SAVA ION",   "IONESCU ANA", "BĂLAN RADU",
                                             "URSU ION"};
    std::vector<Record> teachers, subjects;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The CNP ends in i % 10, so the first and the eleventh record share a CNP. The order must
        // therefore come from the name and not from the CNP.
        const std::string cnp = std::string(12, '1') + std::to_string(i % 10);
        // The school code 2300 + i shows each record's position in the file in the output. In the
        // result, the duplicate BĂLAN RADU records at positions 4 and 9 must stay in that order.
        teachers.push_back({{"CNP", cnp}, {"NUME", stored[i]}, {"CODSC", std::to_string(2300 + i)}});
        subjects.push_back({{"CNP", cnp}, {"NUME", stored[i]}, {"CODSC", std::to_string(2300 + i)},
                            {"DISCIPLINA", "ISTORIE"}});
    }
    storedRecords("cadre", teachers);
    storedRecords("discipline", subjects);
    exchange::EXPORT(ws);

    // Equal names keep the file's order (school 2304 before 2309).
    const std::vector<std::string> expected = {
        "BĂLAN RADU 2304", "BĂLAN RADU 2309", "BOGDAN ION 2302", "IONESCU ANA 2308", "ÎNCEU ANA 2306",
        "SAVA ION 2307",   "ŞERBAN IOAN 2303", "TUDOR ION 2305", "ŢEPEŞ DAN 2301",   "URSU ION 2310",
        "ZAHARIA ANA 2300"};
    // In the expected order, Ă comes between A and B, Î after I, Ş after S and Ţ after T.
    for (const std::string table : {"cadre", "discipline"}) {
        const QJsonObject rows = sheet(readWorkbook(folder / (table + ".xlsx")), QString::fromStdString(table));
        const int name = columnOf(rows, table == "cadre" ? "Numele init. si pren." : "Numele cadrului didactic");
        const int school = columnOf(rows, "CODSC");
        std::vector<std::string> got;
        // Row 0 is the header, so reading starts at row 1.
        for (int row = 1; row < rows["rows"].toArray().size(); ++row)
            got.push_back(cellText(cell(rows, row, name)) + " " +
                          std::to_string(cell(rows, row, school)["value"].toInt()));
        EXPECT_EQ(got, expected) << table;
    }
}

TEST_F(Workbooks, TheSumsBySchoolOfTheDemoRegisterAgreeWithACountOfItsRecords)
{
    if (!openpyxlAvailable()) GTEST_SKIP() << "python3-openpyxl is not installed";
    useDemoRegister();
    exchange::EXPORT(ws);
    struct Sums {
        int teachers = 0;
        double hours = 0, norm = 0, above = 0;
    };
    // A std::map keeps its keys in ascending order, which is also the order the school rows are
    // expected in.
    std::map<long, Sums> expected;
    Sums all;
    for (const auto& t : live("cadre")) {
        // Each live teacher counts twice: once for its own school and once for the Total row.
        for (Sums* s : {&expected[static_cast<long>(t.number("CODSC"))], &all}) {
            ++s->teachers;
            s->hours += t.number("TOTALORE");
            s->norm += t.number("NROREN");
            // Hours above the norm are clamped at zero teacher by teacher, so a teacher below the
            // norm lowers no other teacher's count.
            s->above += std::max(0.0, t.number("TOTALORE") - t.number("NROREN"));
        }
    }
    const QJsonObject schools = sheet(readWorkbook(folder / "cadre.xlsx"), "Pe scoli");
    const QJsonArray rows = schools["rows"].toArray();
    // One row per school, plus the header and the Total row.
    ASSERT_EQ(rows.size(), static_cast<int>(expected.size()) + 2);
    int row = 1;
    auto check = [&](const Sums& s, const std::string& what) {
        EXPECT_EQ(cell(schools, row, 2)["value"].toDouble(), s.teachers) << what;
        // A tolerance of 0.005 allows for sums that are stored rounded to two decimals.
        EXPECT_NEAR(cell(schools, row, 3)["value"].toDouble(), s.hours, 0.005) << what;
        EXPECT_NEAR(cell(schools, row, 4)["value"].toDouble(), s.norm, 0.005) << what;
        EXPECT_NEAR(cell(schools, row, 5)["value"].toDouble(), s.above, 0.005) << what;
        ++row;
    };
    for (const auto& [code, s] : expected) {
        EXPECT_EQ(cell(schools, row, 0)["value"].toDouble(), code);
        check(s, std::to_string(code));
    }
    // row now points just past the last school, which is where the Total row must be.
    EXPECT_EQ(cell(schools, row, 1)["value"].toString(), "Total");
    check(all, "Total");
}

// ---- LibreOffice

std::vector<std::vector<std::string>> csvRows(const fs::path& file)
{
    // Parses CSV text with fields separated by commas and quoted with double quotes. Commas and
    // newlines inside quotes belong to the field. A CR outside quotes is dropped. For example,
    // a,"b""c" followed by a newline gives one row with the cells a and b"c.
    const std::string text = bytesOf(file);
    // The parser starts with one row holding one empty cell, which the next character fills.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for a single quote, and the second
            // quote is skipped.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += '"', ++i;
            else if (c == '"') quoted = false;
            else rows.back().back() += c;
        } else if (c == '"') quoted = true;
        else if (c == ',') rows.back().emplace_back();
        else if (c == '\n') rows.emplace_back(1);
        else if (c != '\r') rows.back().back() += c;
    }
    // A final newline leaves a row with a single empty cell, which is removed here. For an empty
    // file, the starting row is removed too, so the result is empty.
    if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
    return rows;
}

// Every cell of a table's live records as the workbook should show it, in
// name order, read straight from the table file.
std::vector<std::vector<std::string>> expectedCells(const std::string& table)
{
    // A separate workspace reads the table file directly, without going through the export.
    store::Workspace reader;
    EXPECT_TRUE(reader.DBUSEAREA(true, table));
    std::vector<std::pair<std::string, std::vector<std::string>>> records;
    // Field positions start at 1: the loop below indexes fields() with p − 1.
    const int name = reader.FIELDPOS("NUME");
    for (long recno = 1; recno <= reader.LASTREC(); ++recno) {
        reader.DBGOTO(recno);
        // Deleted records keep their numbers in the file but are left out of the expected cells.
        if (reader.DELETED()) continue;
        std::vector<std::string> cells;
        for (int p = 1; p <= static_cast<int>(reader.fields().size()); ++p) {
            const store::Field& f = reader.fields()[static_cast<std::size_t>(p - 1)];
            const std::string bytes(reader.fieldBytes(p));
            // Empty means blank after trimming. Dates are stored as YYYYMMDD and shown as
            // dd/mm/yyyy, so 20260923 becomes 23/09/2026. A logical T shows as Da and anything
            // else as Nu. Numbers keep their stored digits. Text is trimmed only on the right, so
            // leading spaces survive, and it is converted from Windows-1250 to UTF-8.
            const std::string_view value = runtime::trimmed(bytes);
            if (value.empty()) cells.emplace_back();
            else if (f.type == 'D')
                cells.push_back(std::string(value.substr(6, 2)) + "/" + std::string(value.substr(4, 2)) + "/" +
                                std::string(value.substr(0, 4)));
            else if (f.type == 'L') cells.push_back(value == "T" ? "Da" : "Nu");
            else if (f.type == 'N') cells.push_back(std::string(value));
            else cells.push_back(runtime::utf8FromCp1250(runtime::trimmedRight(bytes)));
        }
        // The sort key comes from the raw Windows-1250 bytes of NUME, in the same alphabetical
        // order the export is expected to use.
        records.emplace_back(runtime::alphabeticalKey(reader.fieldBytes(name)), cells);
    }
    // A stable sort keeps the file order among equal names.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<std::string>> out;
    for (auto& r : records) out.push_back(std::move(r.second));
    return out;
}

TEST_F(Workbooks, LibreOfficeReadsEveryCellOfTheDemoRegister)
{
    if (hosttools::program("soffice").isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    useDemoRegister();
    exchange::EXPORT(ws);

    // The filter options after the CSV filter name choose how LibreOffice writes the file, and
    // csvRows must be able to read that output.
    const hosttools::Outcome calc = hosttools::execute(
        "soffice",
        {"-env:UserInstallation=file://" + hosttools::path(folder / "lo-profile"), "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", "csv", "cadre.xlsx", "discipline.xlsx"},
        folder, 180000);
    ASSERT_TRUE(calc.finished);
    ASSERT_EQ(calc.exitCode, 0) << calc.err.toStdString();

    for (const std::string table : {"cadre", "discipline"}) {
        const auto rows = csvRows(folder / "csv" / (table + ".csv"));
        const auto expected = expectedCells(table);
        // The first CSV row is the header.
        ASSERT_EQ(rows.size(), expected.size() + 1) << table;
        for (std::size_t r = 0; r < expected.size(); ++r) {
            std::vector<std::string> got = rows[r + 1];
            // resize pads a short row with empty cells and also cuts off any cells past the
            // table's field count.
            got.resize(expected[r].size());  // trailing empty cells may be left out
            // Row r + 2 is the spreadsheet row number: row 1 is the header, and data rows start at
            // 1.
            EXPECT_EQ(got, expected[r]) << table << " row " << r + 2;
        }
    }
    // The raw CSV bytes must contain the UTF-8 form of a place name from the demo register.
    EXPECT_NE(bytesOf(folder / "csv" / "cadre.csv").find("FĂGEŢEL"), std::string::npos);
}

// ---- a workbook that cannot be replaced

TEST_F(Workbooks, AWorkbookHeldOpenIsNamedAndEverythingElseIsMade)
{
    // The relative paths used here name files in the work folder, as the checks through folder /
    // ... below show.
    std::ofstream("cadre.xlsx") << "old";
    QProcess holder;
    holder.start(STORE_HOLD_TABLE, {"cadre.xlsx", "exclusive", "held.txt", "release.txt"});
    // Waits at most 500 × 10 ms = 5 s for held.txt, which is the sign that the holder has the
    // workbook open.
    for (int i = 0; i < 500 && !fs::exists("held.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists("held.txt"));

    exchange::EXPORT(ws);
    // Writing release.txt lets the holder end. Waiting for it to finish means the old file is read
    // only after it has been let go.
    std::ofstream("release.txt") << "go";
    holder.waitForFinished();

    // The held workbook keeps its old content, while the other workbook and the copy are still
    // made.
    EXPECT_EQ(bytesOf(folder / "cadre.xlsx"), "old");
    EXPECT_TRUE(fs::exists(folder / "discipline.xlsx"));
    EXPECT_EQ(bytesOf(folder / "cadre.xls"), bytesOf(folder / "cadre.dbf"));
    ASSERT_GE(shown().size(), 2u);
    EXPECT_TRUE(shown()[0].starts_with("MsgStop|Atentie !|Fisierul " + (folder / "cadre.xlsx").string() +
                                       " este deschis in alt program"))
        << shown()[0];
    // The last message shown is the dialog that ends the export, so the failure did not stop it.
    EXPECT_TRUE(shown().back().starts_with("GetFile|")) << shown().back();
    EXPECT_TRUE(failures.empty());
}

TEST_F(Workbooks, AWorkbookThatCannotTakeItsPlaceLeavesTheOldOneAndNoPartFile)
{
    // A folder stands where cadre.xlsx would go: it cannot be replaced.
    fs::create_directories(folder / "cadre.xlsx" / "inside");
    exchange::EXPORT(ws);
    // The folder and its contents are left untouched.
    EXPECT_TRUE(fs::is_directory(folder / "cadre.xlsx" / "inside"));
    ASSERT_GE(shown().size(), 2u);
    EXPECT_EQ(shown()[0], "MsgStop|Atentie !|Fisierul " + (folder / "cadre.xlsx").string() +
                              " nu a fost facut: fisierul nu a putut fi pus in locul celui vechi.");
    EXPECT_TRUE(fs::is_regular_file(folder / "discipline.xlsx"));
    // No file in the folder may start with .cadre.xlsx, so no part file is left behind.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".cadre.xlsx")) << entry.path();
    EXPECT_TRUE(failures.empty());
}

}  // namespace

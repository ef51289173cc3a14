// The workbook writer on its own: what it writes reads back whole through
// Python's zipfile (every part's CRC), openpyxl and LibreOffice; what it
// cannot store fails the workbook with a reason and leaves no file.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "exchange/xlsx_book.h"
#include "host_tools.h"
#include "temp_folder.h"

#include <cmath>
#include <fstream>
#include <limits>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

// Runs python3 -c "import …"; the command succeeds only when the module can be imported.
bool pythonWith(const char* module)
{
    return hosttools::execute("python3", {"-c", QString("import ") + module}).succeeded();
}

// Runs a helper script from the test source folder on the file, with a limit of 120000 ms, and
// parses its standard output as JSON.
QJsonObject pythonJson(const char* script, const fs::path& file)
{
    const hosttools::Outcome run = hosttools::execute(
        "python3", {hosttools::path(fs::path(TARVELIS_TEST_SOURCE_DIR) / script), hosttools::path(file)}, {}, 120000);
    // On failure, the error output is recorded and an empty object is returned, so later checks
    // fail instead of reading missing data.
    if (!run.succeeded()) {
        ADD_FAILURE() << run.err.toStdString();
        return {};
    }
    return QJsonDocument::fromJson(run.out).object();
}

// Same shape as the workbook JSON elsewhere: sheets, then rows, then cells.
QJsonArray rowsOf(const QJsonObject& book, int sheet)
{
    return book["sheets"].toArray()[sheet].toObject()["rows"].toArray();
}

constexpr int kLongSheet = 30000;  // rows: several deflated chunks

TEST(XlsxBook, SeveralSheetsReadBackWithEveryPartsCrcAndEveryValue)
{
    if (!pythonWith("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    testsupport::TempFolder folder("xlsx-book");
    const fs::path file = folder / "carte.xlsx";
    // Covers XML special characters and a CDATA terminator, Romanian letters in both cedilla and
    // comma forms, leading and trailing spaces, a newline and a tab, text that looks like _xHHHH_
    // escapes, and a character that needs four bytes in UTF-8.
    const std::vector<std::string> texts = {
        "Şcoala \"Mihai Eminescu\" & <Liceul> 'Ţara' ]]>",
        "ĂÂÎȘȚăâîșțŞŢşţ",
        "  spatii la inceput si la sfarsit  ",
        "rand\nnou\tcu tab",
        "fara_x sub_linie _x00_ _xZZZZ_",
        "𝄞 in afara planului de baza",
    };
    // The format is "0" followed by as many decimal zeros as decimals asks for. The value read
    // back must equal the written double exactly, so the decimals change only the display.
    const struct {
        double value;
        int decimals;
        const char* format;
    } numbers[] = {{2304, 0, "0"}, {0.1, 1, "0.0"}, {12.5, 2, "0.00"}, {-1234567.125, 3, "0.000"},
                   {-0.0001, 4, "0.0000"}, {123456789012.34, 2, "0.00"}};
    // 28 February and 1 March 1900 sit on either side of the 29 February 1900 that spreadsheet
    // date serial numbers count. The last date, before 1900, is expected back as the text
    // 31/12/1899 instead of an ISO date.
    const struct {
        runtime::Date date;
        const char* read;
    } dates[] = {{{2026, 9, 23}, "2026-09-23"}, {{1900, 3, 1}, "1900-03-01"}, {{1900, 2, 28}, "1900-02-28"},
                 {{1900, 1, 1}, "1900-01-01"}, {{1899, 12, 31}, "31/12/1899"}};
    {
        exchange::XlsxBook book(file);
        book.addSheet("Întâi");
        book.header(0, 0, "Text");
        book.header(0, 1, "Numar");
        book.header(0, 2, "Data");
        // Only the first five rows get a date, because there are five dates.
        for (std::size_t i = 0; i < 6; ++i) {
            const int row = static_cast<int>(i) + 1;
            // Cells of a row in any order; a cell written twice keeps the last.
            if (i < std::size(dates)) book.date(row, 2, dates[i].date);
            book.number(row, 1, numbers[i].value, numbers[i].decimals);
            book.text(row, 0, "de inlocuit");
            book.text(row, 0, texts[i]);
        }
        book.freezeTopRow();
        // The last row is 6 and the last column is 2, both zero-based, and the header is row 0. So
        // the filter reads A1:C7.
        book.autofilter(6, 2);
        book.columnWidth(0, 40);
        book.addSheet("Pe scoli");
        book.boldText(0, 1, "Total");
        // The trailing true makes the number bold. Its format follows decimals 0, which gives "0".
        book.number(0, 3, 7, 0, true);
        book.addSheet("Lung");
        for (int row = 0; row < kLongSheet; ++row) {
            book.number(row, 0, row, 0);
            book.text(row, 1, "RANDUL " + std::to_string(row) + " AL FOII CELEI LUNGI");
        }
        std::string reason;
        ASSERT_TRUE(book.close(reason)) << reason;
    }

    const QJsonObject zip = pythonJson("check_zip.py", file);
    EXPECT_TRUE(zip["bad"].isNull()) << zip["bad"].toString().toStdString();
    // The third sheet is stored as sheet3.xml.
    EXPECT_TRUE(zip["parts"].toArray().contains("xl/worksheets/sheet3.xml"));

    const QJsonObject book = pythonJson("read_workbook.py", file);
    const QJsonArray sheets = book["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Întâi");
    EXPECT_EQ(sheets[0].toObject()["freeze"].toString(), "A2");
    EXPECT_EQ(sheets[0].toObject()["filter"].toString(), "A1:C7");
    EXPECT_GE(sheets[0].toObject()["widths"].toArray()[0].toDouble(), 40);
    // Freezing is per sheet: the second sheet never asked for it.
    EXPECT_TRUE(sheets[1].toObject()["freeze"].isNull());

    const QJsonArray first = rowsOf(book, 0);
    // The header plus six data rows.
    ASSERT_EQ(first.size(), 7);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QJsonArray row = first[static_cast<int>(i) + 1].toArray();
        EXPECT_EQ(row[0].toObject()["value"].toString().toStdString(), texts[i]);
        EXPECT_EQ(row[1].toObject()["value"].toDouble(), numbers[i].value) << numbers[i].value;
        EXPECT_EQ(row[1].toObject()["format"].toString().toStdString(), numbers[i].format) << numbers[i].value;
        if (i < std::size(dates)) {
            EXPECT_EQ(row[2].toObject()["value"].toString().toStdString(), dates[i].read);
        }
    }
    EXPECT_EQ(first[1].toArray()[2].toObject()["format"].toString(), "dd/mm/yyyy");
    EXPECT_TRUE(first[0].toArray()[2].toObject()["bold"].toBool());
    EXPECT_FALSE(first[1].toArray()[0].toObject()["bold"].toBool());

    const QJsonArray schools = rowsOf(book, 1);
    EXPECT_EQ(schools[0].toArray()[1].toObject()["value"].toString(), "Total");
    EXPECT_TRUE(schools[0].toArray()[3].toObject()["bold"].toBool());
    EXPECT_EQ(schools[0].toArray()[3].toObject()["format"].toString(), "0");

    const QJsonArray longSheet = rowsOf(book, 2);
    // All 30000 rows come back, and the last one still holds row number 29999 in both cells.
    ASSERT_EQ(longSheet.size(), kLongSheet);
    const QJsonArray last = longSheet[kLongSheet - 1].toArray();
    EXPECT_EQ(last[0].toObject()["value"].toInt(), kLongSheet - 1);
    EXPECT_EQ(last[1].toObject()["value"].toString().toStdString(),
              "RANDUL " + std::to_string(kLongSheet - 1) + " AL FOII CELEI LUNGI");
}

// Characters XML cannot carry, and text that looks like their escapes, as a
// spreadsheet program shows them.
TEST(XlsxBook, ControlCharactersReachLibreOfficeAsTheyWere)
{
    if (hosttools::program("soffice").isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    testsupport::TempFolder folder("xlsx-book");
    // The string literals are split because a hex escape takes in every hex digit that follows it,
    // so "\x01B" would be a single character.
    const std::vector<std::string> texts = {"A\x01" "B", "C\rD", "_x0041_ ramane asa", "E\x1F" "F_x005F_"};
    {
        exchange::XlsxBook book(folder / "carte.xlsx");
        book.addSheet("foaie");
        for (std::size_t i = 0; i < texts.size(); ++i) book.text(static_cast<int>(i), 0, texts[i]);
        std::string reason;
        ASSERT_TRUE(book.close(reason)) << reason;
    }
    // The filter options are chosen so that the expected file is each text on a line of its own,
    // with no quotes.
    const hosttools::Outcome calc = hosttools::execute(
        "soffice",
        {"-env:UserInstallation=file://" + hosttools::path(folder / "lo-profile"), "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):9,0,76", "--outdir", hosttools::path(folder.path()), "carte.xlsx"},
        folder.path(), 180000);
    ASSERT_TRUE(calc.finished);
    ASSERT_EQ(calc.exitCode, 0) << calc.err.toStdString();
    std::ifstream in(folder / "carte.csv", std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string expected;
    // Each cell must come through exactly as written: the control characters are kept, and the
    // _x…_ look-alikes are not decoded.
    for (const std::string& t : texts) expected += t + "\n";
    EXPECT_EQ(csv, expected);
}

// What cannot be stored fails the workbook with its reason, and no file stays.
TEST(XlsxBook, AValueThatCannotBeStoredFailsTheBookAndLeavesNoFile)
{
    // Each case breaks exactly one limit. 32768 characters is one more than a cell holds, and row
    // 1048576 and column 16384 are zero-based, so each is one past the last row or column. In "not
    // UTF-8", a lead byte is not followed by a continuation byte. "DATE" fails against "date", so
    // sheet names are compared without regard to case.
    const struct {
        const char* what;
        void (*write)(exchange::XlsxBook&);
        const char* reason;
    } cases[] = {
        {"not UTF-8", [](exchange::XlsxBook& b) { b.text(1, 0, "ab\xC3(c"); },
         "un text nu este scris corect (UTF-8)"},
        {"too long", [](exchange::XlsxBook& b) { b.text(1, 0, std::string(32768, 'a')); },
         "un text are mai mult de 32767 de caractere, cat incap intr-o celula Excel"},
        {"past the last row", [](exchange::XlsxBook& b) { b.number(1048576, 0, 1, 0); },
         "foaia date are mai multe randuri decat incap intr-o foaie Excel (1048576)"},
        {"past the last column", [](exchange::XlsxBook& b) { b.text(1, 16384, "x"); },
         "foaia date are mai multe coloane decat incap intr-o foaie Excel (16384)"},
        {"no number", [](exchange::XlsxBook& b) { b.number(1, 0, std::numeric_limits<double>::quiet_NaN(), 2); },
         "un numar nu poate fi scris (nu are o valoare finita)"},
        {"sheet name", [](exchange::XlsxBook& b) { b.addSheet("ore/saptamana"); },
         "numele de foaie \"ore/saptamana\" nu poate fi folosit intr-un fisier Excel"},
        {"sheet twice", [](exchange::XlsxBook& b) { b.addSheet("DATE"); }, "foaia \"DATE\" apare de doua ori"},
    };
    testsupport::TempFolder folder("xlsx-book");
    // The same path is reused in every case, which works only because each failed close leaves no
    // file behind.
    for (const auto& c : cases) {
        const fs::path file = folder / "carte.xlsx";
        exchange::XlsxBook book(file);
        book.addSheet("date");
        book.header(0, 0, "CNP");
        c.write(book);
        // A valid write after the bad one must not clear the failure.
        book.text(2, 0, "dupa");
        std::string reason;
        // close reports false, and the reason given is the one from the bad write.
        EXPECT_FALSE(book.close(reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
    }
}

TEST(XlsxBook, AFileThatCannotBeWrittenFailsWithAReasonAndLeavesNoFile)
{
    testsupport::TempFolder folder("xlsx-book");
    {
        // The folder lipsa is never created, so the file cannot be created.
        exchange::XlsxBook book(folder / "lipsa" / "carte.xlsx");
        book.addSheet("date");
        book.text(0, 0, "x");
        std::string reason;
        EXPECT_FALSE(book.close(reason));
        EXPECT_EQ(reason, "fisierul nu poate fi creat");
    }
    {
        // Given up halfway: nothing stays.
        exchange::XlsxBook book(folder / "renuntat.xlsx");
        book.addSheet("date");
        for (int row = 0; row < 20000; ++row) book.text(row, 0, "RANDUL " + std::to_string(row));
        // abandon drops the 20000 rows already written, and no file is left behind.
        book.abandon();
        EXPECT_FALSE(fs::exists(folder / "renuntat.xlsx"));
    }
#ifndef _WIN32
    // A disk that fills up halfway: the file may not grow past 64 KiB.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the file size limit fails with an error instead of ending
    // the process. The soft limit is then lowered to 64 KiB.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool closed = true;
    std::string reason;
    {
        exchange::XlsxBook book(folder / "plin.xlsx");
        book.addSheet("date");
        // 200000 rows do not fit in 64 KiB, so writing fails partway through.
        for (int row = 0; row < 200000; ++row) book.text(row, 0, "RANDUL " + std::to_string(row * 7919));
        closed = book.close(reason);
    }
    // The old limit and the default signal action are restored before any check, so a failed check
    // does not leave them changed.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(closed);
    EXPECT_EQ(reason, "fisierul nu a putut fi scris in intregime (discul poate fi plin)");
    EXPECT_FALSE(fs::exists(folder / "plin.xlsx"));
#endif
}

}  // namespace

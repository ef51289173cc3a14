// The history on the screen and on paper, on the demo register: one
// teacher's history in its window, newest first, and its printout; the
// period list by school and teacher, printed and as a workbook. Printouts are
// saved as PDF from the preview and read back; the workbook with openpyxl.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "demo_folder_test.h"
#include "exchange/history_workbook.h"
#include "pdf_reader.h"
#include "staff/frmistoric.h"
#include "statistics/history_list.h"
#include "store/history.h"
#include "toolkit/preview_window.h"
#include "workbook_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace printtest;

// Each test uses the demo folder. The history rows are written and committed first, and then every
// area is closed, so the command under test opens the tables itself.
class HistoryPrintTest : public windowtest::DemoFolderTest {
protected:
    // Three changes of one teacher and one of another, over two days.
    void writeHistory()
    {
        const auto entry = [](const char* cnp, double school, const char* name, const char* operation,
                              const char* field, const char* before, const char* after) {
            // Every entry is for table "cadre". The school code is passed as a double, as
            // HistoryEntry takes it.
            return store::HistoryEntry{.operation = operation, .cnp = cnp, .codsc = school, .nume = name,
                                       .table = "cadre", .field = field, .before = before, .after = after};
        };
        store::Workspace::Change change(ws);
        // The chosen teacher gets NROREN on 1 March and, in one append, TOTALORE then ADRESA on 14
        // March. ALTCINEVA's change falls on 2 March, between them.
        store::appendHistory(ws, {entry(kCnp, 2304, "POPESCU I. MARIA", "Salveaza", "NROREN", "18.00", "20.00")},
                             {{2024, 3, 1}, {9, 15, 0}});
        store::appendHistory(ws, {entry("2750505123452", 2304, "ALTCINEVA", "Salveaza", "NUME", "A", "B")},
                             {{2024, 3, 2}, {10, 0, 0}});
        store::appendHistory(ws,
                             {entry(kCnp, 2304, "POPESCU I. MARIA", "Adaugare disciplina", "TOTALORE", "16.00", "20.00"),
                              entry(kCnp, 2304, "POPESCU I. MARIA", "Salveaza", "ADRESA", "", "STR. LUNGA 5")},
                             {{2024, 3, 14}, {16, 40, 5}});
        // If the commit fails, no history exists, so the test stops here.
        ASSERT_TRUE(change.commit());
        ws.DBCLOSEALL();
    }

    void saveThePreview(const fs::path& pdf)
    {
        // Queues the file name the save prompt will get. Then, once the preview appears, the
        // callback saves it as PDF, processes pending events and closes it.
        prompter->answerSaveFile(pdf);
        surface.onPreviewShown([this, pdf](toolkit::PreviewWindow& preview) {
            EXPECT_TRUE(preview.SAVEPDF());
            QApplication::processEvents();
            preview.close();
        });
    }

    static constexpr const char* kCnp = "2800101123452";
};

TEST_F(HistoryPrintTest, OneTeachersHistoryIsListedNewestFirstAndPrintedUnderHisName)
{
    writeHistory();
    staff::Frmistoric frmIstoric(ws, kCnp, 2304, "POPESCU I. MARIA", printer());
    frmIstoric.define();
    frmIstoric.window().Show();
    const auto& lines = frmIstoric.lines();
    // Newest first: the two 14 March rows come before NROREN. Within the same second, ADRESA,
    // appended after TOTALORE, is listed first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].field, "ADRESA");
    EXPECT_EQ(lines[1].field, "TOTALORE");
    EXPECT_EQ(lines[2].field, "NROREN");
    // The list's value is 1, so the first row is selected on opening.
    EXPECT_EQ(frmIstoric.window().control("Lstistoric").Value().number(), 1);
    const fs::path png = folder / "istoric-window.png";
    grab(frmIstoric.window(), png);
    keepForLooking(png);

    const fs::path pdf = folder / "istoric.pdf";
    saveThePreview(pdf);
    frmIstoric.TIPIST();
    // TIPIST filters the history table for the print and must clear that filter afterwards.
    EXPECT_EQ(ws.in(store::kHistoryTable, [this] { return ws.DBFILTER(); }), "") << "the filter goes with the print";
    keepForLooking(pdf);
    keepForLooking(pdfFirstPagePng(pdf, 110));
    const std::string text = pdfText(pdf);
    for (const char* expected : {"Istoricul modificarilor", "POPESCU I. MARIA", "01/03/2024 09:15:00", "NROREN",
                                 "18.00", "20.00", "Adaugare disciplina", "STR. LUNGA 5"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Another teacher's change must not reach this teacher's printout.
    EXPECT_EQ(text.find("ALTCINEVA"), std::string::npos);
    // Printed in the order the changes were made.
    EXPECT_LT(text.find("NROREN"), text.find("ADRESA"));
    frmIstoric.window().Release();
}

TEST_F(HistoryPrintTest, ThePeriodListGroupsBySchoolAndTeacherCountsPerOperationAndRefusesBadDates)
{
    writeHistory();
    // The school's own summary (a merge) and a change outside the period.
    {
        store::Workspace::Change change(ws);
        store::appendHistory(ws, {{.operation = "Preluare", .codsc = 2304, .nume = "COLEGIUL", .before = "1 cadru",
                                   .after = "2 cadre", .source = "/media/stick/2304"}},
                             {{2024, 3, 10}, {8, 0, 0}});
        store::appendHistory(ws, {{.operation = "Stergere", .cnp = "1700101123454", .codsc = 2753, .nume = "VECHI",
                                   .table = "cadre", .field = "NUME", .before = "VECHI"}},
                             {{2023, 12, 31}, {8, 0, 0}});
        ASSERT_TRUE(change.commit());
        ws.DBCLOSEALL();
    }
    // School code 0 lists the period's changes of any school. The 31 December change is left out
    // by date.
    const auto lines = statistics::historyLines(ws, {{2024, 3, 1}, {2024, 3, 31}, 0});
    std::vector<std::string> got;
    for (const auto& l : lines)
        got.push_back(l.teacher + "|" + l.operation + "|" + l.field + "|" + l.before);
    // The school's own operation comes first, then teachers by name with their changes oldest
    // first. Counts per operation follow in alphabetical order. Salveaza counts 3: NROREN,
    // ALTCINEVA's NUME and ADRESA. A count of 1 is singular "modificare".
    EXPECT_EQ(got, (std::vector<std::string>{
                       "(operatie pe unitate)|Preluare||1 cadru",
                       "ALTCINEVA 2750505123452|Salveaza|NUME|A",
                       "POPESCU I. MARIA 2800101123452|Salveaza|NROREN|18.00",
                       "POPESCU I. MARIA 2800101123452|Adaugare disciplina|TOTALORE|16.00",
                       "POPESCU I. MARIA 2800101123452|Salveaza|ADRESA|",
                       "Numar de modificari|Adaugare disciplina||1 modificare",
                       "Numar de modificari|Preluare||1 modificare",
                       "Numar de modificari|Salveaza||3 modificari",
                   }));
    // School 2753's only change is dated 2023, so the March list for it is empty.
    EXPECT_TRUE(statistics::historyLines(ws, {{2024, 3, 1}, {2024, 3, 31}, 2753}).empty());

    // Answers are queued as start date, end date, school code. A rejected answer ends the command,
    // so each row queues only up to the answer that fails. "1/3/2024" lacks leading zeros, 31/02
    // is no real day, and "23O4" contains a letter.
    for (const auto& [typed, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"1/3/2024"}, "Data de inceput nu este o data de forma zz/ll/aaaa."},
             {{"01/03/2024", "31/02/2024"}, "Data de sfarsit nu este o data de forma zz/ll/aaaa."},
             {{"31/03/2024", "01/03/2024"}, "Data de sfarsit este inaintea datei de inceput."},
             {{"01/03/2024", "31/03/2024", "23O4"}, "Codul unitatii trebuie sa fie un numar."}}) {
        prompter->clear();
        for (const std::string& t : typed) prompter->answerInput(t);
        statistics::ISTORICMOD(ws, printer());
        const auto messages = shown();
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find(message), std::string::npos) << messages.back();
    }

    prompter->clear();
    // An empty school code is accepted. The printout still has school 2304's heading and drops the
    // out-of-period VECHI change.
    for (const char* t : {"01/03/2024", "31/03/2024", ""}) prompter->answerInput(t);
    const fs::path pdf = folder / "istlist.pdf";
    saveThePreview(pdf);
    statistics::ISTORICMOD(ws, printer());
    // The temporary istlist area must be closed once printing is done.
    EXPECT_EQ(ws.areaOf("istlist"), 0);
    keepForLooking(pdf);
    keepForLooking(pdfFirstPagePng(pdf, 110));
    const std::string text = pdfText(pdf);
    for (const char* expected : {"Istoric modificari", "** Unitatea ** 2304 COLEGIUL NATIONAL MIHAI EMINESCU",
                                 "POPESCU I. MARIA 2800101123452", "Numar de modificari", "3 modificari",
                                 "01/03/2024 09:15:00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("VECHI"), std::string::npos);
}

// Each row of a sheet as "cell|cell|...", whole numbers without decimals.
std::vector<std::string> rowsOf(const QJsonObject& sheet)
{
    std::vector<std::string> rows;
    for (const auto& row : sheet["rows"].toArray()) {
        std::string line;
        for (const auto& c : row.toArray()) {
            const QJsonValue v = c.toObject()["value"];
            if (!line.empty()) line += "|";
            // Numbers are formatted with no decimals, so 2304.0 reads "2304" and a fraction would
            // be rounded. Any other non-string value reads as empty.
            line += v.isDouble() ? QString::number(v.toDouble(), 'f', 0).toStdString() : v.toString().toStdString();
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(HistoryPrintTest, ThePeriodListAsAWorkbookHoldsThePeriodsChangesAndTheirCountsOrNothingOnABadPeriod)
{
    // Reading the workbook back needs openpyxl, so without it the test is skipped, not failed.
    if (!workbooktest::openpyxlAvailable()) GTEST_SKIP() << "python3-openpyxl is not installed";
    writeHistory();
    // The school's own summary, another school's teachers in Romanian order (\xAA,
    // S with cedilla, before T, unlike its byte) and a change outside the period.
    {
        store::Workspace::Change change(ws);
        store::appendHistory(ws, {{.operation = "Preluare", .codsc = 2304, .nume = "COLEGIUL", .before = "1 cadru",
                                   .after = "2 cadre", .source = "/media/stick/2304"}},
                             {{2024, 3, 10}, {8, 0, 0}});
        store::appendHistory(ws, {{.operation = "Stergere", .cnp = "1700101123454", .codsc = 2414, .nume = "TUDOR ION",
                                   .table = "cadre", .field = "NUME", .before = "TUDOR ION"}},
                             {{2024, 3, 20}, {11, 0, 0}});
        // The single-byte letter in this name is expected in the workbook in its multi-byte form,
        // sorted before TUDOR ION.
        store::appendHistory(ws, {{.operation = "Salveaza", .cnp = "2810202123459", .codsc = 2414,
                                   .nume = "\xAA" "TEFAN ANA", .table = "cadre", .field = "NROREN", .before = "18.00",
                                   .after = "16.00"}},
                             {{2024, 3, 21}, {12, 30, 0}});
        store::appendHistory(ws, {{.operation = "Stergere", .cnp = "1700101123454", .codsc = 2753, .nume = "VECHI",
                                   .table = "cadre", .field = "NUME", .before = "VECHI"}},
                             {{2024, 4, 1}, {8, 0, 0}});
        ASSERT_TRUE(change.commit());
        ws.DBCLOSEALL();
    }
    const fs::path book = folder / exchange::kHistoryWorkbook;
    const auto workbook = [this](std::vector<std::string> typed) {
        prompter->clear();
        for (const std::string& t : typed) prompter->answerInput(t);
        // A rejected answer or an empty period must leave no workbook. The fourth row's school
        // 2524 has no changes in March.
        statistics::ISTORICXLS(ws, exchange::historyWorkbook);  // not opened: No by default
    };

    for (const auto& [typed, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"01/03/2024", "1/4/2024"}, "Data de sfarsit nu este o data de forma zz/ll/aaaa."},
             {{"31/03/2024", "01/03/2024"}, "Data de sfarsit este inaintea datei de inceput."},
             {{"01/03/2024", "31/03/2024", "x"}, "Codul unitatii trebuie sa fie un numar."},
             {{"01/03/2024", "31/03/2024", "2524"}, "Nu exista modificari in perioada 01/03/2024 - 31/03/2024."}}) {
        workbook(typed);
        ASSERT_FALSE(shown().empty());
        EXPECT_NE(shown().back().find(message), std::string::npos) << shown().back();
        EXPECT_FALSE(fs::exists(book)) << message;
    }

    workbook({"01/03/2024", "31/03/2024", ""});
    ASSERT_TRUE(fs::exists(book));
    // After writing, the istlist area must again be closed.
    EXPECT_EQ(ws.areaOf("istlist"), 0);
    EXPECT_NE(shown().back().find("Modificarile perioadei sunt in fisierul " + book.string()), std::string::npos)
        << shown().back();
    keepForLooking(book);
    const QJsonObject read = workbooktest::readWorkbook(book);
    const QJsonObject changes = workbooktest::sheet(read, "Modificari");
    // Rows are sorted by school, with the school's own operation first, then teacher by name, then
    // date. The same-second 14 March rows stay in append order. Dates and times are split into
    // ISO-style cells. The 1 April VECHI change is outside the period.
    EXPECT_EQ(rowsOf(changes),
              (std::vector<std::string>{
                  "Cod unitate|Unitatea|Cadrul didactic|Data|Ora|Operatia|Campul|Inainte|Dupa",
                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|(operatie pe unitate)|2024-03-10|08:00:00|Preluare||1 cadru|"
                  "2 cadre",
                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|ALTCINEVA 2750505123452|2024-03-02|10:00:00|Salveaza|NUME|A|B",
                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|POPESCU I. MARIA 2800101123452|2024-03-01|09:15:00|Salveaza|"
                  "NROREN|18.00|20.00",
                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|POPESCU I. MARIA 2800101123452|2024-03-14|16:40:05|"
                  "Adaugare disciplina|TOTALORE|16.00|20.00",
                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|POPESCU I. MARIA 2800101123452|2024-03-14|16:40:05|Salveaza|"
                  "ADRESA||STR. LUNGA 5",
                  "2414|SCOALA GIMNAZIALA NR. 1 VALDORA|\xC5\x9ETEFAN ANA 2810202123459|2024-03-21|12:30:00|Salveaza|"
                  "NROREN|18.00|16.00",
                  "2414|SCOALA GIMNAZIALA NR. 1 VALDORA|TUDOR ION 1700101123454|2024-03-20|11:00:00|Stergere|NUME|"
                  "TUDOR ION|",
              }));
    // Freezing at A2 keeps the header row in view. The filter spans the nine columns and eight
    // rows: the header, five rows of 2304 and two of 2414.
    EXPECT_EQ(changes["freeze"].toString(), "A2");
    EXPECT_EQ(changes["filter"].toString(), "A1:I8");
    const QJsonObject counts = workbooktest::sheet(read, "Pe operatii");
    // One count per school and operation, operations in alphabetical order within each school.
    EXPECT_EQ(rowsOf(counts), (std::vector<std::string>{
                                  "Cod unitate|Unitatea|Operatia|Numar de modificari",
                                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|Adaugare disciplina|1",
                                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|Preluare|1",
                                  "2304|COLEGIUL NATIONAL MIHAI EMINESCU VALDORA|Salveaza|3",
                                  "2414|SCOALA GIMNAZIALA NR. 1 VALDORA|Salveaza|1",
                                  "2414|SCOALA GIMNAZIALA NR. 1 VALDORA|Stergere|1",
                              }));

    // A bad period later leaves the workbook made before as it was.
    const auto made = fs::last_write_time(book);
    // Month 13 fails at the first prompt, so the earlier workbook keeps its write time.
    workbook({"01/13/2024"});
    EXPECT_NE(shown().back().find("Data de inceput nu este o data de forma zz/ll/aaaa."), std::string::npos);
    EXPECT_EQ(fs::last_write_time(book), made);
}

// Renunta in the progress box, on the screen from the start, keeps the workbook
// made before and leaves nothing beside it.
TEST_F(HistoryPrintTest, RenuntaWhileTheWorkbookIsWrittenKeepsTheOneBefore)
{
    writeHistory();
    const fs::path book = folder / exchange::kHistoryWorkbook;
    // Holds known content so the test can show that a stopped write leaves it untouched.
    std::ofstream(book) << "old";
    QStringList buttons;
    QTimer look;
    // The zero-interval timer fires inside the command's event loop. Once a progress dialog is the
    // visible modal widget, the timer records its buttons, clicks Renunta and stops itself.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            buttons << b->text();
            if (b->text() == "Renunta") b->click();
        }
        look.stop();
    });
    look.start(0);
    for (const char* t : {"01/03/2024", "31/03/2024", ""}) prompter->answerInput(t);
    statistics::ISTORICXLS(ws, exchange::historyWorkbook);
    look.stop();

    // The progress box offers Renunta as its only button.
    EXPECT_EQ(buttons, QStringList{"Renunta"});
    std::ifstream in(book);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    EXPECT_EQ(shown().back(), "MsgInfo|Istoric modificari|Scrierea a fost oprita. Fisierul " + book.string() +
                                  " a ramas neschimbat.");
    EXPECT_EQ(ws.areaOf("istlist"), 0);
}

TEST_F(HistoryPrintTest, ArhivareMovesTheRecordsBeforeTheDayIntoCopiiAfterTheQuestion)
{
    writeHistory();
    // Counts records through a separate Workspace, so ws's open areas are left alone.
    const auto count = [this](const fs::path& table) {
        store::Workspace reader;
        reader.DBUSEAREA(true, table.string(), std::string("T"), true, true);
        return reader.LASTREC();
    };
    const long before = count(folder / "istoric.dbf");
    // The question's default is No: nothing moves.
    prompter->answerInput("10/03/2024");
    prompter->answerYesNo(false);
    statistics::ARHIVARE(ws);
    EXPECT_EQ(count(folder / "istoric.dbf"), before);
    EXPECT_FALSE(fs::exists(folder / "Copii" / "istoric-arhiva-2024-03-10.dbf"));

    prompter->answerInput("10/03/2024");
    prompter->answerYesNo(true);
    statistics::ARHIVARE(ws);
    // With Yes, the records dated before 10 March move: the two from 1 and 2 March. The archive is
    // named after the day in year-month-day form.
    EXPECT_NE(shown().back().find("2 inregistrari s-au mutat in istoric-arhiva-2024-03-10.dbf"), std::string::npos)
        << shown().back();
    EXPECT_EQ(count(folder / "Copii" / "istoric-arhiva-2024-03-10.dbf"), 2);
    EXPECT_EQ(count(folder / "istoric.dbf"), before - 2);
    // Only the chosen teacher's two 14 March changes remain in the history.
    EXPECT_EQ(store::teacherHistory(ws, kCnp, 2304).size(), 2u);

    // 32/01 is rejected before the question, so no Yes/No answer is queued.
    prompter->answerInput("32/01/2024");
    statistics::ARHIVARE(ws);
    EXPECT_NE(shown().back().find("Data nu este o data de forma zz/ll/aaaa."), std::string::npos);
}

}  // namespace

/*
 * Writes the history list open in the current work area into a two-sheet workbook and, for the
 * menu command, puts it in place and offers to open it. writeBook walks the table once. Each dated
 * line becomes a row of the first sheet through Sheet, which also gives Widths the shown length of
 * every cell. Each row also adds to a tally per school and operation, which fills the second sheet
 * afterwards. prepareHistoryWorkbook hands writeBook to prepareWorkbook, and historyWorkbook runs
 * that under a progress box before placeRegisterWorkbook gives the result its name.
 */
#include "exchange/history_workbook.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "exchange/working_folder.h"
#include "exchange/xlsx_book.h"
#include "runtime/cp1250.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "toolkit/dialogs.h"
#include "toolkit/progress_box.h"

namespace exchange {

namespace {

constexpr const char* kTitle = "Istoric modificari";
constexpr double kWidestColumn = 60;  // characters
constexpr long kRowsPerStep = 1024;

// Counts UTF-8 code points rather than bytes: continuation bytes (10xxxxxx) are skipped, so a
// two-byte letter counts as one and widths follow what the reader sees.
std::size_t shownLength(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Fits the columns to their widest texts, within reason.
class Widths {
public:
    // One running maximum per column, starting at zero; `see` must get a column below the count
    // given here.
    explicit Widths(std::size_t columns) : widest_(columns, 0) {}
    void see(int column, std::size_t length)
    {
        auto& w = widest_[static_cast<std::size_t>(column)];
        w = std::max(w, length);
    }
    // Each column gets its widest text plus two, capped at kWidestColumn: a widest text of 12
    // gives 14, one of 75 gives 60.
    void apply(XlsxBook& book) const
    {
        for (std::size_t c = 0; c < widest_.size(); ++c)
            book.columnWidth(static_cast<int>(c), std::min(kWidestColumn, static_cast<double>(widest_[c]) + 2));
    }

private:
    std::vector<std::size_t> widest_;
};

// Headers go in row 0 and data from row 1, every cell measured for the final widths; finish must
// follow the last row so the filter and widths cover it.
class Sheet {
public:
    Sheet(XlsxBook& book, const std::vector<const char*>& headers) : book_(book), widths_(headers.size())
    {
        // A header such as "Cod unitate" (11 characters) is measured as 11 * 11 / 10 + 1 = 13, so
        // its column is at least 15 wide.
        for (std::size_t c = 0; c < headers.size(); ++c) {
            book_.header(0, static_cast<int>(c), headers[c]);
            // Bold letters are wider: the header counts a little more.
            widths_.see(static_cast<int>(c), shownLength(headers[c]) * 11 / 10 + 1);
        }
        columns_ = static_cast<int>(headers.size());
    }
    void text(int row, int column, const std::string& utf8)
    {
        // An empty text leaves the cell blank and does not widen the column.
        if (utf8.empty()) return;
        book_.text(row, column, utf8);
        widths_.see(column, shownLength(utf8));
    }
    void number(int row, int column, long value)
    {
        book_.number(row, column, static_cast<double>(value), 0);
        widths_.see(column, std::to_string(value).size());
    }
    void date(int row, int column, runtime::Date d)
    {
        book_.date(row, column, d);
        // Dates are measured as 10 characters, the length of a dd/mm/yyyy text.
        widths_.see(column, 10);
    }
    void finish(int lastRow)
    {
        // The filter spans rows 0 to lastRow across every column; with no data rows lastRow is 0
        // and it covers the header alone.
        book_.freezeTopRow();
        book_.autofilter(lastRow, columns_ - 1);
        widths_.apply(book_);
    }

private:
    XlsxBook& book_;
    Widths widths_;
    int columns_ = 0;
};

// The school's name in "code name".
std::string schoolName(long code, const std::string& school)
{
    // Drops the code and one space only when the text starts with exactly that: code 105 with "105
    // Liceul X" gives "Liceul X", while "1050 Liceul Y" stays whole.
    const std::string prefix = std::to_string(code) + " ";
    return school.starts_with(prefix) ? school.substr(prefix.size()) : school;
}

bool writeBook(store::Workspace& ws, const std::filesystem::path& file, std::string& reason,
               const WorkbookProgress& progress)
{
    const auto field = [&ws](const char* name) {
        return runtime::utf8FromCp1250(runtime::trimmed(ws.fieldBytes(ws.FIELDPOS(name))));
    };
    XlsxBook book(file);
    book.addSheet("Modificari");
    Sheet changes(book, {"Cod unitate", "Unitatea", "Cadrul didactic", "Data", "Ora", "Operatia", "Campul",
                         "Inainte", "Dupa"});
    struct Count {
        std::string school;
        long changes = 0;
    };
    // By school code, then operation: the order of the printout's counts.
    std::map<std::pair<long, std::string>, Count> counts;
    const long rows = ws.LASTREC();
    long done = 0;
    int row = 0;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(), ++done) {
        // Progress is asked at done 0, 1024, 2048 and so on, deleted records counted too; a false
        // answer abandons the book and returns false without setting reason.
        if (progress && done % kRowsPerStep == 0 && !progress(done, rows)) {
            book.abandon();
            return false;
        }
        const std::string moment = field("MOMENT");
        // The printout's count lines carry no moment: the second sheet counts.
        if (ws.DELETED() || moment.empty()) continue;
        const long code = static_cast<long>(runtime::numberOf(ws.FIELDGET("CODSC")));
        const std::string school = schoolName(code, field("SCOALA"));
        const std::string operation = field("OPERATIA");
        // The row number advances only for lines written, so data rows stay contiguous from 1.
        ++row;
        changes.number(row, 0, code);
        changes.text(row, 1, school);
        changes.text(row, 2, field("CADRU"));
        // The date comes from the first 10 characters and the time from position 11 on; a date
        // that fails to parse leaves only the Data cell empty.
        const runtime::Date day = runtime::parseDate(moment.substr(0, 10), "dd/mm/yyyy");
        if (!day.empty() && runtime::isValidDate(day)) changes.date(row, 3, day);
        if (moment.size() > 11) changes.text(row, 4, moment.substr(11));
        changes.text(row, 5, operation);
        changes.text(row, 6, field("CAMPUL"));
        changes.text(row, 7, field("INAINTE"));
        changes.text(row, 8, field("DUPA"));
        // The key orders the second sheet by code, then operation; the school name kept is that of
        // the last line counted under the key.
        Count& c = counts[{code, operation}];
        c.school = school;
        ++c.changes;
    }
    changes.finish(row);

    book.addSheet("Pe operatii");
    Sheet summary(book, {"Cod unitate", "Unitatea", "Operatia", "Numar de modificari"});
    row = 0;
    for (const auto& [key, c] : counts) {
        ++row;
        summary.number(row, 0, key.first);
        summary.text(row, 1, c.school);
        summary.text(row, 2, key.second);
        summary.number(row, 3, c.changes);
    }
    summary.finish(row);
    // If the closing progress call answers false, the result is false even though the book was
    // closed.
    return book.close(reason) && (!progress || progress(rows, rows));
}

}  // namespace

bool prepareHistoryWorkbook(store::Workspace& ws, const std::filesystem::path& target, PreparedWorkbook& prepared,
                            std::string& reason, const WorkbookProgress& progress)
{
    return prepareWorkbook(target, prepared, reason, [&](const std::filesystem::path& file, std::string& why) {
        return writeBook(ws, file, why, progress);
    });
}

void historyWorkbook(store::Workspace& ws)
{
    const std::filesystem::path target = currentFolder() / kHistoryWorkbook;
    // Checked before anything is written, so an open copy stops the command with no work done.
    if (store::fileHeldElsewhere(target.string())) {
        toolkit::MsgStop("Fisierul " + target.string() +
                             " este deschis in alt program (de exemplu in programul de calcul tabelar)"
                             " si nu a fost inlocuit. Inchideti-l si repetati.",
                         "Atentie !");
        return;
    }
    PreparedWorkbook prepared;
    std::string reason;
    bool written = false;
    {
        // The box lives in its own block, so it is gone before any message below appears.
        toolkit::ProgressBox box(kTitle, "Se scrie fisierul " + std::string(kHistoryWorkbook) + "...",
                                 {.showNow = true, .cancel = "Renunta"});
        written = prepareHistoryWorkbook(ws, target, prepared, reason,
                                         [&box](long done, long total) { return box.step(done, total); });
    }
    if (written && !placeRegisterWorkbook(prepared, reason)) written = false;
    if (!written) {
        // An empty reason means the writing was stopped from the progress box rather than failed.
        if (reason.empty())
            toolkit::MsgInfo("Scrierea a fost oprita. Fisierul " + target.string() + " a ramas neschimbat.", kTitle);
        else
            toolkit::MsgStop("Fisierul " + target.string() + " nu a fost facut: " + reason + ".", "Atentie !");
        return;
    }
    if (toolkit::MsgYesNo("Modificarile perioadei sunt in fisierul " + target.string() +
                              ".\n\nIl deschideti acum (cu Excel sau LibreOffice)?",
                          kTitle))
        toolkit::ShellOpen(target.string());
}

}  // namespace exchange

/*
 * Exports one register table to an xlsx workbook: one column per field and one row per record in
 * name order, with column widths sized to the widest shown value. For cadre it adds a sheet of
 * per-school totals. The workbook is written to a file made beside the target and synced to disk.
 * placeRegisterWorkbook then puts it in the target's place, and otherwise discardRegisterWorkbook
 * removes it. PreparedWorkbook carries the written path, which is cleared once placed or removed,
 * and the target between these calls.
 */
#include "exchange/register_workbook.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <system_error>
#include <vector>

#include "exchange/school_summary.h"
#include "exchange/workbook_columns.h"
#include "exchange/xlsx_book.h"
#include "runtime/alphabet.h"
#include "runtime/cp1250.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/file.h"

namespace exchange {

namespace {

// The cap applied to every column's width.
constexpr double kWidestColumn = 100;  // characters

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is, code points. "ăb" is
// 3 bytes and counts 2.
std::size_t shownLength(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `widest` starts at the header's length and grows with each cell's shown length.
struct Column {
    int position = 0;  // in the table, 1-based
    store::Field field;
    std::string header;
    std::size_t widest = 0;
};

// The live records' numbers, in the Romanian alphabetical order of their names
// as the windows' name orders sort them, file order among equals.
std::vector<long> inNameOrder(store::Workspace& ws)
{
    const int name = ws.FIELDPOS("NUME");
    std::vector<std::pair<std::string, long>> keyed;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1)) {
        if (ws.DELETED())
            continue;
        keyed.emplace_back(name ? runtime::alphabeticalKey(ws.fieldBytes(name)) : std::string(), ws.RECNO());
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<long> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

// Writes one field's cell; blank fields stay empty cells. Returns the shown
// length; a number's is that of its text in the table, which holds it with
// the field's decimals. `number` gets a number field's value (0 when blank).
std::size_t writeCell(XlsxBook& book, store::Workspace& ws, int row, int column, const Column& c, double& number)
{
    const std::string_view bytes = runtime::trimmedRight(ws.fieldBytes(c.position));
    number = 0;
    if (bytes.empty())
        return 0;
    switch (c.field.type) {
    case 'N': {
        number = runtime::parseNumber(bytes);  // as FIELDGET reads it
        book.number(row, column, number, c.field.decimals);
        // The width is that of the stored text, so "   12.50" counts 5.
        return runtime::trimmed(bytes).size();
    }
    case 'D': {
        const runtime::Date d = runtime::dateOf(ws.FIELDGET(c.position));
        // An empty or invalid date leaves the cell empty and counts 0.
        if (d.empty() || !runtime::isValidDate(d))
            return 0;
        book.date(row, column, d);
        return 10;
    }
    case 'L': {
        // `bytes` is not empty here, so trimming both sides leaves at least one character. T or Y
        // give "Da", F or N give "Nu", and any other flag leaves the cell empty.
        const char flag = runtime::upperCase(runtime::trimmed(bytes)[0]);
        if (flag != 'T' && flag != 'Y' && flag != 'F' && flag != 'N')
            return 0;
        book.text(row, column, flag == 'T' || flag == 'Y' ? "Da" : "Nu");
        return 2;
    }
    default:
        // One character a byte.
        book.textCp1250(row, column, bytes);
        return bytes.size();
    }
}

// Six fixed columns. The total row puts a bold "Total" in the name column and bold sums in the
// number columns. Only the name column widens with the data. Each width is the widest text plus 2,
// up to kWidestColumn.
void writeSummary(XlsxBook& book, const SchoolSummary& summary)
{
    book.addSheet("Pe scoli");
    const char* const headers[] = {"Cod scoala", "Unitatea scolara", "Cadre didactice", "Total ore", "Ore in norma",
                                   "Ore peste norma"};
    std::vector<std::size_t> widest;
    for (int c = 0; c < 6; ++c) {
        book.header(0, c, headers[c]);
        // Headers start 2 wider than their text.
        widest.push_back(shownLength(headers[c]) + 2);
    }
    int row = 1;
    auto line = [&](const SchoolTotals& s, bool isTotal) {
        if (isTotal)
            book.boldText(row, 1, "Total");
        else {
            book.number(row, 0, static_cast<double>(s.code), 0);
            book.text(row, 1, s.name);
            widest[1] = std::max(widest[1], shownLength(s.name));
        }
        book.number(row, 2, static_cast<double>(s.teachers), 0, isTotal);
        book.number(row, 3, s.hours, 2, isTotal);
        book.number(row, 4, s.norm, 2, isTotal);
        book.number(row, 5, s.aboveNorm, 2, isTotal);
        ++row;
    };
    for (const SchoolTotals& s : summary.schools())
        line(s, false);
    line(summary.total(), true);
    book.freezeTopRow();
    for (int c = 0; c < 6; ++c)
        book.columnWidth(c, std::min(kWidestColumn, static_cast<double>(widest[static_cast<std::size_t>(c)]) + 2));
}

// Rows between two reports of progress.
constexpr long kRowsPerStep = 1024;

bool writeBook(store::Workspace& ws, const std::string& table, const std::filesystem::path& file, std::string& reason,
               const WorkbookProgress& progress)
{
    XlsxBook book(file);
    book.addSheet(table);
    std::vector<Column> columns;
    int position = 0;
    for (const store::Field& f : ws.fields()) {
        ++position;
        Column c{position, f, workbookHeader(table, f.name), 0};
        // Bold letters are wider: the header counts a little more.
        c.widest = shownLength(c.header) * 11 / 10 + 1;
        columns.push_back(std::move(c));
    }
    const int colCode = ws.FIELDPOS("CODSC"), colName = ws.FIELDPOS("DENS");
    const int colTotal = ws.FIELDPOS("TOTALORE"), colNorm = ws.FIELDPOS("NROREN");
    // Per-school totals are made only for cadre, and only when CODSC, TOTALORE and NROREN all
    // exist. FIELDPOS gives 0 when a field is missing.
    const bool summed = table == "cadre" && colCode && colTotal && colNorm;
    // Reused on every row. writeCell fills each column's value.
    std::vector<double> numbers(columns.size());  // the row's, by column
    SchoolSummary summary;

    for (std::size_t c = 0; c < columns.size(); ++c)
        book.header(0, static_cast<int>(c), columns[c].header);
    const std::vector<long> order = inNameOrder(ws);
    const long rows = static_cast<long>(order.size());
    int row = 0;
    // Row 0 holds the headers and data rows start at 1. A false from progress abandons the book
    // before the next record is written.
    for (const long recno : order) {
        if (progress && row % kRowsPerStep == 0 && !progress(row, rows)) {
            book.abandon();
            return false;
        }
        ws.DBGOTO(recno);
        ++row;
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c].widest =
                std::max(columns[c].widest, writeCell(book, ws, row, static_cast<int>(c), columns[c], numbers[c]));
        if (summed) {
            // Reuses the value writeCell parsed for N fields and reads any other type through
            // FIELDGET. Positions are 1-based, columns 0-based.
            auto numberAt = [&](int position) {
                const auto c = static_cast<std::size_t>(position - 1);
                return columns[c].field.type == 'N' ? numbers[c] : runtime::numberOf(ws.FIELDGET(position));
            };
            const long code = static_cast<long>(numberAt(colCode));
            // The school's name is read only for a code the summary does not know yet. Later
            // records of that code pass an empty name.
            const std::string name = colName && !summary.knows(code)
                                         ? runtime::utf8FromCp1250(runtime::trimmedRight(ws.fieldBytes(colName)))
                                         : std::string();
            summary.add(code, name, numberAt(colTotal), numberAt(colNorm));
        }
    }
    book.freezeTopRow();
    // The filter spans the header through the last written row, across every column.
    if (!columns.empty())
        book.autofilter(row, static_cast<int>(columns.size()) - 1);
    for (std::size_t c = 0; c < columns.size(); ++c)
        book.columnWidth(static_cast<int>(c), std::min(kWidestColumn, static_cast<double>(columns[c].widest) + 2));
    if (summed)
        writeSummary(book, summary);
    // The final progress report can still turn a written book into a failure.
    return book.close(reason) && (!progress || progress(rows, rows));
}

// Puts the written file to disk before it takes the target's place.
bool syncFile(const std::filesystem::path& file)
{
    // Fails when the file cannot be opened exclusively for writing.
    int osCode = 0;
    store::fs::File f = store::fs::File::open(file, store::fs::Access::ReadWrite, store::fs::Share::Exclusive, osCode);
    return f.isOpen() && f.sync(osCode);
}

}  // namespace

// `reason` is cleared first, so success leaves it empty. `prepared` restarts with no written file.
// The inner block closes the created file's handle before `write` works on that path.
bool prepareWorkbook(const std::filesystem::path& target, PreparedWorkbook& prepared, std::string& reason,
                     const WorkbookWriter& write)
{
    reason.clear();
    prepared = {{}, target};
    int osCode = 0;
    {
        store::fs::File made = store::fs::File::createBeside(target, prepared.written, osCode);
        if (!made.isOpen()) {
            prepared.written.clear();
            reason = "in dosarul " + target.parent_path().string() + " nu se poate scrie (eroare " +
                     std::to_string(osCode) + ")";
            return false;
        }
    }
    bool ok = write(prepared.written, reason);
    // A failed sync replaces whatever reason `write` left.
    if (ok && !syncFile(prepared.written)) {
        ok = false;
        reason = "fisierul nu a putut fi scris pe disc";
    }
    // Any failure removes the partly written file, so `written` is empty again.
    if (!ok)
        discardRegisterWorkbook(prepared);
    return ok;
}

bool prepareRegisterWorkbook(store::Workspace& ws, const std::string& table, const std::filesystem::path& target,
                             PreparedWorkbook& prepared, std::string& reason, const WorkbookProgress& progress)
{
    reason.clear();
    prepared = {{}, target};
    // When the table cannot be opened no file is created, and `prepared.written` stays empty.
    if (!ws.DBUSEAREA(true, table, std::nullopt, true, true)) {
        reason = "tabela " + table + ".dbf nu poate fi deschisa";
        return false;
    }
    const bool ok = prepareWorkbook(target, prepared, reason, [&](const std::filesystem::path& file, std::string& why) {
        return writeBook(ws, table, file, why, progress);
    });
    // The area is closed whether or not the workbook was written.
    ws.DBCLOSEAREA();
    return ok;
}

bool placeRegisterWorkbook(PreparedWorkbook& prepared, std::string& reason)
{
    int osCode = 0;
    // On success the written file now is the target, so `written` is cleared and a later discard
    // cannot remove anything.
    if (store::fs::replaceFile(prepared.written, prepared.target, osCode)) {
        prepared.written.clear();
        return true;
    }
    reason = "fisierul nu a putut fi pus in locul celui vechi";
    discardRegisterWorkbook(prepared);
    return false;
}

void discardRegisterWorkbook(PreparedWorkbook& prepared)
{
    // Errors from removal are ignored through `ec`. Calling this again after the path is cleared
    // does nothing.
    std::error_code ec;
    if (!prepared.written.empty())
        std::filesystem::remove(prepared.written, ec);
    prepared.written.clear();
}

// Prepares the workbook without progress reports and places it only when preparing succeeded.
bool writeRegisterWorkbook(store::Workspace& ws, const std::string& table, const std::filesystem::path& target,
                           std::string& reason)
{
    PreparedWorkbook prepared;
    return prepareRegisterWorkbook(ws, table, target, prepared, reason) && placeRegisterWorkbook(prepared, reason);
}

}  // namespace exchange

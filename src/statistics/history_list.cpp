/*
 * Produces the list of register changes for a period and archives old changes. historyLines reads
 * `istoric`, keeps the records whose date falls in the period (and at the chosen school, if one is
 * set), sorts them, and after each school's lines appends one count line per operation.
 * writeHistoryList then fills `istlist` in the current area, and listPeriod passes that area to a
 * report or workbook callback before closing it. archiveHistory copies `istoric` into Copii and
 * then prunes both files by date, so the archive ends up with the older records and the history
 * keeps the rest. Every date comparison uses dayNumber's integer form.
 */
#include "statistics/history_list.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "runtime/alphabet.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "store/history.h"
#include "store/names.h"
#include "toolkit/dialogs.h"

namespace statistics {

namespace {

// The title of every stop message in this file.
const char* const kStop = "Atentie !";

std::string dateText(const runtime::Date& d) { return runtime::formatDate(d, "dd/mm/yyyy"); }

// Packs a date into one integer so that integer order matches date order: for example, day 5 of
// month 3 of year 2021 becomes 20210305.
int dayNumber(const runtime::Date& d) { return d.year * 10000 + d.month * 100 + d.day; }

// Maps each school code in `scoli` to its trimmed name. The map is empty when the table cannot be
// opened or has no CODSC or DENSC field, and list lines then show only the code.
std::map<long, std::string> schoolNames(store::Workspace& ws)
{
    std::map<long, std::string> names;
    if (!ws.DBUSEAREA(true, "scoli", std::string("SCOLINUME"), true, true))
        return names;
    const int code = ws.FIELDPOS("CODSC"), name = ws.FIELDPOS("DENSC");
    if (code != 0 && name != 0)
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            names[static_cast<long>(runtime::numberOf(ws.FIELDGET(code)))] =
                std::string(runtime::trimmed(runtime::textOf(ws.FIELDGET(name))));
    ws.DBCLOSEAREA();
    return names;
}

}  // namespace

// Requires exactly ten characters with slashes at positions 2 and 5, so a typed "5/3/2021" is
// refused before parsing. A date that parses empty or fails isValidDate is refused too.
std::optional<runtime::Date> parseTypedDate(const std::string& typed)
{
    const std::string text(runtime::trimmed(typed));
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    const runtime::Date d = runtime::parseDate(text, "dd/mm/yyyy");
    if (d.empty() || !runtime::isValidDate(d))
        return std::nullopt;
    return d;
}

std::vector<HistoryLine> historyLines(store::Workspace& ws, const HistoryPeriod& period)
{
    std::vector<HistoryLine> lines;
    const std::map<long, std::string> names = schoolNames(ws);
    // Remembers the area that was current so it can be selected again once `istoric` is closed.
    const int previous = ws.currentArea();
    if (!ws.DBUSEAREA(true, store::kHistoryTable, std::string("ISTORICLISTA"), true, true))
        return lines;
    // Both bounds are compared inclusively, so records dated on the first or last day are kept.
    const int from = dayNumber(period.from), to = dayNumber(period.to);
    struct Found {
        HistoryLine line;
        std::string nume, cnp;
        int day;
    };
    std::vector<Found> found;
    // Trims only on the right. NUME and CNP are additionally trimmed on the left below, because
    // the sort and the teacher text compare them.
    const auto text = [&ws](const char* field) {
        return std::string(runtime::trimmedRight(runtime::textOf(ws.FIELDGET(field))));
    };
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
        const runtime::Date d = runtime::dateOf(ws.FIELDGET("DATA"));
        const int day = dayNumber(d);
        if (day < from || day > to)
            continue;
        const long school = static_cast<long>(runtime::numberOf(ws.FIELDGET("CODSC")));
        // A period school of 0 lets every school through.
        if (period.school != 0 && school != period.school)
            continue;
        Found f;
        f.day = day;
        f.nume = std::string(runtime::trimmed(text("NUME")));
        f.cnp = std::string(runtime::trimmed(text("CNP")));
        f.line.codsc = school;
        const auto name = names.find(school);
        // When the code has no name in `scoli`, the text is the code followed by a single space.
        f.line.school = std::to_string(school) + " " + (name != names.end() ? name->second : std::string());
        // A summary names no teacher: it stands under the school itself.
        f.line.teacher = f.cnp.empty() ? std::string("(operatie pe unitate)") : f.nume + " " + f.cnp;
        f.line.moment = dateText(d) + " " + text("ORA");
        f.line.operation = text("OPERATIA");
        // When CAMPUL is blank, the field column shows the table name instead.
        f.line.field = text("CAMPUL").empty() ? text("TABELA") : text("CAMPUL");
        f.line.before = text("INAINTE");
        f.line.after = text("DUPA");
        found.push_back(std::move(f));
    }
    ws.DBCLOSEAREA();
    ws.DBSELECTAREA(previous);
    // Stable: within one teacher the changes keep the order they were made in.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // The sort keys are, in order: school code; then records without a CNP (school-level
        // operations) ahead of teachers; then the alphabetical key of the name; then the CNP.
        if (a.line.codsc != b.line.codsc) return a.line.codsc < b.line.codsc;
        if (a.cnp.empty() != b.cnp.empty()) return a.cnp.empty();
        if (a.nume != b.nume) return runtime::alphabeticalKey(a.nume) < runtime::alphabeticalKey(b.nume);
        return a.cnp < b.cnp;
    });
    // Sorting by school makes each school's records contiguous. The inner loop advances i across
    // one school's run, so the outer loop starts at the next school.
    for (std::size_t i = 0; i < found.size();) {
        const long school = found[i].line.codsc;
        // Because this is an ordered map, the count lines come out in the alphabetical order of
        // the operation text.
        std::map<std::string, long> counts;
        for (; i < found.size() && found[i].line.codsc == school; ++i) {
            ++counts[found[i].line.operation];
            lines.push_back(found[i].line);
        }
        // Each count line takes its school text from the school's last detail line and stores the
        // count in `before`; for example, 1 gives "1 modificare" and 3 gives "3 modificari".
        for (const auto& [operation, count] : counts) {
            HistoryLine total;
            total.codsc = school;
            total.school = lines.back().school;
            total.teacher = "Numar de modificari";
            total.operation = operation;
            total.before = std::to_string(count) + (count == 1 ? " modificare" : " modificari");
            lines.push_back(std::move(total));
        }
    }
    return lines;
}

// DBZAP empties whatever table is current, so `istlist` must be selected before this call. The
// final commit and return to the top leave the output starting at the first line.
void writeHistoryList(store::Workspace& ws, const std::vector<HistoryLine>& lines)
{
    ws.DBZAP();
    for (const HistoryLine& l : lines) {
        ws.DBAPPEND();
        ws.FIELDPUT("CODSC", static_cast<double>(l.codsc));
        ws.FIELDPUT("SCOALA", l.school);
        ws.FIELDPUT("CADRU", l.teacher);
        ws.FIELDPUT("MOMENT", l.moment);
        ws.FIELDPUT("OPERATIA", l.operation);
        ws.FIELDPUT("CAMPUL", l.field);
        ws.FIELDPUT("INAINTE", l.before);
        ws.FIELDPUT("DUPA", l.after);
    }
    ws.DBCOMMIT();
    ws.DBGOTOP();
}

namespace {

// The period and the school the user types; nothing, once he is told why, when
// an answer is not one.
std::optional<HistoryPeriod> askPeriod()
{
    HistoryPeriod period;
    const std::optional<runtime::Date> from =
        parseTypedDate(toolkit::InputBox("Data de inceput a perioadei (zz/ll/aaaa):", kHistoryListTitle));
    if (!from) {
        toolkit::MsgStop("Data de inceput nu este o data de forma zz/ll/aaaa.", kStop);
        return std::nullopt;
    }
    const std::optional<runtime::Date> to =
        parseTypedDate(toolkit::InputBox("Data de sfarsit a perioadei (zz/ll/aaaa):", kHistoryListTitle));
    if (!to) {
        toolkit::MsgStop("Data de sfarsit nu este o data de forma zz/ll/aaaa.", kStop);
        return std::nullopt;
    }
    // Compares day numbers, so a period of a single day, where start equals end, is accepted.
    if (dayNumber(*to) < dayNumber(*from)) {
        toolkit::MsgStop("Data de sfarsit este inaintea datei de inceput.", kStop);
        return std::nullopt;
    }
    const std::string school(runtime::trimmed(
        toolkit::InputBox("Codul unitatii (gol: toate unitatile):", kHistoryListTitle)));
    if (!school.empty()) {
        long code = 0;
        // from_chars has to consume the whole text, so "12a" is refused. A value of 0 or a
        // negative one such as "-5" gets the same message.
        const auto [end, error] = std::from_chars(school.data(), school.data() + school.size(), code);
        if (error != std::errc() || end != school.data() + school.size() || code <= 0) {
            toolkit::MsgStop("Codul unitatii trebuie sa fie un numar.", kStop);
            return std::nullopt;
        }
        // When no code is typed, the school stays 0, which means every school.
        period.school = code;
    }
    period.from = *from;
    period.to = *to;
    return period;
}

// Asks the period, fills `istlist` with its lines and hands it, open in the
// current area, to `output`.
void listPeriod(store::Workspace& ws, const std::function<void()>& output)
{
    const std::optional<HistoryPeriod> period = askPeriod();
    if (!period) return;
    const std::vector<HistoryLine> lines = historyLines(ws, *period);
    // With nothing in the period, the user is told so and `istlist` is never opened or emptied.
    if (lines.empty()) {
        toolkit::MsgInfo("Nu exista modificari in perioada " + dateText(period->from) + " - " + dateText(period->to) +
                             ".",
                         kHistoryListTitle);
        return;
    }
    if (!ws.DBUSEAREA(true, kHistoryListTable)) return;
    writeHistoryList(ws, lines);
    output();
    // Selects `istlist` and closes it once the output has used it.
    ws.in(kHistoryListTable, [&] { ws.DBCLOSEAREA(); });
}

}  // namespace

// With an empty report callback, `istlist` is still filled but nothing is printed.
void ISTORICMOD(store::Workspace& ws, const runtime::PrintReport& EXTREPORT)
{
    runtime::OperationFrame frame("ISTORICMOD");
    listPeriod(ws, [&] {
        if (EXTREPORT) EXTREPORT(kHistoryListReport);
    });
}

// With an empty workbook callback, `istlist` is still filled but no workbook is written.
void ISTORICXLS(store::Workspace& ws, const HistoryWorkbook& workbook)
{
    runtime::OperationFrame frame("ISTORICXLS");
    listPeriod(ws, [&] {
        if (workbook) workbook(ws);
    });
}

}  // namespace statistics

namespace statistics {

namespace {

const char* const kArchiveTitle = "Arhivare istoric";

// Used in the archive's file name, so the archives of different days sort by date.
std::string isoDate(const runtime::Date& d) { return runtime::formatDate(d, "yyyy-mm-dd"); }

// Strictly before: records dated on the limit day itself stay in the history.
bool before(store::Workspace& ws, int dateField, int limit)
{
    return dayNumber(runtime::dateOf(ws.FIELDGET(dateField))) < limit;
}

}  // namespace

// Works in three steps: count the records to move, copy the whole table, then prune. It returns
// false with a reason when `istoric` cannot be opened, when no undeleted record predates the
// limit, or when the copy fails. In each of those cases `istoric` is left untouched.
bool archiveHistory(const std::filesystem::path& folder, const runtime::Date& limitDay, std::filesystem::path& archive,
                    long& moved, std::string& reason)
{
    moved = 0;
    const int limit = dayNumber(limitDay);
    const std::filesystem::path table = store::existingSpelling(folder / "istoric.dbf");
    std::error_code ec;
    // The error is captured rather than thrown, and the result is not checked here.
    std::filesystem::create_directories(folder / "Copii", ec);
    archive = folder / "Copii" / ("istoric-arhiva-" + isoDate(limitDay) + ".dbf");
    // If the name is taken, suffixes from -2 upward are tried until one is free, so an existing
    // istoric-arhiva-<day>.dbf leads to istoric-arhiva-<day>-2.dbf.
    for (int n = 2; std::filesystem::exists(archive, ec); ++n)
        archive = folder / "Copii" / ("istoric-arhiva-" + isoDate(limitDay) + "-" + std::to_string(n) + ".dbf");
    {
        store::Workspace counter;
        if (!counter.DBUSEAREA(true, table.string(), std::string("ISTORIC"), true, true)) {
            reason = "Istoricul (istoric.dbf) nu poate fi deschis.";
            return false;
        }
        const int date = counter.FIELDPOS("DATA");
        for (counter.DBGOTOP(); !counter.EOF_(); counter.DBSKIP())
            if (!counter.DELETED() && before(counter, date, limit)) ++moved;
    }
    // No copy is made in this case, though the Copii folder may already have been created.
    if (moved == 0) {
        reason = "Nu exista inregistrari in istoric inainte de " + dateText(limitDay) + ".";
        return false;
    }
    // The archive first, whole and in its place: the records it keeps are then on the disk twice.
    if (!store::COPYFILE(table.string(), archive.string())) {
        reason = "Arhiva " + archive.string() + " nu a putut fi scrisa. Istoricul nu s-a schimbat.";
        return false;
    }
    {
        store::Workspace ws;
        ws.DBUSEAREA(true, archive.string(), std::string("ARHIVA"));
        const int date = ws.FIELDPOS("DATA");
        // In the archive, records on or after the limit are deleted and then packed out, leaving
        // only the older ones.
        ws.DBEVAL([&ws] { ws.DBDELETE(); }, [&] { return !before(ws, date, limit); });
        ws.DBPACK();
        ws.DBCLOSEAREA();
        // The DATA position read from the archive is reused for `istoric`, since the archive was
        // copied from it and has the same fields.
        ws.DBUSEAREA(true, table.string(), std::string("ISTORIC"));
        ws.DBEVAL([&ws] { ws.DBDELETE(); }, [&] { return before(ws, date, limit); });
        ws.DBPACK();
        ws.DBCLOSEAREA();
    }
    return true;
}

// Asks for the limit day, confirms with a question whose default is No, closes every area of `ws`,
// and archives the history in the current working folder.
void ARHIVARE(store::Workspace& ws)
{
    runtime::OperationFrame frame("ARHIVARE");
    const std::optional<runtime::Date> day = parseTypedDate(
        toolkit::InputBox("Se arhiveaza modificarile dinaintea zilei (zz/ll/aaaa):", kArchiveTitle));
    if (!day) {
        toolkit::MsgStop("Data nu este o data de forma zz/ll/aaaa.", kStop);
        return;
    }
    if (!toolkit::MsgNoYes("Modificarile din istoric dinaintea zilei de " + dateText(*day) +
                               " se muta in dosarul Copii si nu se mai vad in program.\n\nContinuati arhivarea?",
                           kArchiveTitle))
        return;
    ws.DBCLOSEALL();
    std::filesystem::path archive;
    long moved = 0;
    std::string reason;
    if (!archiveHistory(std::filesystem::current_path(), *day, archive, moved, reason)) {
        toolkit::MsgStop(reason, kStop);
        return;
    }
    // The count is written in the singular for one record and the plural otherwise.
    toolkit::MsgInfo(std::to_string(moved) + (moved == 1 ? " inregistrare s-a mutat" : " inregistrari s-au mutat") +
                         " in " + archive.filename().string() + " (dosarul Copii).",
                     kArchiveTitle);
}

}  // namespace statistics

/*
 * Builds a two-table register with its history file, opens it, and runs one named change over it
 * as a single Workspace::Change step, whose per-field history entries are appended before the
 * commit. Before each write, runChange snapshots the texts of the records it touches, so
 * changedFields can compare them with what follows. Call writeRegister first, then openRegister on
 * a workspace, then runChange on it. totalAndSum and registerBytes each read the files of the
 * current folder afresh, apart from any caller's workspace.
 */
#include "change_register.h"

#include "dbf_bytes.h"
#include "file_bytes.h"
#include "store/history.h"

#include <cstdint>

namespace storetest {

namespace {

const std::vector<Col> kTeacherCols = {{"CNP", 'C', 13}, {"CODSC", 'N', 6}, {"NUME", 'C', 30},
                                       {"TOTALORE", 'N', 6, 2}, {"OBS", 'C', 200}};
const std::vector<Col> kSubjectCols = {{"CNP", 'C', 13}, {"CODSC", 'N', 6}, {"NUME", 'C', 30},
                                       {"DISCIPLINA", 'C', 40}, {"NRORE", 'N', 5, 2}, {"OBS", 'C', 250}};
// History records one row per changed field: table and field name, then the text before (INAINTE)
// and after (DUPA).
const std::vector<Col> kHistoryCols = {{"DATA", 'D', 8},     {"ORA", 'C', 8},     {"OPERATIA", 'C', 30},
                                       {"CNP", 'C', 13},     {"CODSC", 'N', 6},   {"NUME", 'C', 40},
                                       {"TABELA", 'C', 10},  {"CAMPUL", 'C', 10}, {"INAINTE", 'C', 200},
                                       {"DUPA", 'C', 200},   {"SURSA", 'C', 200}};
// Code of the second teacher, whose subjects runChange finds by this code together with school
// 2379.
const char* const kOldCode = "1700101123456";
const char* const kNewCode = "1999999999999";

// Right-aligned fixed-point text in the field's width, e.g. number(4, 6, 2) gives "  4.00".
std::string number(double v, int width, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, v);
    return text;
}

// Little-endian unsigned read from the highest byte down, e.g. bytes 0x20 0x01 at offset 8 give
// 0x0120 = 288.
unsigned little(const std::string& bytes, std::size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Header count at offset 4, header length at 8 and record length at 10 give a plain text of the
// file that two states can be compared by, without going through Workspace.
std::string tableBytes(const std::string& file)
{
    const std::string bytes = testsupport::readFile(file);
    if (bytes.size() < 32)
        return file + ": short\n";
    const unsigned headerLength = little(bytes, 8, 2), recordLength = little(bytes, 10, 2);
    if (headerLength > bytes.size() || recordLength == 0)
        return file + ": damaged\n";
    // Integer division leaves out any trailing bytes shorter than a record, such as an end-of-file
    // marker.
    const std::size_t records = (bytes.size() - headerLength) / recordLength;
    return file + ": count " + std::to_string(little(bytes, 4, 4)) + " of " + std::to_string(records) + "\n" +
           bytes.substr(headerLength, records * recordLength) + "\n";
}

}  // namespace

void writeRegister()
{
    std::vector<Row> teachers = {
        Row{{"2750505123456", "2414", "ALBU MARIA", number(4, 6, 2), std::string(200, 'a')}},
        Row{{kOldCode, "2379", "POPESCU ION", number(40, 6, 2), std::string(200, 'p')}},
        Row{{"1800808123456", "2612", "MARIN DAN", number(0, 6, 2), std::string(200, 'm')}},
    };
    std::vector<Row> subjects;
    for (int i = 0; i < 24; ++i) {
        // i % 3 == 1 gives records 2, 5, 8, …, 23: eight subjects of 5 hours, summing to his
        // stored total of 40.
        const bool his = i % 3 == 1;
        subjects.push_back(Row{{his ? kOldCode : "2750505123456", his ? "2379" : "2414",
                                his ? "POPESCU ION" : "ALBU MARIA", "DISCIPLINA " + std::to_string(i),
                                number(5, 5, 2), std::string(250, static_cast<char>('a' + i))}});
    }
    testsupport::writeFile("teachers.dbf", makeDbf(kTeacherCols, teachers));
    testsupport::writeFile("subjects.dbf", makeDbf(kSubjectCols, subjects));
    // An earlier change already in the history.
    testsupport::writeFile("istoric.dbf",
                           makeDbf(kHistoryCols, {Row{{"20260901", "08:00:00", "Salveaza", kOldCode, "2379",
                                                       "POPESCU ION", "cadre", "NUME", "POPESCU I", "POPESCU ION",
                                                       ""}}}));
}

void openRegister(store::Workspace& ws)
{
    ws.DBUSEAREA(true, "teachers");
    ws.DBUSEAREA(true, "subjects");
    store::openHistory(ws);
}

bool runChange(store::Workspace& ws, const std::string& change)
{
    const store::Value oldCode = std::string(kOldCode);
    const store::Value oldSchool = 2379.0;
    const auto his = [&] { return ws.FIELDGET("CNP") == oldCode && ws.FIELDGET("CODSC") == oldSchool; };
    // The step exists before the first write, so every write below, history included, belongs to
    // it.
    store::Workspace::Change step(ws);
    ws.DBSELECTAREA("teachers");
    ws.DBGOTO(2);
    const store::RecordTexts teacherBefore = store::recordTexts(ws);
    // Copied by changedFields for each changed field; its table is set before each call.
    store::HistoryEntry base{.operation = change, .cnp = kOldCode, .codsc = 2379, .nume = "POPESCU ION"};
    std::vector<store::HistoryEntry> history;
    const auto subjectHistory = [&](const store::RecordTexts& was) {
        base.table = "subjects";
        // A deleted record is compared with empty texts, so its fields show as gone.
        const auto entries = store::changedFields(was, ws.DELETED() ? store::RecordTexts{} : store::recordTexts(ws), base);
        history.insert(history.end(), entries.begin(), entries.end());
    };
    if (change == "move") {
        // Any name outside these branches changes no record; only the teacher comparison and the
        // history append run.
        ws.DBSELECTAREA("subjects");
        ws.DBEVAL(
            [&] {
                ws.FIELDPUT("CNP", std::string(kNewCode));
                ws.FIELDPUT("CODSC", 2414.0);
            },
            his);
        ws.DBSELECTAREA("teachers");
        ws.FIELDPUT("CNP", std::string(kNewCode));
        ws.FIELDPUT("CODSC", 2414.0);
    } else if (change == "delete") {
        ws.DBDELETE();
        ws.DBSELECTAREA("subjects");
        ws.DBEVAL([&] { ws.DBDELETE(); }, his);
    } else if (change == "add") {
        ws.DBSELECTAREA("subjects");
        ws.DBAPPEND();
        ws.FIELDPUT("CNP", oldCode);
        ws.FIELDPUT("CODSC", oldSchool);
        ws.FIELDPUT("DISCIPLINA", std::string("ASTRONOMIE"));
        ws.FIELDPUT("NRORE", 5.0);
        ws.FIELDPUT("OBS", std::string(250, 'z'));
        subjectHistory({});
        ws.DBSELECTAREA("teachers");
        // 40 + 5 hours of the new subject keeps the total equal to the sum; the edit gives 40 − 5
        // + 7.5 = 42.5 and the drop 40 − 5 = 35.
        ws.FIELDPUT("TOTALORE", 45.0);
    } else if (change == "edit") {
        ws.DBSELECTAREA("subjects");
        ws.DBGOTO(2);  // one of his, 5 hours
        const store::RecordTexts was = store::recordTexts(ws);
        ws.FIELDPUT("NRORE", 7.5);
        subjectHistory(was);
        ws.DBSELECTAREA("teachers");
        ws.FIELDPUT("TOTALORE", 42.5);
    } else if (change == "drop") {
        ws.DBSELECTAREA("subjects");
        ws.DBGOTO(5);  // one of his, 5 hours
        const store::RecordTexts was = store::recordTexts(ws);
        ws.DBDELETE();
        subjectHistory(was);
        ws.DBSELECTAREA("teachers");
        ws.FIELDPUT("TOTALORE", 35.0);
    }
    ws.DBSELECTAREA("teachers");
    base.table = "teachers";
    // Taken after every branch, so "delete" compares the teacher with empty texts as well.
    const auto entries =
        store::changedFields(teacherBefore, ws.DELETED() ? store::RecordTexts{} : store::recordTexts(ws), base);
    history.insert(history.end(), entries.begin(), entries.end());
    // A fixed date and time make the history bytes of the state after the change the same on every
    // run.
    store::appendHistory(ws, history, {{2026, 12, 17}, {10, 30, 0}});
    return step.commit();
}

std::pair<double, double> totalAndSum()
{
    // A separate workspace opened afresh reads what the files hold, not the caller's areas.
    store::Workspace reader;
    openRegister(reader);
    reader.DBSELECTAREA("teachers");
    reader.DBGOTO(2);
    const double total = store::numberOf(reader.FIELDGET("TOTALORE"));
    const store::Value code = reader.FIELDGET("CNP");
    const store::Value school = reader.FIELDGET("CODSC");
    reader.DBSELECTAREA("subjects");
    double sum = 0;
    // Visits each record by number and skips deleted ones itself, so the sum does not depend on
    // this workspace's settings.
    for (long r = 1; r <= reader.LASTREC(); ++r) {
        reader.DBGOTO(r);
        if (!reader.DELETED() && reader.FIELDGET("CNP") == code && reader.FIELDGET("CODSC") == school)
            sum += store::numberOf(reader.FIELDGET("NRORE"));
    }
    return {total, sum};
}

std::string registerBytes()
{
    return tableBytes("teachers.dbf") + tableBytes("subjects.dbf") + tableBytes("istoric.dbf");
}

}  // namespace storetest

/*
 * Turns the current record of a workspace area into text per field, compares two such snapshots
 * into history entries named after the record's teacher, and writes them out or reads them back. A
 * caller takes recordNow before its writes and passes it to addChanges afterwards, then hands the
 * collected entries to appendHistory or, for a replacement of several tables, to prepareHistory.
 * Both writers share appendEntries, which fills whatever area is current. teacherHistory reads one
 * teacher's entries back through filterHistory.
 */
#include "store/history.h"

#include "runtime/text.h"
#include "store/file.h"
#include "store/names.h"
#include "store/replace_together.h"
#include "store/table.h"
#include "store/workspace.h"

#include <algorithm>
#include <cstdio>

namespace store {

namespace {

std::string fieldText(const Field& field, std::string_view bytes)
{
    // Logical bytes other than the eight letters listed (a blank, say) give empty text. A date
    // that dateFromStored cannot read keeps its stored bytes, trimmed. Every other type loses only
    // its trailing blanks, so "  AB  " becomes "  AB".
    switch (field.type) {
    case 'N':
        return std::string(runtime::trimmed(bytes));
    case 'L':
        if (bytes == "T" || bytes == "t" || bytes == "Y" || bytes == "y")
            return "Da";
        if (bytes == "F" || bytes == "f" || bytes == "N" || bytes == "n")
            return "Nu";
        return {};
    case 'D': {
        const Date d = dateFromStored(bytes);
        return d.empty() ? std::string(runtime::trimmed(bytes)) : formatDate(d, "dd/mm/yyyy");
    }
    default: {
        std::size_t end = bytes.size();
        while (end > 0 && bytes[end - 1] == ' ')
            --end;
        return std::string(bytes.substr(0, end));
    }
    }
}

std::string timeText(const TimeOfDay& t)
{
    char text[16];
    // "%02d" pads but never cuts, so an hour of 123 widens the text; the 16-byte buffer holds the
    // usual eight characters and snprintf stops at its end.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

const std::string* find(const RecordTexts& texts, const std::string& name)
{
    // The first field of that name wins, and the pointer stays valid only while `texts` is not
    // changed.
    for (const auto& [field, text] : texts)
        if (field == name)
            return &text;
    return nullptr;
}

}  // namespace

RecordTexts recordTexts(const Workspace& ws, const std::vector<std::string_view>& skip)
{
    RecordTexts texts;
    // At the end of file there is no record, and the empty result stands for "no record" in
    // changedFields.
    if (ws.EOF_())
        return texts;
    const std::vector<Field>& fields = ws.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (std::find(skip.begin(), skip.end(), fields[i].name) != skip.end())
            continue;
        // Field numbers given to fieldBytes count from 1, hence i + 1; the fields keep the table's
        // order.
        texts.emplace_back(fields[i].name, fieldText(fields[i], ws.fieldBytes(static_cast<int>(i) + 1)));
    }
    return texts;
}

std::vector<HistoryEntry> changedFields(const RecordTexts& before, const RecordTexts& after, const HistoryEntry& base)
{
    std::vector<HistoryEntry> entries;
    const auto add = [&](const std::string& field, const std::string& was, const std::string& is) {
        if (was == is)
            return;
        HistoryEntry entry = base;
        entry.field = field;
        entry.before = was;
        entry.after = is;
        entries.push_back(std::move(entry));
    };
    static const std::string blank;
    // The first pass compares every field of `after`, taking a missing one in `before` as blank.
    // The second adds fields found only in `before`. Example: before {A "1", B "x"}, after {A "2"}
    // gives A 1→2 and B x→blank. A field blank on both sides gives nothing.
    for (const auto& [field, is] : after) {
        const std::string* was = find(before, field);
        add(field, was ? *was : blank, is);
    }
    for (const auto& [field, was] : before)
        if (!find(after, field))
            add(field, was, blank);
    return entries;
}

HistoryEntry historyBase(const Workspace& ws, std::string operation, std::string table)
{
    HistoryEntry base{.operation = std::move(operation), .table = std::move(table)};
    const auto bytes = [&](const char* name) { return ws.EOF_() ? std::string_view() : ws.fieldBytes(ws.FIELDPOS(name)); };
    base.cnp = std::string(runtime::trimmed(bytes("CNP")));
    base.nume = std::string(runtime::trimmed(bytes("NUME")));
    base.codsc = runtime::parseNumber(bytes("CODSC"));
    return base;
}

RecordTexts recordNow(const Workspace& ws)
{
    // A deleted record reads as no record, so deleting one logs each non-blank field going to
    // blank.
    return ws.DELETED() ? RecordTexts{} : recordTexts(ws, kUnrecorded);
}

void addChanges(const Workspace& ws, const RecordTexts& was, const std::string& operation, const std::string& table,
                std::vector<HistoryEntry>& into)
{
    // The base reads the current record's bytes without checking its deletion mark, so a deleted
    // record's entries still carry its CNP and name.
    const std::vector<HistoryEntry> changed = changedFields(was, recordNow(ws), historyBase(ws, operation, table));
    into.insert(into.end(), changed.begin(), changed.end());
}

bool openHistory(Workspace& ws)
{
    // A nonzero area number means the table is already open somewhere in the workspace.
    if (ws.areaOf(kHistoryTable) != 0)
        return true;
    const int current = ws.currentArea();
    const bool opened = ws.DBUSEAREA(true, kHistoryTable);
    // The saved area is selected again whether or not the open succeeded.
    ws.DBSELECTAREA(current);
    return opened;
}

namespace {

// Appends to the current area, a history table.
bool appendEntries(Workspace& ws, const std::vector<HistoryEntry>& entries, const Moment& when)
{
    // The time is formatted once, so every entry of one call carries the same date and time.
    const std::string time = timeText(when.time);
    for (const HistoryEntry& e : entries) {
        // A refused append stops at that entry; the entries appended before it stay.
        if (!ws.DBAPPEND())
            return false;
        ws.FIELDPUT("DATA", when.date);
        ws.FIELDPUT("ORA", time);
        ws.FIELDPUT("OPERATIA", e.operation);
        ws.FIELDPUT("CNP", e.cnp);
        ws.FIELDPUT("CODSC", e.codsc);
        ws.FIELDPUT("NUME", e.nume);
        ws.FIELDPUT("TABELA", e.table);
        ws.FIELDPUT("CAMPUL", e.field);
        ws.FIELDPUT("INAINTE", e.before);
        ws.FIELDPUT("DUPA", e.after);
        ws.FIELDPUT("SURSA", e.source);
    }
    return true;
}

}  // namespace

bool appendHistory(Workspace& ws, const std::vector<HistoryEntry>& entries, const Moment& when)
{
    if (entries.empty())
        return true;
    if (!openHistory(ws))
        return false;
    // appendEntries writes to the current area, so this scope is what sends the records to the
    // history table.
    Workspace::Scope scope(ws, kHistoryTable);
    return appendEntries(ws, entries, when);
}

std::filesystem::path prepareHistory(const std::filesystem::path& folder, const std::vector<HistoryEntry>& entries,
                                     const Moment& when, int& osCode)
{
    const std::filesystem::path table = existingSpelling(folder / (std::string(kHistoryTable) + ".dbf"));
    std::filesystem::path prepared;
    {
        // On failure without an OS code the caller gets 2, not found.
        Table::OpenResult opened = Table::open(table, true, true);
        if (!opened.table) {
            osCode = opened.osCode != 0 ? opened.osCode : 2;
            return {};
        }
        // The created file is held exclusively, so this block closes it and the table before the
        // copy is opened below as a table.
        fs::File out = fs::File::createBeside(table, prepared, osCode, kPreparedSuffix);
        if (!out.isOpen())
            return {};
        if (!opened.table->copyFileTo(out, osCode)) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(prepared, ec);
            return {};
        }
    }
    bool written = false;
    {
        // The private workspace is destroyed at the end of this block, closing the copy before it
        // is returned or removed.
        Workspace ws;
        if (ws.DBUSEAREA(true, prepared.string(), std::string("ISTORICNOU"))) {
            written = appendEntries(ws, entries, when);
            ws.DBCOMMIT();
        }
    }
    if (!written) {
        // An append refused without an OS error is reported as access denied.
        osCode = osCode != 0 ? osCode : fs::ACCESS_DENIED;
        std::error_code ec;
        std::filesystem::remove(prepared, ec);
        return {};
    }
    return prepared;
}

void filterHistory(Workspace& ws, const std::string& cnp, double codsc)
{
    const int cnpField = ws.FIELDPOS("CNP");
    const int schoolField = ws.FIELDPOS("CODSC");
    ws.DBSETFILTER(
        [&ws, cnp, codsc, cnpField, schoolField, school = Value()]() mutable {
            // `cnp` is compared with the trimmed field bytes, so the caller must pass it trimmed;
            // teacherHistory does.
            if (runtime::trimmed(ws.fieldBytes(cnpField)) != cnp)
                return false;
            // Both field positions are looked up once, outside the filter, and the one Value is
            // kept in the lambda and reused for every record.
            ws.FIELDGET(schoolField, school);
            return numberOf(school) == codsc;
        },
        "CNP == VCNP .AND. CODSC == VCODSC", FilterKey{"CNP", [cnp] { return cnp; }});
}

std::vector<HistoryEntry> teacherHistory(Workspace& ws, const std::string& cnp, double codsc)
{
    std::vector<HistoryEntry> lines;
    if (!openHistory(ws))
        return lines;
    Workspace::Scope scope(ws, kHistoryTable);
    const std::string code(runtime::trimmed(cnp));
    // A blank CNP returns nothing without setting a filter, though the table is already opened.
    if (code.empty())
        return lines;
    filterHistory(ws, code, codsc);
    const std::vector<Field>& fields = ws.fields();
    const auto text = [&](const char* name) {
        const int at = ws.FIELDPOS(name);
        // A field the table lacks (position 0) reads as empty text.
        return at == 0 ? std::string() : fieldText(fields[static_cast<std::size_t>(at - 1)], ws.fieldBytes(at));
    };
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
        HistoryEntry e;
        e.date = dateOf(ws.FIELDGET("DATA"));
        e.time = text("ORA");
        e.operation = text("OPERATIA");
        e.cnp = text("CNP");
        // The school is taken from the argument, which the filter has already matched.
        e.codsc = codsc;
        e.nume = text("NUME");
        e.table = text("TABELA");
        e.field = text("CAMPUL");
        e.before = text("INAINTE");
        e.after = text("DUPA");
        e.source = text("SURSA");
        lines.push_back(std::move(e));
    }
    ws.DBCLEARFILTER();
    // Records come in table order, which appending makes oldest first; reversing gives newest
    // first.
    std::reverse(lines.begin(), lines.end());
    return lines;
}

}  // namespace store

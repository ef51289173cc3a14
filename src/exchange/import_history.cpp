/*
 * Builds the history entries of one import by comparing the register's teachers, keyed by CNP and
 * school code, with the prepared table opened in a second area. The register is indexed by record
 * number first. Each live incoming teacher is then either new, or compared with the register
 * record it matches, which is struck from the index, so whatever remains was removed. Every path
 * ends with one summary entry.
 */
#include "exchange/import_history.h"

#include "runtime/text.h"

#include <algorithm>
#include <unordered_map>

namespace exchange {

namespace {

std::string keyOf(store::Workspace& ws)
{
    return std::string(runtime::trimmed(runtime::textOf(ws.FIELDGET("CNP")))) + "|" +
           std::string(runtime::trimmed(runtime::textOf(ws.FIELDGET("CODSC"))));
}

std::string records(long n)
{
    return std::to_string(n) + (n == 1 ? " inregistrare" : " inregistrari");
}

}  // namespace

std::vector<store::HistoryEntry> importHistory(store::Workspace& ws, const store::ImportPlan& plan,
                                               const std::string& operation, const std::string& table,
                                               const std::string& file)
{
    std::vector<store::HistoryEntry> entries;
    // The register's area; every path returns to it, so the caller finds its current area
    // unchanged.
    const int own = ws.currentArea();
    if (table == "cadre" && plan.tableLive > 0 && ws.FIELDPOS("CNP") != 0 && ws.FIELDPOS("CODSC") != 0) {
        // The register's teachers by key; their fields are read as they are met.
        std::unordered_map<std::string, long> held;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            held.emplace(keyOf(ws), ws.RECNO());
        if (ws.DBUSEAREA(true, plan.prepared.string(), std::string("IMPORTNOU"), true, true)) {
            const int incoming = ws.currentArea();
            for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
                if (ws.DELETED())
                    continue;
                const auto found = held.find(keyOf(ws));
                // The new texts and the base entry are read before switching areas, since both
                // come from the incoming record.
                const store::RecordTexts is = store::recordTexts(ws, store::kUnrecorded);
                store::HistoryEntry base = store::historyBase(ws, operation, table);
                base.source = file;
                if (found == held.end()) {
                    base.after = "adaugat";
                    entries.push_back(base);
                    continue;
                }
                ws.DBSELECTAREA(own);
                ws.DBGOTO(found->second);
                const store::RecordTexts was = store::recordTexts(ws, store::kUnrecorded);
                // Erased here, so a second incoming teacher with the same key counts as added.
                held.erase(found);
                ws.DBSELECTAREA(incoming);
                const auto changed = store::changedFields(was, is, base);
                entries.insert(entries.end(), changed.begin(), changed.end());
            }
            ws.DBCLOSEAREA();
        }
        ws.DBSELECTAREA(own);
        std::vector<long> removed;
        for (const auto& [key, recno] : held)
            removed.push_back(recno);
        // Removals are listed by record number, the register's order, not the hash map's.
        std::sort(removed.begin(), removed.end());
        for (const long recno : removed) {
            ws.DBGOTO(recno);
            store::HistoryEntry base = store::historyBase(ws, operation, table);
            base.source = file;
            base.before = "in registru";
            base.after = "scos";
            entries.push_back(base);
        }
    }
    ws.DBSELECTAREA(own);
    store::HistoryEntry summary{.operation = operation, .table = table};
    // A count of 1 reads "1 inregistrare", 3 reads "3 inregistrari"; the after side also says how
    // many schools sent records.
    summary.before = records(plan.tableLive);
    summary.after = records(plan.source.live) + " de la " + std::to_string(plan.distinct) +
                    (plan.distinct == 1 ? " scoala" : " scoli");
    summary.source = file;
    entries.push_back(summary);
    return entries;
}

}  // namespace exchange

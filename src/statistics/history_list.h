// Listare > Istoric modificari: every change of the register in a period,
// of every school or of one, grouped by school and teacher, with the count
// of changes per operation of each school; printed through "istlist.rpt"
// over the table `istlist`.
#pragma once

#include "runtime/clock.h"
#include "runtime/print_report.h"
#include "store/workspace.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace statistics {

inline constexpr const char* kHistoryListTable = "istlist";
inline constexpr const char* kHistoryListReport = "istlist";
inline constexpr const char* kHistoryListTitle = "Istoric modificari";

struct HistoryPeriod {
    runtime::Date from, to;  // both included
    long school = 0;         // 0: every school
};

// One line of the list, in its order.
struct HistoryLine {
    long codsc = 0;
    std::string school;   // "code name"
    std::string teacher;  // "name cnp"; blank in a count line
    std::string moment, operation, field, before, after;
};

// A date typed as dd/mm/yyyy (blanks around allowed); nothing when it is not one.
std::optional<runtime::Date> parseTypedDate(const std::string& typed);

// The history of the period read from `istoric` (opened and closed here),
// sorted by school, teacher and moment; after each school's changes one line
// per operation with its count ("N modificari" in `before`). School names
// come from `scoli`.
std::vector<HistoryLine> historyLines(store::Workspace& ws, const HistoryPeriod& period);

// Empties `istlist`, open in the current area, and writes `lines` into it.
void writeHistoryList(store::Workspace& ws, const std::vector<HistoryLine>& lines);

// The menu command: asks the period and the school, then prints.
void ISTORICMOD(store::Workspace& ws, const runtime::PrintReport& EXTREPORT);

// Writes the workbook of the lines in `istlist`, open in the current area.
using HistoryWorkbook = std::function<void(store::Workspace& ws)>;

// The menu command "Istoric modificari in Excel": asks the same, then hands
// the lines to `workbook`.
void ISTORICXLS(store::Workspace& ws, const HistoryWorkbook& workbook);

}  // namespace statistics

namespace statistics {

// Program > Arhivare istoric: the history records dated before a day typed
// by the user move into Copii/istoric-arhiva-<yyyy-mm-dd>.dbf, after a
// question (No is the default). The archive is written whole first; only
// then do the records leave the history, so a process ended on the way leaves
// them in both, never in neither.
void ARHIVARE(store::Workspace& ws);

// The work of ARHIVARE on the working folder `folder`: the archive's path and
// the records moved; false (with the reason in Romanian) when nothing moved.
bool archiveHistory(const std::filesystem::path& folder, const runtime::Date& before, std::filesystem::path& archive,
                    long& moved, std::string& reason);

}  // namespace statistics

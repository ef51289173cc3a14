// The register's history: the table `istoric`, one record per changed field
// of a teacher or of one of his subjects, with the moment, the operation, the
// teacher (CNP, school, name), the table, the field and the value before and
// after as text. An operation over many records adds one summary record with
// the table and the field blank.
//
// History is written inside the Workspace::Change of the records it
// describes, so its appended records go back with the change when it is
// undone and stay with it once it is done.
#pragma once

#include "store/runtime_types.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

class Workspace;

inline constexpr const char* kHistoryTable = "istoric";

struct HistoryEntry {
    std::string operation;
    std::string cnp;
    double codsc = 0;
    std::string nume;
    std::string table;  // "cadre", "discipline"; blank in a summary
    std::string field;  // blank in a summary
    std::string before;
    std::string after;
    std::string source;  // the file or folder an import, merge or restore took
    Date date{};         // set by appendHistory, read back by teacherHistory
    std::string time{};
};

// The fields of a record as the history writes them: text trimmed of its
// trailing blanks, numbers trimmed, "Da"/"Nu", dates as dd/mm/yyyy.
using RecordTexts = std::vector<std::pair<std::string, std::string>>;

// The current record of the current area, every field but those in `skip`.
RecordTexts recordTexts(const Workspace& ws, const std::vector<std::string_view>& skip = {});
// One entry per field whose text differs, each a copy of `base` with the
// field, before and after filled. An empty side stands for no record: an
// added or deleted record gives its non-blank fields.
std::vector<HistoryEntry> changedFields(const RecordTexts& before, const RecordTexts& after, const HistoryEntry& base);

// An entry naming the teacher of the current record (its CNP, CODSC and
// NUME) for `operation` on `table`; the field and values left blank.
HistoryEntry historyBase(const Workspace& ws, std::string operation, std::string table);

// The fields left out of the history: the date of a teacher's last save
// changes with every save and says no more than the moment of the entry.
inline const std::vector<std::string_view> kUnrecorded = {"INTRODUS"};
// What the current record of the current area holds now, as recordTexts
// gives it without kUnrecorded; nothing when it is marked deleted.
RecordTexts recordNow(const Workspace& ws);
// Adds to `into` the fields of the current record changed since `was`
// (recordNow before the writes), named after the teacher it holds now.
void addChanges(const Workspace& ws, const RecordTexts& was, const std::string& operation, const std::string& table,
                std::vector<HistoryEntry>& into);

// Opens `istoric` in a new area of `ws` unless it is open; the current area
// stays current. False when it could not be opened (the failure was raised).
bool openHistory(Workspace& ws);
// Appends `entries` at `when` to the history table (opened when it is not),
// the current area kept. Call it inside the change that writes what they
// describe: a table opened inside a change joins it. False when the table
// could not be opened or an append was refused.
bool appendHistory(Workspace& ws, const std::vector<HistoryEntry>& entries, const Moment& when);

// Sets on the current area (the history table) the filter that passes one
// teacher's records, walked through the records that hold his CNP alone.
void filterHistory(Workspace& ws, const std::string& cnp, double codsc);
// For an operation that puts whole tables in place together
// (replace_together.h): the history table of `folder`, as it reads, with
// `entries` at `when` after its records, written beside it as a prepared
// table and synced, to be put in place with the others, so the history comes
// with them or not at all. Empty (osCode set) when it could not be written;
// nothing is then left beside it.
std::filesystem::path prepareHistory(const std::filesystem::path& folder, const std::vector<HistoryEntry>& entries,
                                     const Moment& when, int& osCode);

// One teacher's history (CNP and school), newest first, read through the
// records that hold his CNP alone. Opens the table when it is not open.
std::vector<HistoryEntry> teacherHistory(Workspace& ws, const std::string& cnp, double codsc);

}  // namespace store

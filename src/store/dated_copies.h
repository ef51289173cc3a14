// Dated copies: before a table of the register is replaced (an import, a
// merge, a pack), the table as it stood is kept in the working folder's
// `Copii/` folder as "<table>-YYYY-MM-DD-HHMM.dbf" ("-2", "-3", ... after the
// minute when that name is taken), written beside its final name, synced and
// then renamed, so a copy under its final name is always whole. The newest
// kKeptCopies copies of each table are kept, and every copy younger than
// kKeptDays days; older ones go when a new copy is made.
//
// Restoring a copy puts its bytes in the table's place in one step, by the
// same replacement packs and imports use, after a dated copy of the table it
// replaces.
#pragma once

#include "store/history.h"

#include "runtime/clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace store {

class Table;

inline constexpr int kKeptCopies = 20;
inline constexpr int kKeptDays = 30;
inline constexpr const char* kCopiesFolder = "Copii";

struct DatedCopy {
    std::filesystem::path path;
    std::string table;      // "cadre", as in the copy's name
    runtime::Moment made;   // from the name, to the minute
    int sequence = 1;       // 2, 3, ... for later copies of the same minute
};

// The folder of the dated copies of the tables of `workingFolder`.
std::filesystem::path copiesFolder(const std::filesystem::path& workingFolder);

// Makes a dated copy of `table` (open in this program; its bytes are read
// through its own handle) in Copii/ beside its file, named for the table
// file's name without extension in lower case and for the clock's time, and
// then drops the copies past the retention. False with osCode (a full disk
// gives fs::DISK_FULL) when no whole copy could be made: nothing is left
// behind then.
bool makeDatedCopy(Table& table, std::filesystem::path& made, int& osCode);

// The copies in `workingFolder`'s Copii/, newest first; with `table` given,
// only that table's (compared without regard to case).
std::vector<DatedCopy> listDatedCopies(const std::filesystem::path& workingFolder, const std::string& table = {});

// Removes `table`'s copies past the retention (the newest kKeptCopies and
// those younger than kKeptDays days stay), and what interrupted copies left.
void pruneDatedCopies(const std::filesystem::path& workingFolder, const std::string& table);

// The records of a copy not marked deleted; -1 when the copy is not a whole table.
long liveRecordsOf(const std::filesystem::path& copy);

// Puts the bytes of `copy` in place of the table file `tableFile` (which no
// work area of this program may hold) in one crash-safe step, after a dated
// copy of the table as it stands. The copy must read as a whole table of the
// table's structure. False with `refusal` (Romanian, a whole sentence) when
// nothing was changed. `history`, when given, goes into the history table
// of the folder in the same step (history.h).
bool restoreDatedCopy(const std::filesystem::path& copy, const std::filesystem::path& tableFile,
                      std::string& refusal, const std::vector<HistoryEntry>& history = {});

}  // namespace store

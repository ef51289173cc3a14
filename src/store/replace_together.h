// Several tables of one folder replaced in one step: new tables are written
// beside the old ones, a small journal names the replacements, and the
// renames follow. A process ended at any moment leaves the old tables or the
// new ones, all of them (the old ones are removed before the first rename, so
// the folder never holds an old table beside a new one): the next settle of the folder finishes a replacement
// whose journal is on the disk and drops one whose journal is not.
#pragma once

#include "store/field.h"
#include "store/file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace store {

class Table;

// The journal of a replacement, in the folder of its tables.
inline constexpr const char* kReplaceJournalName = ".tabele.inlocuire";
// The ending of the new tables written beside the old ones.
inline constexpr const char* kPreparedSuffix = ".nou";

// A new table written beside an existing one with that table's structure.
// Records go in through append; finish makes the file whole and durable.
// Until it is handed to replaceTogether, dropping the object removes the file.
class PreparedTable {
public:
    // Beside `model` (open in this process), with its structure and no records.
    static std::unique_ptr<PreparedTable> beside(Table& model, int& osCode);
    ~PreparedTable();
    PreparedTable(const PreparedTable&) = delete;
    PreparedTable& operator=(const PreparedTable&) = delete;

    const std::vector<Field>& fields() const;
    int recordLength() const;
    // One record of recordLength bytes, its deleted mark first.
    bool append(const char* record, int& osCode);
    // The header with the count, the end byte, the bytes on the disk; closed.
    bool finish(int& osCode);
    const std::filesystem::path& path() const { return path_; }
    long count() const { return count_; }
    // The file stays when the object goes (replaceTogether has taken it).
    void keep() { kept_ = true; }

private:
    PreparedTable() = default;
    bool flush(int& osCode);

    std::unique_ptr<Table> table_;
    std::filesystem::path path_;
    std::vector<char> pending_;
    long pendingCount_ = 0;
    long count_ = 0;
    bool kept_ = false;
};

struct Replacement {
    std::filesystem::path prepared;  // a finished PreparedTable
    std::filesystem::path target;    // the table it replaces, in the same folder
};

// Called after each step of replaceTogether with its number (1: the journal is
// on the disk, 2 .. n+1: the k-th rename is done, n+2: the journal is gone), so
// that tests can end the process there.
using ReplaceStep = std::function<void(int step)>;

// Puts every prepared table in its target's place in one step. The targets
// must be closed. False with osCode when the journal could not be written (the
// prepared files are then removed and the targets untouched), or when a rename
// failed after it (the journal stays, and the next settle finishes the step).
bool replaceTogether(const std::vector<Replacement>& replacements, int& osCode, const ReplaceStep& step = {});

enum class Settled {
    Nothing,   // no replacement was pending
    Finished,  // a replacement whose journal was on the disk is now complete
    Failed     // a pending replacement could not be finished (osCode); the journal stays
};

// Finishes the replacement whose journal lies in `folder` and removes the new
// tables, copies and journals that ended processes left unfinished there. Run it before a copy of
// the program opens any table of the folder.
Settled settleReplacement(const std::filesystem::path& folder, int& osCode);

}  // namespace store

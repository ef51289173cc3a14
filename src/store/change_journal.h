// A change that spans several records of one or more tables is one step: its
// journal keeps, before any record of the change is touched, what that record
// held (and, before the first record appended to a table, where the table
// ended and what its header counted). Each such entry is written and synced to
// the journal before the table write it guards.
//
// The journal is ".tarvelis.<process>.<n>.change" in the folder of the first
// table the change writes; every table of one change lies in that folder. The
// change is done when the journal is marked spent and synced: that one write
// is its step. Until then, a process that ends (killed, a power cut, a fatal
// failure) leaves a journal that is not spent, and the next writable open of
// each of its tables puts the records of that table back as they were before
// the change and marks its entries done; when every entry is done the journal
// goes. A change that fails in its own process is undone at once in the same
// way. A journal that is spent, or that has no whole entry, is removed.
//
// Entries:  done (1) | kind (1) | name length (2) | offset (8) | count (4) |
//           size (4) | table file name | bytes | checksum (4).
// kind 'R': `size` bytes that lay at `offset` of the table.
// kind 'L': the table held `count` records ending at `offset` (no bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/file.h"

namespace store::change_journal {

class ChangeJournal {
public:
    ChangeJournal() = default;
    // The file stays unless the change was finished or undone.
    ~ChangeJournal() = default;
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Keeps what lies at `offset` of `table` before it is overwritten.
    bool keepRecord(const std::filesystem::path& table, std::uint64_t offset, const char* bytes,
                    std::size_t size, int& osCode);
    // Keeps where `table` ends (`count` records, the last ending at `recordsEnd`)
    // before a record is appended to it.
    bool keepLength(const std::filesystem::path& table, std::uint64_t recordsEnd, std::uint32_t count,
                    int& osCode);

    // A write of the change failed: it can only be undone now.
    void markFailed() { failed_ = true; }
    bool failed() const { return failed_; }
    // Whether anything was kept, so a table was (or may have been) written.
    bool touched() const { return !entries_.empty(); }
    // The tables the change wrote, as kept.
    std::vector<std::filesystem::path> tables() const;

    // Marks the journal spent and synced, then removes it: the change is done.
    bool finish(int& osCode);
    // Puts the records of `table` (open for writing at `tablePath`) back as
    // they were before the change and syncs it.
    bool undo(fs::File& table, const std::filesystem::path& tablePath, int& osCode);
    // After every table was undone: removes the journal.
    bool drop(int& osCode);

private:
    struct Entry {
        std::filesystem::path table;
        char kind = 'R';
        std::uint64_t offset = 0;
        std::uint32_t count = 0;
        std::vector<char> bytes;
        bool undone = false;
    };
    bool append(Entry entry, int& osCode);

    std::filesystem::path path_;
    fs::File file_;
    std::uint64_t end_ = 0;
    int headFailure_ = 0;  // why the journal's head could not be written: every later entry fails so
    std::vector<Entry> entries_;
    bool failed_ = false;
};

// Undoes, in `table` (open for writing at `tablePath`), what the journals of
// ended processes beside it hold for it, and removes the journals left with
// nothing to undo.
bool settle(fs::File& table, const std::filesystem::path& tablePath, int& osCode);

// Settles every journal of an ended process in `folder`: each table it names
// is opened for writing and settled (a table that cannot be opened keeps its
// journal for later). What a program calls once before it works on a folder.
void settleFolder(const std::filesystem::path& folder);

}  // namespace store::change_journal

// A record rewritten in place that straddles a page boundary is copied into
// the file by the system in two steps, and a process killed between them would
// leave the record half old, half new. Such a record is first written whole
// into a journal of the table's opener (".<table file>.<process>.<n>.record"
// beside the table), then into the table, and the journal is marked spent.
// The next writable open of the table copies the record of a journal that an
// ended process left whole over the table again, and removes the journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "store/file.h"

namespace store::record_journal {

// True when the bytes [offset, offset + size) do not lie within one page.
bool needed(std::uint64_t offset, std::size_t size);

class RecordJournal {
public:
    explicit RecordJournal(std::filesystem::path table) : table_(std::move(table)) {}
    // Removes the journal file, which then holds nothing unfinished.
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // Writes the `size` bytes to go at `offset` of the table, marked whole; the
    // journal file is made on first use and kept open.
    bool begin(std::uint64_t offset, const char* bytes, std::size_t size, int& osCode);
    // Marks the journal spent once its record is in the table.
    bool end(int& osCode);

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path table_;
    std::filesystem::path path_;
    fs::File file_;
};

// Copies the record of every whole journal that an ended process left beside
// `tablePath` into `table` (open for writing) and removes those journals.
bool settle(fs::File& table, const std::filesystem::path& tablePath, int& osCode);

}  // namespace store::record_journal

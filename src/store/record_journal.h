// A record rewritten in place that straddles a page boundary is copied into
// the file by the system in two steps, and a process killed between them would
// leave the record half old, half new. Such a record is first written whole
// into a small journal beside the table (".<table file>.record"), then into
// the table, and the journal is removed; the next writable open of the table
// copies a whole journal left by a killed write over its record again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "store/file.h"

namespace store::record_journal {

// True when the bytes [offset, offset + size) do not lie within one page.
bool needed(std::uint64_t offset, std::size_t size);

std::filesystem::path pathFor(const std::filesystem::path& table);

// Writes the journal of `size` bytes to go at `offset` of `table`.
bool write(const std::filesystem::path& table, std::uint64_t offset, const char* bytes, std::size_t size,
           int& osCode);

// Removes the journal once its record is in the table.
bool remove(const std::filesystem::path& table, int& osCode);

// Copies the record of a whole journal beside `tablePath` into `table` (open
// for writing) and removes the journal; a journal cut short (its write was
// killed before the record was touched) is only removed.
bool settle(fs::File& table, const std::filesystem::path& tablePath, int& osCode);

}  // namespace store::record_journal

// What a program does once before it works on a folder of tables: it finishes
// or drops what processes that ended half way left beside them.
#pragma once

#include <filesystem>

namespace store {

// Removes the files of interrupted packs and empties (and of dated copies cut
// short in Copii/), undoes the changes over
// several records that were not done (change_journal.h), and finishes the
// records rewritten behind a record journal (record_journal.h), for every
// table of `folder` that such leftovers name, opened or not since. A table
// that cannot be opened now keeps its leftovers for its next open.
void settleFolder(const std::filesystem::path& folder);

}  // namespace store

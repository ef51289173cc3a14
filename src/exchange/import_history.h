// What an import writes into the register's history (store/history.h).
#pragma once

#include "store/history.h"
#include "store/workspace.h"

#include <string>
#include <vector>

namespace exchange {

// The history of replacing the records of the current area's table
// (`table`, "cadre" or "discipline") by those of the prepared table of
// `plan`, read from `file`, under `operation`. Teachers are matched by CNP
// and school: one entry per changed field of each teacher both hold, one per
// teacher added or removed; then one summary entry. Subjects have no key of
// their own, and a table that held no record leaves nothing to compare: the
// summary entry alone.
std::vector<store::HistoryEntry> importHistory(store::Workspace& ws, const store::ImportPlan& plan,
                                               const std::string& operation, const std::string& table,
                                               const std::string& file);

}  // namespace exchange

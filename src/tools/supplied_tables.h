// The supplied tables as kept under data/: tables/<name>.table holds each
// table's structure and supplied records; demo/<name>.table, for the demo
// register, holds records that replace those of the table of the same name.
#pragma once

#include "tools/table.h"

#include <filesystem>
#include <vector>

namespace tools {

// Every table of dataDir/tables, in name order, with the demo records in place
// when `demo` is set. Throws ToolError for a missing folder, a table file
// that does not parse, a demo file with field lines or without a table, and a
// record naming a field its table lacks.
std::vector<Table> loadSuppliedTables(const std::filesystem::path& dataDir, bool demo);

}  // namespace tools

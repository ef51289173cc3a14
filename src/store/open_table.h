// Opening a table file with the open failures raised and retried as answered.
#pragma once

#include "store/table.h"

#include <filesystem>
#include <memory>

namespace store {

// Null when the handler did not have it tried again.
std::unique_ptr<Table> openTable(const std::filesystem::path& name, bool readOnly, bool shared);

void raiseWriteNotAllowed();

}  // namespace store

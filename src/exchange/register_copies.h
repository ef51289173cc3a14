// The dated copies of the register's tables kept before a merge replaces them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace exchange {

// Keeps a dated copy of each table about to be replaced, in the working
// folder's Copii/; false with the reason when a copy could not be made (the
// merge then stops with the register unchanged).
bool keepRegisterCopies(const std::vector<std::filesystem::path>& tables, std::string& reason);

}  // namespace exchange

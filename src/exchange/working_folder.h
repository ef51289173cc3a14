// The working folder and the table steps the file set and the imports share.
#pragma once

#include <filesystem>
#include <string>

#include "store/workspace.h"

namespace exchange {

// The current folder, empty when the system cannot say.
std::filesystem::path currentFolder();
// Makes `folder` current; false when it cannot be (the current folder then stays).
bool makeCurrent(const std::filesystem::path& folder);
// Whether `folder` holds a file of that name, compared without regard to case.
bool holdsFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace exchange

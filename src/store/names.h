// Names as the store compares them: aliases, table and index file names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace store {

using runtime::trimmed;
using runtime::upperCase;

// An alias starts with a letter or an underscore and goes on with letters, digits, underscores.
bool validAlias(std::string_view alias);
// A, B, ... K name the areas 1 to 11; M is kept for the caller's variables.
bool reservedAlias(std::string_view alias);
bool allDigits(std::string_view s);
// `name` with `extension` (".dbf") added when it has none.
std::filesystem::path withExtension(const std::string& name, const char* extension);
// File names compare without regard to case: an existing file whose name
// differs only in case is the one meant.
std::filesystem::path existingSpelling(const std::filesystem::path& p);

}  // namespace store

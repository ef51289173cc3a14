// A school's subjects in the register against those of a file set: the
// records both hold are told by their hashes; only the others are read again
// and paired (same teacher and subject and class, then same teacher and
// subject, then same teacher and class), the pairs shown as changes, the rest
// as added or removed.
#pragma once

#include "exchange/merge_model.h"

#include <filesystem>
#include <string>
#include <vector>

namespace exchange::merge {

// `now` are the register's subjects of the school (in `registerFile`),
// `in` the file set's (in `setFile`), both in their files' order. False with
// the reason when either file no longer holds the records it held.
bool compareSubjects(const Layout& layout, const std::filesystem::path& registerFile, const std::vector<Stamp>& now,
                     const std::filesystem::path& setFile, const std::vector<Stamp>& in,
                     std::vector<SubjectChange>& changes, std::string& reason);

}  // namespace exchange::merge

// What a merge of the schools' file sets writes into the register's history.
#pragma once

#include "exchange/merge_apply.h"
#include "exchange/merge_model.h"
#include "store/history.h"

#include <filesystem>
#include <string>
#include <vector>

namespace exchange {

// For each school the plan takes from a file set and changes: one entry per
// changed field of each changed teacher, one per teacher added or removed,
// and one summary naming the file set's folder and the school.
std::vector<store::HistoryEntry> mergeHistory(const merge::Plan& plan, const std::vector<merge::FileSet>& sets);

// merge::applyMerge with the history of the merge put in place in the same
// step as the register's tables: both are there afterwards, or neither.
bool applyMergeWithHistory(const std::filesystem::path& workdir, const merge::RegisterView& view,
                           const std::vector<merge::FileSet>& sets, const merge::Plan& plan, std::string& reason,
                           const merge::BeforeReplace& beforeReplace = {});

}  // namespace exchange

// Applying a merge: the register's tables rewritten with each merged school's
// records taken from its file set, and put in place together in one step.
#pragma once

#include "exchange/merge_model.h"
#include "store/replace_together.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace exchange::merge {

// Run after the new tables are written and before any is put in place, with
// the tables about to be replaced (the place for their dated copies); false
// with a reason stops the merge with the register unchanged.
using BeforeReplace = std::function<bool(const std::vector<std::filesystem::path>& tables, std::string& reason)>;

// Makes the register exactly: for each school of the plan, the live records of
// that school in its chosen file set; for every other school, the register's
// live records as they were, in their order. The network gains the plan's
// schools marked to be added, from scoli. False with the reason when it could
// not be done: the register is then as it was, or, when the replacement had
// begun, it becomes the merged one at the folder's next settle. `alongside`:
// other prepared tables of the folder put in place in the same step.
bool applyMerge(const std::filesystem::path& workdir, const RegisterView& view, const std::vector<FileSet>& sets,
                const Plan& plan, std::string& reason, const BeforeReplace& beforeReplace = {},
                const store::ReplaceStep& step = {}, const std::vector<store::Replacement>& alongside = {});

}  // namespace exchange::merge

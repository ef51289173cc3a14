// The merge's summary as lines of text: one line per school, then the
// conflicts and the refused file sets (stored bytes, Windows-1250).
#pragma once

#include "exchange/merge_model.h"

#include <string>
#include <vector>

namespace exchange::merge {

std::vector<std::string> summaryLines(const Plan& plan, const std::vector<FileSet>& sets);

// "Nu este nimic de schimbat." or the counts the user is asked about before the merge.
std::string applyQuestion(const Plan& plan);

}  // namespace exchange::merge

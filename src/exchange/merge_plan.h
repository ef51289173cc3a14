// The comparison of the file sets with the register, school by school, and
// the conflicts it finds; nothing is written.
#pragma once

#include "exchange/merge_model.h"

#include <vector>

namespace exchange::merge {

// Each school given by several accepted file sets comes from the newest of
// them (by the files' dates; the first given on a tie); schools outside the
// network are added to it from scoli.
Choices defaultChoices(const RegisterView& view, const std::vector<FileSet>& sets);

Plan makePlan(const RegisterView& view, const std::vector<FileSet>& sets, const Choices& choices);

}  // namespace exchange::merge

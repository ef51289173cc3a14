// The comparison of the file sets with the register, school by school, and
// the conflicts it finds; nothing is written.
#pragma once

#include "exchange/merge_model.h"

#include <vector>

namespace exchange::merge {

// A school is taken only from a file set that is its own (more than half of
// the set's teachers are that school's); given by several such sets, from the
// newest of them (by the files' dates; the first given on a tie). A school
// only other schools' sets hold keeps its records. Schools outside the
// network are added to it from scoli.
Choices defaultChoices(const RegisterView& view, const std::vector<FileSet>& sets);

Plan makePlan(const RegisterView& view, const std::vector<FileSet>& sets, const Choices& choices);

}  // namespace exchange::merge

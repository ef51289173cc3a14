// The lines of the printed register check in the supplied table `verific`:
// one line per problem, grouped by school, then the count of each kind.
#pragma once

#include <vector>

#include "statistics/register_check.h"

namespace store {
class Workspace;
}

namespace statistics {

inline constexpr const char* kProblemTable = "verific";
inline constexpr const char* kProblemReport = "verific";
// The group of the count per kind, printed after the schools.
inline constexpr const char* kSummaryGroup = "Numarul problemelor, pe tipuri";

// Empties the current work area (which holds `verific`) and writes the lines:
// for each problem its school ("code name"), name, code and text; then, in the
// summary group, one line per kind found ("label: count") and the total.
// Commits the table and goes to its first record.
void writeProblemTable(store::Workspace& ws, const Register& reg, const std::vector<Problem>& problems);

}  // namespace statistics

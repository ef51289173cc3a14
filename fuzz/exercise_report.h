// One hostile report definition read and laid out over a small table, on a
// print surface that draws nothing: shared by the fuzz target and the tests
// that replay its findings.
#pragma once

#include <string_view>

namespace store { class Workspace; }

namespace reportfuzz {

// Writes the fuzzing table "staff" into the current folder.
void writeStaffTable();

// Reads `definition` as a report definition and, when it gets that far, lays
// it out over the work area it names, with "staff" open. Failures are answered
// as the handler installed by the caller says.
void exerciseDefinition(std::string_view definition, store::Workspace& ws);

}  // namespace reportfuzz

// RAPORT and RAPCD, the two lists of the menu "&Listare": each opens its
// table alone in the current work area, prepares it and prints it through a
// report definition.
#pragma once

#include <functional>
#include <string>

namespace store {
class Workspace;
}

namespace shell {

// Prints a report definition over the work areas as they stand (EXTREPORT).
using PrintReport = std::function<void(const std::string& name)>;

// The list of teachers and hours: recomputes NROREPN over every live teacher,
// orders `cadre` by school and then by name (idbug) and prints "repc".
void RAPORT(store::Workspace& ws, const PrintReport& EXTREPORT);

// The list of teachers and subjects: orders `discipline` by name (idNUME) and
// then by school, teacher and class (IDCODSC, which stays controlling), so that
// a teacher's subjects stand together whatever order they were entered in;
// opens `retea` beside it, ordered by school code (IDRETEA), so that the
// definition's relation finds each subject's school name, and prints "raportore".
void RAPCD(store::Workspace& ws, const PrintReport& EXTREPORT);

}  // namespace shell

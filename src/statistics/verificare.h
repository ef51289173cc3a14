// VERIFICARE, the menu item "Listare > Verificarea registrului": asks for the
// hours above the norm that are still allowed, walks the register once and
// prints every record with a problem, grouped by school, with the count of
// each kind ("verific.rpt" over the table `verific`).
#pragma once

#include <optional>
#include <string>

#include "runtime/print_report.h"

namespace store {
class Workspace;
}

namespace statistics {

inline constexpr const char* kCheckTitle = "Verificarea registrului";
inline constexpr const char* kLimitPrompt = "Ore peste norma admise (implicit 8):";
inline constexpr const char* kBadLimit = "Limita trebuie sa fie un numar de ore, de exemplu 8 sau 7.5.";
inline constexpr const char* kNoProblems = "Verificarea registrului nu a gasit nicio problema.";

// The limit typed in the input box: empty gives 8; a number (point or comma)
// of 0 or more; anything else none.
std::optional<double> parseHoursLimit(const std::string& typed);

void VERIFICARE(store::Workspace& ws, const runtime::PrintReport& EXTREPORT);

}  // namespace statistics

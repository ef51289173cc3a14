/*
 * Writes the register check into the current work area as printable lines: one line per problem,
 * followed by the per-kind summary. The school text is recomputed only when the school code
 * changes from the previous problem, so problems grouped by school, as checkRegister returns them,
 * look up each school once. The summary lines share code 0 and the kSummaryGroup title, which sets
 * them apart from the school lines.
 */
#include "statistics/problem_table.h"

#include <cstdio>

#include "runtime/failure.h"
#include "store/workspace.h"

namespace statistics {

namespace {

// Prints the code with no decimals: code 123 with name "X" gives "123 X", and with no name just
// "123".
std::string schoolLine(const Register& reg, double codsc)
{
    char code[32];
    std::snprintf(code, sizeof code, "%.0f", codsc);
    const std::string name = reg.schoolName(codsc);
    return name.empty() ? std::string(code) : std::string(code) + " " + name;
}

void line(store::Workspace& ws, double codsc, const std::string& school, const std::string& nume,
          const std::string& cnp, const std::string& text)
{
    ws.DBAPPEND();
    ws.FIELDPUT("CODSC", codsc);
    ws.FIELDPUT("SCOALA", school);
    ws.FIELDPUT("NUME", nume);
    ws.FIELDPUT("CNP", cnp);
    ws.FIELDPUT("PROBLEMA", text);
}

}  // namespace

void writeProblemTable(store::Workspace& ws, const Register& reg, const std::vector<Problem>& problems)
{
    runtime::OperationFrame frame("writeProblemTable");
    ws.DBZAP();
    // Starts at -1 so that the first problem always triggers a school lookup.
    double lastCode = -1;
    std::string school;
    for (const Problem& p : problems) {
        if (p.codsc != lastCode) {
            lastCode = p.codsc;
            school = schoolLine(reg, p.codsc);
        }
        line(ws, p.codsc, school, p.nume, p.cnp, p.text);
    }
    const auto counts = countByKind(problems);
    // Only kinds that actually occurred get a line. The total that follows is the number of
    // problems.
    for (int k = 0; k < kProblemKinds; ++k)
        if (counts[k] > 0)
            line(ws, 0, kSummaryGroup, "", "",
                 std::string(kindLabel(static_cast<ProblemKind>(k))) + ": " + std::to_string(counts[k]));
    line(ws, 0, kSummaryGroup, "", "", "Total: " + std::to_string(problems.size()));
    ws.DBCOMMIT();
    ws.DBGOTOP();
}

}  // namespace statistics

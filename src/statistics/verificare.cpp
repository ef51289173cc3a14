/*
 * Asks for the hours limit, reads the register under a progress box, checks it, and prints the
 * problems when there are any. A bad limit, a failed or stopped read, or an empty check each end
 * the run with a message or nothing, before the table `verific` is opened; when it is, it is
 * filled, the report is printed over it, and its area is closed again.
 */
#include "statistics/verificare.h"

#include <charconv>

#include "runtime/clock.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "statistics/problem_table.h"
#include "statistics/register_check.h"
#include "statistics/register_data.h"
#include "store/workspace.h"
#include "toolkit/dialogs.h"
#include "toolkit/progress_box.h"

namespace statistics {

std::optional<double> parseHoursLimit(const std::string& typed)
{
    std::string text(runtime::trimmed(typed));
    if (text.empty()) return 8.0;
    // A comma counts as the decimal point, so "7,5" reads as 7.5.
    for (char& c : text)
        if (c == ',') c = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::fixed);
    // Trailing text fails the parse ("8h" gives none), and values outside 0 to 999 give none.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 999) return std::nullopt;
    return value;
}

void VERIFICARE(store::Workspace& ws, const runtime::PrintReport& EXTREPORT)
{
    runtime::OperationFrame frame("VERIFICARE");
    const std::optional<double> limit = parseHoursLimit(toolkit::InputBox(kLimitPrompt, kCheckTitle));
    if (!limit) {
        toolkit::MsgStop(kBadLimit, "Atentie !");
        return;
    }

    Register reg;
    {
        // The box lives only for the read, so it is closed before the check runs and any message
        // shows.
        toolkit::ProgressBox progress(kCheckTitle, "Se verifica registrul...");
        if (!readRegister(ws, reg, [&](long done, long total) { return progress.step(done, total); })) return;
    }
    const std::vector<Problem> problems = checkRegister(reg, {*limit, runtime::Clock::today()});
    if (problems.empty()) {
        toolkit::MsgInfo(kNoProblems, kCheckTitle);
        return;
    }

    if (!ws.DBUSEAREA(true, kProblemTable)) return;
    writeProblemTable(ws, reg, problems);
    if (EXTREPORT) EXTREPORT(kProblemReport);
    ws.in(kProblemTable, [&] { ws.DBCLOSEAREA(); });
}

}  // namespace statistics

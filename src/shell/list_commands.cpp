/*
 * Implements the two list commands. Each opens its table, builds orders whose keys are computed
 * record by record, prints through the report callback, then clears the orders and closes the
 * areas it opened. RAPCD opens a second table beside the first and selects the first again before
 * printing.
 */
#include "shell/list_commands.h"

#include "exchange/overtime.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/workspace.h"

#include <algorithm>

namespace shell {

namespace {

// A school code as a key part: six characters, right-aligned, as STR(CODSC, 6).
std::string schoolKey(store::Workspace& ws)
{
    // Formats CODSC with no decimals and pads it on the left to six: code 42 gives four spaces
    // then 42. Longer codes are kept whole.
    std::string code = runtime::formatDecimal(runtime::numberOf(ws.FIELDGET("CODSC")), 0);
    if (code.size() < 6)
        code.insert(0, 6 - code.size(), ' ');
    return code;
}

std::string text(store::Workspace& ws, const char* field) { return runtime::textOf(ws.FIELDGET(field)); }

// A class as a key part: its leading number right-aligned in three places, so
// that 9A comes before 10A and 12B.
std::string classKey(store::Workspace& ws)
{
    std::string value = text(ws, "CLASA");
    // find_first_not_of gives npos for an all-digit value, so the count is clamped to its length.
    const std::size_t digits = std::min<std::size_t>(value.find_first_not_of("0123456789"), value.size());
    // With 9A (one digit) two spaces go first, with 10A one, with three or more digits none, and
    // with no leading digit three.
    if (digits > 0 && digits < 3)
        value.insert(0, 3 - digits, ' ');
    else if (digits == 0)
        value.insert(0, 3, ' ');
    // Pads or cuts to 13 characters so that the next key part starts at the same place.
    value.resize(13, ' ');
    return value;
}

}  // namespace

void RAPORT(store::Workspace& ws, const PrintReport& EXTREPORT)
{
    runtime::OperationFrame frame("RAPORT");
    // A failed open leaves nothing to close, so it returns at once.
    if (!ws.DBUSEAREA(false, "cadre")) return;
    exchange::recomputeOvertime(ws);
    ws.DBCREATEINDEX("idbug", "STR(CODSC,6)+NUME",
                     [&ws] { return runtime::Value(schoolKey(ws) + text(ws, "NUME")); });
    ws.DBGOTOP();
    EXTREPORT("repc");
    ws.in("CADRE", [&] {
        ws.DBCLEARINDEX();
        ws.DBCLOSEAREA();
    });
}

void RAPCD(store::Workspace& ws, const PrintReport& EXTREPORT)
{
    runtime::OperationFrame frame("RAPCD");
    if (!ws.DBUSEAREA(false, "discipline")) return;
    ws.DBCREATEINDEX("idNUME", "NUME");
    ws.DBCREATEINDEX("IDCODSC", "STR(CODSC,6)+NUME+CNP+CLASA", [&ws] {
        return runtime::Value(schoolKey(ws) + text(ws, "NUME") + text(ws, "CNP") + classKey(ws));
    });
    ws.DBGOTOP();
    // The schools' names, found by code for each subject's school.
    const int subjects = ws.currentArea();
    // When retea cannot be opened, discipline is cleared and closed first, so no area stays open.
    if (!ws.DBUSEAREA(true, "retea", std::nullopt, true, true)) {
        ws.in("DISCIPLINE", [&] {
            ws.DBCLEARINDEX();
            ws.DBCLOSEAREA();
        });
        return;
    }
    ws.DBCREATEINDEX("IDRETEA", "CODSC");
    // Selecting the subjects again makes the report run over discipline rather than retea.
    ws.DBSELECTAREA(subjects);
    EXTREPORT("raportore");
    ws.in("RETEA", [&] {
        ws.DBCLEARINDEX();
        ws.DBCLOSEAREA();
    });
    ws.in("DISCIPLINE", [&] {
        ws.DBCLEARINDEX();
        ws.DBCLOSEAREA();
    });
}

}  // namespace shell

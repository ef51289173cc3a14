#include "shell/list_commands.h"

#include <cmath>

#include "runtime/failure.h"
#include "store/workspace.h"

namespace shell {

double hoursAboveNorm(double totalHours, double normHours)
{
    const double above = totalHours - normHours;
    // Two decimals, as the fields hold them: 21.5 - 18 is 3.5 and not 3.4999...
    return above < 0 ? 0.0 : std::round(above * 100) / 100;
}

void RAPORT(store::Workspace& ws, const PrintReport& EXTREPORT)
{
    runtime::OperationFrame frame("RAPORT");
    if (!ws.DBUSEAREA(false, "cadre")) return;
    const int total = ws.FIELDPOS("TOTALORE");
    const int norm = ws.FIELDPOS("NROREN");
    const int above = ws.FIELDPOS("NROREPN");
    while (!ws.EOF_()) {
        const runtime::Value hours = ws.FIELDGET(total);
        const runtime::Value normHours = ws.FIELDGET(norm);
        const double value = hoursAboveNorm(runtime::isNumber(hours) ? runtime::numberOf(hours) : 0,
                                            runtime::isNumber(normHours) ? runtime::numberOf(normHours) : 0);
        const runtime::Value stored = ws.FIELDGET(above);
        if (!runtime::isNumber(stored) || runtime::numberOf(stored) != value) ws.FIELDPUT(above, value);
        ws.DBSKIP(1);
    }
    ws.DBCREATEINDEX("idbug", "Codsc");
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
    ws.DBCREATEINDEX("IDCODSC", "CODSC");
    ws.DBGOTOP();
    EXTREPORT("raportore");
    ws.in("DISCIPLINE", [&] {
        ws.DBCLEARINDEX();
        ws.DBCLOSEAREA();
    });
}

}  // namespace shell

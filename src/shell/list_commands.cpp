#include "shell/list_commands.h"

#include "exchange/overtime.h"
#include "runtime/failure.h"
#include "store/workspace.h"

namespace shell {

void RAPORT(store::Workspace& ws, const PrintReport& EXTREPORT)
{
    runtime::OperationFrame frame("RAPORT");
    if (!ws.DBUSEAREA(false, "cadre")) return;
    exchange::recomputeOvertime(ws);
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

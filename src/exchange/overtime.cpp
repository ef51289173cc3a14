/*
 * Works out each teacher's hours above the norm from TOTALORE and NROREN and stores them in
 * NROREPN, walking every record of the current area.
 */
#include "exchange/overtime.h"

#include <cmath>

namespace exchange {

double hoursAboveNorm(double totalHours, double normHours)
{
    const double above = totalHours - normHours;
    // Two decimals, as the fields hold them: 21.5 - 18 is 3.5 and not 3.4999...
    return above < 0 ? 0.0 : std::round(above * 100) / 100;
}

void recomputeOvertime(store::Workspace& ws)
{
    const int total = ws.FIELDPOS("TOTALORE");
    const int norm = ws.FIELDPOS("NROREN");
    const int above = ws.FIELDPOS("NROREPN");
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1)) {
        const double value = hoursAboveNorm(runtime::numberOf(ws.FIELDGET(total)), runtime::numberOf(ws.FIELDGET(norm)));
        const runtime::Value stored = ws.FIELDGET(above);
        // Writes only when the stored value is not a number or differs, so records already right
        // are left unwritten.
        if (!runtime::isNumber(stored) || runtime::numberOf(stored) != value)
            ws.FIELDPUT(above, value);
    }
}

}  // namespace exchange

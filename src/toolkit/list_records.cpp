/*
 * Visits the listed records by the list's record numbers with DBGOTO when the list gives rows, and
 * otherwise by walking the area from DBGOTOP to EOF.
 */
#include "toolkit/list_records.h"

namespace toolkit {

void forEachListed(store::Workspace& ws, const Control& list, const std::function<void()>& visit)
{
    if (const auto rows = list.AllRows()) {
        for (long recno : *rows) {
            ws.DBGOTO(recno);
            visit();
        }
        return;
    }
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1)) visit();
}

}  // namespace toolkit

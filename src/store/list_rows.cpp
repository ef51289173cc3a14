/*
 * Answers list questions from the current work area when there is one and it is listable;
 * otherwise a row is -1 and a record 0.
 */
#include "store/list_rows.h"

#include "store/area.h"

namespace store {

long listRows(Workspace& ws)
{
    Area* a = Area::currentOf(ws);
    return a && a->listable() ? a->listRows() : -1;
}

long listRecordAt(Workspace& ws, long row)
{
    Area* a = Area::currentOf(ws);
    return a && a->listable() ? a->listRecordAt(row) : 0;
}

long listRowOf(Workspace& ws, long recno)
{
    Area* a = Area::currentOf(ws);
    return a && a->listable() ? a->listRowOf(recno) : -1;
}

}  // namespace store
